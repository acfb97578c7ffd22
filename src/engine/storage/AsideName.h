#pragma once

// The name a damaged file is kept under when it is moved out of the way:
// "<file>.bad-yyyyMMdd-HHmmss" in local time (the engine's clock when one
// runs), with "-2", "-3" ... added while that name is taken. The save document
// and the preference database both use it, so every set-aside file of a data
// folder sorts by when it was found.

#include <filesystem>

namespace engine {

std::filesystem::path AsideName(const std::filesystem::path& file);

}  // namespace engine
