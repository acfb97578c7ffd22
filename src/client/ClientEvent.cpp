/*
 * Forwards each event operation to the live host's EventModule, looked up afresh on every call.
 * Without a host or that module the call does nothing, so a listener registered too early is
 * dropped, not queued.
 */
#include "client/ClientEvent.h"

#include "client/Client.h"
#include "client/EventModule.h"

namespace game {

namespace {

// The live host's listener lists, or null.
EventModule* Bus() {
    return Client::FindModule<EventModule>();
}

}  // namespace

void ClientEvent::Register(EventListener listener) const {
    if (EventModule* bus = Bus()) bus->Register(*this, std::move(listener));
}

void ClientEvent::Remove(const EventListener& listener) const {
    if (EventModule* bus = Bus()) bus->Remove(*this, listener);
}

void ClientEvent::RemoveAll() const {
    if (EventModule* bus = Bus()) bus->RemoveAll(*this);
}

void ClientEvent::Trigger(const EventArgs& args) const {
    if (EventModule* bus = Bus()) bus->Trigger(*this, args);
}

}  // namespace game
