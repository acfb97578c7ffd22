#pragma once
// AudioPlayer: one sound channel (music, effects, voice) over the AudioSource
// on its object, with the player's volume stored under `saveKey`.
//
// A looping source is the music: Play replaces what it plays. Any other plays
// each clip once over what is sounding. A volume of 0 plays nothing.

#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace yondo::ui {

class AudioPlayer : public engine::Component {
public:
    std::string saveKey = "Vol";
    float defalutVol = 1;

    // The player's volume, stored at once.
    float GetVol() const { return _vol; }
    void SetVol(float value);
    engine::Ref<engine::AudioSource> Source() const { return _source; }

    // Sound files carry no words: clips load from their plain path.
    void Play(std::string_view clipPath);
    void Play(engine::AudioClip clip);

protected:
    void Awake() override;

private:
    float _vol = 1;
    engine::Ref<engine::AudioSource> _source;
};

}  // namespace yondo::ui
