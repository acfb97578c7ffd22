/*
 * Claims a slot in the shared handle table when an Object is built and releases it on destruction,
 * changing the generation so old handles stop resolving.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() {
    detail::ObjectSlots& t = detail::objectSlots;
    uint32_t index;
    if (!t.freeList.empty()) {
        // The slot keeps the generation its release gave it: slot 3 freed at generation 1 comes
        // back as {3, 2}.
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    detail::ObjectSlot& slot = t.slots[index];
    slot.object = this;
    id_ = {index, slot.generation};
    instanceId_ = t.nextInstanceId++;
    ++t.live;
}

Object::~Object() {
    detail::ObjectSlots& t = detail::objectSlots;
    detail::ObjectSlot& slot = t.slots[id_.index];
    slot.object = nullptr;
    // Generation 0 means "no object", so skip it when the counter wraps.
    if (++slot.generation == 0) slot.generation = 1;
    // Released slots stay in the table, since live ids index into it.
    t.freeList.push_back(id_.index);
    --t.live;
}

size_t Object::LiveCount() {
    return detail::objectSlots.live;
}

}  // namespace engine
