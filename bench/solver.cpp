// The level solver against the plain breadth-first search, on shipped levels.
//
// The sample is the shipped levels the breadth-first search can finish
// within its node budget (the small and middle boards); the quick search,
// the shortest-proving search and the breadth-first search each solve the
// whole sample per iteration, so their times compare directly.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/json/Json.h"
#include "solver/Layout.h"
#include "solver/Solver.h"

using namespace game::solver;

namespace {

struct Shipped {
    int id = 0;
    Board board;
};

// Every shipped level, read from the data document the game loads.
const std::vector<Shipped>& AllLevels() {
    static const std::vector<Shipped> levels = [] {
        std::vector<Shipped> out;
        std::ifstream in(std::string(TUBESORT_ASSET_DIR) + "/Data.json", std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        yondo::JPtr<yondo::JObject> root = yondo::JObject::Parse(ss.str());
        if (!root) return out;
        yondo::JPtr<yondo::JArray> values = (*(*root)["Level"])["Values"]->AsArray();
        for (int i = 0; i < values->Count(); ++i) {
            yondo::JPtr<yondo::JToken> row = (*values)[i];
            std::vector<std::vector<int>> bottles;
            if (!ParseLevelInfo((*row)[5]->AsString(), bottles)) continue;
            Shipped s;
            s.id = (*row)[0]->AsInt();
            int empty = (*row)[2]->AsInt() - static_cast<int>(bottles.size());
            if (Board::FromLists(bottles, empty, s.board)) out.push_back(s);
        }
        return out;
    }();
    return levels;
}

constexpr std::size_t kBreadthBudget = 3000000;

// Levels whose breadth-first search ends within the budget: every tenth
// shipped level up to where the boards grow past it.
const std::vector<Shipped>& Sample() {
    static const std::vector<Shipped> sample = [] {
        std::vector<Shipped> out;
        for (const Shipped& s : AllLevels()) {
            if (s.id % 10 != 3 || s.id > 400) continue;
            if (SolveBreadthFirst(s.board, kBreadthBudget).status == SolveStatus::LimitReached)
                continue;
            out.push_back(s);
        }
        std::fprintf(stderr, "sample: %zu shipped levels (3, 13, ... up to 393)\n", out.size());
        return out;
    }();
    return sample;
}

void RunSample(benchmark::State& state, SolveResult (*solve)(const Board&)) {
    const auto& sample = Sample();
    if (sample.empty()) {
        state.SkipWithError("no shipped levels found");
        return;
    }
    std::size_t nodes = 0, moves = 0;
    for (auto _ : state) {
        nodes = moves = 0;
        for (const Shipped& s : sample) {
            SolveResult r = solve(s.board);
            benchmark::DoNotOptimize(r.moves.data());
            nodes += r.nodes;
            moves += r.moves.size();
        }
    }
    state.counters["levels"] = static_cast<double>(sample.size());
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["moves"] = static_cast<double>(moves);
}

void BM_SampleQuick(benchmark::State& state) {
    RunSample(state, [](const Board& b) { return SolveBoard(b); });
}
void BM_SampleShortest(benchmark::State& state) {
    RunSample(state, [](const Board& b) {
        SolveOptions opt;
        opt.proveShortest = true;
        return SolveBoard(b, opt);
    });
}
void BM_SampleBreadthFirst(benchmark::State& state) {
    RunSample(state, [](const Board& b) { return SolveBreadthFirst(b, kBreadthBudget); });
}

// The whole table, as `tubesort --autoplay` or `levelgen --verify` solves it.
void BM_AllShippedQuick(benchmark::State& state) {
    const auto& all = AllLevels();
    std::size_t nodes = 0;
    for (auto _ : state) {
        nodes = 0;
        for (const Shipped& s : all) nodes += SolveBoard(s.board).nodes;
    }
    state.counters["levels"] = static_cast<double>(all.size());
    state.counters["nodes"] = static_cast<double>(nodes);
}

}  // namespace

BENCHMARK(BM_SampleQuick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleShortest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleBreadthFirst)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AllShippedQuick)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
