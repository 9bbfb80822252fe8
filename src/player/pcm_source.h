#pragma once

#include <QIODevice>
#include <cstdint>
#include <memory>
#include <vector>

#include "player/wave_file.h"

namespace orvane {

// Serves a sound to the audio output from a start frame, decoding it as the output asks,
// followed by a short silence. It hands out whole frames only: a partial frame left in the
// output makes it hang at exit. The silence lets the output play the sound's last frames
// before it reports that it ran dry. A file that ends early is made up with silence.
class PcmSource : public QIODevice {
public:
    PcmSource(std::unique_ptr<WaveFile> wave, std::int64_t startFrame, std::int64_t silenceFrames,
              QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override { return pos_ >= total_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Decodes up to bytes of sound into data; fewer when the file ends early.
    qint64 Decode(char* data, qint64 bytes);

    std::unique_ptr<WaveFile> wave_;
    qint64 frameBytes_;
    qint64 soundBytes_;  // bytes of sound from the start frame on
    qint64 total_;       // those bytes and the silence
    qint64 pos_ = 0;
    std::vector<std::int16_t> frames_;  // decoded frames on their way out, properly aligned
};

}  // namespace orvane
