#pragma once

#include <QIODevice>
#include <cstdint>
#include <memory>

#include "player/pcm_sound.h"

namespace orvane {

// Serves a decoded sound to the audio output from a start frame, followed by a short silence.
// It hands out whole frames only: a partial frame left in the output makes it hang at exit.
// The silence lets the output play the sound's last frames before it reports that it ran dry.
class PcmSource : public QIODevice {
public:
    PcmSource(std::shared_ptr<const PcmSound> sound, std::int64_t startFrame,
              std::int64_t silenceFrames, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override { return pos_ >= total_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const PcmSound> sound_;
    qint64 soundBegin_;  // byte offset of the start frame in the sound
    qint64 soundBytes_;  // bytes of sound from the start frame on
    qint64 total_;       // those bytes and the silence
    qint64 pos_ = 0;
};

}  // namespace orvane
