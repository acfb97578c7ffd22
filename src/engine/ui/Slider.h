#pragma once

// Slider: a value between minValue and maxValue (whole numbers optional),
// shown by a fill rectangle that grows from the start and a handle that sits
// at the value. Pressing or dragging on it sets the value from the pointer.
//
// Template properties: "minValue", "maxValue", "value", "wholeNumbers",
// "direction": "LeftToRight" | "RightToLeft" | "BottomToTop" | "TopToBottom",
// "fillRect", "handleRect" (child paths), plus Selectable's.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    UiEvent<float> onValueChanged;

    // Value
    float GetValue() const { return value_; }
    // Clamped (and rounded for whole numbers); onValueChanged when it changed.
    void SetValue(float value, bool notify = true);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float t, bool notify = true);
    float GetMinValue() const { return minValue_; }
    float GetMaxValue() const { return maxValue_; }
    void SetRange(float minValue, float maxValue);
    bool IsWholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    // Parts
    void SetFillRect(Ref<RectTransform> fill) { fillRect_ = fill, UpdateVisuals(); }
    void SetHandleRect(Ref<RectTransform> handle) { handleRect_ = handle, UpdateVisuals(); }
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d, UpdateVisuals(); }

    // The value a canvas point stands for (along the slider's track).
    float ValueAt(Vec2 canvasPoint) const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override {}

protected:
    void Awake() override;
    void Configure(const ComponentConfig& config) override;

private:
    float Clean(float value) const;
    void UpdateVisuals();
    UiPlacement Track() const;

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
