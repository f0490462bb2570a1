// Fighters and the arena assembled from archive files into drawable records: meshes, animations, moves,
// parameters, the arena palette, floor and background, the fighter's sheet with its skin samples. The arena
// is loaded first: its palette colours the fighters' sheets.
#pragma once

#include "assets/ani.h"
#include "assets/model.h"
#include "core/types.h"
#include "present/skin.h"
#include "revur/moveset.h"
#include "revur/revur.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct Pac;

constexpr int MAX_PARTS = 32;

struct Fighter {
    Model parts[MAX_PARTS];
    int nparts = 0;
    AniSet anim;
    MoveSet moves;
    FighterInfo fi;
    int have_fi = 0; // parameters were read; without them the fight uses its defaults
    unsigned tex = 0;
    int id = 0;
    int clip = 0;
    float time = 0;
    std::vector<uint8_t> px; // the decoded sheet, kept only when at least 65,536 bytes
    int skin_ok = 0;
    int skin_mask = 0;
    float skin_uv[NBANKS][16][2] = {};
    int skin_mode[NBANKS] = {};
    char texname[16] = {};
    int neck_bank = 0;
    unsigned gen_tex[NBANKS] = {};
};

struct Arena {
    Model parts[MAX_PARTS];
    int nparts = 0;
    unsigned floor_tex = 0;
    unsigned bg_tex = 0;
    Rgb pal[256] = {};
    FighterInfo fi;
    int have_fi = 0;
    float land_half = 0;
    int id = 0;
    int detail = 0;
};

// The boss, whose empty parts borrow fighter 1's meshes.
constexpr int MORVATH = 12;

// Where a fight is loaded from, and the settings that choose its meshes and floor.
struct LoadOpts {
    const Pac* pac = nullptr;
    int dos = 0;
    int floor_detail = 2; // 0 none, 1 medium, 2 high
    int lod[2] = {1, 1};  // 0 takes the DOS data's low-detail meshes
};

enum : int { FL_OK = 1, FL_NO_MESH = 0, FL_BAD_ANIM = -1, FL_NO_MOVES = -2 };

// Replaces the arena; 0 when its palette cannot be read (the rest is then left out too).
int arena_load(Arena* a, int id, const LoadOpts& o);
void arena_free(Arena* a);
// Replaces a fighter slot. side 1 facing the same fighter (other) wears the alternate costume. FL_OK, or why
// the fighter cannot fight.
int fighter_load(Fighter* f, int id, int side, int other, const Rgb* pal, const LoadOpts& o);
// Why fighter id cannot fight, for fighter_load's answer: "fighter 3: " and the file at fault.
std::string fighter_fault(int id, int code);
void fighter_free(Fighter* f);
unsigned load_fighter_sheet(const Pac* pac, Fighter* f, int id, int alt, const Rgb* pal);
void fighter_skin_prepare(Fighter* mf, int nb, const Rgb* pal);
unsigned gen_skin_tex(const char* tname, int base, int mode, int bank, const Rgb* pal);
void morvath_body(const Pac* pac, Fighter* f);

// A fight's assets, every fight loads them this way: the arena first (its palette colours the fighters'
// sheets), then both fighters. 0 when the arena or a fighter cannot be set up; why then names the file.
int fight_load(Fighter f[2], Arena* arena, int p1, int p2, int arena_id, const LoadOpts& o, std::string* why);
// The fight engine's players and ring from the loaded assets.
void fight_init(Revur* f, Fighter fi[2], const Arena& a, const AniSet* generic, int dos, int ringouts);

// An archive name with a number filled in ("revur/fighters/f%d.cmp"), and the CMP file it names decoded
// (empty when it is missing or broken).
std::string fmt_name(const char* fmt, int v);
std::vector<uint8_t> decode_cmp(const Pac* pac, const std::string& name);

} // namespace zv
