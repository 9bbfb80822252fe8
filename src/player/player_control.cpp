#include "player/player_control.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "platform/qt/twips.h"
#include "player/play_time.h"
#include "player/tinted_glyph.h"
#include "player/wave_device.h"

// The glyphs are compiled into a static library; they must be registered by name.
static void InitPlayerResources() {
    Q_INIT_RESOURCE(player);
}

namespace orvane {

namespace {

constexpr int kPollMs = 100;

// Geometry of the strip, in twips.
constexpr int kButtonTwips = 360;
constexpr int kSliderLeftTwips = 3 * kButtonTwips;
constexpr int kPreferredWidthTwips = 4800;

int TwipsToPixels(const QWidget* widget, int twips) {
    return Twips(widget).ToPixels(twips);
}

QIcon LoadGlyph(const char* name) {
    return TintedGlyph(QStringLiteral(":/player/%1.svg").arg(name));
}

}  // namespace

PlayerControl::PlayerControl(QWidget* parent)
    : PlayerControl(std::make_unique<WaveDevice>(), parent) {}

PlayerControl::PlayerControl(std::unique_ptr<WaveAudio> device, QWidget* parent)
    : QWidget(parent), device_(std::move(device)) {
    InitPlayerResources();
    glyphs_ = {LoadGlyph("play"), LoadGlyph("stop")};
    CreateChildren();
    LayOut();
}

PlayerControl::~PlayerControl() {
    SetFilename("");
}

void PlayerControl::CreateChildren() {
    const std::array<const char*, 3> names = {"Play", "Previous", "Next"};
    const std::array<QIcon, 3> icons = {glyphs_[kPlayGlyph], LoadGlyph("prev"), LoadGlyph("next")};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("cButton%1").arg(i));
        button->setIcon(icons[i]);
        button->setToolTip(QString::fromLatin1(names[i]));
        button->setAccessibleName(QString::fromLatin1(names[i]));
        button->installEventFilter(this);
        buttons_[i] = button;
    }
    connect(buttons_[0], &QToolButton::clicked, this, &PlayerControl::OnPlayStopClicked);
    connect(buttons_[1], &QToolButton::clicked, this, &PlayerControl::PrevClick);
    connect(buttons_[2], &QToolButton::clicked, this, &PlayerControl::NextClick);

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("Slider"));
    slider_->setRange(0, 0);
    slider_->setSingleStep(kPollMs);
    slider_->setPageStep(10 * kPollMs);
    slider_->installEventFilter(this);
    // The time follows the slider: where the sound is, or where the user drags it to.
    connect(slider_, &QSlider::valueChanged, this, &PlayerControl::ShowTime);

    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("Time"));
    time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    time_->hide();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setInterval(kPollMs);
    connect(timer_, &QTimer::timeout, this, &PlayerControl::OnTimer);

    setMinimumHeight(TwipsToPixels(this, kButtonTwips));
    resize(TwipsToPixels(this, kPreferredWidthTwips), TwipsToPixels(this, kButtonTwips));
}

void PlayerControl::LayOut() {
    const int side = TwipsToPixels(this, kButtonTwips);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setGeometry(static_cast<int>(i) * side, 0, side, side);
        buttons_[i]->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
    }
    const int sliderLeft = TwipsToPixels(this, kSliderLeftTwips);
    // The time takes the room its longest text needs, with a gap before it and a margin after.
    time_->setContentsMargins(0, 0, side / 4, 0);
    const int timeWidth =
        time_->isVisibleTo(this)
            ? time_->fontMetrics().horizontalAdvance(PlayTimeText(length_, length_).c_str()) +
                  side / 2 + side / 4
            : 0;
    const int sliderWidth = width() - sliderLeft - timeWidth;
    // A control narrower than the buttons keeps the slider as it was.
    if (sliderWidth >= 0) slider_->setGeometry(sliderLeft, 0, sliderWidth, side);
    time_->setGeometry(width() - timeWidth, 0, timeWidth, side);
}

void PlayerControl::ShowTime(int milliseconds) {
    time_->setText(QString::fromStdString(PlayTimeText(milliseconds, length_)));
}

void PlayerControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void PlayerControl::SetEnabled(bool enabled) {
    if (fileName_.empty()) return;
    setEnabled(enabled);
    for (auto* button : buttons_) button->setEnabled(enabled);
    slider_->setEnabled(enabled);
}

void PlayerControl::Refresh() {
    repaint();
}

