#pragma once

// Easing curves: map the linear progress of a tween (0..1) to the progress of
// its value. Every curve starts at 0 and ends at 1; Back and Elastic overshoot
// in between, Bounce stays inside.

#include <string_view>

namespace engine {

enum class Ease {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of tweeners (TweenManager::defaultEase)
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress for a linear progress t; t is clamped to 0..1.
float EaseValue(Ease ease, float t);

// "OutBounce" and the like, for logs and templates; "" for a value out of range.
std::string_view EaseName(Ease ease);
// The curve named so (exact spelling), or false.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
