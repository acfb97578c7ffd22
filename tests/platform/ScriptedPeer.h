#pragma once
// A device side for tests: it answers the bridge's bootstrap and name questions
// ("m" + the function id, unless a test takes a name away), records every call
// with its typed arguments, returns the results a test sets per method, and lets
// the test answer through the listener the bridge handed over, from any thread.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/NativeFuncs.h"
#include "platform/NativePeer.h"

namespace platform_test {

using game::NativeArgs;
using game::NativeObject;
using game::NativeValue;

class ScriptedPeer : public game::NativePeer {
public:
    static constexpr const char* kLauncher = "com.tubesort.game.AppActivity";
    static constexpr const char* kBridge = "test.Bridge";
    static constexpr const char* kListener = "test.Bridge$Listener";

    struct Record {
        bool isStatic = false;
        std::string owner;  // the class of a static call
        std::string method;
        NativeArgs args;
    };

    // The device's method name for a function of the table.
    static std::string Name(const std::string& func) {
        return "m" + std::to_string(game::NativeFuncIds().at(func));
    }

    NativeValue CallStatic(std::string_view className, std::string_view method,
                           const NativeArgs& args) override {
        calls.push_back({true, std::string(className), std::string(method), args});
        if (method == "getV") {
            const int which = std::get<std::int32_t>(args.at(0));
            return std::string(which == 2 ? kBridge : kListener);
        }
        if (method == "getFunc") {
            const int id = std::get<std::int32_t>(args.at(0));
            if (nullIds.count(id)) return {};
            if (emptyIds.count(id)) return std::string();
            return "m" + std::to_string(id);
        }
        if (method == Name("ins")) return NativeObject{7};
        return {};
    }
    NativeValue Call(NativeObject target, std::string_view method,
                     const NativeArgs& args) override {
        calls.push_back({false, "#" + std::to_string(target.handle), std::string(method), args});
        auto found = results.find(std::string(method));
        return found == results.end() ? NativeValue{} : found->second;
    }
    NativeObject NewProxy(std::string_view interfaceName,
                          std::shared_ptr<game::NativeInbound> inbound) override {
        proxyInterface = std::string(interfaceName);
        listener = std::move(inbound);
        return NativeObject{9};
    }

    // The instance calls of a function, oldest first.
    std::vector<Record> CallsOf(const std::string& func) const {
        std::vector<Record> found;
        for (const Record& call : calls)
            if (!call.isStatic && call.method == Name(func)) found.push_back(call);
        return found;
    }
    // The callback id the last call of `func` passed as argument `index`.
    std::int32_t IdOf(const std::string& func, std::size_t index) const {
        return std::get<std::int32_t>(CallsOf(func).back().args.at(index));
    }

    std::vector<Record> calls;
    std::map<std::string, NativeValue> results;  // by device method name
    std::set<int> nullIds;                       // getFunc answers null
    std::set<int> emptyIds;                      // getFunc answers ""
    std::string proxyInterface;
    std::shared_ptr<game::NativeInbound> listener;
};

}  // namespace platform_test
