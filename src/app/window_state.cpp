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

bool OnSomeScreen(const QRect& frame) {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&frame](const QScreen* screen) {
        return screen->availableGeometry().intersects(frame);
    });
}

}  // namespace

WindowState::WindowState(QMainWindow& window, WindowLayout& layout, ViewerContext& context,
                         const Twips& twips)
    : window_(window), layout_(layout), context_(context), twips_(twips) {}

SettingsValues WindowState::Collect() const {
    SettingsValues values;
    WindowPlacement& place = values.placement;
    place.state = window_.isMinimized()   ? WindowPlacement::kMinimized
                  : window_.isMaximized() ? WindowPlacement::kMaximized
                                          : WindowPlacement::kNormal;
    QRect frame = window_.frameGeometry();
    place.left = twips_.ToTwips(frame.x());
    place.top = twips_.ToTwips(frame.y());
    place.width = twips_.ToTwips(frame.width());
    place.height = twips_.ToTwips(frame.height());
    place.splitter = twips_.ToTwips(layout_.treeWidth());
    values.text = context_.textStyle();
    values.options = context_.options();
    return values;
}

void WindowState::Apply(const SettingsValues& values) {
    const WindowPlacement& place = values.placement;
    QRect frame(twips_.ToPixels(StoredTwips(place.left)), twips_.ToPixels(StoredTwips(place.top)),
                twips_.ToPixels(StoredTwips(place.width)),
                twips_.ToPixels(StoredTwips(place.height)));
    // A size that is the window's own already (none stored) is left as it is.
    if (frame.size() != window_.frameGeometry().size()) storedFrameSize_ = frame.size();
    window_.winId();  // the frame's size is known once the window exists on the screen
    ResizeFrame();
    if (frame.topLeft() != window_.pos() && OnSomeScreen(frame)) window_.move(frame.topLeft());
    if (place.state == WindowPlacement::kMaximized) window_.setWindowState(Qt::WindowMaximized);
    layout_.SetTreeWidth(
        twips_.ToPixels(std::clamp(StoredTwips(place.splitter), 0, layout::kMaxTreeWidthTwips)));
    context_.SetTextStyle(values.text);
    context_.SetOptions(values.options);
}

void WindowState::Shown() {
    if (!storedFrameSize_.isValid()) return;
    QTimer::singleShot(0, &window_, [this] {
        if (window_.windowState() == Qt::WindowNoState) ResizeFrame();
        storedFrameSize_ = QSize();
    });
}

void WindowState::ResizeFrame() {
    if (!storedFrameSize_.isValid()) return;
    QSize border = window_.frameGeometry().size() - window_.size();
    window_.resize(std::max(storedFrameSize_.width() - border.width(), 1),
                   std::max(storedFrameSize_.height() - border.height(), 1));
}

}  // namespace orvane
