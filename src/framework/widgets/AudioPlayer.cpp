/*
 * Plays clips through one AudioSource at a volume kept in PlayerPrefs. Awake finds the source and
 * loads the volume, so saveKey must be set by then; channels sharing a key share the stored value.
 */
#include "framework/widgets/AudioPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"

namespace yondo::ui {

void AudioPlayer::Awake() {
    _source = GetComponent<engine::AudioSource>();
    _vol = engine::PlayerPrefs::GetFloat(saveKey, defalutVol);
    if (_source) _source->SetVolume(_vol);
}

void AudioPlayer::SetVol(float value) {
    _vol = value;
    if (_source) _source->SetVolume(_vol);
    engine::PlayerPrefs::SetFloat(saveKey, _vol);
}

void AudioPlayer::Play(std::string_view clipPath) {
    if (clipPath.empty()) return;
    Play(GetEngine().GetAudio().LoadClip(clipPath));
}

void AudioPlayer::Play(engine::AudioClip clip) {
    // Written as !(_vol > 0), the test also turns away a NaN volume.
    if (!clip || !(_vol > 0) || !_source) return;
    if (_source->GetLoop()) {
        _source->Stop();
        _source->SetClip(clip);
        _source->Play();
    } else {
        _source->PlayOneShot(clip);
    }
}

}  // namespace yondo::ui
