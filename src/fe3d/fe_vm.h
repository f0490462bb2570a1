// The interpreter of the 3D menus' scripts ("strats"): up to 512 actors, each running byte code from
// the data section of REVUR.EXE once per front-end frame, with their tree, motion and triggers.
#pragma once

#include "fe3d/fe_assets.h"

#include <cstdint>
#include <cstring>

namespace zv {

constexpr int FE_MAX_ACTORS = 512;
constexpr int FE_MAX_TRIGS = 2048;
constexpr int FE_STACK = 64;
constexpr int FE_RUN_LIMIT = 20000;
// Work one front-end frame may spend over all actors: an instruction costs 1, a step up an actor's chain
// of transform parents FE_CHAIN_COST. Scripts that loop up to the per-actor bound in all 512 actors, each
// walking a long parent chain per instruction, would otherwise hold one frame for minutes. Real menus spend
// a few thousand; once the budget is gone the remaining actors wait for the next frame where they stand.
constexpr uint64_t FE_FRAME_WORK = 1000000;
constexpr uint64_t FE_CHAIN_COST = 64;
// The longest chain of transform parents followed.
constexpr int FE_MAX_CHAIN = 64;
constexpr int FE_MAX_SOUNDS = 32;
// How deep with blocks may nest (each runs another actor inside the running one).
constexpr int FE_MAX_NEST = 16;

// A full turn in the scripts' angle unit (tenths of a degree, 16.16).
constexpr int32_t FE_TURN = 0xE100000;
constexpr int32_t FE_ONE = 65536;

// Byte offsets of the fields the interpreter itself uses.
// clang-format off
enum : int {
    O_VX = 16, O_VY = 20, O_VZ = 24, O_ACC = 28, O_SPD = 32, O_TSPD = 36, O_ID = 40, O_SER = 44,
    O_RX = 48, O_RY = 52, O_RZ = 56, O_X = 60, O_Y = 64, O_Z = 68, O_SX = 72, O_SY = 76, O_SZ = 80,
    O_CMASK = 84, O_COL = 88, O_ZOFS = 92, O_WOB = 152, O_TYPE = 212, O_TICK = 216, O_FLAGS = 220,
    O_ARG = 224, O_WORLD = 228,
};
// clang-format on

// O_FLAGS bits.
enum : int32_t {
    FL_FOCUS_VZ = 0x100,
    FL_PASS_FOCUS = 0x200,
    FL_BUSY = 0x400,
    FL_GRAVITY = 0x800,
    FL_KILL = 0x1000,
    FL_BANK = 0x2000,
    FL_HEADING = 0x4000,
    FL_HEADING_ONCE = 0x8000,
};

struct FeActor {
    int32_t f[66]; // the script-visible field block, addressed by byte offset
    int live;
    int next, prev;
    int parent;
    int child;
    int sib_next, sib_prev;
    int target;
    int hit;
    int trig;
    uint32_t ip;
    int sp;
    int32_t stack[FE_STACK];
    int kvtype;
    int model;
    int rstyle;
    int rworld;
    int rparent;
    int strat;
    // A jump asked for by instruction 128 (1) or 129 (2, which also pushes the address reached), taken at
    // this actor's next yield; 0 none. It belongs to the actor, not the machine: a with block run as
    // another actor in between must not take it, and a slot freed before the yield must not pass it on.
    int defer;
    uint32_t defer_ip;
};

struct FeTrig {
    int used, type, count, key;
    uint32_t target;
    int next, prev;
};

struct FeVm;
using FeVmSysFn = void (*)(FeVm* vm, int code, void* user);
using FeVmOptFn = void (*)(FeVm* vm);

// The option conversions the host provides (G to the option bytes, back, and the defaults). Each may
// be null, in which case the instruction that asks for it does nothing beyond its own effect.
struct FeVmHooks {
    FeVmOptFn g_to_cfg = nullptr;
    FeVmOptFn cfg_to_g = nullptr;
    FeVmOptFn cfg_defaults = nullptr;
};

struct FeBgLayer {
    int map, mode, dirty;
};

struct FeVm {
    const FeAssets* fe;
    FeActor a[FE_MAX_ACTORS];
    FeTrig t[FE_MAX_TRIGS];
    int head;
    int32_t G[256];
    int32_t OPT[128];
    int focus;
    int last;
    uint32_t frame;
    int32_t serial;
    uint32_t rng;
    int yield;
    int in_trig;
    uint32_t with_save, with_ret;
    int iter_next;
    int trig_cur, trig_next;
    uint8_t pad[2][6];
    uint8_t keys[256];
    int mode, p1, p2, arena, hc1, hc2;
    int snd[FE_MAX_SOUNDS];
    int nsnd;
    int music;
    FeBgLayer bg[4];
    uint8_t cfg[42];
    int32_t round_time[4];
    FeVmSysFn sys;
    void* sys_user;
    int32_t prev[FE_MAX_ACTORS][9];
    uint8_t has_prev[FE_MAX_ACTORS];
    int raw_wait;
    int debug;
    int errors;

