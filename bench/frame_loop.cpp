// The cost of one engine frame with thousands of objects, each carrying a
// small component that moves it, and optionally a running tween per object.
// The pct_of_60Hz counter is the time per frame as a percentage of a 60 Hz
// frame (16.7 ms).

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

class Drifter : public Component {
protected:
    void Update() override {
        GameObject& o = GetGameObject();
        Vec3 p = o.GetLocalPosition();
        p.x += GetEngine().GetTime().deltaTime;
        if (p.x > 10) p.x = 0;
        o.SetLocalPosition(p);
    }
};

// Objects in rows of 10 under a few parents, as a board or a list would be.
void Populate(Engine& engine, int count, bool withTweens) {
    Scene& scene = engine.GetScene();
    TweenManager& tweens = engine.GetTweens();
    Ref<GameObject> row;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) row = scene.Create("Row");
        Ref<GameObject> o = scene.Create("Item", row);
        o->AddComponent<Drifter>();
        if (withTweens) {
            tweens
                .FromTo(
                    [o](float s) {
                        if (GameObject* g = o.Get()) g->SetLocalScale({s, s, 1});
                    },
                    0.5f, 1.5f, 1.0f)
                .SetLoops(-1, LoopType::Yoyo)
                .SetTarget(o);
        }
    }
}

void RunFrames(benchmark::State& state, bool withTweens) {
    Engine engine;
    Populate(engine, static_cast<int>(state.range(0)), withTweens);
    engine.Step();  // starts everything
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Step();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    state.counters["objects"] = static_cast<double>(state.range(0));
    // Percent of a 60 Hz frame (16.7 ms) one frame takes.
    state.counters["pct_of_60Hz"] =
        spent.count() / static_cast<double>(state.iterations()) * 60.0 * 100.0;
}

void BM_FrameLoop(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_FrameLoopWithTweens(benchmark::State& state) {
    RunFrames(state, true);
}

}  // namespace

BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(3000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLoopWithTweens)->Arg(1000)->Arg(3000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
