#pragma once
// A list of parameterless callbacks owned by scene objects (screens), held by
// handle: a subscriber whose object has been destroyed is never called, even if
// it forgot to remove itself, and is dropped at the next Invoke.
//
//   GameModule::RefreshTimeLeftGiftTime.Add(this, &MainBoard::RefreshTime);   // shown
//   GameModule::RefreshTimeLeftGiftTime.Remove(this, &MainBoard::RefreshTime); // hidden
//
// Callbacks run in the order they were added. Invoke walks a copy, so a callback
// may add or remove subscribers; a subscriber destroyed by an earlier callback of
// the same Invoke is skipped.

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

class WeakMulticast {
public:
    // Adds `method` of `owner`; adding the same pair twice makes it run twice.
    template <class T>
    void Add(T* owner, void (T::*method)()) {
        static_assert(std::is_base_of_v<engine::Object, T>, "subscribers are engine objects");
        items_.push_back({engine::Ref<engine::Object>(owner), Delegate<void()>::Of(owner, method)});
    }
    // Removes the last added occurrence of the pair; false when there is none.
    template <class T>
    bool Remove(T* owner, void (T::*method)()) {
        const engine::Ref<engine::Object> handle(owner);
        const Delegate<void()> call = Delegate<void()>::Of(owner, method);
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (it->owner == handle && it->call == call) {
                items_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    void Invoke() {
        const std::vector<Item> snapshot = items_;
        for (const Item& item : snapshot) {
            if (item.owner) item.call();
        }
        std::erase_if(items_, [](const Item& item) { return !item.owner; });
    }
    // Subscribers whose objects are still alive.
    std::size_t Count() const {
        std::size_t live = 0;
        for (const Item& item : items_) live += item.owner ? 1 : 0;
        return live;
    }
    void Clear() { items_.clear(); }

private:
    struct Item {
        engine::Ref<engine::Object> owner;
        Delegate<void()> call;
    };
    std::vector<Item> items_;
};

}  // namespace game
