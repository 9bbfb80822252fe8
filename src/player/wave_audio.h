#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// Modes the wave-audio device reports; callers compare against these numbers.
inline constexpr int kModeStopped = 525;
inline constexpr int kModePlaying = 526;

// Results of the device's commands; 0 is success, anything else a failure.
enum WaveResult : int {
    kWaveOk = 0,
    kWaveNoOutput = 1,    // no audio output, or the output refused to start
    kWaveUnreadable = 2,  // the file is missing or cannot be read
    kWaveBadFormat = 3,   // not a WAV file the player can play
    kWaveTooLong = 4,     // longer than the player counts in milliseconds
    kWaveNotOpen = 5,     // a command that needs a loaded file, with none loaded
};

// The wave-audio device behind the player: one WAV file at a time, positions in milliseconds.
// The player control talks only to this interface, so tests can drive it with a fake.
class WaveAudio {
public:
    virtual ~WaveAudio() = default;

    // Loads a WAV file (a local path), releasing whatever was loaded before.
    virtual int Open(const std::string& path) = 0;
    // Stops and releases the loaded file; the file may then be overwritten.
    virtual void Close() = 0;

    virtual std::int32_t Length() const = 0;
    virtual std::int32_t Position() const = 0;
    virtual int Mode() const = 0;

    // Starts playing from the current position and returns at once.
    virtual int Play() = 0;
    virtual int Stop() = 0;
    // Both stop a sound that is playing before they move the position.
    virtual int Seek(std::int32_t milliseconds) = 0;
    virtual int SeekToStart() = 0;
};

}  // namespace orvane
