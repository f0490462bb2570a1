// The twelve demo arenas (0 to 11): their palettes, themes and ring geometry. Every palette holds the same
// eight shade banks (skin, earth, dark skin, red, blue, gold, steel, green; 16 shades each) so that fighters
// look alike everywhere, lit by the arena's own tint, and fills the rest with the arena's sky and scenery
// colours.
#pragma once

#include "formats.h"

namespace zvforge {

constexpr int ARENAS = 12;

// Palette banks (1 to 8), the same roles in every arena palette.
enum Bank : int {
    B_SKIN = 1,
    B_EARTH = 2,
    B_DARKSKIN = 3,
    B_RED = 4,
    B_BLUE = 5,
    B_GOLD = 6,
    B_STEEL = 7,
    B_GREEN = 8
};

struct ArenaLook {
    const char* name;
    Colour tint;             // light colour, multiplies the banks
    Colour sky_top, sky_low; // panorama gradient
    Colour ground, scenery;  // far ground and silhouettes
    int scenery_kind;        // 0 mountains, 1 towers, 2 dunes, 3 spires
    float ring_half;         // half side of the ring
    float fall_depth;        // floor height outside the ring
    float land_half;         // half side of the landing area outside the ring; 0 for none (a void)
    int floor_bank;          // bank of the ring surface
    bool animated;           // has moving floor parts
};

extern const ArenaLook ARENA_LOOKS[ARENAS];

// First palette index of the shade banks: 10 in the Vektra palettes, 0 in the DOS ones.
inline int bank0(bool dos) {
    return dos ? 0 : 10;
}
// First palette index of the arena's scenery colours (sky, ground, silhouettes), 64 entries.
inline int scenery0(bool dos) {
    return dos ? 160 : 160;
}
// Fixed interface colours of the Vektra palettes (indices 1 to 9): white, yellow, orange, red, dark red,
// blue, light blue, grey, dark grey. The DOS palettes keep them at 240 to 248.
inline int ui_colour(bool dos, int k) {
    return dos ? 239 + k : k;
}

Palette arena_palette(int arena, bool dos);
// The full-brightness colour of bank n (1 to 8).
Colour bank_colour(int bank);
// Palette index of shade s (0 dark to 15 bright) of bank n.
inline uint8_t bank_index(bool dos, int bank, int shade) {
    return uint8_t(bank0(dos) + 16 * (bank - 1) + shade);
}

} // namespace zvforge
