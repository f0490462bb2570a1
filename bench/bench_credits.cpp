// One credits frame: the 640 x 480 canvas converted through the palette at a fading brightness, as each
// changed frame is before its upload, and one scroll step of a list line (drawing, copy, scroll).
#include "game/game.h"
#include "match/credits.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times the credits' palette conversion and their scrolling, each on a Game of its own started by
// credits_begin with a generated sheet. The first case overwrites the shown canvas with a pattern
// and converts it again and again; the second restarts the credits in each pass and drives
// credits_update through the scroll phase.
zv::Pixmap sheet() {
    zv::Pixmap p;
    p.type = 3;
    p.width = p.row_bytes = 640;
    p.height = 72;
    p.pixels.resize(640 * 72);
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = uint8_t(i * 31 + 7);
    return p;
}

void BM_CreditsPaletteFrame(benchmark::State& state) {
    auto g = std::make_unique<zv::Game>();
    zv::credits_begin(*g, "", 0, sheet(), nullptr);
    for (size_t i = 0; i < g->credits.shown.size(); ++i) g->credits.shown[i] = uint8_t(i * 13);
    zv::Rgb pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    std::vector<uint8_t> rgb(size_t(zv::CR_W) * zv::CR_H * 3);
    float bright = 0;
    for (auto _ : state) {
        g->credits.bright = bright;
        // Climbs by 0.01 and drops back to 0 once it reaches 1, so consecutive frames never share
        // a brightness.
        bright = bright >= 1 ? 0 : bright + 0.01f;
        zv::credits_rgb(g->credits, pal, rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CreditsPaletteFrame)->Unit(benchmark::kMicrosecond);

void BM_CreditsScrollStep(benchmark::State& state) {
    auto g = std::make_unique<zv::Game>();
    std::string script = "List\n";
    for (int i = 0; i < 64; ++i) script += "A LIST LINE OF THE CREDITS 1234\n";
    for (auto _ : state) {
        // Restarting is kept off the clock. The timed loop runs only while the phase is CR_SCROLL,
        // so the zero-time update has to come first and leave the credits in that phase.
        state.PauseTiming();
        zv::credits_begin(*g, script.data(), script.size(), sheet(), nullptr);
        zv::credits_update(*g, 0);
        state.ResumeTiming();
        while (g->credits.phase == zv::CR_SCROLL) zv::credits_update(*g, zv::CR_STEP);
        benchmark::DoNotOptimize(g->credits.shown.data());
    }
}
BENCHMARK(BM_CreditsScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace
