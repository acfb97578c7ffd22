// tubesort: the game. A window by default, or --headless for bots and CI.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AdvertPreview.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/OpenScreens.h"
#include "app/Scenes.h"
#include "app/scenes/BoardScene.h"
#include "client/Client.h"
#include "client/StartupEntry.h"
#include "engine/app/Application.h"
#include "engine/app/DataFolderLock.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "platform/DesktopDevice.h"
#include "platform/SimulatedStore.h"
#include "screens/MainBoard.h"
#if TUBESORT_HAVE_SDL
#include "app/WindowModule.h"
#endif

namespace {

// Null for headless; `error` says why a wanted window back end is missing.
std::unique_ptr<engine::Backend> MakeBackend(const game::LaunchOptions& options,
                                             std::string& error) {
#if TUBESORT_HAVE_SDL
    // Screenshots draw in software with no window, so they work with no display (CI).
    if (!options.screenshot.empty()) return game::CreateSdlBackend(true, error);
#endif
    if (options.headless) {
        auto headless = std::make_unique<engine::HeadlessBackend>();
        // Left running on its own, a headless game keeps to the wall clock
        // rather than spinning a core; bots and counted frames run flat out.
        headless->SetPaced(!options.frames && !options.autoplay);
        return headless;
    }
#if TUBESORT_HAVE_SDL
    return game::CreateSdlBackend(false, error);
#else
    engine::Log::Info("app", "built without a window back end; running headless");
    return nullptr;
#endif
}

// The whole log of this run goes to "tubesort.log" in the data folder; the
// run before it is kept as "tubesort.prev.log".
void StartLogFile(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / "tubesort.log";
    if (std::filesystem::is_regular_file(file, ec)) {
        std::filesystem::rename(file, dataDir / "tubesort.prev.log", ec);
    }
    engine::Log::OpenFile(file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const game::ParseResult parsed = game::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tubesort: %s\n", parsed.error.c_str());
        return 2;
    }
    const game::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(game::UsageText().c_str(), stdout);
        return 0;
    }

#if !TUBESORT_HAVE_SDL
    if (!options.screenshot.empty()) {
        std::fprintf(stderr,
                     "tubesort: --screenshot needs the SDL back end, which this build lacks\n");
        return 2;
    }
#endif

    // The terminal gets warnings and errors (results go to stdout); the log
    // file gets everything.
    engine::Log::SetTerminalLevel(options.verbose ? engine::LogLevel::Info
                                                  : engine::LogLevel::Warning);
    const std::filesystem::path dataDir = options.dataDir.empty()
                                              ? engine::Application::DefaultDataDir()
                                              : std::filesystem::path(options.dataDir);
    std::error_code ec;
    if (!options.dataDir.empty() && std::filesystem::exists(dataDir, ec) &&
        !std::filesystem::is_directory(dataDir, ec)) {
        std::fprintf(stderr, "tubesort: --data-dir \"%s\" is a file, not a folder\n",
                     options.dataDir.c_str());
        return 2;
    }
    // One copy per data folder: two would overwrite each other's progress.
    std::filesystem::create_directories(dataDir, ec);
    const engine::DataFolderLock lock(dataDir);
    if (lock.GetState() == engine::DataFolderLock::State::InUse) {
        std::fprintf(stderr, "another copy of Tube Sort is using %s\n", dataDir.c_str());
        return 1;
    }
    // A folder that cannot be written is said once, by the application.
    if (::access(dataDir.c_str(), W_OK | X_OK) == 0) StartLogFile(dataDir);

    engine::EngineOptions engineOptions;
    std::string backendError;
    engineOptions.backend = MakeBackend(options, backendError);
    if (!backendError.empty()) {
        std::fprintf(stderr, "tubesort: %s\n", backendError.c_str());
        return 1;
    }
    engineOptions.seed = options.seed;
    engineOptions.dataDir = dataDir;
    engineOptions.assetDir = options.assetDir;
    engine::Engine engine(std::move(engineOptions));
#if TUBESORT_HAVE_SDL
    // A window that could not open (no display) would leave an invisible game running.
    if (std::string closed = game::SdlOpenError(engine.GetBackend()); !closed.empty()) {
        std::fprintf(stderr, "tubesort: %s\n", closed.c_str());
        return 1;
    }
#endif

    yondo::JsonTemplateLoader::Register();  // "UI/..." and "Prefabs/..." are JSON files
    game::RegisterScenes(engine);
    if (!options.lang.empty()) {
        yondo::LanguageChoice::SetCommandLine(*yondo::ParseLanguage(options.lang));
    }
    if (!options.store.empty())
        game::SimulatedStore::SetDefaultAnswer(*game::SimulatedStore::ParseAnswer(options.store));
    if (options.level) game::SetStartLevel(*options.level);
    if (!options.open.empty()) {
        // The screens asked for take the place of the board start-up goes to.
        game::StartupEntry::SetOnStarted([paths = options.open](engine::Engine&) {
            game::ApplyStartLevel();
            game::OpenScreens(paths);
        });
    }
    if (!options.simulateAdvert.empty())
        game::PlayAdvertOnceStarted(engine, options.simulateAdvert);
    std::string scene = options.scene;
    if (options.autoplay) {
        // The bot sits through every advert to its end.
        game::DesktopDevice::DefaultOptions().autoWatchAdverts = true;
        // The bot starts where a player does: on the main menu, by its play button.
        game::StartupEntry::SetOnStarted([range = *options.autoplay](engine::Engine& e) {
            game::ApplyStartLevel();
            game::MainBoard::Show();
            game::StartAutoplay(e.GetScene(), range.first, range.second);
        });
        scene = "Menu";
    }
    if (!engine.HasScene(scene)) {
        std::fprintf(stderr, "tubesort: no scene named \"%s\"\n", scene.c_str());
        return 2;
    }
    engine.LoadScene(scene);
    if (!options.screenshot.empty()) {
        engine.Run(options.frames ? *options.frames : 1);
        return engine.GetBackend().Screenshot(options.screenshot) ? 0 : 1;
    }
    engine.Run(options.frames ? *options.frames : -1);
    // Start-up that cannot read the game data ends the run and says why.
    if (auto host = game::Client::Ins(); host && !host->GetStartupError().empty()) {
        std::fprintf(stderr, "tubesort: %s\n", host->GetStartupError().c_str());
        return 3;
    }
    if (options.autoplay) return game::AutoplayExitCode();
    return 0;
}
