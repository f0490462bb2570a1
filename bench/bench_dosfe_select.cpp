// One frame of the two-player selection screen, the busiest of the selection screens: backdrop, two face
// strips, two portraits, two pairs of doors half open, names, frames, figures, and the page through the
// palette into the RGBA image. It must fit many times into a 70 Hz frame (14.3 ms); frames_per_s reports
// how many fit in a second.
#include "dosfe/screen.h"
#include "dosfe/select.h"
#include "dosfe/text.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void BM_DosFeSelectFrame(benchmark::State& state) {
    std::vector<uint8_t> pic(zv::WORK_PIC), portrait(80 * 96), rgba(size_t(zv::TEX_W) * zv::TEX_H * 4);
    for (size_t i = 0; i < pic.size(); ++i) pic[i] = uint8_t(i % 7 ? i * 13 : 0);
    for (size_t i = 0; i < portrait.size(); ++i) portrait[i] = uint8_t(128 + i % 64);
    zv::g_font = pic.data() + zv::PIC_EXTRA;
    zv::g_doorspr = pic.data() + 73801;
    zv::g_sel_two = 1;
    for (zv::SelP& s : zv::S) s.door = zv::SEL_DOOR_OPEN, s.doorw = 27;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        memset(zv::g_screen, 0, zv::SCR_SIZE);
        memcpy(zv::g_screen + 34 * zv::SCR_W, pic.data() + zv::PIC_PIXELS, 127 * zv::SCR_W);
        for (int p = 0; p < 2; ++p) {
            zv::sel_strip(pic.data() + 54560, p ? 162 : 1, (frame * 2 + p * 40) % 320);
            zv::rect_copy(zv::VX[p], 50, portrait.data(), 80, 96);
            zv::sel_doors(p, 1, 20, 1);
            zv::text_draw(59 + 200 * p - 40, 148, "ZARVOK", 0);
            zv::piece(40 + 200 * p, p ? 158 : 1, pic.data() + 73760, 40, 35, 1, zv::SCR_W);
            zv::text_draw(zv::HX[p], 96, "3", 1);
        }
        zv::text_draw(148, 54, "27", 1);
        memcpy(zv::g_front, zv::g_screen, zv::SCR_SIZE);
        zv::page_to_rgba(zv::g_front, zv::g_dac, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    zv::g_doorspr = nullptr;
}
BENCHMARK(BM_DosFeSelectFrame)->Unit(benchmark::kMicrosecond);

} // namespace
