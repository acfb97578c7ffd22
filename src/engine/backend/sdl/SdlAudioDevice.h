#pragma once

// Sound through SDL_mixer: every clip decoded once into memory, every voice
// on one mixer channel. Open() fails soft: with no sound card the device
// logs one line and stays silent, and the game plays on.

#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    // `now` serves the silent fallback (how long a voice would last).
    explicit SdlAudioDevice(std::function<double()> now);
    ~SdlAudioDevice() override;

    // Opens the sound card. False (logged once) when there is none; SDL's
    // audio is then shut again, so nothing goes on looking for one.
    bool Open();

    const char* GetName() const override { return open_ ? "sdl_mixer" : "silent"; }
    bool IsAudible() const override { return open_; }
    bool Load(AudioClip clip, const AudioClipInfo& info) override;
    int Play(AudioClip clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetPaused(bool paused) override;

    static constexpr int kChannels = 32;  // one-shots of a busy board overlap a lot

private:
    // The channel still sounding for `voice`, or -1.
    int ChannelOf(int voice) const;

    bool open_ = false;
    bool audioInit_ = false;
    RecordingAudioDevice silent_;     // stands in when there is no device
    std::vector<Mix_Chunk*> chunks_;  // by clip id - 1
    std::vector<int> channelVoice_;   // voice that last started on each channel
    int nextVoice_ = 1;
};

}  // namespace engine
