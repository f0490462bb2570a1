// The fight tick with two CPU fighters of 16 parts and about 1,500 vertices each: every floor contact walks
// the vertices of every part. Reported as ticks per second (items_per_second).
#include "../tests/revur_demo.h"
#include "revur/revur.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

using namespace zv;
using namespace rvt;

namespace {

// 94 points per part on an ellipsoid around the joint, from a fixed sequence.
std::vector<Model> dense_parts() {
    std::vector<Model> parts(16);
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int k = 0; k < 16; ++k) {
        for (int v = 0; v < 94; ++v) {
            float a = next() * 6.2831853f, b = next() * 3.1415926f;
            parts[size_t(k)].verts.push_back(
                {0.09f * std::cos(a) * std::sin(b), 0.07f * std::sin(a) * std::sin(b), 0.12f * std::cos(b)});
        }
    }
    return parts;
}

struct BenchFight {
    Fight t;
    std::vector<Model> parts[2];
    BenchFight() {
        MovesBuilder mb = demo_moves();
        Bytes info = zvforge::fighter_info_file(demo_info("bench"));
        for (int k = 0; k < 2; ++k) {
            fighter_info_load(&t.fi[k], info.data(), info.size());
            parts[k] = dense_parts();
            t.p(k).mesh = parts[k].data();
            t.p(k).nmesh = 16;
            t.p(k).cpu = 1;
        }
        t.load(mb, true);
        t.f.ai_level = 7;
        t.f.ringouts = 1;
        t.f.round_secs = 30;
        srand(1);
        t.start();
    }
};

void BM_RevurTick(benchmark::State& state) {
    BenchFight b;
    b.t.f.dos = int(state.range(0));
    for (auto _ : state) {
        revur_tick(&b.t.f);
        b.t.f.nsnd = 0;
        b.t.f.nfx = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RevurTick)->Arg(0)->Arg(1);

void BM_LowestPoint(benchmark::State& state) {
    BenchFight b;
    for (auto _ : state) benchmark::DoNotOptimize(lowest_joint(&b.t.f, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LowestPoint);

} // namespace
