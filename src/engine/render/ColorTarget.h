#pragma once

// What a component with a colour of its own implements (sprites, images,
// texts), so that colour tweens and tween animations, which find it by
// interface, can drive it.

#include "engine/render/Color.h"

namespace engine {

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine
