/*
 * Plays sounds for one component through the engine's current audio device, remembering the voice
 * of the main clip and those of its one-shots. Effective folds mute and scale into the level sent
 * to the device. Enabling may start the clip; disabling stops the remembered voices and forgets
 * them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

bool AudioSource::SetClip(std::string_view path) {
    clip_ = GetEngine().GetAudio().LoadClip(path);
    return static_cast<bool>(clip_);
}

float AudioSource::Effective(float scale) const {
    // A volume of 0.8 with a scale of 1.5 gives 1.2, which is clamped to 1.
    return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice& device = GetEngine().GetAudio().GetDevice();
    if (voice_) device.SetVolume(voice_, Effective());
    for (const OneShot& s : oneShots_) device.SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // The volume is unchanged, but SetVolume pushes the effective level, now silent or restored,
    // to the voices already playing.
    SetVolume(volume_);
}

void AudioSource::Play() {
    AudioDevice& device = GetEngine().GetAudio().GetDevice();
    if (voice_) device.Stop(voice_);
    // Without a clip this becomes 0, so the voice just stopped is forgotten too.
    voice_ = clip_ ? device.Play(clip_, Effective(), loop_) : 0;
}

void AudioSource::PlayOneShot(AudioClip clip, float volumeScale) {
    if (!clip) return;
    AudioDevice& device = GetEngine().GetAudio().GetDevice();
    // Forget the one-shots that have finished, so the list stays short.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
    // A result of 0 means nothing started, so there is no voice to remember.
    if (int voice = device.Play(clip, Effective(volumeScale), false))
        oneShots_.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
    AudioDevice& device = GetEngine().GetAudio().GetDevice();
    if (voice_) device.Stop(voice_);
    voice_ = 0;
    for (const OneShot& s : oneShots_) device.Stop(s.voice);
    oneShots_.clear();
}

bool AudioSource::IsPlaying() {
    return voice_ && GetEngine().GetAudio().GetDevice().IsPlaying(voice_);
}

void AudioSource::Configure(const ComponentConfig& config) {
    if (config.Has("clip") && !SetClip(config.GetString("clip"))) {
        config.Warn("AudioSource: no clip \"" + config.GetString("clip") + "\"");
    }
    // Sets the field directly, so voices already playing keep their level until SetVolume or
    // SetMute is called.
    volume_ = std::clamp(config.GetFloat("volume", volume_), 0.0f, 1.0f);
    loop_ = config.GetBool("loop", loop_);
    mute_ = config.GetBool("mute", mute_);
    playOnAwake_ = config.GetBool("playOnAwake", playOnAwake_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
