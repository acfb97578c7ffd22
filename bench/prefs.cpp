// Cost of the preference stores: a set as the frame pays it (handed to the
// disk writer) and a durable one (set and flushed: one synced commit), a read
// from memory, and the same through the encrypted store, whose reads come from
// memory once decrypted, against decrypting (MD5, Base64, AES) on every read.
// Screens and the level catalogue read some values every frame, so reads
// matter most.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/NumberText.h"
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

void BM_SetIntHandedOver(benchmark::State& state) {
    DiskStore disk;
    int i = 0;
    for (auto _ : state) disk.store->SetInt("GoldNum", ++i);
    disk.store->Flush();
}
// Each set still costs the writer a synced commit: a fixed count keeps the
// flush at the end short.
BENCHMARK(BM_SetIntHandedOver)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_SetIntDurable(benchmark::State& state) {
    DiskStore disk;
    int i = 0;
    for (auto _ : state) {
        disk.store->SetInt("GoldNum", ++i);
        disk.store->Flush();
    }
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
    disk.store->Flush();
}
BENCHMARK(BM_EncryptedSetInt)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_EncryptedGetInt(benchmark::State& state) {
    DiskStore disk;
    yondo::PlayerPrefsAES::SetInt("GameModule.NowLevel", 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(yondo::PlayerPrefsAES::GetInt("GameModule.NowLevel", 0));
}
BENCHMARK(BM_EncryptedGetInt);

// The read as it was: the stored text decrypted every time, then parsed.
void BM_EncryptedGetIntDecrypting(benchmark::State& state) {
    DiskStore disk;
    yondo::PlayerPrefsAES::SetInt("GameModule.NowLevel", 1234);
    for (auto _ : state) {
        auto text = yondo::PlayerPrefsAES::ReadFromStore("GameModule.NowLevel");
        benchmark::DoNotOptimize(text ? yondo::ParseInt32(*text) : std::nullopt);
    }
}
BENCHMARK(BM_EncryptedGetIntDecrypting);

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
