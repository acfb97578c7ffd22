/*
 * Converts between a value, its 0 to 1 fraction of the range, and the anchors that show it.
 * Pointer events go through ValueAt to SetValue, which cleans, stores and shows the value before
 * telling listeners. Range and rounding changes pass through SetValue as well, so the stored value
 * follows the new rules at once.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Ordering the bounds lets a range run backwards (min 10, max 0), as std::clamp needs the lower
// bound first.
float Slider::Clean(float value) const {
    float v = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? std::round(v) : v;
}

// The comparison uses the cleaned value, so dragging within one whole number raises no event. The
// value and visuals are up to date before listeners run.
void Slider::SetValue(float value, bool notify) {
    float v = Clean(value);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

// Equal bounds give 0 instead of a division by zero. Backward ranges work too: 7.5 in 10 to 0 is
// -2.5 / -10 = 0.25.
float Slider::GetNormalizedValue() const {
    if (maxValue_ == minValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t, bool notify) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f), notify);
}

// Both bounds are set before cleaning. A value of 8 under a new range of 0 to 5 becomes 5 and
// raises onValueChanged.
void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    SetValue(value_);
}

UiPlacement Slider::Track() const {
    // The fill's parent is the track (a "Fill Area" inset for the rounded ends);
    // without a fill the slider's own rectangle is.
    if (fillRect_) {
        if (Ref<GameObject> parent = fillRect_->GetGameObject().GetParent()) {
            return RectTransform::Compute(*parent);
        }
    }
    return RectTransform::Compute(GetGameObject());
}

// The inverse transform brings the point into the track's own space, where its rectangle is
// defined. At 50 along a 200 wide track t is 0.25, or 0.75 from right to left; over 0 to 10 that
// is 7.5, or 8 with whole numbers.
float Slider::ValueAt(Vec2 canvasPoint) const {
    UiPlacement track = Track();
    Vec2 p = track.toCanvas.Inverse().Apply(canvasPoint);
    const Rect& r = track.rect;
    float t = 0;
    bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    if (horizontal) {
        // A track without width counts as t = 0, which the flip below turns into 1 for reversed
        // directions.
        t = r.width > 0 ? (p.x - r.x) / r.width : 0;
    } else {
        t = r.height > 0 ? (p.y - r.y) / r.height : 0;
    }
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1 - t;
    return Clean(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float t = GetNormalizedValue();
    bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    int axis = horizontal ? 0 : 1;
    auto set = [](Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect_.Get()) {
        // Starting from the current anchors keeps those across the slider unchanged. At t = 0.25
        // the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        Vec2 min = fill->anchorMin, max = fill->anchorMax;
        set(min, axis, reversed ? 1 - t : 0);
        set(max, axis, reversed ? 1 : t);
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vec2 min = handle->anchorMin, max = handle->anchorMax;
        // Both anchors meet at one point along the axis, so the handle moves without stretching.
        float at = reversed ? 1 - t : t;
        set(min, axis, at);
        set(max, axis, at);
        handle->SetAnchors(min, max);
    }
}

void Slider::OnPointerDown(const PointerEvent& event) {
    // The base handler sets the pressed look; the value then jumps to the pressed point.
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetValue(ValueAt(event.position));
}

void Slider::OnBeginDrag(const PointerEvent& event) {
    // Values come from the pointer's position, not from its movement, so a drag has no starting
    // state to record.
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) SetValue(ValueAt(event.position));
}

void Slider::Awake() {
    Selectable::Awake();
    // Configure stores the value as given; it is cleaned here without raising onValueChanged.
    value_ = Clean(value_);
    UpdateVisuals();
}

void Slider::Configure(const ComponentConfig& config) {
    Selectable::Configure(config);
    minValue_ = config.GetFloat("minValue", minValue_);
    maxValue_ = config.GetFloat("maxValue", maxValue_);
    wholeNumbers_ = config.GetBool("wholeNumbers", wholeNumbers_);
    value_ = config.GetFloat("value", value_);
    std::string d = config.GetString("direction", "LeftToRight");
    // A missing or unknown name gives LeftToRight.
    direction_ = d == "RightToLeft"   ? Direction::RightToLeft
                 : d == "BottomToTop" ? Direction::BottomToTop
                 : d == "TopToBottom" ? Direction::TopToBottom
                                      : Direction::LeftToRight;
    if (config.Has("fillRect")) fillRect_ = config.GetComponent<RectTransform>("fillRect");
    if (config.Has("handleRect")) handleRect_ = config.GetComponent<RectTransform>("handleRect");
}

}  // namespace engine
