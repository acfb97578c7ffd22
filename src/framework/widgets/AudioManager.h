#pragma once
// AudioManager: the game's three sound channels, its music list and the
// named clips the screens play.
//
// Around a video advert the music goes quiet and comes back:
//
//   AudioManager::Ins()->VideoPlayStart();   // the video starts: music silent
//   ...                                      // whatever the video's result
//   AudioManager::Ins()->VideoPlayCancel();  // the video is over: music back
//
// Only the playing source's volume changes; the player's stored volume is never
// touched, so quitting (or being killed) during a video keeps the player's choice.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/pool/Singleton.h"
#include "framework/widgets/AudioPlayer.h"

namespace yondo::ui {

class AudioManager : public Singleton<AudioManager> {
public:
    engine::Ref<AudioPlayer> MusicPlayer;
    engine::Ref<AudioPlayer> SfxPlayer;
    engine::Ref<AudioPlayer> VoicePlayer;
    std::vector<std::string> MusicList;  // resource paths of music clips
    // Resource paths of the clips the screens play.
    std::string Bgm, BallFly, BallUp, GameWin, Star, WinDialog, GetCoin, OpenBox;
    // Whether the music was audible when the video advert started.
    bool musicIsOn = false;

    void PlayRandomMusic();
    void VideoPlayStart();
    void VideoPlayCancel();

    // The effects channel of the live manager, if any (clips by path).
    static void PlaySfx(const std::string& clipPath);

private:
    bool inVideo_ = false;
};

}  // namespace yondo::ui
