// What the texts cost: a dictionary lookup (what a refresh handler calls for each
// label), a lookup that fills two placeholders, and the whole start-up step (choose,
// load the three shipped dictionaries); against a plain std::map find of the same
// key and one read of a dictionary file, measured in the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/resources/Resources.h"
#include "framework/localization/LString.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/LocalizedUtil.h"

namespace {

struct Texts {
    engine::Driver driver;
    Texts() {
        engine::Log::SetMinLevel(engine::LogLevel::Warning);
        yondo::LanguageChoice::SetCommandLine(yondo::LanguageEnum::zht);
        yondo::LanguageChoice::Start();
    }
};

void BM_MapFind(benchmark::State& state) {
    Texts t;
    const std::map<std::string, std::string, std::less<>> copy = yondo::LocalizedDict::Ins().Dict;
    for (auto _ : state) {
        benchmark::DoNotOptimize(copy.find(yondo::LString::GameBoard_Level)->second);
    }
}
BENCHMARK(BM_MapFind);

void BM_T(benchmark::State& state) {
    Texts t;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yondo::LocalizedUtil::T(yondo::LString::GameBoard_Level));
    }
}
BENCHMARK(BM_T);

void BM_TFormatted(benchmark::State& state) {
    Texts t;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            yondo::LocalizedUtil::T(yondo::LString::BuyPronDialog_RefreshInfo2, 120, 3456));
    }
}
BENCHMARK(BM_TFormatted);

void BM_ReadOneDictionaryFile(benchmark::State& state) {
    Texts t;
    engine::Resources& resources = t.driver.GetEngine().GetResources();
    for (auto _ : state) benchmark::DoNotOptimize(resources.LoadText("zht/UITemplateText"));
}
BENCHMARK(BM_ReadOneDictionaryFile)->Unit(benchmark::kMicrosecond);

void BM_LanguageStart(benchmark::State& state) {
    Texts t;
    for (auto _ : state) benchmark::DoNotOptimize(yondo::LanguageChoice::Start());
}
BENCHMARK(BM_LanguageStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
