/*
 * Makes either back end behind unmangled C names, and lets a caller holding just the base pointer
 * ask why a window failed to open.
 */
#include "engine/backend/sdl/SdlModule.h"

#include "engine/backend/sdl/SdlOffscreenBackend.h"
#include "engine/backend/sdl/SdlWindowBackend.h"

extern "C" {

engine::Backend* TubesortSdlCreate(bool offscreen) {
    if (offscreen) return new engine::SdlOffscreenBackend();
    return new engine::SdlWindowBackend();
}

const char* TubesortSdlOpenError(const engine::Backend* backend) {
    // A null or offscreen back end fails this cast.
    auto* window = dynamic_cast<const engine::SdlWindowBackend*>(backend);
    if (!window || window->IsOpen()) return "";
    return window->GetOpenError().c_str();
}
}
