/*
 * Turns a template value into a colour, all or nothing: one non-numeric channel rejects the whole
 * list, while numbers are taken unclamped and a missing alpha becomes 1.
 */
#include "engine/render/ColorProperty.h"

namespace engine {

Color ReadColor(const PropertyValue& value, Color fallback) {
    if (value.IsString()) {
        Color c = fallback;
        return Color::Parse(value.AsString(), c) ? c : fallback;
    }
    if (value.IsList() && (value.Size() == 3 || value.Size() == 4)) {
        for (size_t i = 0; i < value.Size(); ++i) {
            if (!value[i].IsNumber()) return fallback;
        }
        return {value[0].AsFloat(), value[1].AsFloat(), value[2].AsFloat(),
                value.Size() == 4 ? value[3].AsFloat() : 1.0f};
    }
    return fallback;
}

}  // namespace engine
