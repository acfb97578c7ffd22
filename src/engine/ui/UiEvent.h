#pragma once

// UiEvent: the listener list of a widget (a button's onClick, a toggle's
// onValueChanged). Listeners run in the order added; one may add or remove
// listeners (itself included) while the event runs, which takes effect from
// the next Invoke.
//
// A listener given with its owner (the screen or component it belongs to) is
// held by the owner's handle: once the owner is destroyed it is skipped, and
// dropped at the next AddListener, so a screen need not remove its listeners
// before it goes.
//
//   button->onClick.AddListener(*this, &ShopDialog::OnBuy);
//   toggle->onValueChanged.AddListener(*this, [this](bool on) { Refresh(on); });

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Listeners: each returns an id for RemoveListener.
    int AddListener(Listener listener) { return Add({}, std::move(listener)); }
    // Skipped once `owner` is destroyed.
    int AddListener(const Object& owner, Listener listener) {
        return Add(owner.GetId(), std::move(listener));
    }
    // A member function of `target`, skipped once the target is destroyed.
    template <class T>
    int AddListener(T& target, void (T::*method)(Args...)) {
        return Add(target.GetId(), [ref = Ref<T>(&target), method](Args... args) {
            if (T* t = ref.Get()) (t->*method)(args...);
        });
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t GetListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (const Entry& l : copy) {
            if (!l.owner.IsNull() && !Object::Resolve(l.owner)) continue;
            l.listener(args...);
        }
    }

private:
    struct Entry {
        int id = 0;
        ObjectId owner;  // null: held for as long as the widget lives
        Listener listener;
    };

    int Add(ObjectId owner, Listener listener) {
        std::erase_if(listeners_, [](const Entry& l) {
            return !l.owner.IsNull() && !Object::Resolve(l.owner);
        });
        listeners_.push_back({++lastId_, owner, std::move(listener)});
        return lastId_;
    }

    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
