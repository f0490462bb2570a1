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
// The host's callback for the scripts' system instructions, called after the instruction's own effect.
using FeVmSysFn = void (*)(FeVm* vm, int code, void* user);

// The option block in the DOS game's layout: 42 bytes, indexed by the C_* names. Bytes 5, 30, 40 and 41
// have no name and are not touched by the defaults.
constexpr int FE_CFG_SIZE = 42;
// clang-format off
enum : int {
    C_HC = 0,        // four handicap bytes
    C_DIFF = 4,      // difficulty: 0, 5 or 7
    C_RTIME = 6,     // round time, 16-bit little-endian, one of round_time
    C_ROUNDS = 8,    // rounds
    C_JOY1 = 9,      // player 1 uses a joystick
    C_JOY2 = 10,     // player 2 uses a joystick
    C_DET = 11,      // seven detail levels
    C_KEYS = 18,     // twelve key codes, six per player
    C_AUTOSAVE = 31, // autosave
    C_EXKEY = 32,    // extra key code, excluded from key capture
    C_SPEED = 33,    // game speed: the scripts' speed choice + 1; 0 means no stored options
    C_SVOL = 34,     // sound volume
    C_CDVOL = 35,    // music volume
    C_X24 = 36,      // cleared on every conversion
    C_X25 = 37,      // option byte (38 and 39 are two more without a name)
};
// clang-format on
// Register G[36 + i] holds key byte cfg[C_KEYS + key_g2c[i]]: the third and fourth of each player's six
// key bytes trade places.
inline constexpr int key_g2c[12] = {0, 1, 3, 2, 4, 5, 6, 7, 9, 8, 10, 11};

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
    uint8_t cfg[FE_CFG_SIZE];
    int32_t round_time[4];
    FeVmSysFn sys;
    void* sys_user;
    int32_t prev[FE_MAX_ACTORS][9];
    uint8_t has_prev[FE_MAX_ACTORS];
    int raw_wait;
    int debug;
    int errors;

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

// The host interface (fe_host.cpp). The host creates one machine with fe_vm_init, restarts it at each
// entry into the menus, feeds it inputs, ticks it once per front-end frame, takes its sound requests and
// reads back a flat scene. fe_vm_init, fe_vm_restart and fe_vm_tick must not be called from inside a tick
// (from the sys callback); the option conversions, the sound queue and the scene may.

// Zeroes the machine and attaches the assets; reads round_time (4 x uint32 at EXE_ROUND_TIMES) and the
// option block (42 bytes at EXE_OPTIONS) from REVUR.EXE, applying the defaults when cfg[C_SPEED] is 0 (no
// stored options); restarts at entry 0. 0 when the strat table is not readable (the host then runs without
// the 3D menus), else 1 when an actor is running.
int fe_vm_init(FeVm* vm, const FeAssets* fe);
// Kills every actor, clears every trigger, sets G[58] = entry << 16, forgets the focus, the last actor,
// the frame loop's and the trigger loop's places, the fight request (mode -1), a waiting key capture, the
// sound queue and the frame count; converts cfg to G and spawns the root actor (strat 0, model 255, at the
// origin, scale 256, no parent), which becomes the focus. G, OPT, serial and rng keep their values.
void fe_vm_restart(FeVm* vm, int entry);
void fe_vm_seed(FeVm* vm, uint32_t seed);
// The number of live actors.
int fe_vm_live(const FeVm* vm);
// The oldest queued sound number, removed from the queue; -1 when the queue is empty.
int fe_vm_pop_sound(FeVm* vm);
// The scene of the present state (fe_vm_scene_lerp with t = 1).
void fe_vm_scene(const FeVm* vm, FeScene* sc);
// The scene between the previous tick's state (t = 0) and the present one (t >= 1): live actors become
// nodes in slot order, each with its transform parent's node.
void fe_vm_scene_lerp(const FeVm* vm, FeScene* sc, double t);

// How one field is interpolated: rotations take the short way round and jump beyond 120 degrees, positions
// jump beyond 0.4 world units, scales never jump.
enum class FeLerp { ROT, POS, SCALE };
// The value shown between the previous value p and the present c (in the field's own units): c when t >= 1
// or there is no previous value, or when the step is a jump; else c - step x (1 - t).
double lerp_field(int32_t c, int32_t p, int has_prev, double t, FeLerp kind);

// The option conversions between cfg and the registers G[20] to G[57].
void fe_vm_cfg_to_g(FeVm* vm);
void fe_vm_g_to_cfg(FeVm* vm);
// The default options (bytes 0 to 4, 6 to 29 and 31 to 39; the key codes from REVUR.EXE).
void fe_vm_cfg_defaults(FeVm* vm);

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
