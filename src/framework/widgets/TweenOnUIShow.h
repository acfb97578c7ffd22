#pragma once
// TweenOnUIShow: replays the screen's own tween animations from their start
// each time the screen is shown.

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/ui_stack/UIBehaviour.h"

namespace yondo::ui {

class TweenOnUIShow : public UIBehaviour {
public:
    void OnUIShow(const UIArgs&) override {
        for (const engine::Ref<engine::TweenAnimation>& t :
             GetGameObject().GetComponents<engine::TweenAnimation>()) {
            if (t) t->Restart();
        }
    }
};

}  // namespace yondo::ui
