#pragma once

// The engine's sound: clips by resource path and the device that plays
// them. Starts with a recording (silent) device; the window back end swaps in
// the real one, which falls back to silence itself when there is no sound card.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class Audio {
public:
    // `now`: seconds on the game's unscaled clock (how long silent voices last).
    Audio(std::string assetRoot, std::function<double()> now);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Clips
    // "Audio/click" -> <root>/Audio/click.wav (or .ogg). Cached, misses too:
    // a missing clip gives the null clip and one log line.
    AudioClip LoadClip(std::string_view path);
    const AudioClipInfo* GetInfo(AudioClip clip) const;

    // Device
    AudioDevice& GetDevice() { return *device_; }
    // Replaces the device; clips loaded so far are loaded into the new one.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // The recording device's history, when that is the device (tests).
    RecordingAudioDevice* GetRecording() {
        return dynamic_cast<RecordingAudioDevice*>(device_.get());
    }
    std::function<double()> GetClock() const { return now_; }

private:
    std::string root_;
    std::function<double()> now_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioClipInfo> clips_;
    std::unordered_map<std::string, AudioClip> byPath_;
};

}  // namespace engine
