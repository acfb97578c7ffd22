#pragma once

// Base of everything the engine hands out by handle: game objects, components,
// running routines (and tweens and UI nodes, which derive from it too).
//
// Every live Object owns one slot of a process-wide table: slot index plus a
// generation that changes whenever the slot is released. A Ref<T> stores the
// pair, so it can tell a live object from a dead one without owning it, and a
// slot recycled for a new object never answers to an old handle.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no object

    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetId() const { return id_; }
    // A number unique for the whole run (never reused), for logs and maps.
    int64_t GetInstanceID() const { return instanceId_; }
    // True from the moment the owner was asked to destroy it; handles read null from then on.
    bool IsDestroyed() const { return destroyed_; }

    // The object in a slot if it is still there (destroyed or not), else null.
    // For the engine's own bookkeeping; game code uses Ref<T>.
    static Object* ResolveRaw(ObjectId id);
    // The object in a slot if it is there and not destroyed.
    static Object* Resolve(ObjectId id);
    // Slots in use right now (for leak checks in tests).
    static size_t LiveCount();

protected:
    // Called by the owner when the object is scheduled for destruction.
    void MarkDestroyed() { destroyed_ = true; }

private:
    ObjectId id_;
    int64_t instanceId_ = 0;
    bool destroyed_ = false;
};

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The handle table. Constant-initialised, so it exists before any object and
// outlives them all; read inline because every Ref use resolves through it.
struct ObjectSlots {
    std::vector<ObjectSlot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
    int64_t nextInstanceId = 1;
};
constinit inline ObjectSlots objectSlots;

}  // namespace detail

inline Object* Object::ResolveRaw(ObjectId id) {
    const std::vector<detail::ObjectSlot>& slots = detail::objectSlots.slots;
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const detail::ObjectSlot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

inline Object* Object::Resolve(ObjectId id) {
    Object* object = ResolveRaw(id);
    return object && !object->destroyed_ ? object : nullptr;
}

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    size_t operator()(const engine::ObjectId& id) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(id.generation) << 32) | id.index);
    }
};
