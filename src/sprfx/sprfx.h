// Sprite effects: hit sparks, dust, flashes, teleports and arena effects. Sprite libraries (".slb") hold
// the pictures, the small scripts that show them, particle emitters and named entry points; before a fight
// the libraries the two fighters and the arena need are loaded and their effect numbers resolved per side.
// During the fight each trigger runs an entry point, and the live sprites move, run their scripts and are
// drawn as camera-facing quads. Everything here is pure: the textures are RGBA pixels, the quads a vertex
// list; sprfx/platform/ hands both to the graphics driver.
#pragma once

#include "core/types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

struct Pac;
struct Revur;

// One picture: palette indices rows top to bottom, and its RGBA texture pixels built with the arena palette.
struct SPix {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::vector<uint8_t> rgba; // w × h × 4; alpha 0 for index 0
    unsigned tex = 0;          // texture name once uploaded, 0 before
};

struct SFx {
    int id = 0;
    int start = 0;
    char name[25] = {};
};

using SCmd = std::array<int32_t, 9>;   // type, a, b, c0 … c5
using SEmit = std::array<int32_t, 17>; // e0 … e16

struct SLib {
    int loaded = 0;
    uint32_t mask = 0;
    int ncmd = 0, nemit = 0, nfx = 0, npix = 0;
    std::vector<SCmd> cmd;
    std::vector<SEmit> emit;
    std::vector<SFx> fx;
    std::vector<SPix> pix;
};

struct SLibDef {
    const char* path;
    uint32_t mask;
};

constexpr int NLIBS = 25;
constexpr uint32_t SLB_MAX_PICTURES = 1024;
constexpr uint32_t SLB_MAX_TABLE = 4096;
constexpr uint32_t SLB_MAX_UNPACKED = 1048576;

extern const SLibDef LIBS[NLIBS];
// Bone groups: first byte the number of bones, then the bones.
extern const uint8_t GROUPS[64][17];

struct SSlot {
    SLib* lib = nullptr; // null: the slot is empty
    int start = 0;
};

extern SLib g_lib[NLIBS];
// Counts the library loads, so that the display uploads the pictures once after each.
extern int g_lib_gen;
extern SSlot g_slot[256][2];

// Called for every uploaded texture a library frees; the display sets it, pure code leaves it null.
extern void (*sprfx_tex_release)(unsigned tex);

// Parses one library file. False when it breaks any rule of the format; out is then empty.
bool slb_parse(const uint8_t* d, size_t n, SLib* out);
// Unpacks one picture's run-length stream into exactly u bytes; false when it does not produce exactly u.
bool slb_unpack(const uint8_t* src, size_t n, uint8_t* out, size_t u);
// Builds every picture's RGBA pixels with the palette.
void lib_build_textures(SLib* l, const Rgb pal[256]);

void sprfx_load(const Pac* pac, int f1, int f2, int arena, const Rgb pal[256]);
void sprfx_free();
void lib_free(SLib* l);
const char* sprfx_name(int id, int player);
int sprfx_count();

// The runtime.
enum : int { C_FIXED = 0, C_FOLLOW = 1, C_BONE = 2, C_PARTICLE = 3 };

constexpr int SPR_MAX = 256;
constexpr int SPR_MAX_STEPS = 4097;
constexpr int32_t LIFE_UNLIMITED = -65536;

struct Spr {
    int cls = C_FIXED;
    int euler = 0;
    const SLib* lib = nullptr; // null: dead
    int pc = 0;
    int frame = 0;
    float timer = 0;
    int32_t m[6] = {};
    int player = 0;
    int group = 0;
    float pos[3] = {};
    float extra = 0;
    float angle = 0;
    int bone = 0;
    float off[3] = {};
    float vel[3] = {}, acc[3] = {};
    int32_t bounce = 0;
    int32_t life = 0;
};

extern Spr g_spr[SPR_MAX];
extern int g_nspr;
extern uint32_t g_rand;

int32_t rnd_draw();
int32_t rnd(int32_t v, int32_t spread);

void sprfx_trigger(const Revur* f, int player, int group, int id);
void sprfx_update(const Revur* f, float dt, const float eye[3], const float dir[3]);
void sprfx_clear();
// Once per fight tick: runs the bout's queued effect triggers, empties the queue, moves the sprites one tick.
void sprfx_tick(Revur* f, const float eye[3], const float dir[3]);

int run(const Revur* f, Spr* s, float dt);
void emitter(const Revur* f, Spr* s, const SCmd& c);
void attach(const Revur* f, Spr* s, const SCmd& c);
Spr* spr_new();
void spr_init(Spr* s, const SLib* lib, int start, int player, int group);
void root_pos(const Revur* f, int player, float out[3]);
void bone_m(const Revur* f, int player, int bone, float m[4][3]);
void apply_p(const float m[4][3], const float v[3], float out[3]);
void cam_axes(const float dir[3], float s[3], float u[3], float b[3]);
// The first angle of an Euler decomposition of rotation r (rows: images of the bone's axes) in the camera
// axes, by order code: bit 1 a repeated axis, code >> 2 the first axis (which is laid on the view axis).
float euler_first(const float r[3][3], const float s[3], const float u[3], const float b[3], int code);

// One camera-facing quad: corners (0,0), (1,0), (1,1), (0,1) of the unit square.
struct SprQuad {
    const SPix* pic = nullptr;
    float v[4][3] = {};
    float uv[4][2] = {};
};

// Builds the quads of every sprite with a valid frame, in pool order; returns their count (at most SPR_MAX).
int sprfx_quads(const float eye[3], const float dir[3], SprQuad* out);

} // namespace zv
