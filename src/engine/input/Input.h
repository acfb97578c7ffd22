#pragma once

// Input: raw back-end events turned into pointer events on scene objects, key
// states and text.
//
// Routing. A pointer event goes to the topmost raycast target under the
// pointer, as answered by the hit-test hook (the window back end installs one
// that asks the UI first, then scene objects such as bottles). From that target
// the event bubbles up to the first object with an active component
// implementing the handler interface; that object receives it. An object with
// no handler still swallows the event (a full-screen blocker stops taps).
// A press is refused when a component implementing IInteractable on the
// handler's object or any ancestor says no (a disabled button, a
// non-interactable group). A click goes to the pressed object when the pointer
// is released over the same click handler.
//
// Drags. A press also picks the first object from the hit upwards with an
// IDragHandler. Once the pointer has moved kDragThreshold pixels it begins a
// drag there; the pressed object is released (OnPointerUp) and gets no click,
// so dragging a scroll list never taps the cell it started on. The mouse
// wheel goes to the first IScrollHandler from the object under the pointer.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Vec2.h"

namespace engine {

class Engine;
class GameObject;

struct PointerEvent {
    Vec2 position;       // canvas point now
    Vec2 pressPosition;  // canvas point of the press
    int pointerId = 0;
    Ref<GameObject> hit;          // raycast target under the pointer (null for taps by path)
    Ref<GameObject> pressTarget;  // object that took the press
    Vec2 delta;                   // drags: movement since the last drag event
    Vec2 scrollDelta;             // wheel: canvas pixels, y up
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& event) = 0;
};
// Implemented by components that can refuse presses on themselves and below.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual bool IsInteractable() const = 0;
};

class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}

    // Canvas pixels a press must travel before it becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    // The topmost raycast target at a canvas point, or null.
    using HitTest = std::function<Ref<GameObject>(Vec2 canvasPoint)>;
    void SetHitTest(HitTest hitTest) { hitTest_ = std::move(hitTest); }

    // Run by the frame loop with this frame's events (keys first, then pointers in order).
    void ProcessEvents(const std::vector<InputEvent>& events);

    // Key state this frame
    bool GetKey(Key key) const { return held_.count(key) > 0; }
    bool GetKeyDown(Key key) const { return pressed_.count(key) > 0; }
    bool GetKeyUp(Key key) const { return released_.count(key) > 0; }
    // Text typed this frame.
    const std::string& GetTextInput() const { return text_; }

    // Key grab: while one is set, keys (and typed text) go to it alone, as if
    // nothing in the game had been pressed; a key held when the grab began is let
    // go without a release. For an overlay that is not part of the game (a
    // simulated advert). One grab at a time; setting another replaces it.
    using KeyGrab = std::function<void(Key key, bool down)>;
    void SetKeyGrab(KeyGrab grab) { keyGrab_ = std::move(grab); }
    void ClearKeyGrab() { keyGrab_ = nullptr; }
    bool IsKeyGrabbed() const { return static_cast<bool>(keyGrab_); }

    // Pointer state
    Vec2 GetPointerPosition() const { return pointer_; }
    bool IsPointerDown() const { return pointerDown_; }
    Ref<GameObject> GetHovered() const { return hovered_; }
    // Whether a press began this frame, and what was under it (text fields
    // give up the keyboard when the press lands elsewhere).
    bool WasPointerPressed() const { return pressedThisFrame_; }
    Ref<GameObject> GetPressHit() const { return pressHit_; }
    bool IsDragging() const { return dragging_; }

    // Down, up and click delivered straight to an object (headless taps by
    // path). False, with nothing delivered, when the object is absent or
    // inactive, when a press on it is refused, or when nothing on it or above
    // it handles a press or a click.
    bool Tap(Ref<GameObject> target);
    // Whether a press on the object would be refused (see IInteractable).
    static bool IsBlocked(const GameObject& object);

private:
    void PointerDown(Vec2 p, int pointerId);
    void PointerUp(Vec2 p, int pointerId);
    void PointerMove(Vec2 p, int pointerId);
    void Scroll(Vec2 p, Vec2 delta, int pointerId);
    void SetHovered(Ref<GameObject> hit, const PointerEvent& base);
    Ref<GameObject> Raycast(Vec2 p) const;

    Engine& engine_;
    HitTest hitTest_;
    std::set<Key> held_, pressed_, released_;
    KeyGrab keyGrab_;
    std::string text_;
    Vec2 pointer_;
    Vec2 pressPosition_;
    bool pointerDown_ = false;
    Ref<GameObject> pressTarget_;  // object that took the press
    Ref<GameObject> hovered_;
    Ref<GameObject> pressHit_;    // raycast target of the last press
    Ref<GameObject> dragTarget_;  // drag handler picked by the press
    Vec2 lastDrag_;
    bool dragging_ = false;
    bool pressedThisFrame_ = false;
};

}  // namespace engine
