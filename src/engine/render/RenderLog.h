#pragma once

#include <string_view>

namespace engine {

// One tagged line ("render: ...") on the engine's log for a data problem
// that the drawing code survives (a missing sprite, an unreadable picture).
void LogRender(std::string_view message);

}  // namespace engine
