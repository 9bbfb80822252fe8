#include "app/window_state.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/layout_rules.h"
#include "app/viewer_context.h"
#include "app/window_layout.h"
#include "platform/qt/twips.h"

namespace orvane {

namespace {

// Stored lengths far beyond any screen are cut to a size the window system takes.
int StoredTwips(double twips) {
    return static_cast<int>(std::clamp(twips, -1e8, 1e8));
}

// How long a window manager may take to put its frame around a new window, in steps of the
// watch: long after that, a window without a frame is taken to have none.
constexpr int kFrameWatchMs = 20;
constexpr int kFrameWatchSteps = 100;

// The part of the first start's screen the window takes, in each direction.
constexpr double kFirstStartShare = 2.0 / 3.0;

// The screen that holds most of the frame, else the primary one.
const QScreen* ScreenFor(const QRect& frame) {
    const QScreen* best = QGuiApplication::primaryScreen();
    long long bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(frame);
        const long long area = static_cast<long long>(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// The frame moved and, if need be, shrunk so that it lies wholly in the available area.
QRect KeptInside(QRect frame, const QRect& available) {
    frame.setWidth(std::clamp(frame.width(), 1, available.width()));
    frame.setHeight(std::clamp(frame.height(), 1, available.height()));
    frame.moveLeft(std::clamp(frame.left(), available.left(),
                              available.left() + available.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), available.top(),
                             available.top() + available.height() - frame.height()));
    return frame;
}

}  // namespace

WindowState::WindowState(QMainWindow& window, WindowLayout& layout, ViewerContext& context,
                         const Twips& twips)
    : window_(window),
      layout_(layout),
      context_(context),
      twips_(twips),
      frameWatch_(new QTimer(this)) {
    frameWatch_->setInterval(kFrameWatchMs);
    connect(frameWatch_, &QTimer::timeout, this, [this, steps = 0]() mutable {
        const bool framed = window_.frameGeometry().size() != window_.size();
        if (framed || ++steps >= kFrameWatchSteps || !window_.isVisible()) {
            frameWatch_->stop();
            steps = 0;
            if (framed && window_.windowState() == Qt::WindowNoState) FitInnerToFrame();
            wantedFrame_ = QRect();
        }
    });
}

SettingsValues WindowState::Collect() const {
    SettingsValues values;
    WindowPlacement& place = values.placement;
    place.state = window_.isMinimized()   ? WindowPlacement::kMinimized
                  : window_.isMaximized() ? WindowPlacement::kMaximized
                                          : WindowPlacement::kNormal;
    const QRect frame = window_.frameGeometry();
    place.left = twips_.ToTwips(frame.x());
    place.top = twips_.ToTwips(frame.y());
    place.width = twips_.ToTwips(frame.width());
    place.height = twips_.ToTwips(frame.height());
    place.splitter = twips_.ToTwips(layout_.treeWidth());
    values.text = context_.textStyle();
    values.options = context_.options();
    return values;
}

void WindowState::PlaceForFirstStart() {
    const QScreen* screen = window_.screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    QRect frame(0, 0, static_cast<int>(available.width() * kFirstStartShare),
                static_cast<int>(available.height() * kFirstStartShare));
    frame.moveCenter(available.center());
    PlaceFrame(frame);
}

void WindowState::Apply(const SettingsValues& values) {
    const WindowPlacement& place = values.placement;
    PlaceFrame(QRect(
        twips_.ToPixels(StoredTwips(place.left)), twips_.ToPixels(StoredTwips(place.top)),
        twips_.ToPixels(StoredTwips(place.width)), twips_.ToPixels(StoredTwips(place.height))));
    if (place.state == WindowPlacement::kMaximized) window_.setWindowState(Qt::WindowMaximized);
    layout_.SetTreeWidth(
        twips_.ToPixels(std::clamp(StoredTwips(place.splitter), 0, layout::kMaxTreeWidthTwips)));
    context_.SetTextStyle(values.text);
    context_.SetOptions(values.options);
}

// A window that does not exist on the screen yet is moved by its frame's corner. Its size is
// the inner one: the frame is not known before the desktop has put it around the window, so
// the inner size is set to the outer one for now and corrected once the frame is known.
void WindowState::PlaceFrame(QRect frame) {
    wantedFrame_ = KeptInside(frame, ScreenFor(frame)->availableGeometry());
    const QSize border = window_.frameGeometry().size() - window_.size();
    window_.resize(std::max(wantedFrame_.width() - border.width(), 1),
                   std::max(wantedFrame_.height() - border.height(), 1));
    window_.move(wantedFrame_.topLeft());
}

// Resizing before the desktop has told the window where its frame put it would move the window
// by the frame's width: the frame is watched for instead.
void WindowState::Shown() {
    if (!wantedFrame_.isValid()) return;
    if (window_.frameGeometry().size() != window_.size()) {  // framed as it showed
        if (window_.windowState() == Qt::WindowNoState) FitInnerToFrame();
        wantedFrame_ = QRect();
        return;
    }
    if (!frameWatch_->isActive()) frameWatch_->start();
}

void WindowState::FitInnerToFrame() {
    const QSize border = window_.frameGeometry().size() - window_.size();
    window_.resize(std::max(wantedFrame_.width() - border.width(), 1),
                   std::max(wantedFrame_.height() - border.height(), 1));
}

}  // namespace orvane
