#pragma once

// UiEvent: the listener list of a widget (a button's onClick, a toggle's
// onValueChanged). Listeners run in the order added; one may add or remove
// listeners (itself included) while the event runs, which takes effect from
// the next Invoke.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t GetListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, listener] : copy) listener(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
