#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "player/wave_audio.h"

namespace orvane::playertest {

// What a fake device was asked, and how it answers; shared with the test so that it can be
// read after the control (and the device it owns) is gone.
struct FakeWaveState {
    std::vector<std::string>
        calls;  // "Open PATH", "Close", "Play", "Stop", "Seek MS", "SeekToStart"
    int openResult = kWaveOk;
    int playResult = kWaveOk;
    int stopResult = kWaveOk;
    std::int32_t length = 5000;
    std::int32_t position = 0;  // tests move it to stand for the sound playing on
    bool open = false;
    bool playing = false;
};

class FakeWaveAudio : public WaveAudio {
public:
    explicit FakeWaveAudio(std::shared_ptr<FakeWaveState> state) : s_(std::move(state)) {}

    int Open(const std::string& path) override {
        s_->calls.push_back("Open " + path);
        s_->open = s_->openResult == kWaveOk;
        s_->playing = false;
        s_->position = 0;
        return s_->openResult;
    }
    void Close() override {
        s_->calls.push_back("Close");
        s_->open = s_->playing = false;
    }
    std::int32_t Length() const override { return s_->open ? s_->length : 0; }
    std::int32_t Position() const override { return s_->position; }
    int Mode() const override { return s_->playing ? kModePlaying : kModeStopped; }
    int Play() override {
        s_->calls.push_back("Play");
        if (s_->playResult == kWaveOk) s_->playing = true;
        return s_->playResult;
    }
    int Stop() override {
        s_->calls.push_back("Stop");
        if (s_->stopResult == kWaveOk) s_->playing = false;
        return s_->stopResult;
    }
    int Seek(std::int32_t milliseconds) override {
        s_->calls.push_back("Seek " + std::to_string(milliseconds));
        s_->playing = false;
        s_->position = std::clamp(milliseconds, 0, s_->length);
        return kWaveOk;
    }
    int SeekToStart() override {
        s_->calls.push_back("SeekToStart");
        s_->playing = false;
        s_->position = 0;
        return kWaveOk;
    }

private:
    std::shared_ptr<FakeWaveState> s_;
};

}  // namespace orvane::playertest