void PlayerControl::SetFilename(const std::string& path) {
    if (playing_) SetPlaying(false);
    resumeAfterDrag_ = false;
    slider_->setValue(0);
    if (!fileName_.empty()) {
        device_->Close();
        SetEnabled(false);
        length_ = 0;
        time_->hide();
    }
    fileName_ = path;
    if (!fileName_.empty()) Load();
    LayOut();
}

void PlayerControl::Load() {
    lastResult_ = device_->Open(fileName_);
    if (lastResult_ != kWaveOk) {
        fileName_.clear();
        return;
    }
    length_ = device_->Length();
    slider_->setMaximum(length_);
    SetEnabled(true);
    ShowTime(0);
    time_->show();
}

std::int32_t PlayerControl::Position() const {
    return device_->Position();
}

void PlayerControl::SetPosition(std::int32_t milliseconds) {
    if (milliseconds == 0) {
        device_->SeekToStart();
    } else {
        device_->Seek(milliseconds);
    }
    // The slider shows the new place, so the next play starts there and not at the slider.
    slider_->setValue(device_->Position());
    // Seeking stops the device; a sound that was playing goes on from the new place.
    if (playing_ && device_->Play() != kWaveOk) SetPlaying(false);
}

void PlayerControl::Play() {
    const std::int32_t position = device_->Position();
    const int wanted = slider_->value();
    // A slider that shows neither the end nor the device's place was moved by the user.
    if (wanted != length_ && wanted != position) device_->Seek(wanted);
    lastResult_ = device_->Play();
    if (lastResult_ == kWaveOk) SetPlaying(true);
}

void PlayerControl::Stop() {
    lastResult_ = device_->Stop();
    if (lastResult_ != kWaveOk) return;
    SetPlaying(false);
    // The slider lags the device by up to one poll; show where it really stopped, so that the
    // next play does not take the stale value for a move by the user.
    slider_->setValue(device_->Position());
}

int PlayerControl::Mode() const {
    return device_->Mode();
}

void PlayerControl::OnTimer() {
    const std::int32_t position = device_->Position();
    slider_->setValue(position);
    if (position < length_) return;
    // The end: rewind the device but leave the slider at the end until the next play.
    SetPlaying(false);
    device_->SeekToStart();
    emit EndofFile();
}

void PlayerControl::SetPlaying(bool playing) {
    playing_ = playing;
    ShowGlyph(playing ? kStopGlyph : kPlayGlyph);
    if (playing) {
        timer_->start();
    } else {
        timer_->stop();
    }
}

void PlayerControl::ShowGlyph(Glyph glyph) {
    const QString name = glyph == kStopGlyph ? QStringLiteral("Stop") : QStringLiteral("Play");
    buttons_[0]->setIcon(glyphs_[glyph]);
    buttons_[0]->setToolTip(name);
    buttons_[0]->setAccessibleName(name);
}

void PlayerControl::OnPlayStopClicked() {
    if (playing_) {
        Stop();
        emit StopClick();
    } else {
        Play();
        emit PlayClick();
    }
}

void PlayerControl::OnSliderPressed() {
    if (!playing_) return;
    resumeAfterDrag_ = true;
    Stop();
}

void PlayerControl::OnSliderReleased() {
    if (!resumeAfterDrag_) return;
    SetPosition(slider_->value());
    Play();
    resumeAfterDrag_ = false;
}

// Presses and releases over a child are reported by the event filter; a child that ignores
// one passes it on to the control, where it must not be reported a second time.
bool PlayerControl::FromChild(const QMouseEvent* event) const {
    return childAt(event->position().toPoint()) != nullptr;
}

void PlayerControl::mousePressEvent(QMouseEvent* event) {
    if (FromChild(event)) return;
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void PlayerControl::mouseReleaseEvent(QMouseEvent* event) {
    if (FromChild(event)) return;
    const QPoint at = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
    if (rect().contains(at)) emit Click();
}

void PlayerControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!FromChild(event)) emit DblClick();
}

bool PlayerControl::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!press && type != QEvent::MouseButtonRelease) return QWidget::eventFilter(watched, event);
    auto* child = qobject_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = child->mapTo(this, mouse->position().toPoint());
    const bool left = mouse->button() == Qt::LeftButton;
    if (press) {
        if (child == slider_ && left) OnSliderPressed();
        emit MouseDown(mouse->button(), mouse->modifiers(), at.x(), at.y());
        return false;
    }
    emit MouseUp(mouse->button(), mouse->modifiers(), at.x(), at.y());
    if (child == slider_ && left && resumeAfterDrag_) {
        // The slider takes the release first, so its value is where the user let go.
        static_cast<QObject*>(slider_)->event(event);
        OnSliderReleased();
        return true;
    }
    return false;
}

}  // namespace orvane
