#pragma once

// Ref<T>: a weak handle to an engine Object (or to an interface one implements).
//
//   Ref<GameObject> tube = scene.Create("Tube");
//   scene.Destroy(tube);
//   assert(!tube);           // stale: never a recycled object
//
// A Ref never owns. It reads as null when empty, when the object was destroyed
// (from the Destroy call on) and after its slot was reused. Get() returns a raw
// pointer that is valid for the current statement; never keep it in a member.
// Two Refs compare equal when they name the same slot and generation, so a Ref
// can key a map even after its object is gone.

#include <cassert>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live object (or null). T may be an interface the object implements.
    Ref(T* object) {
        if (object) id_ = AsObject(object)->GetId();
    }
    Ref(T& object) : Ref(&object) {}
    // Upcast: Ref<Button> converts to Ref<Component>.
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : id_(other.GetId()) {}

    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    // The object, or null when empty or stale.
    T* Get() const {
        Object* object = Object::Resolve(id_);
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    T* operator->() const {
        T* object = Get();
        assert(object && "Ref: the object is gone (destroyed or never set); test the Ref first");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Checked downcast: null unless the object is a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    ObjectId GetId() const { return id_; }
    void Reset() { id_ = {}; }

    bool operator==(const Ref& other) const { return id_ == other.id_; }
    // Handles of different types name the same object when their slots match.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return id_ == other.GetId();
    }
    // Compares liveness: a stale Ref equals nullptr.
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    static Object* AsObject(T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object;
        } else {
            Object* o = dynamic_cast<Object*>(object);
            assert(o && "Ref<T>: the interface is not implemented by an engine Object");
            return o;
        }
    }

    ObjectId id_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const noexcept {
        return std::hash<engine::ObjectId>{}(ref.GetId());
    }
};
