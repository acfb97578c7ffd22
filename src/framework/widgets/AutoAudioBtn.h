#pragma once
// AutoAudioBtn: a button's click sound, on the effects channel.

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "framework/widgets/AudioManager.h"

namespace yondo::ui {

class AutoAudioBtn : public engine::Component, public engine::IPointerClickHandler {
public:
    std::string AudioClipPath = "Audio/click";

    void OnPointerClick(const engine::PointerEvent&) override {
        AudioManager::PlaySfx(AudioClipPath);
    }
};

}  // namespace yondo::ui
