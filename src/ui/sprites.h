// The bout overlay's pictures: the three picture sets of "revur/boutgfx/", read from the archive and turned
// into sprites with the arena's palette whenever an arena is loaded. The pixel work is here; the texture
// upload is a hook that the program points at its GL code (without it every sprite's texture name is 0).
#pragma once

#include "assets/pac.h"
#include "core/types.h"
#include "ui/overlay_core.h"

namespace zv {

struct Sprite {
    unsigned tex = 0;     // RGBA texture of power-of-two size
    int w = 0, h = 0;     // picture size in pixels
    float u1 = 0, v1 = 0; // the used part of the texture
    int ok = 0;           // 1 when loaded
};

// A raw CMP picture: its name, size and transparency key.
struct CmpImage {
    const char* name;
    int w, h, key;
};

constexpr int NBOUT = 36;
constexpr int NCMP = 5;
constexpr int NDOSIMG = 16;

constexpr const char* BOUT_NAMES[NBOUT] = {
    "revur",    "ko",      "round",   "rndnumbr", "ringout", "timeover", "winner",   "youwin",   "youlose",
    "suddeath", "draw",    "timer",   "panel",    "pan_cpu", "gameover", "pause",    "pan_pl1",  "pan_pl2",
    "pan_pl3",  "pan_pl4", "pan_pl5", "pan_pl6",  "pan_pl7", "pan_pl8",  "pan_cr1",  "pan_cr2",  "pan_cr3",
    "pan_cr4",  "pan_cr5", "pan_cr6", "pan_cr7",  "pan_cr8", "pan_cr9",  "pan_cr10", "pan_cr11", "pan_cr12"};

constexpr CmpImage CMP_IMG[NCMP] = {{"doorl", 160, 240, KEY_NONE},
                                    {"doorr", 160, 240, KEY_NONE},
                                    {"p1cont", 192, 50, KEY_LOW},
                                    {"p2cont", 192, 50, KEY_LOW},
                                    {"champ", 80, 32, KEY_LOW}};

// The DOS pictures all take index 0 as transparent.
constexpr CmpImage DOS_IMG[NDOSIMG] = {
    {"panel", 268, 44, 0},   {"continue", 174, 24, 0}, {"draw", 172, 46, 0},     {"revur", 180, 46, 0},
    {"ringout", 252, 40, 0}, {"round", 130, 28, 0},    {"suddeath", 180, 64, 0}, {"timeover", 230, 32, 0},
    {"youlose", 226, 32, 0}, {"youwin", 194, 32, 0},   {"winner", 188, 36, 0},   {"timer", 264, 24, 0},
    {"ko", 138, 44, 0},      {"rndnumbr", 284, 52, 0}, {"combo", 79, 34, 0},     {"pause", 192, 32, 0}};

// The sprites of the three sets, in table order. (The DOS set is g_dos_spr: g_dos is the data-set flag.)
extern Sprite g_bout[NBOUT];
extern Sprite g_cmp[NCMP];
extern Sprite g_dos_spr[NDOSIMG];

using SpriteUploadFn = unsigned (*)(const SpritePixels&);
extern SpriteUploadFn g_sprite_upload;

// (Re)loads the 36 pixelmap sprites and the 5 CMP sprites, converted with pal.
void ui_load_bout(const Pac* pac, const Rgb* pal);
// (Re)loads the 16 DOS sprites.
void ui_load_bout_dos(const Pac* pac, const Rgb* pal);
// Deletes every sprite's texture and marks it unloaded.
void ui_free();
// The overlay's pictures of the edition in the arena's palette: the archive's set, and the DOS set too on DOS
// data. A new arena converts them again.
void ui_load_edition(const Pac* pac, const Rgb* pal, int dos);

// The sprite of a name in BOUT_NAMES, then CMP_IMG; null when unknown or not loaded.
const Sprite* ui_bout(const char* name);
// The same in DOS_IMG.
const Sprite* ui_dos(const char* name);

} // namespace zv
