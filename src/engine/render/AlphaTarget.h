#pragma once

// What a component with a transparency of its own implements (canvas groups),
// so that fades and tween animations, which find it by interface, can drive it.
// A fade prefers it over the object's colour.

namespace engine {

class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
