#include "player/pcm_source.h"

#include <algorithm>
#include <cstring>

namespace orvane {

PcmSource::PcmSource(std::shared_ptr<const PcmSound> sound, std::int64_t startFrame,
                     std::int64_t silenceFrames, QObject* parent)
    : QIODevice(parent), sound_(std::move(sound)) {
    const qint64 frameBytes = sound_->frameBytes();
    const std::int64_t start = std::clamp<std::int64_t>(startFrame, 0, sound_->frames());
    soundBegin_ = start * frameBytes;
    soundBytes_ = (sound_->frames() - start) * frameBytes;
    total_ = soundBytes_ + std::max<std::int64_t>(silenceFrames, 0) * frameBytes;
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PcmSource::bytesAvailable() const {
    return total_ - pos_ + QIODevice::bytesAvailable();
}

qint64 PcmSource::readData(char* data, qint64 maxSize) {
    const qint64 frameBytes = sound_->frameBytes();
    qint64 n = std::min(maxSize - maxSize % frameBytes, total_ - pos_);
    if (n <= 0) return 0;
    const auto* sound = reinterpret_cast<const char*>(sound_->samples.data()) + soundBegin_;
    qint64 fromSound = std::clamp<qint64>(soundBytes_ - pos_, 0, n);
    if (fromSound > 0) std::memcpy(data, sound + pos_, static_cast<std::size_t>(fromSound));
    std::memset(data + fromSound, 0, static_cast<std::size_t>(n - fromSound));
    pos_ += n;
    return n;
}

}  // namespace orvane
