// Which sprite libraries a fight loads, and which library and script start each effect number runs per side.
#include "assets/pac.h"
#include "sprfx/sprfx.h"

#include <cstdio>

namespace zv {

// Mask bits 0 to 15 stand for fighter numbers and bits 16 to 27 for arenas; all ones matches
// whichever is wanted. The order matters, because sprfx_load lets a later library take over slots
// from an earlier one.
const SLibDef LIBS[NLIBS] = {
    {"revur/sfx/generic.slb", 0xFFFFFFFFu}, {"revur/sfx/teleport.slb", 0xFFFFFFFFu},
    {"revur/sfx/arena00.slb", 1u << 16},    {"revur/sfx/arena01.slb", 1u << 17},
    {"revur/sfx/arena02.slb", 1u << 18},    {"revur/sfx/arena03.slb", 1u << 19},
    {"revur/sfx/arena04.slb", 1u << 20},    {"revur/sfx/arena05.slb", 1u << 21},
    {"revur/sfx/arena06.slb", 1u << 22},    {"revur/sfx/arena07.slb", 1u << 23},
    {"revur/sfx/arena08.slb", 1u << 24},    {"revur/sfx/arena09.slb", 1u << 25},
    {"revur/sfx/arena10.slb", 1u << 26},    {"revur/sfx/arena11.slb", 1u << 27},
    {"revur/sfx/drubal.slb", 1u << 1},      {"revur/sfx/vessa.slb", 1u << 2},
    {"revur/sfx/ostrik.slb", 1u << 3},      {"revur/sfx/tamrow.slb", 1u << 4},
    {"revur/sfx/nimsa.slb", 1u << 5},       {"revur/sfx/quellin.slb", 1u << 6},
    {"revur/sfx/barrad.slb", 1u << 7},      {"revur/sfx/torvex.slb", 1u << 8},
    {"revur/sfx/hulmar.slb", 1u << 9},      {"revur/sfx/ilvane.slb", 1u << 10},
    {"revur/sfx/gashek.slb", 1u << 11},
};

// clang-format off
const uint8_t GROUPS[64][17] = {
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
    {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15},
    {2, 10, 12}, {2, 12, 11}, {3, 10, 12, 11}, {2, 2, 4}, {2, 4, 3}, {3, 2, 4, 3}, {2, 10, 2},
    {4, 10, 2, 12, 4}, {4, 12, 4, 11, 3}, {6, 10, 2, 12, 4, 11, 3}, {2, 9, 13}, {2, 13, 8}, {3, 9, 13, 8},
    {2, 1, 5}, {2, 5, 0}, {3, 1, 5, 0}, {2, 9, 1}, {4, 9, 1, 13, 5}, {4, 13, 5, 8, 0},
    {6, 9, 1, 13, 5, 8, 0}, {2, 10, 9}, {4, 10, 12, 9, 13}, {4, 12, 11, 13, 8}, {6, 10, 12, 11, 9, 13, 8},
    {2, 2, 1}, {4, 2, 4, 1, 5}, {4, 4, 3, 5, 0}, {6, 2, 4, 3, 1, 5, 0}, {2, 10, 1}, {4, 10, 12, 1, 5},
    {4, 12, 11, 5, 0}, {6, 10, 12, 11, 1, 5, 0}, {2, 2, 9}, {4, 2, 4, 9, 13}, {4, 4, 3, 13, 8},
    {6, 2, 4, 3, 9, 13, 8}, {3, 7, 8, 0}, {5, 7, 13, 8, 5, 0}, {7, 7, 9, 13, 8, 1, 5, 0}, {2, 7, 15},
    {3, 7, 15, 14}, {2, 15, 14}, {3, 15, 11, 3}, {5, 15, 12, 4, 11, 3}, {7, 15, 10, 2, 12, 4, 11, 3},
    {4, 15, 14, 11, 3}, {6, 15, 14, 12, 4, 11, 3},
    {16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
};
// clang-format on

SLib g_lib[NLIBS];
// Goes up by one on every sprfx_load, even when no archive is given.
int g_lib_gen = 0;
// Indexed by effect number, then side; a filled slot points into g_lib, so it must be cleared
// whenever the libraries are.
SSlot g_slot[256][2];

void sprfx_free() {
    for (SLib& l : g_lib) lib_free(&l);
    for (auto& s : g_slot) s[0] = s[1] = SSlot{};
    // Live sprites point into the libraries.
    sprfx_clear();
}

// Frees the previous fight's libraries and sprites, loads those whose mask meets the wanted bits,
// and fills the slots as it goes.
void sprfx_load(const Pac* pac, int f1, int f2, int arena, const Rgb pal[256]) {
    sprfx_free();
    g_lib_gen += 1;
    // Fighters 1 and 2 in arena 3 give bits 1, 2 and 19, so want is 0x80006. Numbers out of range
    // add no bit, and with none at all nothing loads.
    const uint32_t arena_bit = (arena >= 0 && arena < 12) ? 1u << (16 + arena) : 0;
    const uint32_t side_bit[2] = {(f1 >= 0 && f1 < 16) ? 1u << f1 : 0, (f2 >= 0 && f2 < 16) ? 1u << f2 : 0};
    const uint32_t want = arena_bit | side_bit[0] | side_bit[1];
    for (int r = 0; r < NLIBS; ++r) {
        if (!(LIBS[r].mask & want)) continue;
        size_t n = 0;
        const uint8_t* d = pac ? pac_get(pac, LIBS[r].path, &n) : nullptr;
        // An absent library is skipped silently, while a malformed one is reported and then
        // skipped.
        if (!d) continue;
        SLib& l = g_lib[r];
        if (!slb_parse(d, n, &l)) {
            fprintf(stderr, "sprfx: bad %s\n", LIBS[r].path);
            lib_free(&l);
            continue;
        }
        l.mask = LIBS[r].mask;
        lib_build_textures(&l, pal);
        for (const SFx& e : l.fx) {
            // Only the low byte counts, so ids 0 and 256 share a slot.
            const int id = e.id & 0xFF;
            for (int side = 0; side < 2; ++side) {
                SSlot& s = g_slot[id][side];
                // An empty slot takes any library, but a filled one yields only to a library
                // matching this side's fighter or the arena. The opponent's own library can thus
                // fill gaps without replacing this side's effects.
                if (!s.lib || (l.mask & (side_bit[side] | arena_bit))) s = {&l, e.start};
            }
        }
    }
    // Effects triggered on behalf of the other side.
    for (int i = 0; i < 4; ++i) {
        // Runs after all libraries are in, since it copies finished slots: 200 on side 0 becomes
        // 23 of side 1.
        g_slot[200 + i][0] = g_slot[23 + i][1];
        g_slot[200 + i][1] = g_slot[23 + i][0];
    }
}

// Searches by script start, not by id, so of two effects sharing a start the first one's name is
// returned. The text belongs to the library and lasts until it is freed.
const char* sprfx_name(int id, int player) {
    if (id < 0 || id > 255) return nullptr;
    const SSlot& s = g_slot[id][player & 1];
    if (!s.lib) return nullptr;
    for (const SFx& e : s.lib->fx)
        if (e.start == s.start) return e.name;
    return nullptr;
}

} // namespace zv
