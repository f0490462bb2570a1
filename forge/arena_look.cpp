/*
 * Defines how each demo arena looks and turns that into palettes. arena_palette spreads each fixed
 * bank colour into 16 shades, multiplies them by the arena's tint, then adds the interface colours
 * and three scenery ramps. The index helpers in arena_look.h place the entries, and the floor
 * textures and panoramas take their pixel values from the same helpers, so pictures and palettes
 * must change together.
 */
#include "arena_look.h"

#include <algorithm>
#include <cmath>

namespace zvforge {

// clang-format off
const ArenaLook ARENA_LOOKS[ARENAS] = {
    // name       tint             sky top          sky low          ground           scenery         kind ring   fall    land  bank anim
    {"temple",   {255, 240, 220}, {40, 60, 140},   {230, 170, 120}, {90, 70, 50},    {60, 50, 70},    0, 5.04f, -1.0f, 0,     2, false},
    {"harbour",  {235, 240, 255}, {70, 110, 190},  {200, 220, 240}, {40, 70, 110},   {50, 60, 80},    1, 4.2f,  -1.2f, 9.0f,  7, true},
    {"dunes",    {255, 235, 200}, {120, 150, 220}, {250, 220, 160}, {200, 160, 100}, {170, 120, 70},  2, 3.6f,  -0.8f, 8.0f,  2, false},
    {"foundry",  {255, 210, 180}, {50, 20, 20},    {200, 90, 40},   {60, 40, 30},    {30, 20, 20},    1, 5.04f, -1.5f, 0,     7, true},
    {"glacier",  {220, 235, 255}, {90, 130, 200},  {230, 240, 255}, {200, 215, 235}, {120, 140, 170}, 0, 5.2f,  -1.0f, 9.5f,  5, false},
    {"jungle",   {225, 255, 220}, {60, 120, 80},   {170, 210, 140}, {40, 80, 40},    {20, 50, 25},    3, 4.0f,  -1.1f, 0,     8, true},
    {"citadel",  {245, 235, 255}, {30, 20, 60},    {140, 90, 160},  {70, 60, 80},    {40, 30, 60},    1, 5.04f, -2.0f, 0,     7, false},
    {"canyon",   {255, 225, 200}, {150, 110, 90},  {240, 190, 140}, {150, 80, 50},   {110, 60, 40},   0, 5.04f, -1.0f, 8.5f,  2, true},
    {"moonbase", {220, 230, 255}, {5, 5, 20},      {40, 40, 80},    {110, 110, 120}, {70, 70, 80},    3, 5.4f,  -1.3f, 0,     7, false},
    {"orchard",  {255, 250, 230}, {110, 170, 230}, {220, 240, 250}, {80, 140, 60},   {50, 100, 40},   3, 5.04f, -0.9f, 9.0f,  8, false},
    {"volcano",  {255, 200, 170}, {30, 10, 10},    {160, 50, 20},   {50, 30, 30},    {20, 10, 10},    2, 3.4f,  -1.6f, 0,     4, true},
    {"skyway",   {235, 245, 255}, {20, 60, 160},   {150, 200, 255}, {160, 190, 230}, {90, 120, 170},  1, 5.04f, -3.0f, 0,     5, true},
};
// clang-format on

namespace {

// The banks' full-brightness colours.
constexpr Colour BANK_COLOURS[8] = {
    {240, 190, 150}, // skin
    {150, 110, 70},  // earth
    {170, 110, 70},  // dark skin
    {220, 50, 40},   // red
    {60, 90, 220},   // blue
    {240, 200, 60},  // gold
    {190, 195, 205}, // steel
    {90, 190, 80},   // green
};

constexpr Colour UI_COLOURS[9] = {
    {255, 255, 255}, {255, 230, 60},  {255, 150, 30},  {230, 40, 30}, {110, 10, 10},
    {40, 80, 220},   {140, 190, 255}, {150, 150, 150}, {60, 60, 60},
};

uint8_t channel(float v) {
    // Clamped before narrowing, because a plain cast would wrap: 300 would become 44 instead of
    // 255.
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

Colour lerp(Colour a, Colour b, float t) {
    return {channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t), channel(a.b + (b.b - a.b) * t)};
}

} // namespace

// Out-of-range banks fall back to the nearest end: 0 gives skin, 9 gives green. The colour is
// neither tinted nor mixed with the ground.
Colour bank_colour(int bank) {
    return BANK_COLOURS[std::clamp(bank, 1, 8) - 1];
}

Palette arena_palette(int arena, bool dos) {
    const ArenaLook& look = ARENA_LOOKS[arena];
    Palette pal{};
    for (int n = 1; n <= 8; ++n) {
        Colour c = BANK_COLOURS[n - 1];
        // Where the ring itself uses bank 8, the green moves halfway to the arena's ground colour:
        // in the jungle {90, 190, 80} becomes {65, 135, 60}. Whatever else uses bank 8 in that
        // arena changes with it.
        if (n == 8 && look.floor_bank == 8) c = lerp(c, look.ground, 0.5f);
        for (int s = 0; s < 16; ++s) {
            // Dark to full colour over the first twelve shades, then towards white.
            float t = float(s) / 11.0f;
            // For a channel of 190, shade 0 is 23 (12 %), shade 11 the full 190 and shade 15 is
            // 242, four fifths of the way to white.
            Colour shade =
                s < 12 ? Colour{channel(c.r * (0.12f + 0.88f * t)), channel(c.g * (0.12f + 0.88f * t)),
                                channel(c.b * (0.12f + 0.88f * t))}
                       : lerp(c, {255, 255, 255}, float(s - 11) / 5.0f);
            // The tint comes after the ramp, so highlights take the arena's light too; a tint
            // channel of 255 changes nothing.
            shade = {channel(shade.r * look.tint.r / 255.0f), channel(shade.g * look.tint.g / 255.0f),
                     channel(shade.b * look.tint.b / 255.0f)};
            pal[size_t(bank_index(dos, n, s))] = shade;
        }
    }
    for (int k = 1; k <= 9; ++k) pal[size_t(ui_colour(dos, k))] = UI_COLOURS[k - 1];
    // Scenery: 32 sky shades, 16 ground shades, 16 silhouette shades.
    const int s0 = scenery0(dos);
    // The ramps fill 160 to 223. panorama() repeats the offsets 32 (ground) and 48 (silhouettes),
    // so change them in both places.
    for (int i = 0; i < 32; ++i) pal[size_t(s0 + i)] = lerp(look.sky_top, look.sky_low, float(i) / 31.0f);
    for (int i = 0; i < 16; ++i)
        pal[size_t(s0 + 32 + i)] = lerp(look.ground, {255, 255, 255}, float(i) / 40.0f);
    for (int i = 0; i < 16; ++i)
        pal[size_t(s0 + 48 + i)] = lerp(look.scenery, look.sky_low, float(i) / 24.0f);
    return pal;
}

} // namespace zvforge
