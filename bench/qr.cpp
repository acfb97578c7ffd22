// What a QR code costs the dialog that shows one: encoding a 100-character web
// address (level L, the best of the eight masks, and with the mask fixed to show
// the search's share), and drawing it at 20 pixels a module; against copying a
// picture of the same size (what handing it to the renderer costs at least),
// measured in the same run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/qr/QRCode.h"

namespace {

// 100 characters.
const std::string kUrl100 =
    "https://ads.tubesort.example/install?app=com.tubesort.game&campaign=winter-tv&slot=3&id=1042"
    "&lang=en";

void BM_EncodeUrl(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(yondo::QRCode::EncodeText(kUrl100, yondo::QRCode::Ecc::L));
}
BENCHMARK(BM_EncodeUrl);

void BM_EncodeUrlOneMask(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(yondo::QRCode::EncodeText(kUrl100, yondo::QRCode::Ecc::L, 1, 0));
}
BENCHMARK(BM_EncodeUrlOneMask);

void BM_PixelsAt20(benchmark::State& state) {
    const yondo::QRCode code = *yondo::QRCode::EncodeText(kUrl100, yondo::QRCode::Ecc::L);
    for (auto _ : state) benchmark::DoNotOptimize(code.ToPixels(20));
}
BENCHMARK(BM_PixelsAt20);

// The reference: one copy of an RGBA picture of the same side.
void BM_CopyPictureOfTheSameSize(benchmark::State& state) {
    const yondo::QRCode code = *yondo::QRCode::EncodeText(kUrl100, yondo::QRCode::Ecc::L);
    const std::vector<std::uint8_t> source = code.ToPixels(20);
    std::vector<std::uint8_t> copy(source.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.counters["side_px"] = code.PixelSide(20);
}
BENCHMARK(BM_CopyPictureOfTheSameSize);

}  // namespace

BENCHMARK_MAIN();
