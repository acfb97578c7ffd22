#pragma once
// Listener lists of every ClientEvent, owned by the host so they end with it.

#include <map>
#include <vector>

#include "client/BaseModule.h"
#include "client/ClientEvent.h"

namespace game {

class EventModule : public BaseModule {
public:
    // Appends; listeners of destroyed engine objects are dropped meanwhile.
    void Register(const ClientEvent& evt, EventListener listener);
    void Remove(const ClientEvent& evt, const EventListener& listener);
    void RemoveAll(const ClientEvent& evt);
    // Forgets every listener of every event.
    void RemoveAll();
    // Synchronous: returns after every listener ran. The list is copied first, so
    // listeners added or removed meanwhile count from the next trigger. A listener
    // that throws stops the dispatch and the exception reaches the caller.
    void Trigger(const ClientEvent& evt, const EventArgs& args);

    // Number of listeners `evt` would call now.
    std::size_t ListenerCount(const ClientEvent& evt) const;

    // BaseModule: nothing to set up or save.
    void Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) override {
        cb();
    }

private:
    std::map<int, std::vector<EventListener>> evtMap_;
};

}  // namespace game
