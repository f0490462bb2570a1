// One frame of the two-player selection screen, the busiest of the selection screens: backdrop, two face
// strips, two portraits, two pairs of doors half open, names, frames, figures, and the page through the
// palette into the RGBA image. It must fit many times into a 70 Hz frame (14.3 ms); frames_per_s reports
// how many fit in a second.
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/select.h"
#include "dosfe/text.h"

#include <benchmark/benchmark.h>
#include <memory>

#include <cstring>
#include <vector>

namespace {

void BM_DosFeSelectFrame(benchmark::State& state) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    std::vector<uint8_t> pic(zv::WORK_PIC), portrait(80 * 96), rgba(size_t(zv::TEX_W) * zv::TEX_H * 4);
    for (size_t i = 0; i < pic.size(); ++i) pic[i] = uint8_t(i % 7 ? i * 13 : 0);
    for (size_t i = 0; i < portrait.size(); ++i) portrait[i] = uint8_t(128 + i % 64);
    menus.fonts.menu = pic.data() + zv::PIC_EXTRA;
    menus.selection.door_sprite = pic.data() + 73801;
    menus.selection.two_players = 1;
    for (zv::SelP& s : menus.selection.players) s.door = zv::SEL_DOOR_OPEN, s.doorw = 27;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        memset(menus.pages.drawing, 0, zv::SCR_SIZE);
        memcpy(menus.pages.drawing + 34 * zv::SCR_W, pic.data() + zv::PIC_PIXELS, 127 * zv::SCR_W);
        for (int p = 0; p < 2; ++p) {
            zv::sel_strip(menus, pic.data() + 54560, p ? 162 : 1, (frame * 2 + p * 40) % 320);
            zv::rect_copy(menus, zv::VX[p], 50, portrait.data(), 80, 96);
            zv::sel_doors(menus, p, 1, 20, 1);
            zv::text_draw(menus, 59 + 200 * p - 40, 148, "ZARVOK", 0);
            zv::piece(menus, 40 + 200 * p, p ? 158 : 1, pic.data() + 73760, 40, 35, 1, zv::SCR_W);
            zv::text_draw(menus, zv::HX[p], 96, "3", 1);
        }
        zv::text_draw(menus, 148, 54, "27", 1);
        memcpy(menus.pages.front, menus.pages.drawing, zv::SCR_SIZE);
        zv::page_to_rgba(menus.pages.front, menus.pages.palette, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    menus.selection.door_sprite = nullptr;
}
BENCHMARK(BM_DosFeSelectFrame)->Unit(benchmark::kMicrosecond);

} // namespace
