/*
 * A QIODevice that the audio output reads from. Each readData call fills its request with frames
 * decoded from the WaveFile by Decode, then zero bytes, until total_ is reached.
 */
#include "player/pcm_source.h"

#include <algorithm>
#include <cstring>

namespace orvane {

namespace {
constexpr std::int64_t kDecodeFrames = 4096;  // decoded at a time
}  // namespace

PcmSource::PcmSource(std::unique_ptr<WaveFile> wave, std::int64_t startFrame,
                     std::int64_t silenceFrames, QObject* parent)
    : QIODevice(parent), wave_(std::move(wave)), frameBytes_(wave_->shape().frameBytes()) {
    const std::int64_t frames = wave_->shape().frames;
    const std::int64_t start = std::clamp<std::int64_t>(startFrame, 0, frames);
    // A failed seek gives no sound bytes, leaving only the silence.
    soundBytes_ = wave_->Seek(start) ? (frames - start) * frameBytes_ : 0;
    total_ = soundBytes_ + std::max<std::int64_t>(silenceFrames, 0) * frameBytes_;
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PcmSource::bytesAvailable() const {
    return total_ - pos_ + QIODevice::bytesAvailable();
}

qint64 PcmSource::readData(char* data, qint64 maxSize) {
    // The request is rounded down to whole frames: with 4-byte frames, 1023 becomes 1020.
    qint64 n = std::min(maxSize - maxSize % frameBytes_, total_ - pos_);
    if (n <= 0) return 0;
    // This is 0 once pos_ has passed the sound into the silence.
    qint64 fromSound = std::clamp<qint64>(soundBytes_ - pos_, 0, n);
    qint64 decoded = fromSound > 0 ? Decode(data, fromSound) : 0;
    // What the file did not give is silence, so that the output keeps its time.
    std::memset(data + decoded, 0, static_cast<std::size_t>(n - decoded));
    pos_ += n;
    return n;
}

qint64 PcmSource::Decode(char* data, qint64 bytes) {
    frames_.resize(static_cast<std::size_t>(kDecodeFrames * wave_->shape().channels));
    qint64 done = 0;
    while (done < bytes) {
        const std::int64_t want =
            std::min<std::int64_t>(kDecodeFrames, (bytes - done) / frameBytes_);
        const std::int64_t got = wave_->Read(frames_.data(), want);
        // The loop stops at the end or on an error; readData fills the rest with silence.
        if (got <= 0) break;
        std::memcpy(data + done, frames_.data(), static_cast<std::size_t>(got * frameBytes_));
        done += got * frameBytes_;
    }
    return done;
}

}  // namespace orvane
