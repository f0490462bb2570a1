// Front-end interpreter speed: raw instruction rate on a mixed script, whole ticks with 200 actors, and the
// host's frame of the demo menus (inputs, one tick, the interpolated scene, the sounds).
#include "exe_image.h"
#include "fe3d/fe_vm.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

struct Machine {
    std::unique_ptr<zv::FeAssets> fe = std::make_unique<zv::FeAssets>();
    std::unique_ptr<zv::FeVm> vm = std::make_unique<zv::FeVm>();
    explicit Machine(const std::string& src) {
        std::string err;
        zvforge::ExeImage img = zvforge::fe_data_image(src, &err);
        zvforge::Bytes pe = zvforge::pe_file(img, zvforge::EXE_BSS);
        if (!err.empty() || !zv::exe_data_load_image(&fe->exe, pe.data(), pe.size()) ||
            !zv::fe_assets_resolve_exe(fe.get(), nullptr))
            abort();
        zv::fe_vm_clear(vm.get(), fe.get());
    }
};

// Arithmetic, moves, comparisons, the stack, globals and a counted loop, about 18000 instructions a frame.
const char* MIXED = R"(
.strat 0
frame:  loop 2000
        add F[100], 1
        mul F[104], 2
        set F[108], F[100]
        sub F[108], 3
        jgt F[108], 1000, over
over:   push F[100]
        pop F[112]
        add G[5], F[100]
        loopnext
        yield frame
)";

// A menu object's frame: turning, banking, wobbling, facing the camera, a periodic trigger.
const char* ACTORS = R"(
.strat 0
        focus
        idle
.strat 1
        setflag 0x6000
        speed 2
        setrz 50
        trig 4, pulse
obj:    addry 20
        wobble 3
        tfaceyaw 5
        orbity 10
        yield obj
pulse:  add F[100], 1
        ret
)";

void BM_Fe3dInstructions(benchmark::State& state) {
    Machine m(MIXED);
    zv::spawn(m.vm.get(), 0, 0, 0, 0, 0, 0, 256, 255, 0, -1);
    uint64_t start = m.vm->steps;
    for (auto _ : state) zv::fe_vm_tick(m.vm.get());
    if (m.vm->errors) state.SkipWithError("the script reported errors");
    state.SetItemsProcessed(int64_t(m.vm->steps - start));
}
BENCHMARK(BM_Fe3dInstructions);

void BM_Fe3dTick200Actors(benchmark::State& state) {
    Machine m(ACTORS);
    zv::FeVm* vm = m.vm.get();
    int cam = zv::spawn(vm, 0, 0, 0, 0, 0, 0, 256, 255, 0, -1);
    for (int k = 1; k < 200; ++k) {
        int a = zv::spawn(vm, k * 65536 * 10, 0, -k * 65536 * 5, 0, 0, 0, 256, k % 6, 1, -1);
        vm->a[a].target = cam;
    }
    for (auto _ : state) zv::fe_vm_tick(vm);
    if (vm->errors) state.SkipWithError("the script reported errors");
    int live = 0;
    for (const zv::FeActor& a : vm->a) live += a.live;
    state.counters["actors"] = live;
}
BENCHMARK(BM_Fe3dTick200Actors)->Unit(benchmark::kMicrosecond);

// What the host does each front-end frame, on the forge's demo menus started as the game starts them
// (target: under 0.2 ms).
void BM_Fe3dHostFrame(benchmark::State& state) {
    Machine m(zvforge::fe_demo_strats());
    zv::FeVm* vm = m.vm.get();
    if (!zv::fe_vm_init(vm, m.fe.get())) abort();
    auto sc = std::make_unique<zv::FeScene>();
    unsigned k = 0;
    for (auto _ : state) {
        zv::fe_vm_set_input(vm, 0, ++k & 16);
        zv::fe_vm_set_input(vm, 1, 0);
        zv::fe_vm_key_esc(vm, 0);
        zv::fe_vm_tick(vm);
        zv::fe_vm_scene_lerp(vm, sc.get(), 0.5);
        while (zv::fe_vm_pop_sound(vm) >= 0) {
        }
        benchmark::DoNotOptimize(sc->n[0]);
    }
    if (vm->errors) state.SkipWithError("the script reported errors");
    state.counters["nodes"] = sc->count;
}
BENCHMARK(BM_Fe3dHostFrame)->Unit(benchmark::kMicrosecond);

// The scene extraction alone with every actor slot in use, half of them hung on others, after two ticks
// (every actor has a previous state to interpolate from).
void BM_Fe3dScene512(benchmark::State& state) {
    Machine m(ACTORS);
    zv::FeVm* vm = m.vm.get();
    int cam = zv::spawn(vm, 0, 0, 0, 0, 0, 0, 256, 255, 0, -1);
    for (int k = 1; k < zv::FE_MAX_ACTORS; ++k) {
        int a = zv::spawn(vm, k * 65536, 0, -k * 65536, 0, 0, 0, 256, k % 6, 1, k % 2 ? k - 1 : -1);
        vm->a[a].target = cam;
    }
    zv::fe_vm_tick(vm);
    zv::fe_vm_tick(vm);
    auto sc = std::make_unique<zv::FeScene>();
    for (auto _ : state) {
        zv::fe_vm_scene_lerp(vm, sc.get(), 0.5);
        benchmark::DoNotOptimize(sc->n[511]);
    }
    state.counters["nodes"] = sc->count;
}
BENCHMARK(BM_Fe3dScene512)->Unit(benchmark::kMicrosecond);

} // namespace
