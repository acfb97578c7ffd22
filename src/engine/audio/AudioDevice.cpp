/*
 * Simulates playback by bookkeeping alone. Load stores a clip's duration, Play appends a voice
 * stamped with the clock, and IsPlaying works out from the two whether that voice has ended.
 * Voices are appended and never removed, so a voice id stays a valid index plus one.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {

RecordingAudioDevice::RecordingAudioDevice(std::function<double()> now, const char* name)
    : now_(std::move(now)), name_(name) {}

bool RecordingAudioDevice::Load(AudioClip clip, const AudioClipInfo& info) {
    if (durations_.size() < clip.id) durations_.resize(clip.id, 0);
    durations_[clip.id - 1] = info.duration;
    return true;
}

int RecordingAudioDevice::Play(AudioClip clip, float volume, bool loop) {
    if (!clip) return 0;
    plays_.push_back({clip, volume, loop});
    voices_.push_back({clip, now_ ? now_() : 0, volume, loop, false});
    return static_cast<int>(voices_.size());
}

void RecordingAudioDevice::SetVolume(int voice, float volume) {
    if (voice > 0 && static_cast<size_t>(voice) <= voices_.size())
        voices_[voice - 1].volume = volume;
}

void RecordingAudioDevice::Stop(int voice) {
    if (voice > 0 && static_cast<size_t>(voice) <= voices_.size())
        voices_[voice - 1].stopped = true;
}

bool RecordingAudioDevice::IsPlaying(int voice) {
    if (voice <= 0 || static_cast<size_t>(voice) > voices_.size()) return false;
    const Voice& v = voices_[voice - 1];
    if (v.stopped) return false;
    if (v.loop) return true;
    double duration = v.clip.id <= durations_.size() ? durations_[v.clip.id - 1] : 0;
    // A 0.5 second clip started at 2.0 counts as playing until the clock reaches 2.5. With a
    // duration of 0 the voice has ended as soon as it starts.
    return (now_ ? now_() : 0) < v.start + duration;
}

float RecordingAudioDevice::VoiceVolume(int voice) const {
    if (voice <= 0 || static_cast<size_t>(voice) > voices_.size()) return 0;
    return voices_[voice - 1].volume;
}

}  // namespace engine
