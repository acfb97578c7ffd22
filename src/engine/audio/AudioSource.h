#pragma once

// A sound channel on an object: one current clip with its volume and loop
// flag, plus one-shots laid over it. Disabling or destroying the source
// silences it.
//
// Template properties (all optional): "clip": "Audio/Bgm", "volume" (0..1),
// "loop", "mute", "playOnAwake" (plays whenever the object is enabled).

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    // Clip
    AudioClip GetClip() const { return clip_; }
    void SetClip(AudioClip clip) { clip_ = clip; }
    // Loads by resource path ("Audio/click"); false (logged) when missing.
    bool SetClip(std::string_view path);

    // Settings
    float GetVolume() const { return volume_; }
    // 0..1, applied at once to what is playing, one-shots included.
    void SetVolume(float volume);
    bool GetLoop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }  // takes effect at the next Play
    bool GetMute() const { return mute_; }
    void SetMute(bool mute);
    bool GetPlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Playing
    // Restarts the current clip from the beginning (stopping what it played).
    void Play();
    // Plays `clip` once over whatever this source is playing, at volume * volumeScale.
    void PlayOneShot(AudioClip clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // Whether the current clip (not a one-shot) is sounding.
    bool IsPlaying();

protected:
    void Configure(const ComponentConfig& config) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float Effective(float scale = 1.0f) const;

    AudioClip clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    int voice_ = 0;
    struct OneShot {
        int voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
