#pragma once
// The bridge's function table: each function the game asks of the device side has
// a fixed id, and the device answers the id with the name of its method, so the
// game never writes a device method name itself. 7, 8 and 9 are not assigned.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace game {

// Function name to function id.
const std::map<std::string, std::int32_t, std::less<>>& NativeFuncIds();

}  // namespace game
