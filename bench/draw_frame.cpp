// One busy frame of the game drawn by the software renderer at 720x1280:
// wallpaper, 18 tubes with 72 balls, 40 UI pictures and 20 text runs.
// Reports milliseconds per frame and the share of a 60 Hz frame (16.7 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

void BuildBusyFrame(Renderer& r, SpriteLibrary& lib) {
    r.BeginFrame();
    SpriteDraw wall;
    wall.sprite = lib.LoadTexture("Style_WallPaper/Style1_WallPaper");
    wall.rect = {0, 0, 720, 1280};
    r.DrawSprite(wall);
    // 18 tubes in three rows of six, four balls each.
    for (int t = 0; t < 18; ++t) {
        float x = 30 + (t % 6) * 115.0f, y = 900 - (t / 6) * 300.0f;
        SpriteDraw tube;
        tube.sprite = lib.LoadSprite("UI", "Style1_buret");
        tube.rect = {x, y - 260, 75, 275};
        r.DrawSprite(tube);
        for (int b = 0; b < 4; ++b) {
            SpriteDraw ball;
            ball.sprite =
                lib.LoadSprite("UI", "Style1_Ball" + std::to_string((t * 4 + b) % 12 + 1));
            ball.rect = {x + 6, y - 250 + b * 62.0f, 62, 62};
            r.DrawSprite(ball);
        }
    }
    // UI: a top bar, prop buttons, icons and a dialog-like panel.
    r.SetLayer(1000);
    const char* icons[] = {"Icon_Coin2",     "Icon_Revoke", "Icon_Trans",    "Icon_Magic",
                           "Icon_AddBottle", "Icon_Pause",  "Icon_Settings", "Icon_Shop",
                           "Icon_Gift",      "Icon_Star"};
    for (int i = 0; i < 40; ++i) {
        SpriteDraw d;
        bool button = i % 4 == 0;
        d.sprite = lib.LoadSprite("UI", button ? "Btn_Green" : icons[i % 10]);
        d.sliced = button;
        d.rect = {20 + (i % 8) * 86.0f, 1180 - (i / 8) * 25.0f, button ? 160.0f : 64.0f, 64};
        if (i >= 32) d.rect.y = 20 + (i - 32) * 4.0f;
        r.DrawSprite(d);
    }
    TextStyle style;
    style.fontSize = 32;
    style.color = Color::FromBytes(60, 40, 90);
    for (int i = 0; i < 20; ++i) {
        std::string label = i % 2 ? "Level " + std::to_string(100 + i)
                                  : "\xe7\xac\xac" + std::to_string(i) + "\xe5\x85\xb3";
        r.DrawText({{20.0f + (i % 4) * 170, 60.0f + (i / 4) * 40, 170, 40}, {}, label, style});
    }
    r.EndFrame();
}

// Paints the recorded frame once per iteration and reports the time per frame,
// also as a share of a 60 Hz frame.
void PaintTimed(benchmark::State& state, SdlOffscreen& off, Renderer& r) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        off.Paint(r.GetFrame());
        benchmark::ClobberMemory();
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count() /
                static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_per_frame"] = ms;
    state.counters["pct_of_60hz"] = ms / (1000.0 / 60.0) * 100.0;
}

void DrawFrame(benchmark::State& state) {
    SpriteLibrary lib(TUBESORT_ASSET_DIR);
    SdlOffscreen off(lib, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Renderer r(lib, off.GetText());
    BuildBusyFrame(r, lib);
    off.Paint(r.GetFrame());  // the first frame rasterises every picture and label
    PaintTimed(state, off, r);
    state.counters["triangles"] = off.GetLastStats().triangles;
    state.counters["batches"] = off.GetLastStats().batches;
    state.counters["copies"] = off.GetLastStats().copies;
}
BENCHMARK(DrawFrame)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor to compare the frames against, measured in the same run: one
// full-window copy of the wallpaper and nothing else.
void WallpaperOnly(benchmark::State& state) {
    SpriteLibrary lib(TUBESORT_ASSET_DIR);
    SdlOffscreen off(lib, 720, 1280);
    Renderer r(lib, off.GetText());
    r.BeginFrame();
    SpriteDraw wall;
    wall.sprite = lib.LoadTexture("Style_WallPaper/Style1_WallPaper");
    wall.rect = {0, 0, 720, 1280};
    r.DrawSprite(wall);
    r.EndFrame();
    off.Paint(r.GetFrame());
    PaintTimed(state, off, r);
}
BENCHMARK(WallpaperOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The wallpaper blown up to N canvases a side about the window's centre (a
// picture caught in a runaway tween), flipped on odd N: the frame should cost
// about what a full-window copy costs, whatever N is.
void OversizedPicture(benchmark::State& state) {
    SpriteLibrary lib(TUBESORT_ASSET_DIR);
    SdlOffscreen off(lib, 720, 1280);
    Renderer r(lib, off.GetText());
    const float n = static_cast<float>(state.range(0));
    r.BeginFrame();
    SpriteDraw wall;
    wall.sprite = lib.LoadTexture("Style_WallPaper/Style1_WallPaper");
    wall.rect = {360 - 360 * n, 640 - 640 * n, 720 * n, 1280 * n};
    wall.flipX = state.range(0) % 2 == 1;
    r.DrawSprite(wall);
    r.EndFrame();
    off.Paint(r.GetFrame());
    PaintTimed(state, off, r);
}
BENCHMARK(OversizedPicture)->Arg(2)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void FirstFrame(benchmark::State& state) {
    SpriteLibrary lib(TUBESORT_ASSET_DIR);
    for (auto _ : state) {
        SdlOffscreen off(lib, 720, 1280);
        Renderer r(lib, off.GetText());
        BuildBusyFrame(r, lib);
        off.Paint(r.GetFrame());
    }
}
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void RecordFrame(benchmark::State& state) {
    SpriteLibrary lib(TUBESORT_ASSET_DIR);
    ApproxFontMetrics metrics;
    Renderer r(lib, metrics);
    for (auto _ : state) {
        BuildBusyFrame(r, lib);
        benchmark::DoNotOptimize(r.GetFrame().commands.data());
    }
    state.counters["commands"] = static_cast<double>(r.GetFrame().commands.size());
}
BENCHMARK(RecordFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
