// One frame of the play screen with the desktop device's simulated rewarded
// video over it, against one frame of the play screen alone, measured in the
// same run on the real game started headless: the frame's step, its draw list
// and its picture painted by the software renderer at 720x1280. The video
// animates, so every one of its frames is a new picture; the ratio of the two
// is what a player's machine pays for the advert.
//
//   build/bench/bench/bench_advert_frame

#include <benchmark/benchmark.h>

#include <memory>

#include "app/Scenes.h"
#include "client/Client.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/render/Graphics.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "platform/DesktopDevice.h"
#include "platform/NativeModule.h"
#include "screens/GameBoard.h"
#include "screens/MainBoard.h"

namespace {

struct Game {
    std::unique_ptr<engine::Driver> driver;
    std::unique_ptr<engine::SdlOffscreen> picture;

    explicit Game(bool video) {
        engine::Log::SetMinLevel(engine::LogLevel::Error);
        yondo::JsonTemplateLoader::Register();
        yondo::LanguageChoice::SetCommandLine(yondo::LanguageEnum::en);
        // A video that outlasts the run.
        game::DesktopDevice::DefaultOptions().videoSeconds = 1e9f;
        engine::DriverOptions options;
        options.assetDir = TUBESORT_ASSET_DIR;
        driver = std::make_unique<engine::Driver>(std::move(options));
        engine::Graphics& graphics = driver->GetEngine().GetGraphics();
        picture = std::make_unique<engine::SdlOffscreen>(graphics.GetSprites());
        graphics.SetFontMetrics(&picture->GetText());
        game::RegisterScenes(driver->GetEngine());
        driver->LoadScene("Menu");
        driver->StepUntil([] { return static_cast<bool>(game::MainBoard::Ins()); }, 600);
        game::GameBoard::Show();
        driver->Step(30);
        if (video) {
            game::Client::FindModule<game::NativeModule>()->ShowVideoAds("", {}, {});
            driver->Step(2);
        }
        Frame();  // the first frame rasterises every picture and label
    }
    ~Game() { driver->GetEngine().GetGraphics().SetFontMetrics(nullptr); }

    void Frame() {
        driver->Step(1);
        picture->Paint(driver->GetEngine().GetGraphics().GetLastFrame());
    }
};

void Run(benchmark::State& state, bool video) {
    Game game(video);
    if (video && !game.driver->IsActive("DesktopDevice/Advert")) {
        state.SkipWithError("the video did not show");
        return;
    }
    for (auto _ : state) game.Frame();
    state.counters["commands"] =
        static_cast<double>(game.driver->GetEngine().GetGraphics().GetLastFrame().commands.size());
}

void PlayScreen(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(PlayScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlayScreenUnderVideo(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(PlayScreenUnderVideo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
