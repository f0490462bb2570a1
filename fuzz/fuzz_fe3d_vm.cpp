// Arbitrary bytes run as strats for 100 frames: the code is the whole data section (so any read past
// it is caught), the strat entries are spread over it, and the keys and pads change as the input says.
// A frame spends at most its work budget; an input that has spent three frames' budget has shown its
// frames to be bounded, and the search moves on rather than spending seconds on it.
#include "fe3d/fe_vm.h"

#include <memory>

namespace {

void count_host_calls(zv::FeVm* vm, int, void*) {
    vm->OPT[0] += 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto fe = std::make_unique<zv::FeAssets>();
    static auto vm = std::make_unique<zv::FeVm>();
    if (size == 0) return 0;
    zv::ExeData& x = fe->exe;
    x.data = std::make_unique<uint8_t[]>(size);
    for (size_t k = 0; k < size; ++k) x.data[k] = data[k];
    x.base = 0x4AA000;
    x.size = uint32_t(size);
    for (int s = 0; s < zv::EXE_NSTRATS; ++s) fe->strat[s] = x.base + uint32_t((s * 97u) % size);
    zv::fe_vm_clear(vm.get(), fe.get());
    vm->sys = count_host_calls;
    int root = zv::spawn(vm.get(), 0, 0, 0, 0, 0, 0, 256, 255, 0, -1);
    vm->focus = root;
    uint64_t spent = 0;
    for (int frame = 0; frame < 100; ++frame) {
        uint8_t in = data[frame % size];
        zv::fe_input_update(&vm->pad[in & 1][(in >> 1) % 6], in & 0x10);
        zv::fe_input_update(&vm->keys[in], in & 0x20);
        if (frame == 50) vm->G[66] = in & 0x40 ? 65536 : 0;
        zv::fe_vm_tick(vm.get());
        spent += zv::fe_frame_work(vm.get());
        if (spent > 3 * zv::FE_FRAME_WORK) break;
        int live = 0;
        for (int i = vm->head; i >= 0 && live <= zv::FE_MAX_ACTORS; i = vm->a[i].next) ++live;
        if (live > zv::FE_MAX_ACTORS || vm->nsnd > zv::FE_MAX_SOUNDS || vm->nest != 0) __builtin_trap();
        for (const zv::FeActor& a : vm->a)
            if (a.sp < 0 || a.sp > zv::FE_STACK) __builtin_trap();
    }
    return 0;
}
