#pragma once
// PlaySfxOnEnable: plays `clip` on the effects channel each time its object shows.

#include <string>

#include "engine/scene/Component.h"
#include "framework/widgets/AudioManager.h"

namespace yondo::ui {

class PlaySfxOnEnable : public engine::Component {
public:
    std::string clip;

protected:
    void OnEnable() override { AudioManager::PlaySfx(clip); }
};

}  // namespace yondo::ui
