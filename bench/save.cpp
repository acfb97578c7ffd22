// Cost of writing the save document: the atomic replacement (temporary file, flush,
// backup link, rename, folder flush) against a plain overwrite, for documents of
// the sizes a player's save grows to.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/CacheFile.h"

namespace {

namespace fs = std::filesystem;

std::string Document(std::size_t bytes) {
    std::string doc = "{\"ModLevel\":{\"pad\":\"";
    doc.append(bytes, 'x');
    return doc + "\"}}";
}

fs::path Folder() {
    fs::path dir =
        fs::temp_directory_path() / ("tubesort-bench-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

void BM_AtomicSave(benchmark::State& state) {
    const fs::path dir = Folder();
    game::CacheFile::SetRootDir(dir);
    const std::string doc = Document(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) game::CacheFile::Save("SaveData", std::string_view(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
    fs::remove_all(dir);
}
BENCHMARK(BM_AtomicSave)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10);

// What the store did before: truncate and write in place, no flush.
void BM_PlainOverwrite(benchmark::State& state) {
    const fs::path dir = Folder();
    const std::string doc = Document(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::ofstream out(dir / "SaveData", std::ios::binary | std::ios::trunc);
        out << doc;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
    fs::remove_all(dir);
}
BENCHMARK(BM_PlainOverwrite)->Arg(1 << 10)->Arg(16 << 10)->Arg(256 << 10);

}  // namespace

BENCHMARK_MAIN();
