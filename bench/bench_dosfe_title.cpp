// One frame of the DOS title menu at rest (backdrop, barrel, frame pieces, label colours, the page through
// the palette into the RGBA image), one palette fade step, and typing a screen of terminal text: each must
// fit many times into a 70 Hz frame (14.3 ms). frames_per_s reports how many fit in a second.
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/text.h"
#include "dosfe/title.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

void per_second(benchmark::State& state) {
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DosFeTitleFrame(benchmark::State& state) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    std::vector<uint8_t> backdrop(zv::SCR_SIZE), sheet(zv::SCR_SIZE), tex(zv::BARREL_W * zv::BARREL_H);
    std::vector<uint8_t> rgba(size_t(zv::TEX_W) * zv::TEX_H * 4);
    for (size_t i = 0; i < backdrop.size(); ++i) backdrop[i] = uint8_t(i * 7), sheet[i] = uint8_t(i * 3);
    for (size_t i = 0; i < tex.size(); ++i) tex[i] = uint8_t(112 + i % 17);
    menus.title.top = zv::BARREL_TOP;
    int frame = 0;
    for (auto _ : state) {
        // Keep the barrel turning: a new face every 16 frames.
        if (++frame % 16 == 0) menus.title.face = (menus.title.face + 1) & 3;
        zv::barrel_step(menus, 1);
        zv::title_colours(menus);
        memcpy(menus.pages.drawing, backdrop.data(), zv::SCR_SIZE);
        zv::barrel_draw(menus.pages.drawing, tex.data(), menus.title.top, menus.title.angle);
        zv::piece(menus, 56, menus.title.top, sheet.data() + 100 * 320 + 48, 48, 56, 1, 320);
        zv::piece(menus, 216, menus.title.top, sheet.data() + 100 * 320 + 48, 48, 56, -1, 320);
        memcpy(menus.pages.front, menus.pages.drawing, zv::SCR_SIZE);
        zv::page_to_rgba(menus.pages.front, menus.pages.palette, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    per_second(state);
}
BENCHMARK(BM_DosFeTitleFrame)->Unit(benchmark::kMicrosecond);

void BM_DosFeFadeFrame(benchmark::State& state) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    uint8_t src[768];
    for (int i = 0; i < 768; ++i) src[i] = uint8_t(i * 5);
    std::vector<uint8_t> rgba(size_t(zv::TEX_W) * zv::TEX_H * 4);
    int level = 0;
    for (auto _ : state) {
        level = (level + 6) & 255;
        zv::pal_level(menus, src, level);
        zv::page_to_rgba(menus.pages.front, menus.pages.palette, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    per_second(state);
}
BENCHMARK(BM_DosFeFadeFrame)->Unit(benchmark::kMicrosecond);

// A whole 29 x 5 terminal typed at once (delay 0), scrolling on its last row: far more than a frame types.
void BM_DosFeTerminalScreen(benchmark::State& state) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    std::vector<uint8_t> font(320 * 24, 3), buf(zv::SCR_SIZE);
    const char* text = "THE PLANET OF ICE AND FIRE|WHERE THE FIGHTERS MEET|UNDER THREE MOONS|"
                       "ITS CHAMPION WAITS|FOR THE NEXT CHALLENGER|AND THE NEXT";
    for (auto _ : state) {
        zv::term_init(menus, 29, 4, 0, 0);
        zv::term_goto(menus, buf.data(), font.data(), 0, 0, text);
        while (!zv::term_type(menus, font.data(), buf.data(), 0)) {
        }
        benchmark::DoNotOptimize(buf.data());
    }
    per_second(state);
}
BENCHMARK(BM_DosFeTerminalScreen)->Unit(benchmark::kMicrosecond);

} // namespace
