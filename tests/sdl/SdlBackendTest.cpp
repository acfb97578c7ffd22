#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlOffscreenBackend.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The window back end on SDL's dummy drivers: a real window and mixer with
// nothing on screen or speaker, so event translation and sound run in CI.
class SdlWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::unique_ptr<Engine> Make(int w, int h) {
        EngineOptions options;
        SdlWindowOptions window;
        window.width = w;
        window.height = h;
        window.vsync = false;
        auto backend = std::make_unique<SdlWindowBackend>(window);
        backend_ = backend.get();
        options.backend = std::move(backend);
        return std::make_unique<Engine>(std::move(options));
    }
    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> out;
        backend_->PollEvents(out);
        return out;
    }
    SdlWindowBackend* backend_ = nullptr;
};

TEST_F(SdlWindowTest, WindowEventsBecomeCanvasEvents) {
    auto engine = Make(450, 800);
    ASSERT_TRUE(backend_->IsOpen());
    EXPECT_FLOAT_EQ(backend_->GetViewport().scale, 0.625f);
    Poll();  // whatever the window said when it opened

    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 225, e.button.y = 200;  // a quarter from the top, in the middle
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    e.button.button = SDL_BUTTON_RIGHT;  // other buttons are not taps
    e.type = SDL_MOUSEBUTTONDOWN;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = 0.0f, e.tfinger.y = 1.0f;  // bottom-left corner
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e.key.repeat = 1;  // a held Escape is one back press
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_q;  // keys the game does not use are dropped
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    std::vector<InputEvent> got = Poll();
    std::vector<InputEventType> types;
    for (const InputEvent& ev : got) types.push_back(ev.type);
    ASSERT_EQ(types,
              (std::vector<InputEventType>{InputEventType::PointerDown, InputEventType::PointerUp,
                                           InputEventType::PointerDown, InputEventType::KeyDown,
                                           InputEventType::FocusLost, InputEventType::FocusGained,
                                           InputEventType::Quit}));
    EXPECT_NEAR(got[0].position.x, 360, 1e-3);
    EXPECT_NEAR(got[0].position.y, 960, 1e-3);
    EXPECT_NEAR(got[2].position.x, 0, 1e-3);
    EXPECT_NEAR(got[2].position.y, 0, 1e-3);
    EXPECT_EQ(got[3].key, Key::Back);
}

TEST_F(SdlWindowTest, FramesDrawAndScreenshotsWorkWithAWindow) {
    auto engine = Make(450, 800);
    ASSERT_TRUE(backend_->IsOpen());
    Ref<GameObject> ball = engine->GetScene().Create("Ball");
    ASSERT_TRUE(ball->AddComponent<SpriteRenderer>()->SetSprite("UI", "Style1_Ball1"));
    engine->Run(3);
    EXPECT_EQ(engine->GetGraphics().GetLastFrame().CountSprites(), 1u);
    tubesort_test::TempDir temp("tubesort-window");
    auto file = temp / "shot.png";
    EXPECT_TRUE(backend_->Screenshot(file));
    EXPECT_TRUE(std::filesystem::file_size(file) > 1000);
}

// A still screen is drawn once; what changes it, and what wipes the window's
// pixels, draws again.
TEST_F(SdlWindowTest, OnlyChangedFramesArePainted) {
    auto engine = Make(450, 800);
    ASSERT_TRUE(backend_->IsOpen());
    Ref<GameObject> ball = engine->GetScene().Create("Ball");
    ASSERT_TRUE(ball->AddComponent<SpriteRenderer>()->SetSprite("UI", "Style1_Ball1"));
    engine->Run(10);
    EXPECT_EQ(backend_->GetPaintCount(), 1);
    ball->SetLocalPosition({1, 0, 0});
    engine->Run(10);
    EXPECT_EQ(backend_->GetPaintCount(), 2);
    // Only where the ball was and is now, on the software renderer.
    EXPECT_EQ(backend_->GetPartialPaintCount(), 1);
    ASSERT_EQ(backend_->GetLastRepaint().size(), 1u);
    const SDL_Rect moved = backend_->GetLastRepaint()[0];
    EXPECT_LT(moved.w * moved.h, 450 * 800 / 20);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(backend_->GetWindow());
    SDL_PushEvent(&e);
    engine->Run(10);
    EXPECT_EQ(backend_->GetPaintCount(), 3);
    // A screenshot builds a frame of its own: the next is drawn, whatever it is
    // compared with, as the moved ball has not reached the window yet.
    ball->SetLocalPosition({2, 0, 0});
    tubesort_test::TempDir temp("tubesort-window");
    EXPECT_TRUE(backend_->Screenshot(temp.Path() / "shot.png"));
    engine->Run(10);
    EXPECT_EQ(backend_->GetPaintCount(), 4);
    EXPECT_EQ(backend_->GetPartialPaintCount(), 1);  // the expose and the screenshot: all of it
    // The same calls may show other glyphs in another language.
    backend_->SetTextLanguage("zh-TW");
    engine->Run(10);
    EXPECT_EQ(backend_->GetPaintCount(), 5);
    backend_->SetTextLanguage("zh-TW");
    engine->Run(10);
    EXPECT_EQ(backend_->GetPaintCount(), 5);
    EXPECT_EQ(engine->GetTime().frameCount, 60);  // the game ran every frame all the same
}

