#pragma once

// A colour written in a template: [r, g, b] or [r, g, b, a] with 0..1
// channels, or a text such as "#FFD54A" or "#FFD54A80". Anything else gives
// `fallback`.

#include "engine/render/Color.h"
#include "engine/resources/PropertyValue.h"

namespace engine {

Color ReadColor(const PropertyValue& value, Color fallback);

}  // namespace engine
