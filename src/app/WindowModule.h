#pragma once

// Opening the SDL back end, which is built as a module beside the program
// and loaded only when a window or a screenshot is wanted.

#include <memory>
#include <string>

#include "engine/backend/Backend.h"

namespace game {

// A window back end, or with `offscreen` the one that draws screenshots with
// no window; null, with the reason in `error`, when the module is missing or
// cannot be opened.
std::unique_ptr<engine::Backend> CreateSdlBackend(bool offscreen, std::string& error);

// Why a window back end made here has no window; empty when it has one or is
// another back end.
std::string SdlOpenError(const engine::Backend& backend);

}  // namespace game
