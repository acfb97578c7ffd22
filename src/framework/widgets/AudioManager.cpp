/*
 * Plays random music from a list and effects by path, and silences the music around a video.
 * inVideo_ pairs the two video calls: a repeated start or a stray cancel does nothing.
 */
#include "framework/widgets/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/random/Random.h"

namespace yondo::ui {

void AudioManager::PlayRandomMusic() {
    if (MusicList.empty() || !MusicPlayer) return;
    const int i = GetEngine().GetRandom().Range(0, static_cast<int>(MusicList.size()));
    MusicPlayer->Play(MusicList[static_cast<size_t>(i)]);
}

void AudioManager::VideoPlayStart() {
    if (!MusicPlayer || inVideo_) return;
    inVideo_ = true;
    musicIsOn = MusicPlayer->GetVol() > 0;
    if (engine::Ref<engine::AudioSource> source = MusicPlayer->Source()) source->SetVolume(0);
}

void AudioManager::VideoPlayCancel() {
    if (!MusicPlayer || !inVideo_) return;
    inVideo_ = false;
    engine::Ref<engine::AudioSource> source = MusicPlayer->Source();
    if (!source) return;
    // Restores the stored volume, which the start left alone: at 0.6 the source goes to 0 and back
    // to 0.6. Music that stopped meanwhile gives way to a random clip.
    source->SetVolume(MusicPlayer->GetVol());
    if (musicIsOn && !source->IsPlaying()) PlayRandomMusic();
}

void AudioManager::PlaySfx(const std::string& clipPath) {
    engine::Ref<AudioManager> manager = Ins();
    if (manager && manager->SfxPlayer) manager->SfxPlayer->Play(clipPath);
}

}  // namespace yondo::ui
