// Cost of the preference stores: a durable set (one synced commit), a read from
// memory, and the same through the encrypted store, which adds MD5, AES and
// Base64 to every call. Screens read some values every frame, so reads matter
// most.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/security/ProtectedValue.h"

namespace fs = std::filesystem;

namespace {

// A store on disk in a scratch folder, removed afterwards.
struct DiskStore {
    DiskStore()
        : folder(fs::temp_directory_path() /
                 ("tubesort-bench-prefs-" + std::to_string(::getpid()))) {
        fs::remove_all(folder);
        store = std::make_unique<engine::PreferenceStore>(folder);
        engine::PlayerPrefs::Bind(store.get());
    }
    ~DiskStore() {
        engine::PlayerPrefs::Bind(nullptr);
        store.reset();
        fs::remove_all(folder);
    }
    fs::path folder;
    std::unique_ptr<engine::PreferenceStore> store;
};

void BM_SetIntDurable(benchmark::State& state) {
    DiskStore disk;
    int i = 0;
    for (auto _ : state) disk.store->SetInt("GoldNum", ++i);
}
BENCHMARK(BM_SetIntDurable)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    DiskStore disk;
    for (int k = 0; k < 200; ++k) disk.store->SetInt("key" + std::to_string(k), k);
    disk.store->SetInt("ProgressBarNum", 40);
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("ProgressBarNum", 0));
}
BENCHMARK(BM_GetInt);

void BM_EncryptedSetInt(benchmark::State& state) {
    DiskStore disk;
    int i = 0;
    for (auto _ : state) yondo::PlayerPrefsAES::SetInt("playNum", ++i);
}
BENCHMARK(BM_EncryptedSetInt)->Unit(benchmark::kMicrosecond);

void BM_EncryptedGetInt(benchmark::State& state) {
    DiskStore disk;
    yondo::PlayerPrefsAES::SetInt("playNum", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(yondo::PlayerPrefsAES::GetInt("playNum", 0));
}
BENCHMARK(BM_EncryptedGetInt);

void BM_ProtectedIntIncrement(benchmark::State& state) {
    yondo::cint value = 0;
    for (auto _ : state) {
        ++value;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ProtectedIntIncrement);

}  // namespace

BENCHMARK_MAIN();
