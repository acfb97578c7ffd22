/*
 * Each event number maps to its own listener vector, created by the first registration and kept in
 * registration order. Removing and triggering use find, so an event nobody listens to never gains
 * an entry.
 */
#include "client/EventModule.h"

#include <algorithm>

namespace game {

void EventModule::Register(const ClientEvent& evt, EventListener listener) {
    auto& list = evtMap_[evt.ID()];
    // Listeners of destroyed screens would otherwise pile up across visits.
    std::erase_if(list, [](const EventListener& l) { return l.IsStale(); });
    list.push_back(std::move(listener));
}

void EventModule::Remove(const ClientEvent& evt, const EventListener& listener) {
    auto it = evtMap_.find(evt.ID());
    if (it == evtMap_.end()) return;
    auto& list = it->second;
    // The search runs from the back, and std::next(last).base() turns the reverse iterator into
    // the forward one of the same element: removing A from [A, B, A] leaves [A, B].
    auto last = std::find(list.rbegin(), list.rend(), listener);
    // An emptied entry stays; it simply triggers nothing.
    if (last != list.rend()) list.erase(std::next(last).base());
}

void EventModule::RemoveAll(const ClientEvent& evt) {
    evtMap_.erase(evt.ID());
}

void EventModule::RemoveAll() {
    evtMap_.clear();
}

void EventModule::Trigger(const ClientEvent& evt, const EventArgs& args) {
    auto it = evtMap_.find(evt.ID());
    if (it == evtMap_.end() || it->second.empty()) return;
    // A listener may register on this event or clear it, which would invalidate iterators into the
    // stored vector.
    const std::vector<EventListener> snapshot = it->second;
    for (const EventListener& listener : snapshot) listener(evt, args);
}

std::size_t EventModule::ListenerCount(const ClientEvent& evt) const {
    auto it = evtMap_.find(evt.ID());
    return it == evtMap_.end() ? 0 : it->second.size();
}

}  // namespace game
