#pragma once
// A named change that modules and screens can listen to ("coins changed", "a new day
// began"). Events are created once, as static members of the class that raises them,
// and numbered 1, 2, 3 ... in creation order. Their listener lists live in the live
// host's EventModule, so a restart drops them; with no live host every operation is
// ignored.

#include <any>
#include <vector>

#include "client/Delegate.h"

namespace game {

class ClientEvent;

// Arguments of a trigger: most events send none; the shop unlock events send
// [price, id] as ints.
using EventArgs = std::vector<std::any>;

// A listener: a function of (event, arguments), or a member function taking nothing.
// One built anew from the same object and member function equals the one registered
// earlier, so it removes it.
using EventListener = Delegate<void(const ClientEvent&, const EventArgs&)>;

class ClientEvent {
public:
    ClientEvent() : id_(++EvtID) {}
    ClientEvent(const ClientEvent&) = delete;
    ClientEvent& operator=(const ClientEvent&) = delete;

    // Counter of the events created so far.
    static inline int EvtID = 0;
    int ID() const { return id_; }

    // Each does nothing without a live host (Client::Ins()).

    // Appends; the same listener registered twice runs twice.
    void Register(EventListener listener) const;
    // Removes the last registered occurrence of an equal listener, if any.
    void Remove(const EventListener& listener) const;
    // Drops every listener of this event.
    void RemoveAll() const;
    // Calls the listeners registered when the trigger starts, in registration order.
    void Trigger(const EventArgs& args = {}) const;

private:
    int id_;
};

}  // namespace game
