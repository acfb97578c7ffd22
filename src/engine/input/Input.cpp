/*
 * Turns a frame's raw events into key state, typed text and handler calls on scene objects.
 * ProcessEvents takes events in order; a pointer event is hit-tested, then climbs the parents to
 * the nearest object with an active handler, which Deliver calls. PointerDown picks the press and
 * drag targets that later moves and the release use, so a gesture can span frames. Targets are
 * kept as Refs because a handler may destroy them. Tap runs press, release and click on a given
 * object without a hit test.
 */
#include "engine/input/Input.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// The handler interface need not derive from Component, so dynamic_cast crosses over to it. A dead
// handle gives null, which casts to null and is skipped.
template <class I>
bool HasHandler(const GameObject& object) {
    for (const Ref<I>& h : object.GetComponents<I>()) {
        auto* c = dynamic_cast<Component*>(h.Get());
        if (c && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from `from` upwards with an active handler of I.
template <class I>
GameObject* FindHandlerObject(GameObject* from) {
    for (GameObject* o = from; o; o = o->GetParent().Get()) {
        if (HasHandler<I>(*o)) return o;
    }
    return nullptr;
}

// Calls every active handler of I on the object.
template <class I, class Fn>
void Deliver(GameObject& object, Fn&& fn) {
    Scene::DispatchScope scope(object.GetScene());
    for (const Ref<I>& h : object.GetComponents<I>()) {
        I* handler = h.Get();
        auto* c = dynamic_cast<Component*>(handler);
        // Tested as each handler's turn comes, so one that an earlier handler destroyed or
        // disabled is not called.
        if (!handler || !c || !c->IsActiveAndEnabled()) continue;
        try {
            fn(*handler);
        } catch (const std::exception& e) {
            // A standard exception from one handler is logged and the next handlers still run.
            Log::Error("input", object.GetPath() + ": " + e.what());
        }
    }
}

}  // namespace

// Climbs from the object to its root, so one active component that is not interactable blocks
// everything below it. A disabled one blocks nothing.
bool Input::IsBlocked(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->GetParent().Get()) {
        for (const Ref<IInteractable>& i : o->GetComponents<IInteractable>()) {
            auto* c = dynamic_cast<Component*>(i.Get());
            if (c && c->IsActiveAndEnabled() && !i->IsInteractable()) return true;
        }
    }
    return false;
}

void Input::ProcessEvents(const std::vector<InputEvent>& events) {
    // These describe one frame only. held_ is left alone because a key can stay down over many
    // frames.
    pressed_.clear();
    released_.clear();
    text_.clear();
    pressedThisFrame_ = false;
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEventType::KeyDown:
                if (keyGrab_) {
                    KeyGrab grab = keyGrab_;  // it may clear itself
                    grab(e.key, true);
                    break;
                }
                // A second press while held is the back end's key repeat (it sends
                // those for editing keys only), so holding Backspace keeps deleting.
                held_.insert(e.key);
                pressed_.insert(e.key);
                break;
            case InputEventType::KeyUp:
                if (keyGrab_) {
                    // A key held since before the grab must leave held_ here, or it would still
                    // read as held after the grab ends. It is not reported as released.
                    held_.erase(e.key);
                    KeyGrab grab = keyGrab_;
                    grab(e.key, false);
                    break;
                }
                // erase returns 0 for a key that was not held, such as one pressed during a grab
                // that has since ended, so no release appears without its press.
                if (held_.erase(e.key)) released_.insert(e.key);
                break;
            case InputEventType::TextInput:
                if (!keyGrab_) text_ += e.text;
                break;
            case InputEventType::PointerDown:
                PointerDown(e.position, e.pointerId);
                break;
            case InputEventType::PointerUp:
                PointerUp(e.position, e.pointerId);
                break;
            case InputEventType::PointerMove:
                PointerMove(e.position, e.pointerId);
                break;
            case InputEventType::Scroll:
                Scroll(e.position, e.scrollDelta, e.pointerId);
                break;
            default:
                break;
        }
    }
}

Ref<GameObject> Input::Raycast(Vec2 p) const {
    // Without a hit test function the pointer hits nothing; below, an inactive object counts as a
    // miss too.
    if (!hitTest_) return {};
    Ref<GameObject> hit = hitTest_(p);
    if (hit && !hit->IsActiveInHierarchy()) return {};
    return hit;
}

void Input::SetHovered(Ref<GameObject> hit, const PointerEvent& base) {
    // Compares ids, not liveness, so moving within one object sends nothing. Moving between two
    // children that share a handler object sends it an exit, then an enter.
    if (hit.GetId() == hovered_.GetId()) return;
    Ref<GameObject> old = hovered_;
    // Updated before the handlers run, so they already find the new hover state. Empty space has a
    // null Ref, for which no handler object is found.
    hovered_ = hit;
    if (GameObject* o = FindHandlerObject<IPointerExitHandler>(old.Get())) {
        Deliver<IPointerExitHandler>(*o, [&](IPointerExitHandler& h) { h.OnPointerExit(base); });
    }
    if (GameObject* o = FindHandlerObject<IPointerEnterHandler>(hit.Get())) {
        Deliver<IPointerEnterHandler>(*o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(base); });
    }
}

