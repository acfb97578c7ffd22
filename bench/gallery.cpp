// One full frame of the developer scene "gallery" at 720x1280 in software:
// 72 balls, 6 tubes, icons, buttons, a dialog of widgets and a recycling
// list. Building the frame (layout, the UI tree walk, recording the calls)
// and painting it are measured apart and together; each reports
// milliseconds per frame and the share of a 60 Hz frame (16.7 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlOffscreenBackend.h"
#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"

// The gallery belongs to the tubesort program, not to a library; its one
// source file is compiled into this benchmark as it is.
#include "app/scenes/Gallery.cpp"

namespace {

using namespace engine;

struct GalleryEngine {
    GalleryEngine() {
        EngineOptions options;
        auto backend = std::make_unique<SdlOffscreenBackend>(720, 1280);
        offscreen = backend.get();
        options.backend = std::move(backend);
        options.seed = 1;
        engine = std::make_unique<Engine>(std::move(options));
        game::RegisterGalleryScene(*engine);
        engine->LoadScene("gallery");
        engine->Run(3);
        // The first paint rasterises every picture and label once.
        offscreen->GetSurface()->Paint(engine->GetGraphics().DrawFrame());
    }
    std::unique_ptr<Engine> engine;
    SdlOffscreenBackend* offscreen = nullptr;
};

void Report(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count() /
                static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_per_frame"] = ms;
    state.counters["pct_of_60hz"] = ms / (1000.0 / 60.0) * 100.0;
}

// Layout, the walk over the UI tree and the recorded draw calls.
void GalleryBuildFrame(benchmark::State& state) {
    GalleryEngine g;
    Graphics& graphics = g.engine->GetGraphics();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(graphics.DrawFrame().commands.data());
    }
    Report(state, start);
    state.counters["draw_calls"] = static_cast<double>(graphics.GetLastFrame().commands.size());
}
BENCHMARK(GalleryBuildFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Painting the recorded calls in software.
void GalleryPaintFrame(benchmark::State& state) {
    GalleryEngine g;
    const DrawList& list = g.engine->GetGraphics().DrawFrame();
    SdlOffscreen& surface = *g.offscreen->GetSurface();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        surface.Paint(list);
        benchmark::ClobberMemory();
    }
    Report(state, start);
}
BENCHMARK(GalleryPaintFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole frame: build and paint.
void GalleryFullFrame(benchmark::State& state) {
    GalleryEngine g;
    Graphics& graphics = g.engine->GetGraphics();
    SdlOffscreen& surface = *g.offscreen->GetSurface();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        surface.Paint(graphics.DrawFrame());
        benchmark::ClobberMemory();
    }
    Report(state, start);
}
BENCHMARK(GalleryFullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A UI hit test at the list, as every tap and hover asks.
void GalleryHitTest(benchmark::State& state) {
    GalleryEngine g;
    Graphics& graphics = g.engine->GetGraphics();
    for (auto _ : state) {
        benchmark::DoNotOptimize(graphics.HitTest({360, 1150}));
    }
}
BENCHMARK(GalleryHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
