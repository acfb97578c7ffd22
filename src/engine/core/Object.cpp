#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
    int64_t nextInstanceId = 1;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    slot.object = this;
    id_ = {index, slot.generation};
    instanceId_ = t.nextInstanceId++;
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& slot = t.slots[id_.index];
    slot.object = nullptr;
    // Generation 0 means "no object", so skip it when the counter wraps.
    if (++slot.generation == 0) slot.generation = 1;
    t.freeList.push_back(id_.index);
    --t.live;
}

Object* Object::ResolveRaw(ObjectId id) {
    if (id.generation == 0) return nullptr;
    SlotTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

Object* Object::Resolve(ObjectId id) {
    Object* object = ResolveRaw(id);
    return object && !object->destroyed_ ? object : nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

}  // namespace engine
