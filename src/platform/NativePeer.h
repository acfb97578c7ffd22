#pragma once
// The device side as the bridge sees it: static and instance method calls by name
// with typed arguments, and a listener object the device calls back on. The
// desktop device (DesktopDevice) is one; a Java transport would be another.
//
// Calls come from the main loop only. The device may call the listener from any
// thread, during a call or later.

#include <memory>
#include <string>
#include <string_view>

#include "platform/NativeValue.h"

namespace game {

// The two methods the device calls on the game's listener.
class NativeInbound {
public:
    virtual ~NativeInbound() = default;
    // The answer to the call that was given `id`, as JSON text.
    virtual void onCallback(std::int32_t id, std::string content) = 0;
    // The named event, with its JSON text.
    virtual void onEvent(std::string evt, std::string content) = 0;
};

class NativePeer {
public:
    virtual ~NativePeer() = default;
    // Static method `method` of the class named `className`. Throws NativeException
    // when there is no such class or method, or the method failed.
    virtual NativeValue CallStatic(std::string_view className, std::string_view method,
                                   const NativeArgs& args) = 0;
    // Method `method` of `target`; throws as CallStatic does.
    virtual NativeValue Call(NativeObject target, std::string_view method,
                             const NativeArgs& args) = 0;
    // An object implementing the interface named `interfaceName` whose two methods
    // reach `inbound`. The device keeps `inbound` while it holds the object.
    virtual NativeObject NewProxy(std::string_view interfaceName,
                                  std::shared_ptr<NativeInbound> inbound) = 0;
};

}  // namespace game
