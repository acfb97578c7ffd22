#pragma once
// What every client module offers the host: set-up from the data tables and the save
// document, a "everyone is ready" call, tear-down, and its member of the save document.
// A module that needs the frame tick or the pause call asks its host in OnAdded.
//
// A module is an engine Object, so whatever may outlive it (a board controller, a
// routine waiting across frames) holds it as Ref<T> and finds it gone after a
// restart, instead of keeping a pointer.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "framework/json/JPtr.h"

namespace yondo {
class JsonLiteDB;
class JObject;
}  // namespace yondo

namespace game {

class Client;

using yondo::JObject;
using yondo::JPtr;
using yondo::JsonLiteDB;

class BaseModule : public engine::Object {
public:
    virtual ~BaseModule() = default;

    // Called once when `host` takes the module, before Init: the place to add frame
    // ticks and pause handlers (Client::AddFrameTick, AddPauseHandler). The host owns
    // the module and the hooks alike, so a hook may capture `this`.
    virtual void OnAdded(Client& host) {}

    // Sets the module up from the tables and the whole save document (each module reads
    // its own member). Must call `cb` exactly once, at once or later; start-up waits.
    virtual void Init(const JsonLiteDB& db, const JPtr<JObject>& json,
                      std::function<void()> cb) = 0;
    // Called on every module, in creation order, once all have called back.
    virtual void Ready() {}
    // Called on every module, in creation order, when the host goes away.
    virtual void Destroy() {}
    // Member name in the save document; empty means the module saves nothing.
    virtual std::string ToJsonKey() const { return {}; }
    // The module's member of the save document; empty means nothing is saved.
    virtual JPtr<JObject> ToJsonValue() const;
};

}  // namespace game
