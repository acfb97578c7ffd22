#pragma once
// The values that cross the bridge to the device side, typed as the device's
// methods take and return them: int, long, boolean, String (or none, the device's
// null), byte[], an object handle, and a string map of analytics parameters.
//
// Only these plain values cross threads: JSON texts travel as strings and are
// parsed on the main loop, never on the device's thread.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace game {

// An object on the device side (the bridge instance, a listener proxy); 0 is null.
struct NativeObject {
    std::uint64_t handle = 0;
    explicit operator bool() const { return handle != 0; }
    bool operator==(const NativeObject&) const = default;
};

// One analytics parameter: the device gets the key as a String and the value as a
// String, or, when `number` is set, as a Double made from the decimal text.
struct NativeParam {
    std::string key;
    std::string text;
    bool number = false;
    bool operator==(const NativeParam&) const = default;
};
using NativeParams = std::vector<NativeParam>;

using NativeBytes = std::vector<std::uint8_t>;

// std::monostate is "no value": a void result or a null String.
using NativeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string,
                                 NativeBytes, NativeParams, NativeObject>;
using NativeArgs = std::vector<NativeValue>;

// A call the bridge refuses (an unknown function, a method name the device does not
// give) or one the device side failed.
class NativeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