// Without a window manager a full-screen request changes SDL's sizes but
// not the window: the picture and the hit test keep to the window's real
// size, and once it is plain the request did not take, the game leaves full
// screen and SDL is told the real size again.
TEST_F(SdlWindowTest, TheCanvasFollowsTheRealWindowSize) {
    auto engine = Make(450, 800);
    ASSERT_TRUE(backend_->IsOpen());
    backend_->SetSizeProbe([](int& w, int& h) {
        w = 450, h = 800;  // the window never moves
        return true;
    });
    Poll();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 225, e.button.y = 200;
    SDL_PushEvent(&e);
    std::vector<InputEvent> got = Poll();
    SDL_Window* window = backend_->GetWindow();
    int sw = 0, sh = 0;
    SDL_GetWindowSize(window, &sw, &sh);
    ASSERT_NE(sw, 450) << "the dummy display should take the request as a desktop would";
    EXPECT_FLOAT_EQ(backend_->GetViewport().scale, 0.625f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].position.x, 360, 1e-3);
    EXPECT_NEAR(got[0].position.y, 960, 1e-3);

    SDL_Delay(static_cast<Uint32>(SdlWindowBackend::kSizeSettleSeconds * 1000) + 50);
    engine->Step();
    SDL_GetWindowSize(window, &sw, &sh);
    EXPECT_EQ(sw, 450);
    EXPECT_EQ(sh, 800);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_FLOAT_EQ(backend_->GetViewport().scale, 0.625f);
}

TEST_F(SdlWindowTest, SoundPlaysOnTheDummyDevice) {
    auto engine = Make(450, 800);
    Ref<AudioSource> music = engine->GetScene().Create("Music")->AddComponent<AudioSource>();
    ASSERT_TRUE(music->SetClip("Audio/Bgm"));
    music->SetLoop(true);
    music->Play();
    music->PlayOneShot(engine->GetAudio().LoadClip("Audio/click"));
    engine->Run(2);
    // The dummy driver is a device: the mixer takes the sound, nothing is heard.
    EXPECT_STREQ(engine->GetAudio().GetDevice().GetName(), "sdl_mixer");
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
}

// With no device the game plays on silently, says so once, and leaves nothing
// running that keeps looking for one: with ALSA and no sound card, SDL's
// device watcher used to fill the log with ALSA's complaints every few seconds.
TEST(SdlAudio, NoSoundCardMeansSilenceNotFailure) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    for (const char* driver : {"no_such_driver", "alsa"}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        LogCapture log;
        double now = 0;
        SdlAudioDevice device([&] { return now; });
        if (device.Open()) {
            EXPECT_STREQ(driver, "alsa");  // this machine has a sound card: nothing to see
            continue;
        }
        EXPECT_FALSE(device.IsAudible());
        EXPECT_STREQ(device.GetName(), "silent");
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << driver << ": SDL's audio is still up";
        EXPECT_EQ(log.Count("no audio output"), 1) << driver;
        EXPECT_LE(log.Count("alsa: "), 1) << driver;
        AudioClipInfo info{"Audio/click", TUBESORT_ASSET_DIR "/Audio/click.wav", 0.09};
        EXPECT_TRUE(device.Load({1}, info));
        int voice = device.Play({1}, 1, false);
        EXPECT_GT(voice, 0);
        EXPECT_TRUE(device.IsPlaying(voice));
        now = 1;
        EXPECT_FALSE(device.IsPlaying(voice));
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlOffscreenBackend, ScreenshotOfTheSceneWithoutADisplay) {
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);  // proves no display is touched
    EngineOptions options;
    auto backend = std::make_unique<SdlOffscreenBackend>();
    SdlOffscreenBackend* off = backend.get();
    options.backend = std::move(backend);
    Engine engine(std::move(options));
    Ref<GameObject> ball = engine.GetScene().Create("Ball");
    ball->SetLocalPosition({1, 0, 0});  // canvas centre (460, 640)
    ball->AddComponent<SpriteRenderer>()->SetSprite("UI", "Style1_Ball1");
    engine.Run(5);
    tubesort_test::TempDir temp("tubesort-offscreen");
    auto file = temp / "shot.png";
    ASSERT_TRUE(off->Screenshot(file));
    Color centre = off->GetSurface()->PixelAt(460, 640);
    Color empty = off->GetSurface()->PixelAt(100, 100);
    EXPECT_GT(centre.r + centre.g + centre.b, 0.5f);  // the ball, not the black canvas
    EXPECT_LT(empty.r + empty.g + empty.b, 0.05f);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace engine
