/*
 * Asks the X server itself about an SDL window, over SDL's own display connection. Each query
 * first fetches SDL's window-manager record, then calls one libX11 function through a pointer
 * looked up on first use and kept. When either step fails the two fall back differently: the GL
 * question answers true, the size question answers false.
 */
#include "engine/backend/sdl/SdlX11.h"

#include <SDL_syswm.h>

#include <initializer_list>

namespace engine {
namespace {

// libX11 is loaded already (SDL uses it); the few functions needed here are
// looked up rather than linked.
template <class F>
F X11Function(const char* name) {
    static void* x11 = SDL_LoadObject("libX11.so.6");
    return x11 ? reinterpret_cast<F>(SDL_LoadFunction(x11, name)) : nullptr;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& wm) {
    // SDL reads this version to learn the caller's struct layout, so it must be filled in before
    // the call.
    SDL_VERSION(&wm.version);
    return SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool X11MayAccelerateGl(SDL_Window* window) {
    SDL_SysWMinfo wm;
    if (!X11Info(window, wm)) return true;
    using QueryExtension = Bool (*)(Display*, const char*, int*, int*, int*);
    static const auto query = X11Function<QueryExtension>("XQueryExtension");
    if (!query) return true;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query(wm.info.x11.display, name, &opcode, &event, &error)) return true;
    }
    return false;
}

bool X11WindowSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo wm;
    if (!X11Info(window, wm)) return false;
    using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                                   unsigned*, unsigned*);
    static const auto getGeometry = X11Function<GetGeometry>("XGetGeometry");
    if (!getGeometry) return false;
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!getGeometry(wm.info.x11.display, wm.info.x11.window, &root, &x, &y, &w, &h, &border,
                     &depth))
        return false;
    // The outputs are written only here, so a failed query leaves the caller's values alone.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace engine
