#pragma once

// The SDL back end's entry points when it is built as a module of its own
// ("libtubesort_sdl.so" beside the program). The program opens the module
// only when it wants a window or a picture, so a headless run never loads
// SDL and the libraries behind it; the module takes the engine from the
// program, which exports it.

#include "engine/backend/Backend.h"

extern "C" {

// A new back end owned by the caller: a window, or with `offscreen` the
// software painter with no window (for screenshots).
engine::Backend* TubesortSdlCreate(bool offscreen);
// Why a window back end has no window, or "" when it has one (or is not a
// window). Valid until the back end is destroyed.
const char* TubesortSdlOpenError(const engine::Backend* backend);
}
