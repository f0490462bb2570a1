// One presented DOS menu frame's own work: the 320 x 200 page through the palette into the 512 x 256 RGBA
// image that is uploaded. Target: under 0.3 ms.
#include "dosfe/screen.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_DosMenuFrame(benchmark::State& state) {
    std::vector<uint8_t> page(zv::SCR_SIZE), rgba(size_t(zv::TEX_W) * zv::TEX_H * 4);
    for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t(i * 37 + (i >> 8));
    uint8_t dac[768];
    for (int i = 0; i < 768; ++i) dac[i] = uint8_t(i * 7);
    for (auto _ : state) {
        zv::page_to_rgba(page.data(), dac, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * zv::SCR_SIZE);
}
BENCHMARK(BM_DosMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
