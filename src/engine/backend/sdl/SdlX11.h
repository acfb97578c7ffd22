#pragma once

// What the X server says about a window, apart from SDL's own bookkeeping.
// Kept out of the other files: the X headers define names like None and Bool.

#include <SDL.h>

namespace engine {

// The window's size in X pixels as the server has it; false when the window
// is not an X11 one or the server cannot be asked.
bool X11WindowSize(SDL_Window* window, int& width, int& height);

// False when the window is on an X server that offers GL no direct rendering
// (no DRI2 or DRI3, and not NVIDIA's own GLX): a virtual display (Xvfb) or a
// remote one, where GL would be drawn in software. True otherwise, and for
// windows that are not X11 ones.
bool X11MayAccelerateGl(SDL_Window* window);

}  // namespace engine