    FeVmHooks hooks;
    uint64_t steps;       // instructions executed
    uint64_t frame_steps; // instructions executed before the frame in progress
    uint64_t work;        // the frame's work other than instructions (see FE_FRAME_WORK)
    uint64_t run_limit;   // where the run in progress (with its with blocks) stops
    int nest;             // depth of nested with-block runs
    const char* last_err; // the message of the latest error, null before any
};

// One drawable actor of the menus' scene, for the renderer.
struct FeNode {
    int type = -1;       // model type 0 to 211, -1 for an actor that shows no model
    float pos[3] = {};   // world units
    float rot[3] = {};   // degrees
    float scale[3] = {}; // 1.0 for 256
    int parent = -1;     // the node of the transform parent, -1 none
    int world = 0;       // scene layer 0 (the main view), 1 or 2 (the side panels)
    int hidden = 0;
};

// The flat scene of one front-end frame: its nodes, and for each background layer the texture map it shows
// (-1 when the layer was never set) and the layer's mode.
struct FeScene {
    FeNode n[FE_MAX_ACTORS];
    int count = 0;
    int face_src[4] = {-1, -1, -1, -1};
    int face_mode[4] = {};
};

// Zeroes the machine, attaches the assets and empties the actor and trigger lists (no actor runs).
void fe_vm_clear(FeVm* vm, const FeAssets* fe);
// Applies one press (down) or release to an input state byte: a held key is not pressed again.
void fe_input_update(uint8_t* b, int down);
// The host's input: a player's six bits (1 forward, 2 back, 4 down, 8 up, 16 punch, 32 kick; players 0 and
// 1 only), a PC scan code 1 to 255, and Escape.
void fe_vm_set_input(FeVm* vm, int player, unsigned bits);
void fe_vm_key_raw(FeVm* vm, int scancode, int down);
void fe_vm_key_esc(FeVm* vm, int down);

int spawn(FeVm* vm, int32_t x, int32_t y, int32_t z, int32_t rx, int32_t ry, int32_t rz, int scale, int model,
          int strat, int parent);
void kill(FeVm* vm, int i);
void detach(FeVm* vm, int i);
void push(FeVm* vm, FeActor* a, int32_t v);
int32_t pop(FeVm* vm, FeActor* a);
int msrand(FeVm* vm);
void run(FeVm* vm, int i);
uint32_t exec(FeVm* vm, int i);
void fe_vm_tick(FeVm* vm);

// Actor geometry. Matrices are four rows of three (rotation rows, then the translation) for row vectors.
using FeMat = double[4][3];
void actor_matrix(const FeActor* a, FeMat m, int with_scale);
// The work the frame in progress has spent: its instructions plus the rest.
inline uint64_t fe_frame_work(const FeVm* vm) {
    return vm->steps - vm->frame_steps + vm->work;
}
// The actor's matrix carried through its transform parents (scaled); charges the walk to the frame's work.
void world_matrix(FeVm* vm, int i, FeMat w);
void world_pos(FeVm* vm, int i, int32_t out[3]);
void world_rot(FeVm* vm, int i, int32_t out[3]);
int64_t turn_to(FeVm* vm, int i, int32_t tx, int32_t ty, int32_t tz, int32_t max, int axes);
void orbit(FeActor* a, int32_t v, int o1, int o2, int orot);

// Triggers.
int trig_add(FeVm* vm, int i, int type, uint32_t target, int count, int key);
void trig_free(FeVm* vm, int i, int t);
int trig_find(const FeVm* vm, int i, uint32_t target);

// Float to int conversion with the x87/SSE result for values out of range.
int32_t fe_trunc(double v);

// Counts an error and prints it with the actor's strat and the instruction address when debugging.
void fe_error(FeVm* vm, int strat, uint32_t ip, const char* msg);

// Field access by byte offset (0 to 255; the block has room for a value at every one of them).
inline int32_t fget(const FeActor* a, int off) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(a->f) + off, 4);
    return v;
}
inline void fset(FeActor* a, int off, int32_t v) {
    std::memcpy(reinterpret_cast<uint8_t*>(a->f) + off, &v, 4);
}

} // namespace zv
