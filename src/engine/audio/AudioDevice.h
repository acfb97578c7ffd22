#pragma once

// What actually makes sound. Voices are ids > 0 handed out by Play; an id
// that has finished or was stopped is just not playing any more (never
// reused for another sound). Volumes are 0..1.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual const char* GetName() const = 0;
    // False when there is no sound card: plays are accepted and do nothing.
    virtual bool IsAudible() const = 0;
    // Makes the clip ready to play; false when the file cannot be decoded.
    virtual bool Load(AudioClip clip, const AudioClipInfo& info) = 0;
    // Starts the clip; 0 when nothing could be started.
    virtual int Play(AudioClip clip, float volume, bool loop) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) = 0;
    // Pause or resume everything (the application in the background).
    virtual void SetPaused(bool paused) = 0;
};

// The device of headless runs and of machines without sound: every play is
// recorded for tests, and a voice "plays" for its clip's duration on the
// clock it is given (looping voices until stopped).
class RecordingAudioDevice final : public AudioDevice {
public:
    struct PlayRecord {
        AudioClip clip;
        float volume = 1;
        bool loop = false;
    };

    // `now` gives seconds on a clock that advances with the game's frames.
    explicit RecordingAudioDevice(std::function<double()> now, const char* name = "headless");

    const char* GetName() const override { return name_; }
    bool IsAudible() const override { return false; }
    bool Load(AudioClip clip, const AudioClipInfo& info) override;
    int Play(AudioClip clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetPaused(bool paused) override { paused_ = paused; }

    // For tests
    const std::vector<PlayRecord>& GetPlays() const { return plays_; }
    float VoiceVolume(int voice) const;
    bool IsPaused() const { return paused_; }

private:
    struct Voice {
        AudioClip clip;
        double start = 0;
        float volume = 1;
        bool loop = false;
        bool stopped = false;
    };
    std::function<double()> now_;
    const char* name_;
    std::vector<double> durations_;  // by clip id - 1
    std::vector<Voice> voices_;      // by voice id - 1
    std::vector<PlayRecord> plays_;
    bool paused_ = false;
};

}  // namespace engine
