#pragma once

#include <QIcon>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "player/wave_audio.h"

class QLabel;
class QSlider;
class QTimer;
class QToolButton;

namespace orvane {

// The sound player strip: a play/stop toggle, previous and next buttons, a position slider and,
// while a file is loaded, the time played and in all, driving one wave-audio device. The owner
// loads a WAV file by writing Filename and hears of the user's actions through the signals. Mouse
// positions in the signals are pixels in the control's own coordinates.
class PlayerControl : public QWidget {
    Q_OBJECT
public:
    explicit PlayerControl(QWidget* parent = nullptr);
    // A control driving the given device (tests pass a fake one).
    explicit PlayerControl(std::unique_ptr<WaveAudio> device, QWidget* parent = nullptr);
    ~PlayerControl() override;

    bool Enabled() const { return isEnabled(); }
    // Takes effect only while a file is loaded.
    void SetEnabled(bool enabled);
    void Refresh();
    const std::string& Filename() const { return fileName_; }
    // Releases the loaded file and loads the new one (none for ""). A file that cannot be
    // played leaves Filename empty.
    void SetFilename(const std::string& path);
    // The length in milliseconds, as decimal text.
    std::string Length() const { return std::to_string(length_); }
    std::int32_t Position() const;
    void SetPosition(std::int32_t milliseconds);
    void Play();
    void Stop();
    // The device's mode: kModePlaying (526) while playing.
    int Mode() const;

    // A text the owner keeps with the control (the caption of the loaded sound).
    const std::string& Tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Click();
    void DblClick();
    void EndofFile();
    void PlayClick();
    void StopClick();
    void PrevClick();
    void NextClick();

protected:
    // One poll of the device while playing; ends the sound when its position reaches the end.
    void OnTimer();

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Glyph { kPlayGlyph = 0, kStopGlyph = 1 };

    void CreateChildren();
    void Load();
    void LayOut();
    void ShowGlyph(Glyph glyph);
    void SetPlaying(bool playing);
    void OnPlayStopClicked();
    void OnSliderPressed();
    void OnSliderReleased();
    void ShowTime(int milliseconds);
    bool FromChild(const QMouseEvent* event) const;

    std::unique_ptr<WaveAudio> device_;
    std::string fileName_;
    std::string tag_;
    std::int32_t length_ = 0;
    int lastResult_ = kWaveOk;
    bool playing_ = false;
    bool resumeAfterDrag_ = false;

    std::array<QToolButton*, 3> buttons_{};  // play/stop, previous, next
    QSlider* slider_ = nullptr;
    QLabel* time_ = nullptr;  // "0:03 / 0:12" right of the slider
    QTimer* timer_ = nullptr;
    std::array<QIcon, 2> glyphs_;  // the play and stop glyphs
};

}  // namespace orvane
