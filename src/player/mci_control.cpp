#include "player/mci_control.h"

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

MciControl::MciControl(QWidget* parent) : MciControl(std::make_unique<WaveDevice>(), parent) {}

MciControl::MciControl(std::unique_ptr<WaveAudio> device, QWidget* parent)
    : QWidget(parent), device_(std::move(device)) {
    InitPlayerResources();
    buttonImg_ = {LoadGlyph("play"), LoadGlyph("stop")};
    CreateChildren();
    LayOut();
}

MciControl::~MciControl() {
    SetFilename("");
}

void MciControl::CreateChildren() {
    const std::array<const char*, 3> names = {"Play", "Previous", "Next"};
    const std::array<QIcon, 3> icons = {buttonImg_[kPlayGlyph], LoadGlyph("prev"),
                                        LoadGlyph("next")};
    for (std::size_t i = 0; i < cButton_.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("cButton%1").arg(i));
        button->setIcon(icons[i]);
        button->setToolTip(QString::fromLatin1(names[i]));
        button->setAccessibleName(QString::fromLatin1(names[i]));
        button->installEventFilter(this);
        cButton_[i] = button;
    }
    connect(cButton_[0], &QToolButton::clicked, this, &MciControl::OnPlayStopClicked);
    connect(cButton_[1], &QToolButton::clicked, this, &MciControl::PrevClick);
    connect(cButton_[2], &QToolButton::clicked, this, &MciControl::NextClick);

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("Slider"));
    slider_->setRange(0, 0);
    slider_->setSingleStep(kPollMs);
    slider_->setPageStep(10 * kPollMs);
    slider_->installEventFilter(this);
    // The time follows the slider: where the sound is, or where the user drags it to.
    connect(slider_, &QSlider::valueChanged, this, &MciControl::ShowTime);

    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("Time"));
    time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    time_->hide();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setInterval(kPollMs);
    connect(timer_, &QTimer::timeout, this, &MciControl::OnTimer);

    setMinimumHeight(TwipsToPixels(this, kButtonTwips));
    resize(TwipsToPixels(this, kPreferredWidthTwips), TwipsToPixels(this, kButtonTwips));
}

void MciControl::LayOut() {
    const int side = TwipsToPixels(this, kButtonTwips);
    for (std::size_t i = 0; i < cButton_.size(); ++i) {
        cButton_[i]->setGeometry(static_cast<int>(i) * side, 0, side, side);
        cButton_[i]->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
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

void MciControl::ShowTime(int milliseconds) {
    time_->setText(QString::fromStdString(PlayTimeText(milliseconds, length_)));
}

void MciControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void MciControl::SetEnabled(bool enabled) {
    if (fileName_.empty()) return;
    setEnabled(enabled);
    for (auto* button : cButton_) button->setEnabled(enabled);
    slider_->setEnabled(enabled);
}

void MciControl::Refresh() {
    repaint();
}

void MciControl::SetFilename(const std::string& path) {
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

void MciControl::Load() {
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

std::int32_t MciControl::Position() const {
    return device_->Position();
}

void MciControl::SetPosition(std::int32_t milliseconds) {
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

void MciControl::MciPlay() {
    const std::int32_t position = device_->Position();
    const int wanted = slider_->value();
    // A slider that shows neither the end nor the device's place was moved by the user.
    if (wanted != length_ && wanted != position) device_->Seek(wanted);
    lastResult_ = device_->Play();
    if (lastResult_ == kWaveOk) SetPlaying(true);
}

void MciControl::MciStop() {
    lastResult_ = device_->Stop();
    if (lastResult_ != kWaveOk) return;
    SetPlaying(false);
    // The slider lags the device by up to one poll; show where it really stopped, so that the
    // next play does not take the stale value for a move by the user.
    slider_->setValue(device_->Position());
}

int MciControl::Mode() const {
    return device_->Mode();
}

void MciControl::OnTimer() {
    const std::int32_t position = device_->Position();
    slider_->setValue(position);
    if (position < length_) return;
    // The end: rewind the device but leave the slider at the end until the next play.
    SetPlaying(false);
    device_->SeekToStart();
    emit EndofFile();
}

void MciControl::SetPlaying(bool playing) {
    playing_ = playing;
    ShowGlyph(playing ? kStopGlyph : kPlayGlyph);
    if (playing) {
        timer_->start();
    } else {
        timer_->stop();
    }
}

void MciControl::ShowGlyph(Glyph glyph) {
    const QString name = glyph == kStopGlyph ? QStringLiteral("Stop") : QStringLiteral("Play");
    cButton_[0]->setIcon(buttonImg_[glyph]);
    cButton_[0]->setToolTip(name);
    cButton_[0]->setAccessibleName(name);
}

void MciControl::OnPlayStopClicked() {
    if (playing_) {
        MciStop();
        emit StopClick();
    } else {
        MciPlay();
        emit PlayClick();
    }
}

void MciControl::OnSliderPressed() {
    if (!playing_) return;
    resumeAfterDrag_ = true;
    MciStop();
}

void MciControl::OnSliderReleased() {
    if (!resumeAfterDrag_) return;
    SetPosition(slider_->value());
    MciPlay();
    resumeAfterDrag_ = false;
}

// Presses and releases over a child are reported by the event filter; a child that ignores
// one passes it on to the control, where it must not be reported a second time.
bool MciControl::FromChild(const QMouseEvent* event) const {
    return childAt(event->position().toPoint()) != nullptr;
}

void MciControl::mousePressEvent(QMouseEvent* event) {
    if (FromChild(event)) return;
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void MciControl::mouseReleaseEvent(QMouseEvent* event) {
    if (FromChild(event)) return;
    const QPoint at = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
    if (rect().contains(at)) emit Click();
}

void MciControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!FromChild(event)) emit DblClick();
}

bool MciControl::eventFilter(QObject* watched, QEvent* event) {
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
