// The host's path through the 3D menus: a REVUR.EXE data section is started with fe_vm_init, restarted
// at any entry, ticked with the players' inputs, raw keys and Escape, read back as scenes interpolated at
// any t, and emptied of its sounds, with the option conversions the host may ask for between frames.
//
// Input: a mode byte, then per mode
//   even: the forge's demo program, with patches written over its option block, round times, default keys,
//         strat table and code, or new code in its free space: a count byte, then per patch a target
//         byte, a length byte and the bytes;
//   odd:  a 16-bit distance and a 16-bit length, then the bytes of a data section of that length (or what
//         is left) that begins that far before the strat table;
// then, from the mode's bit 1, a 32-bit entry to restart at; then a frame count byte and per frame an
// operation byte, the input bits, a scan code, t and a count of sounds to take. Bytes past the end read 0.
#include "exe_image.h"
#include "fe3d/fe_vm.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

struct Reader {
    const uint8_t* d;
    size_t n, at = 0;
    uint8_t u8() { return at < n ? d[at++] : 0; }
    uint32_t u16() { return u8() | uint32_t(u8()) << 8; }
    uint32_t u32() { return u16() | u16() << 16; }
    size_t left() const { return n - at; }
};

void host_call(zv::FeVm* vm, int code, void*) {
    vm->OPT[127] += code;
}

// Writes fuzzed bytes over a part of the demo program, never past the data section: its option block,
// round times, default keys, strat table, the code of strats 0 and 1, or two free places for new code.
void patch(zv::FeAssets* fe, Reader& r) {
    const uint32_t targets[] = {zv::EXE_OPTIONS,
                                zv::EXE_ROUND_TIMES,
                                zv::EXE_KEYS_P1,
                                zv::EXE_STRAT_TABLE,
                                fe->strat[0],
                                fe->strat[1],
                                zvforge::EXE_CODE_VA + 0x800,
                                zvforge::EXE_CODE_VA + 0xC00};
    uint32_t va = targets[r.u8() % 8];
    size_t len = r.u8();
    zv::ExeData& x = fe->exe;
    for (size_t k = 0; k < len && r.left(); ++k, ++va) {
        uint8_t b = r.u8();
        if (zv::exe_ptr(&x, va, 1)) x.data[va - x.base] = b;
    }
}

double pick_t(uint8_t v) {
    if (v < 200) return v / 100.0 - 0.5;
    switch (v) {
    case 200: return std::numeric_limits<double>::quiet_NaN();
    case 201: return std::numeric_limits<double>::infinity();
    case 202: return -std::numeric_limits<double>::infinity();
    case 203: return 0.0;
    default: return 1.0;
    }
}

void check_scene(const zv::FeVm* vm, const zv::FeScene* sc) {
    if (sc->count != zv::fe_vm_live(vm)) __builtin_trap();
    for (int k = 0; k < sc->count; ++k) {
        const zv::FeNode& n = sc->n[k];
        if (n.parent < -1 || n.parent >= sc->count || n.type < -1 || n.type >= zv::EXE_NTYPES)
            __builtin_trap();
        if (n.hidden != 0 && n.hidden != 1) __builtin_trap();
    }
    for (int k = 0; k < 4; ++k)
        if (sc->face_src[k] != (vm->bg[k].dirty ? vm->bg[k].map : -1)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const zvforge::Bytes demo = [] {
        std::string err;
        return zvforge::pe_file(zvforge::fe_data_image(zvforge::fe_demo_strats(), &err), zvforge::EXE_BSS);
    }();
    static auto fe = std::make_unique<zv::FeAssets>();
    static auto vm = std::make_unique<zv::FeVm>();
    static auto sc = std::make_unique<zv::FeScene>();
    Reader r{data, size};
    const uint8_t mode = r.u8();
    zv::ExeData& x = fe->exe;
    if (mode & 1) {
        const uint32_t back = r.u16();
        const size_t want = r.u16();
        const size_t n = r.left() < want ? r.left() : want;
        x.data = std::make_unique<uint8_t[]>(n ? n : 1);
        if (n) memcpy(x.data.get(), data + r.at, n);
        r.at += n;
        x.base = zv::EXE_STRAT_TABLE - back;
        x.size = uint32_t(n);
        for (uint32_t& s : fe->strat) s = 0;
        zv::fe_assets_resolve_exe(fe.get(), nullptr); // what it could not resolve stays as read or 0
    } else {
        if (!zv::exe_data_load_image(&x, demo.data(), demo.size()) ||
            !zv::fe_assets_resolve_exe(fe.get(), nullptr))
            __builtin_trap();
        for (int k = r.u8() % 8; k > 0; --k) patch(fe.get(), r);
        zv::fe_assets_resolve_exe(fe.get(), nullptr); // the strat table may have changed
    }

    const int ok = zv::fe_vm_init(vm.get(), fe.get());
    vm->sys = host_call;
    zv::fe_vm_scene_lerp(vm.get(), sc.get(), 0.5);
    check_scene(vm.get(), sc.get());
    if (!ok) {
        if (zv::fe_vm_live(vm.get()) != 0 || zv::fe_vm_pop_sound(vm.get()) != -1) __builtin_trap();
        return 0;
    }
    if (mode & 2) zv::fe_vm_restart(vm.get(), int(r.u32()));
    if (zv::fe_vm_live(vm.get()) != 1 || vm->focus < 0) __builtin_trap();

    uint64_t spent = 0;
    const int frames = 1 + r.u8() % 64;
    for (int frame = 0; frame < frames; ++frame) {
        const uint8_t op = r.u8();
        zv::fe_vm_set_input(vm.get(), (op & 3) - 1, r.u8());
        zv::fe_vm_key_raw(vm.get(), int(int8_t(r.u8())) * 3, op & 4);
        zv::fe_vm_key_esc(vm.get(), op & 8);
        if (op & 16) vm->G[66] ^= 65536;
        if (op & 32) zv::fe_vm_g_to_cfg(vm.get());
        if (op & 64) zv::fe_vm_cfg_to_g(vm.get());
        if (op == 0xFF) zv::fe_vm_restart(vm.get(), int(int16_t(r.u16())));
        if (op == 0xFE) zv::fe_vm_seed(vm.get(), r.u32());
        zv::fe_vm_tick(vm.get());
        spent += zv::fe_frame_work(vm.get());
        if (vm->nsnd < 0 || vm->nsnd > zv::FE_MAX_SOUNDS || vm->nest != 0) __builtin_trap();
        zv::fe_vm_scene_lerp(vm.get(), sc.get(), pick_t(r.u8()));
        check_scene(vm.get(), sc.get());
        for (int k = r.u8() % 40; k > 0; --k) {
            const int queued = vm->nsnd;
            const int s = zv::fe_vm_pop_sound(vm.get());
            if ((queued == 0 && s != -1) || vm->nsnd != (queued ? queued - 1 : 0)) __builtin_trap();
        }
        if (spent > 3 * zv::FE_FRAME_WORK) break;
    }
    return 0;
}
