// 256 live sprites (bouncing particles, fixed, bone-following and bone-fixed sprites, all on looping
// scripts) updated for one tick and turned into camera-facing quads: one fight tick and one frame of effects.
// Reported as time per tick and frame; items_per_second counts sprites.
#include "sprfx/sprfx.h"

#include <benchmark/benchmark.h>

#include <bit>

namespace {

zv::SLib bench_lib() {
    zv::SLib l;
    l.pix.resize(2);
    for (zv::SPix& p : l.pix) p.w = p.h = 16, p.px.assign(256, 3), p.rgba.assign(1024, 255);
    l.npix = 2;
    const int32_t one = std::bit_cast<int32_t>(1.0f);
    l.cmd = {{1, 0, one, 20000, 0, 0, 20000, -10000, -10000},
             {1, 1, one, 30000, 0, 0, 30000, -15000, -15000},
             {2, 0, -1, 0, 0, 0, 0, 0, 0}};
    l.ncmd = 3;
    l.loaded = 1;
    return l;
}

void fill(const zv::SLib* lib) {
    zv::sprfx_clear();
    for (int i = 0; i < zv::SPR_MAX; ++i) {
        zv::Spr* s = zv::spr_new();
        zv::spr_init(s, lib, 0, i & 1, i % 16);
        s->cls = i % 4;
        s->euler = 2 + i % 3;
        s->bone = i % 16;
        s->off[2] = 0.1f;
        s->pos[0] = float(i % 16) * 0.1f, s->pos[2] = 0.5f + float(i / 16) * 0.05f;
        s->vel[0] = 0.01f, s->vel[2] = 0.05f;
        s->acc[2] = -0.01f;
        s->bounce = 65536;
        s->life = zv::LIFE_UNLIMITED;
        s->extra = 0.2f;
    }
}

void BM_SprfxUpdateAndQuads(benchmark::State& state) {
    static const zv::SLib lib = bench_lib();
    fill(&lib);
    const float eye[3] = {0.5f, -8, 1.6f}, dir[3] = {0, 1, -0.1f};
    static zv::SprQuad quads[zv::SPR_MAX];
    for (auto _ : state) {
        zv::sprfx_update(nullptr, 1, eye, dir);
        benchmark::DoNotOptimize(zv::sprfx_quads(eye, dir, quads));
    }
    if (zv::sprfx_count() != zv::SPR_MAX) state.SkipWithError("sprites died");
    state.SetItemsProcessed(int64_t(state.iterations()) * zv::SPR_MAX);
    zv::sprfx_clear();
}
BENCHMARK(BM_SprfxUpdateAndQuads)->Unit(benchmark::kMicrosecond);

} // namespace
