#pragma once
// ShineItem: an image that pulses to full opacity and back, 15 times.

#include "engine/scene/Component.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Image.h"

namespace yondo::ui {

class ShineItem : public engine::Component {
public:
    engine::Ref<engine::Image> image;

protected:
    void Start() override {
        if (image) engine::Tweens::Fade(image, 1, 0.5f).SetLoops(15, engine::LoopType::Yoyo);
    }
};

}  // namespace yondo::ui
