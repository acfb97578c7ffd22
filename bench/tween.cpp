// Cost of one tween update with 5,000 running tweens, the load of a busy
// screen many times over: plain value tweens, sequences of moves with
// intervals and callbacks, and moves of scene objects held by handle. Each
// run reports the time per frame and, as "frame_share", the part of a 60 Hz
// frame (16.7 ms) it takes.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

constexpr int kTweens = 5000;
constexpr float kFrame = 1.0f / 60;

void ReportFrameShare(benchmark::State& state) {
    // Filled in by the library after the run: 60 x seconds per iteration.
    state.counters["frame_share"] = benchmark::Counter(
        1.0 / 60, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 5,000 endless float tweens, eases mixed.
void BM_ValueTweens(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * (i % 100))
            .SetEase(static_cast<Ease>(i % kEaseCount))
            .SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_ValueTweens)->Unit(benchmark::kMicrosecond);

// 1,250 endless sequences of four steps (the guide arrow's bobbing: two moves,
// an interval and a callback), 5,000 nested tweens and callbacks in all.
void BM_Sequences(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> values(kTweens);
    int calls = 0;
    for (int i = 0; i < kTweens / 4; ++i) {
        float* v = &values[i];
        Sequence seq = tweens.CreateSequence();
        seq.Append(tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 0.0f, 0.5f))
            .AppendInterval(0.2f)
            .Append(tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f))
            .AppendCallback([&calls] { ++calls; })
            .InsertCallback(0.6f, [&calls] { ++calls; })
            .SetLoops(-1);
        // Spread the phases so that loop ends fall on different frames.
        seq.Goto(0.001f * i, true);
    }
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(calls);
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_Sequences)->Unit(benchmark::kMicrosecond);

// 5,000 scene objects, each moving back and forth by handle (a liveness check
// and a world-position write through the transform every step).
void BM_ObjectMoves(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.GetScene();
    TweenManager& tweens = engine.GetTweens();
    Ref<GameObject> board = scene.Create("Board");
    board->SetLocalScale({1.5f, 1.5f, 1});
    for (int i = 0; i < kTweens; ++i) {
        Ref<GameObject> ball = scene.Create("Ball", board);
        ball->SetLocalPosition({float(i % 100), float(i / 100), 0});
        Tweens::Move(ball, {float(i % 100), float(i / 100) + 1, 0}, 0.5f)
            .SetEase(Ease::OutBounce)
            .SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    ReportFrameShare(state);
}
BENCHMARK(BM_ObjectMoves)->Unit(benchmark::kMicrosecond);

// Making 5,000 tweens (half of them in 625 sequences) and their first frame,
// as when a screen full of effects opens; then they are killed.
void BM_CreateAndStart(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> values(kTweens);
    for (auto _ : state) {
        for (int i = 0; i < kTweens / 2; ++i) {
            float* v = &values[i];
            tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.3f);
        }
        for (int i = 0; i < kTweens / 8; ++i) {
            Sequence seq = tweens.CreateSequence();
            for (int k = 0; k < 4; ++k) {
                float* v = &values[kTweens / 2 + i * 4 + k];
                seq.Append(tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.1f));
            }
        }
        tweens.Update(kFrame, kFrame);
        tweens.KillAll();
        tweens.Update(kFrame, kFrame);
    }
    ReportFrameShare(state);
}
BENCHMARK(BM_CreateAndStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
