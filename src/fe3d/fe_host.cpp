// The host side of the front-end interpreter: creating and restarting the machine, the sound queue, the
// flat scene for the renderer (interpolated between two ticks), and the options exchanged between the
// DOS game's option block and the scripts' global registers.
#include "fe_vm.h"

#include <cstdlib>

namespace zv {

namespace {

constexpr int32_t whole(int v) {
    return int32_t(uint32_t(v) << 16);
}
// The shift rounds down, so -0.5 (-32768) gives -1, not 0.
constexpr int int_of(int32_t v) {
    return v >> 16;
}

// The step beyond which an interpolated value is shown at its new place.
constexpr int64_t ROT_JUMP = 0x4B00000; // 120 degrees
constexpr int64_t POS_JUMP = 0x1900000; // 0.4 world units

constexpr uint8_t DEF_HC[4] = {2, 2, 0, 0};
constexpr uint8_t DEF_DET[7] = {1, 1, 1, 1, 2, 2, 1};

uint8_t exe_byte(const FeVm* vm, uint32_t va) {
    const uint8_t* p = vm->fe ? exe_ptr(&vm->fe->exe, va, 1) : nullptr;
    return p ? *p : 0;
}

} // namespace

int fe_vm_init(FeVm* vm, const FeAssets* fe) {
    fe_vm_clear(vm, fe);
    if (!fe || !exe_ptr(&fe->exe, EXE_STRAT_TABLE, 4 * EXE_NSTRATS)) return 0;
    for (int k = 0; k < 4; ++k) vm->round_time[k] = int32_t(exe_u32(&fe->exe, EXE_ROUND_TIMES + 4 * k));
    for (int k = 0; k < FE_CFG_SIZE; ++k) vm->cfg[k] = exe_byte(vm, EXE_OPTIONS + uint32_t(k));
    // The speed option is stored plus one, so a 0 here is taken as a block that holds no settings
    // yet.
    if (vm->cfg[C_SPEED] == 0) fe_vm_cfg_defaults(vm);
    // Must come after the options are filled in: the restart copies them into the globals before
    // it spawns the first actor.
    fe_vm_restart(vm, 0);
    return vm->head >= 0 ? 1 : 0;
}

void fe_vm_restart(FeVm* vm, int entry) {
    for (int guard = 0; vm->head >= 0 && guard < FE_MAX_ACTORS; ++guard) kill(vm, vm->head);
    for (int i = 0; i < FE_MAX_ACTORS; ++i) kill(vm, i); // any live slot the list lost
    vm->head = -1;
    for (FeTrig& t : vm->t) t = FeTrig{};
    for (FeActor& a : vm->a) {
        a.trig = -1;
        a.defer = 0;
    }
    vm->G[58] = whole(entry);
    vm->focus = vm->last = vm->iter_next = vm->trig_cur = vm->trig_next = -1;
    vm->yield = vm->in_trig = 0;
    vm->mode = -1;
    vm->raw_wait = 0;
    vm->nsnd = 0;
    vm->frame = 0;
    fe_vm_cfg_to_g(vm);
    // Spawned last, so that its script finds the entry number in G[58] and the options in the
    // globals.
    vm->focus = spawn(vm, 0, 0, 0, 0, 0, 0, 256, 255, 0, -1);
}

void fe_vm_seed(FeVm* vm, uint32_t seed) {
    vm->rng = seed;
}

int fe_vm_live(const FeVm* vm) {
    int n = 0;
    for (const FeActor& a : vm->a) n += a.live != 0;
    return n;
}

// Takes the oldest sound and shifts the rest down, giving -1 when the queue is empty.
int fe_vm_pop_sound(FeVm* vm) {
    int n = vm->nsnd < FE_MAX_SOUNDS ? vm->nsnd : FE_MAX_SOUNDS;
    if (n <= 0) return -1;
    int s = vm->snd[0];
    for (int k = 1; k < n; ++k) vm->snd[k - 1] = vm->snd[k];
    vm->nsnd = n - 1;
    return s;
}

// t runs from 0, the previous tick, to 1, the current one, and the value is found by stepping back
// from c. Going from 350 to 10 degrees, d is -340, which becomes +20, so t = 0.5 gives 10 - 10 = 0
// rather than 180.
double lerp_field(int32_t c, int32_t p, int has_prev, double t, FeLerp kind) {
    if (t >= 1 || !has_prev) return c;
    const int32_t d = int32_t(uint32_t(c) - uint32_t(p)); // the step, as the 32-bit fields moved
    int64_t a = d;
    if (kind == FeLerp::ROT) {
        a = d % FE_TURN;
        if (a > FE_TURN / 2) a -= FE_TURN;
        if (a < -FE_TURN / 2) a += FE_TURN;
        if (std::llabs(a) > ROT_JUMP) return c;
    } else if (kind == FeLerp::POS) {
        if (std::llabs(a) > POS_JUMP) return c;
    }
    return double(c) - double(a) * (1.0 - t);
}

void fe_vm_scene(const FeVm* vm, FeScene* sc) {
    fe_vm_scene_lerp(vm, sc, 1.0);
}

void fe_vm_scene_lerp(const FeVm* vm, FeScene* sc, double t) {
    sc->count = 0;
    for (int k = 0; k < 4; ++k) {
        sc->face_src[k] = vm->bg[k].dirty ? vm->bg[k].map : -1;
        sc->face_mode[k] = vm->bg[k].mode;
    }
    // Scene indices are given out in a first pass because a parent may sit in a higher slot than
    // its child. Dead slots map to -1, so a link to a dead parent also ends up as -1.
    int node[FE_MAX_ACTORS];
    for (int i = 0; i < FE_MAX_ACTORS; ++i)
        node[i] = vm->a[i].live && sc->count < FE_MAX_ACTORS ? sc->count++ : -1;
    for (int i = 0; i < FE_MAX_ACTORS; ++i) {
        if (node[i] < 0) continue;
        const FeActor& a = vm->a[i];
        const int32_t* prev = vm->prev[i];
        const int hp = vm->has_prev[i];
        FeNode& n = sc->n[node[i]];
        n.type = a.kvtype == 1 && a.model >= 0 && a.model < EXE_NTYPES ? a.model : -1;
        // prev holds nine fields per actor: rotation from 0, position from 3, scale from 6.
        for (int k = 0; k < 3; ++k) {
            n.rot[k] = float(lerp_field(fget(&a, O_RX + 4 * k), prev[k], hp, t, FeLerp::ROT) / 655360.0);
            n.pos[k] = float(lerp_field(fget(&a, O_X + 4 * k), prev[3 + k], hp, t, FeLerp::POS) / 65536000.0);
            n.scale[k] =
                float(lerp_field(fget(&a, O_SX + 4 * k), prev[6 + k], hp, t, FeLerp::SCALE) / 16777216.0);
        }
        n.parent = a.rparent >= 0 && a.rparent < FE_MAX_ACTORS ? node[a.rparent] : -1;
        n.world = a.rworld;
        n.hidden = a.rstyle == 1;
    }
}

void fe_vm_cfg_to_g(FeVm* vm) {
    uint8_t* c = vm->cfg;
    int32_t* G = vm->G;
    const int rt = c[C_RTIME] | c[C_RTIME + 1] << 8;
    // Index 1 stands when the stored time matches none of the four round times.
    G[20] = whole(1);
    for (int k = 0; k < 4; ++k)
        if (vm->round_time[k] == rt) {
            G[20] = whole(k);
            break;
        }
    G[21] = whole(c[C_ROUNDS]);
    // The scripts see three levels: 0 stays 0, 5 becomes 2, and the rest becomes 1.
    G[22] = c[C_DIFF] == 0 ? 0 : c[C_DIFF] == 5 ? whole(2) : whole(1);
    for (int k = 0; k < 4; ++k) G[23 + k] = whole(c[C_HC + k]);
    for (int k = 0; k < 7; ++k) G[27 + k] = whole(c[C_DET + k]);
    G[34] = whole(c[C_JOY1]);
    G[57] = whole(c[C_JOY2]);
    G[35] = whole(c[C_EXKEY]);
    // key_g2c gives the place in the option block for the key held in G[36 + i]; fe_vm_g_to_cfg
    // uses the same table for the way back.
    for (int i = 0; i < 12; ++i) G[36 + i] = whole(c[C_KEYS + key_g2c[i]]);
    // Forced to 0 on both sides, here and in fe_vm_g_to_cfg, so this option cannot be switched on
    // through the globals.
    c[C_X24] = 0;
    G[53] = 0;
    G[48] = whole(c[C_SVOL]);
    G[49] = whole(c[C_CDVOL]);
    G[51] = whole(c[C_SPEED] - 1);
    G[52] = whole(c[C_AUTOSAVE]);
    for (int k = 0; k < 3; ++k) G[54 + k] = whole(c[C_X25 + k]);
}

void fe_vm_g_to_cfg(FeVm* vm) {
    uint8_t* c = vm->cfg;
    int32_t* G = vm->G;
    // The mask keeps the index inside the four round times whatever the script stored: 5 gives 1
    // and -1 gives 3.
    const uint32_t rt = uint32_t(vm->round_time[int_of(G[20]) & 3]);
    c[C_RTIME] = uint8_t(rt);
    c[C_RTIME + 1] = uint8_t(rt >> 8);
    c[C_ROUNDS] = uint8_t(int_of(G[21]));
    const int diff = int_of(G[22]);
    // Anything but levels 0 and 2 is stored as 7, so the 2 from fe_vm_cfg_defaults comes back as 7
    // after a round trip.
    c[C_DIFF] = diff == 0 ? 0 : diff == 2 ? 5 : 7;
    for (int k = 0; k < 4; ++k) c[C_HC + k] = uint8_t(int_of(G[23 + k]));
    for (int k = 0; k < 7; ++k) c[C_DET + k] = uint8_t(int_of(G[27 + k]));
    c[C_JOY1] = uint8_t(int_of(G[34]));
    c[C_JOY2] = uint8_t(int_of(G[57]));
    c[C_EXKEY] = uint8_t(int_of(G[35]));
    for (int i = 0; i < 12; ++i) c[C_KEYS + key_g2c[i]] = uint8_t(int_of(G[36 + i]));
    c[C_X24] = 0;
    G[53] = 0;
    c[C_SVOL] = uint8_t(int_of(G[48]));
    c[C_CDVOL] = uint8_t(int_of(G[49]));
    c[C_SPEED] = uint8_t(int_of(G[51]) + 1);
    c[C_AUTOSAVE] = uint8_t(int_of(G[52]));
    for (int k = 0; k < 3; ++k) c[C_X25 + k] = uint8_t(int_of(G[54 + k]));
}

// Fills just the option block. The globals follow when fe_vm_cfg_to_g runs, which a restart does
// by itself.
void fe_vm_cfg_defaults(FeVm* vm) {
    uint8_t* c = vm->cfg;
    for (int k = 0; k < 4; ++k) c[C_HC + k] = DEF_HC[k];
    c[C_DIFF] = 2;
    c[C_RTIME] = 30;
    c[C_RTIME + 1] = 0;
    c[C_ROUNDS] = 2;
    c[C_JOY1] = 1;
    c[C_JOY2] = 1;
    for (int k = 0; k < 7; ++k) c[C_DET + k] = DEF_DET[k];
    for (int k = 0; k < 6; ++k) {
        c[C_KEYS + k] = exe_byte(vm, EXE_KEYS_P1 + uint32_t(k));
        c[C_KEYS + 6 + k] = exe_byte(vm, EXE_KEYS_P2 + uint32_t(k));
    }
    c[C_AUTOSAVE] = 0;
    c[C_EXKEY] = 88;
    c[C_SPEED] = 1;
    c[C_SVOL] = 7;
    c[C_CDVOL] = 3;
    c[C_X24] = 0;
    c[C_X25] = 1;
    c[38] = 0;
    c[39] = 2;
}

} // namespace zv
