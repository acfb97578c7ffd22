/*
 * Passes a render message to the log as a warning tagged "render".
 */
#include "engine/render/RenderLog.h"

#include "engine/core/Log.h"

namespace engine {

void LogRender(std::string_view message) {
    Log::Warning("render", message);
}

}  // namespace engine
