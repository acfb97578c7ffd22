#include "engine/backend/sdl/SdlWindowBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlPainter.h"
#include "engine/backend/sdl/SdlRepaint.h"
#include "engine/backend/sdl/SdlSprites.h"
#include "engine/backend/sdl/SdlText.h"
#include "engine/backend/sdl/SdlX11.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Viewport.h"

namespace engine {
namespace {

Key MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

// The starting window: the reference 720x1280 when the desktop has room for
// it, else the largest 9:16 window that fits comfortably.
void PickWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1280, 900};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int maxH = std::max(static_cast<int>(usable.h * 0.9), 320);
    h = std::min(1280, maxH);
    w = h * 720 / 1280;
}

// Drivers that open no window anyone can see.
bool ShowsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Whether SDL_VIDEODRIVER (a comma-separated list) names `driver`.
bool AskedFor(std::string_view driver) {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view list = hint ? hint : "";
    while (!list.empty()) {
        size_t comma = list.find(',');
        if (list.substr(0, comma) == driver) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// A GL driver that draws on the processor (Mesa's llvmpipe under a virtual
// display). It keeps several cores busy filling triangles and holds a large
// driver in memory; SDL's own software renderer draws this game's frames for
// a fraction of both.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    std::string_view gl(reinterpret_cast<const char*>(name));
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (gl.find(soft) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

SdlWindowBackend::SdlWindowBackend(SdlWindowOptions options) : options_(options) {}

SdlWindowBackend::~SdlWindowBackend() {
    partial_.reset();
    painter_.reset();
    sprites_.reset();
    text_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowBackend::Attach(Engine& engine) {
    engine_ = &engine;
    // With no display to talk to and no driver named, probing would only let
    // the Wayland library complain on stderr before we say the same.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!named || !*named) && (!x11 || !*x11) && (!wayland || !*wayland)) {
        Log::Info("sdl", "neither DISPLAY nor WAYLAND_DISPLAY is set");
        openError_ = "no display (use --headless)";
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Info("sdl", std::string("no video driver: ") + SDL_GetError());
        openError_ = "no display (use --headless)";
        return;
    }
    videoInit_ = true;
    if (const char* driver = SDL_GetCurrentVideoDriver();
        ShowsNothing(driver) && !AskedFor(driver)) {
        Log::Info("sdl", std::string("video driver \"") + driver + "\" shows no window");
        openError_ = "no display (use --headless)";
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touch arrives as finger events; synthesised mouse events would double every tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int w = options_.width, h = options_.height;
    if (w <= 0 || h <= 0) PickWindowSize(w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               flags);
    if (!window_) {
        openError_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    // The application icon, for the task bar and the window's corner.
    std::string icon = engine.GetGraphics().GetSprites().GetAssetRoot() + "/art/AppIcon.svg";
    if (SDL_RWops* rw = SDL_RWFromFile(icon.c_str(), "rb")) {
        if (SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 128, 128)) {
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
        SDL_RWclose(rw);
    }
    if (!OpenRenderer()) {
        openError_ = std::string("cannot create a renderer: ") + SDL_GetError();
        return;
    }
    if (!sizeProbe_) {
        sizeProbe_ = [this](int& width, int& height) {
            if (!X11WindowSize(window_, width, height)) return false;
            width = static_cast<int>(std::lround(width * pointScale_));
            height = static_cast<int>(std::lround(height * pointScale_));
            return true;
        };
    }
    Graphics& graphics = engine.GetGraphics();
    text_ = std::make_unique<SdlText>(renderer_, FindGameFont());
    sprites_ = std::make_unique<SdlSprites>(renderer_, graphics.GetSprites());
    painter_ = std::make_unique<SdlPainter>(renderer_, graphics.GetSprites(), *sprites_, *text_);
    partial_ = std::make_unique<SdlRepaint>(graphics.GetSprites(), *text_);
    UpdateViewport();
    UpdateRefreshRate();
    graphics.SetFontMetrics(text_.get());

    auto audio = std::make_unique<SdlAudioDevice>(engine.GetAudio().GetClock());
    audio->Open();  // without a sound card it stays silent; the game goes on
    engine.GetAudio().SetDevice(std::move(audio));
    lastCounter_ = SDL_GetPerformanceCounter();
}

bool SdlWindowBackend::OpenRenderer() {
    // A renderer named in SDL_RENDER_DRIVER is taken as it is.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool choose = !named || !*named;
    // Where GL could only draw in software its driver is not even loaded
    // (tens of MB resident for nothing).
    if (!choose || X11MayAccelerateGl(window_)) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    }
    if (renderer_ && choose && DrawsOnTheProcessor(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        // The window's own pixels, not a GL texture standing in for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsyncActive_ = info.flags & SDL_RENDERER_PRESENTVSYNC;
        // A GL back buffer is undefined after a swap; the window surface keeps its pixels.
        keepsPixels_ = std::strcmp(info.name, "software") == 0;
        Log::Info("sdl", std::string("renderer: ") + info.name);
    }
    return true;
}

void SdlWindowBackend::Detach(Engine& engine) {
    engine.GetGraphics().SetFontMetrics(nullptr);
    engine.GetAudio().SetDevice(nullptr);
    engine_ = nullptr;
}

void SdlWindowBackend::UpdateViewport() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    pointScale_ = ww > 0 ? static_cast<float>(ow) / ww : 1.0f;
    int rw = ow, rh = oh;
    if (sizeProbe_ && sizeProbe_(rw, rh) && (rw != ow || rh != oh)) {
        // The picture goes where the window really is; SDL is put right
        // shortly, unless a window manager catches up first.
        if (settleAt_ == 0) settleAt_ = SteadySeconds() + kSizeSettleSeconds;
    } else {
        rw = ow, rh = oh;
        settleAt_ = 0;
    }
    Viewport next = Viewport::Fit(rw, rh);
    // A new scale means pictures and text are rasterised afresh at the new size.
    if (next.scale != viewport_.scale && sprites_) sprites_->Clear();
    viewport_ = next;
    repaint_ = true;
}

void SdlWindowBackend::SettleSize() {
    settleAt_ = 0;
    int rw = 0, rh = 0;
    if (!sizeProbe_ || !sizeProbe_(rw, rh)) return;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (rw == ow && rh == oh) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
        if (!warnedFullscreen_) {
            Log::Warning("sdl",
                         "full screen did not take (no window manager?); staying in a window");
            warnedFullscreen_ = true;
        }
        SDL_SetWindowFullscreen(window_, 0);
    }
    SDL_SetWindowSize(window_, static_cast<int>(std::lround(rw / pointScale_)),
                      static_cast<int>(std::lround(rh / pointScale_)));
    UpdateViewport();
}

void SdlWindowBackend::UpdateRefreshRate() {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    pacer_.SetPeriod(1.0 / std::clamp(hz > 0 ? hz : 60, 24, 240));
}

Vec2 SdlWindowBackend::ToCanvas(float windowX, float windowY) const {
    return viewport_.WindowToCanvas({windowX * pointScale_, windowY * pointScale_});
}

void SdlWindowBackend::ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateViewport();
}

void SdlWindowBackend::PollEvents(std::vector<InputEvent>& out) {
    if (!videoInit_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = InputEventType::Quit;
                out.push_back(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown
                                                        : InputEventType::PointerUp;
                ev.position =
                    ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                out.push_back(ev);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                ev.type = InputEventType::PointerMove;
                ev.position =
                    ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                out.push_back(ev);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Finger positions are 0..1 of the window.
                int ow = 0, oh = 0;
                SDL_GetRendererOutputSize(renderer_, &ow, &oh);
                ev.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                          : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                   : InputEventType::PointerMove;
                ev.position = viewport_.WindowToCanvas({e.tfinger.x * ow, e.tfinger.y * oh});
                ev.pointerId = static_cast<int>(e.tfinger.fingerId & 0x7fffffff) + 1;
                out.push_back(ev);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                    if (!e.key.repeat) ToggleFullscreen();
                    break;
                }
                ev.key = MapKey(e.key.keysym.sym);
                if (ev.key == Key::None) break;
                // A held key repeats presses for editing keys only; Back once per press.
                if (e.key.repeat && ev.key == Key::Back) break;
                ev.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                out.push_back(ev);
                break;
            case SDL_MOUSEWHEEL: {
                // One notch scrolls about a list row; SDL's y is up like the canvas's.
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                ev.type = InputEventType::Scroll;
                ev.position = ToCanvas(static_cast<float>(mx), static_cast<float>(my));
                float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                ev.scrollDelta = {e.wheel.x * 60.0f * sign, e.wheel.y * 60.0f * sign};
                out.push_back(ev);
                break;
            }
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                repaint_ = true;
                break;
            case SDL_TEXTINPUT:
                ev.type = InputEventType::TextInput;
                ev.text = e.text.text;
                out.push_back(ev);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateViewport();
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        UpdateViewport();
                        UpdateRefreshRate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        repaint_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        ev.type = InputEventType::FocusLost;
                        out.push_back(ev);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        ev.type = InputEventType::FocusGained;
                        out.push_back(ev);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        if (engine_) engine_->GetAudio().GetDevice().SetPaused(true);
                        ev.type = InputEventType::FocusLost;
                        out.push_back(ev);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        if (minimised_) {
                            minimised_ = false;
                            repaint_ = true;
                            if (engine_) engine_->GetAudio().GetDevice().SetPaused(false);
                            ev.type = InputEventType::FocusGained;
                            out.push_back(ev);
                        }
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

double SdlWindowBackend::GetFrameDelta() {
    uint64_t now = SDL_GetPerformanceCounter();
    double delta = lastCounter_
                       ? static_cast<double>(now - lastCounter_) / SDL_GetPerformanceFrequency()
                       : 1.0 / 60;
    lastCounter_ = now;
    return delta;
}

void SdlWindowBackend::Present(Engine& engine) {
    if (!renderer_) return;
    Graphics& graphics = engine.GetGraphics();
    graphics.DrawFrame();
    // FrameChanged compares with the frame built before; when that one was
    // built elsewhere (a screenshot) it may never have reached the window.
    const bool afterOwnFrame = graphics.FrameCount() == lastFrameBuilt_ + 1;
    lastFrameBuilt_ = graphics.FrameCount();
    if (minimised_) {
        SDL_Delay(50);  // nothing shows; do not spin a core
        return;
    }
    if (settleAt_ != 0 && SteadySeconds() >= settleAt_) SettleSize();
    if (keepsPixels_ && !repaint_ && afterOwnFrame && graphics.FrameChanged()) {
        const DrawList& list = graphics.GetLastFrame();
        const std::vector<SDL_Rect>& rects =
            partial_->Prepare(list, graphics.GetChangedAreas(), viewport_);
        if (!rects.empty()) {
            for (const SDL_Rect& rect : rects)
                painter_->Paint(partial_->CallsIn(list, rect), viewport_, &rect);
            SDL_RenderFlush(renderer_);
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
            lastRepaint_ = rects;
            ++paintCount_;
            ++partialCount_;
        }
    } else if (graphics.FrameChanged() || repaint_ || !afterOwnFrame) {
        repaint_ = false;
        painter_->Paint(graphics.GetLastFrame(), viewport_);
        const double before = SteadySeconds();
        SDL_RenderPresent(renderer_);
        ++paintCount_;
        // A present that waited for the display's refresh paces the loop itself.
        if (vsyncActive_ && SteadySeconds() - before > pacer_.GetPeriod() / 4)
            pacer_.DisplayWaited(SteadySeconds());
    }
    // Unchanged frames present nothing, so nothing else holds the loop to the display.
    if (options_.vsync) pacer_.Wait();
}

void SdlWindowBackend::SetTextLanguage(std::string_view culture) {
    // The same text may take other glyphs now (Traditional Chinese forms)
    // though no call changed: the next frame is painted whole.
    if (culture != textLanguage_) repaint_ = true;
    textLanguage_ = std::string(culture);
    if (text_) text_->SetLanguage(culture);
}

bool SdlWindowBackend::Screenshot(const std::filesystem::path& pngFile) {
    if (!engine_) return false;
    SdlOffscreen offscreen(engine_->GetGraphics().GetSprites());
    if (!offscreen.IsValid()) return false;
    if (!textLanguage_.empty()) offscreen.GetText().SetLanguage(textLanguage_);
    // The offscreen font measures the same as the window's at scale 1, near enough;
    // the picture uses the frame as laid out for the window.
    offscreen.Paint(engine_->GetGraphics().DrawFrame());
    return offscreen.SavePng(pngFile.string());
}

}  // namespace engine