void Input::PointerMove(Vec2 p, int pointerId) {
    pointer_ = p;
    PointerEvent e{p, pressPosition_, pointerId, Raycast(p), pressTarget_, {}, {}};
    SetHovered(e.hit, e);
    // Without a drag target a move only updates the hover, and the press can still become a click
    // however far the pointer goes.
    if (!pointerDown_ || !dragTarget_) return;
    if (!dragging_) {
        Vec2 moved = p - pressPosition_;
        // Compares squares to avoid a root: a move of (3, 4) gives 25 and starts a drag for any
        // threshold up to 5.
        if (moved.x * moved.x + moved.y * moved.y < kDragThreshold * kDragThreshold) return;
        dragging_ = true;
        // Starting from the press position makes the first OnDrag delta cover the whole way from
        // the press, including the part below the threshold.
        lastDrag_ = pressPosition_;
        // The press turns into a drag: release the pressed object without a click.
        if (GameObject* pressed = pressTarget_.Get()) {
            Deliver<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        }
        // With the press target gone, PointerUp sends no second release and no click after a drag.
        pressTarget_ = {};
        e.pressTarget = {};
        if (GameObject* d = dragTarget_.Get()) {
            Deliver<IDragHandler>(*d, [&](IDragHandler& h) { h.OnBeginDrag(e); });
        }
    }
    e.delta = p - lastDrag_;
    lastDrag_ = p;
    // Resolved again because OnBeginDrag may have destroyed the object.
    if (GameObject* d = dragTarget_.Get()) {
        Deliver<IDragHandler>(*d, [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

void Input::Scroll(Vec2 p, Vec2 delta, int pointerId) {
    pointer_ = p;
    Ref<GameObject> hit = Raycast(p);
    PointerEvent e{p, p, pointerId, hit, {}, {}, {}};
    e.scrollDelta = delta;
    // The nearest scroll handler at or above the hit gets the event; press, hover and drag state
    // stay as they are.
    if (GameObject* target = FindHandlerObject<IScrollHandler>(hit.Get())) {
        Deliver<IScrollHandler>(*target, [&](IScrollHandler& h) { h.OnScroll(e); });
    }
}

void Input::PointerDown(Vec2 p, int pointerId) {
    pointer_ = p;
    pressPosition_ = p;
    pointerDown_ = true;
    // Drops what an earlier press left behind, so the early returns below cannot leave an old
    // target in use.
    pressTarget_ = {};
    dragTarget_ = {};
    dragging_ = false;
    pressedThisFrame_ = true;
    Ref<GameObject> hit = Raycast(p);
    pressHit_ = hit;
    PointerEvent e{p, p, pointerId, hit, {}, {}, {}};
    SetHovered(hit, e);
    // Hover, pressHit_ and pressedThisFrame_ are already set, so a press on empty space or a
    // blocked object is still recorded, but gets no targets.
    if (!hit || IsBlocked(*hit)) return;
    // Looked up apart from the press target, so a button inside a draggable list can take the
    // press while the list takes the drag.
    dragTarget_ = Ref<GameObject>(FindHandlerObject<IDragHandler>(hit.Get()));
    GameObject* target = FindHandlerObject<IPointerDownHandler>(hit.Get());
    // An object with only a click handler still becomes the press target, because PointerUp needs
    // it to recognise a click. The delivery below then calls nothing on it.
    if (!target) target = FindHandlerObject<IPointerClickHandler>(hit.Get());
    if (!target) return;
    pressTarget_ = Ref<GameObject>(target);
    e.pressTarget = pressTarget_;
    Deliver<IPointerDownHandler>(*target, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void Input::PointerUp(Vec2 p, int pointerId) {
    pointer_ = p;
    pointerDown_ = false;
    Ref<GameObject> hit = Raycast(p);
    Ref<GameObject> pressed = pressTarget_;
    // Cleared before any handler runs; the local copy serves the rest of the release.
    pressTarget_ = {};
    PointerEvent e{p, pressPosition_, pointerId, hit, pressed, {}, {}};
    if (dragging_) {
        dragging_ = false;
        e.delta = p - lastDrag_;
        if (GameObject* d = dragTarget_.Get()) {
            Deliver<IDragHandler>(*d, [&](IDragHandler& h) { h.OnEndDrag(e); });
        }
    }
    dragTarget_ = {};
    if (GameObject* target = pressed.Get()) {
        Deliver<IPointerUpHandler>(*target, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        // Released over the same click handler: a click.
        GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(hit.Get());
        // Resolved again because OnPointerUp may have destroyed or blocked the target. Pressing A
        // and releasing over B gives no click, since the two handler objects differ.
        if (pressed.Get() && clickTarget == pressed.Get() && !IsBlocked(*clickTarget)) {
            Deliver<IPointerClickHandler>(*clickTarget,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
    }
}

// Handlers are searched upwards, so tapping a label inside a button taps the button. The press,
// drag and hover members stay untouched, and the event carries the last pointer position with an
// empty hit.
bool Input::Tap(Ref<GameObject> target) {
    GameObject* o = target.Get();
    if (!o || !o->IsActiveInHierarchy() || IsBlocked(*o)) return false;
    GameObject* down = FindHandlerObject<IPointerDownHandler>(o);
    GameObject* click = FindHandlerObject<IPointerClickHandler>(o);
    if (!down && !click) return false;
    // The release goes to the object that took the press, or to the click object when there is no
    // down handler.
    Ref<GameObject> pressed(down ? down : click);
    PointerEvent e{pointer_, pointer_, 0, {}, pressed, {}, {}};
    if (down)
        Deliver<IPointerDownHandler>(*down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    if (GameObject* p = pressed.Get()) {
        Deliver<IPointerUpHandler>(*p, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    }
    // The down handler may have switched things off; a click needs the target still there.
    click = target ? FindHandlerObject<IPointerClickHandler>(target.Get()) : nullptr;
    if (click && target->IsActiveInHierarchy() && !IsBlocked(*click)) {
        Deliver<IPointerClickHandler>(*click,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    // True means a handler was found, even if the down handler then prevented the click.
    return true;
}

}  // namespace engine
