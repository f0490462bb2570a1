// The overlay's per-frame layout: one frame's command list for a busy moment of each layout (every element
// of the fight on screen, plus the continue screen or the DOS prompt and both combo counters). Read as frames
// laid out per second against the 60 a display needs; the list is reused, so nothing is allocated.
#include "ui/layout.h"

#include <benchmark/benchmark.h>

namespace {

struct Busy {
    zv::Revur f{};
    zv::OverlayView v;
    explicit Busy(int dos) {
        for (int i = 0; i < zv::NBOUT; ++i) zv::g_bout[i] = {0, 100, 20, 1, 1, 1};
        zv::g_bout[3] = {0, 265, 28, 1, 1, 1};  // "rndnumbr"
        zv::g_bout[11] = {0, 264, 24, 1, 1, 1}; // "timer"
        zv::g_bout[12] = {0, 144, 16, 1, 1, 1}; // "panel"
        for (int i = 0; i < zv::NCMP; ++i) zv::g_cmp[i] = {0, zv::CMP_IMG[i].w, zv::CMP_IMG[i].h, 1, 1, 1};
        for (int i = 0; i < zv::NDOSIMG; ++i)
            zv::g_dos_spr[i] = {0, zv::DOS_IMG[i].w, zv::DOS_IMG[i].h, 1, 1, 1};
        f.winner = -1, f.round_age = 50, f.round_secs = 60, f.round_timer = 1000;
        f.p[0].health = 70, f.p[1].health = 30, f.p[0].wins = 1, f.p[1].cpu = 1;
        f.acombo_shown[0] = f.acombo_shown[1] = 12, f.acombo_slide[0] = f.acombo_slide[1] = 40;
        v.cont.on = !dos, v.cont.phase = 1, v.cont.x = 160, v.cont.n_last = 9;
        v.dcont.on = dos, v.dcont.left = 12.5;
        v.f = &f, v.fighter[0] = 3, v.fighter[1] = 5, v.round = 12, v.need = 3, v.paused = 1, v.dos = dos;
        v.versus = 1, v.champ_side = 0, v.champ_streak = 42;
    }
};

void BM_OverlayLayout(benchmark::State& st) {
    Busy b(int(st.range(0)));
    static zv::OverlayList list;
    for (auto _ : st) {
        zv::overlay_layout(b.v, &list);
        benchmark::DoNotOptimize(list.n);
    }
    st.counters["cmds"] = list.n;
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_OverlayLayout)->Arg(0)->Arg(1)->ArgName("dos");

} // namespace
