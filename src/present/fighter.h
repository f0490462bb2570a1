// Fighters and the arena assembled from archive files into drawable records: meshes, animations, moves,
// parameters, the arena palette, floor and background, the fighter's sheet with its skin samples. The arena
// is loaded first: its palette colours the fighters' sheets.
#pragma once

#include "assets/ani.h"
#include "assets/model.h"
#include "core/types.h"
#include "present/skin.h"
#include "revur/moveset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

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

extern Fighter g_f[2];
extern Arena g_arena;

void arena_load(Arena* a, int id);
void arena_free(Arena* a);
int fighter_load(Fighter* f, int id, const Rgb* pal);
void fighter_free(Fighter* f);
unsigned load_fighter_sheet(Fighter* f, int id, int alt, const Rgb* pal);
void fighter_skin_prepare(Fighter* mf, int nb, const Rgb* pal);
unsigned gen_skin_tex(const char* tname, int base, int mode, int bank, const Rgb* pal);
void morvath_body(Fighter* f);
// An archive name with a number filled in ("revur/fighters/f%d.cmp"), and the CMP file it names decoded
// (empty when it is missing or broken).
std::string fmt_name(const char* fmt, int v);
std::vector<uint8_t> decode_cmp(const std::string& name);
unsigned load_cmp_tex(const char* fmt, int a, int w, const Rgb* pal);

} // namespace zv
