// The demo menus' pictures: their palette, the night-sky background, the two faces of the lettering and
// a small view of every arena for the picture screens.
#include "arena_look.h"
#include "exe_assets.h"
#include "exe_image.h"

#include <algorithm>
#include <cmath>

namespace zvforge {

namespace {

Colour mix(Colour a, Colour b, float t) {
    auto ch = [t](int x, int y) { return uint8_t(std::clamp(std::lround(x + (y - x) * t), 0L, 255L)); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

// A ramp of n colours through three stops.
void ramp(Palette& pal, int first, int n, Colour a, Colour b, Colour c) {
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(n - 1) * 2;
        pal[size_t(first + i)] = t < 1 ? mix(a, b, t) : mix(b, c, t - 1);
    }
}

// A deterministic hash of a pixel, 0 to 65535.
uint32_t hash(int x, int y, int salt) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFFFF;
}

// The extra characters of the menu face beside the letters and digits of the credits face.
struct ExtraGlyph {
    char c;
    uint8_t rows[7];
};
// clang-format off
constexpr ExtraGlyph EXTRA[] = {
    {'!', {4, 4, 4, 4, 4, 0, 4}},        {'"', {10, 10, 0, 0, 0, 0, 0}},     {'#', {10, 10, 31, 10, 31, 10, 10}},
    {'$', {4, 15, 20, 14, 5, 30, 4}},    {'%', {24, 25, 2, 4, 8, 19, 3}},    {'&', {12, 18, 20, 8, 21, 18, 13}},
    {'\'', {4, 4, 0, 0, 0, 0, 0}},       {'(', {2, 4, 8, 8, 8, 4, 2}},       {')', {8, 4, 2, 2, 2, 4, 8}},
    {'*', {0, 4, 21, 14, 21, 4, 0}},     {'+', {0, 4, 4, 31, 4, 4, 0}},      {',', {0, 0, 0, 0, 12, 4, 8}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},       {'.', {0, 0, 0, 0, 0, 12, 12}},     {'/', {1, 1, 2, 4, 8, 16, 16}},
    {':', {0, 12, 12, 0, 12, 12, 0}},    {';', {0, 12, 12, 0, 12, 4, 8}},    {'<', {2, 4, 8, 16, 8, 4, 2}},
    {'=', {0, 0, 31, 0, 31, 0, 0}},      {'>', {8, 4, 2, 1, 2, 4, 8}},       {'?', {14, 17, 1, 2, 4, 0, 4}},
    {'@', {14, 17, 23, 21, 23, 16, 14}}, {'[', {14, 8, 8, 8, 8, 8, 14}},     {'\\', {16, 16, 8, 4, 2, 1, 1}},
    {']', {14, 2, 2, 2, 2, 2, 14}},      {'^', {4, 10, 17, 0, 0, 0, 0}},     {'_', {0, 0, 0, 0, 0, 0, 31}},
    {'`', {8, 4, 0, 0, 0, 0, 0}},
};
// clang-format on

// Palette layout: 1-9 the interface colours, then the ramps of the sky, the two letter faces, the
// stars, and from FE_ARENA_COLOURS on 14 colours per arena for its picture.
constexpr int SKY = 10, SKY_N = 32, PLAIN = 42, LIT = 58, FACE_N = 16, OUTLINE = 74, STARS = 75;
constexpr int ARENA_COLOURS = 80, PER_ARENA = 14;

} // namespace

const uint8_t* fe_menu_glyph(int c) {
    if (c >= 'A' && c <= 'Z') return fe_glyph(c - 'A');
    if (c >= '0' && c <= '9') return fe_glyph(26 + c - '0');
    for (const ExtraGlyph& g : EXTRA)
        if (g.c == c) return g.rows;
    return nullptr;
}

Palette fe_demo_palette() {
    Palette pal{};
    const Colour ui[9] = {{255, 255, 255}, {255, 230, 60},  {255, 150, 30},  {230, 40, 30}, {110, 10, 10},
                          {40, 80, 220},   {140, 190, 255}, {150, 150, 150}, {60, 60, 60}};
    for (int k = 0; k < 9; ++k) pal[size_t(1 + k)] = ui[k];
    ramp(pal, SKY, SKY_N, {2, 2, 14}, {40, 20, 90}, {170, 90, 190});
    ramp(pal, PLAIN, FACE_N, {40, 70, 150}, {150, 200, 255}, {250, 252, 255});
    ramp(pal, LIT, FACE_N, {120, 50, 0}, {255, 200, 40}, {255, 250, 200});
    pal[OUTLINE] = {8, 6, 24};
    ramp(pal, STARS, 5, {120, 130, 200}, {220, 220, 255}, {255, 255, 255});
    for (int a = 0; a < ARENAS; ++a) {
        const ArenaLook& l = ARENA_LOOKS[a];
        const int c0 = ARENA_COLOURS + PER_ARENA * a;
        for (int i = 0; i < 8; ++i) pal[size_t(c0 + i)] = mix(l.sky_top, l.sky_low, float(i) / 7);
        for (int i = 0; i < 3; ++i)
            pal[size_t(c0 + 8 + i)] = mix(l.ground, {255, 255, 255}, 0.15f * float(i));
        for (int i = 0; i < 3; ++i) pal[size_t(c0 + 11 + i)] = mix(l.scenery, l.sky_low, 0.2f * float(i));
    }
    return pal;
}

// A night sky: a band of glowing cloud across a dark field, and stars.
Bytes fe_background(int w, int h) {
    Bytes px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double fx = double(x) / w, fy = double(y) / h;
            double band = fy - 0.55 + 0.18 * sin(fx * 5.1 + 0.7) + 0.07 * sin(fx * 13.0 + fy * 4.0);
            double cloud = exp(-band * band * 28.0) * (0.75 + 0.25 * sin(fx * 31.0 + sin(fy * 17.0) * 2.0));
            double v = 0.1 + 0.25 * fy + cloud * 0.75 + (hash(x, y, 1) % 100) / 2500.0;
            uint8_t c = uint8_t(SKY + std::clamp(int(v * SKY_N), 0, SKY_N - 1));
            uint32_t s = hash(x, y, 2);
            if (s < 260) c = uint8_t(STARS + s % 5);
            px[size_t(y) * w + x] = c;
        }
    return px;
}

// The lettering: each character twice the 5 x 7 face in size, shaded from top to bottom, with a dark
// outline so that it reads over any background. Colour 0 is see-through.
Bytes fe_font_sheet(bool lit) {
    Bytes px(size_t(FONT_SHEET_W) * FONT_SHEET_H, 0);
    const int face = lit ? LIT : PLAIN;
    for (int c = GLYPH_FIRST; c < GLYPH_FIRST + GLYPH_COUNT; ++c) {
        const uint8_t* g = fe_menu_glyph(c);
        if (!g) continue;
        const int cx = (c - GLYPH_FIRST) % FONT_COLUMNS * FONT_CELL,
                  cy = (c - GLYPH_FIRST) / FONT_COLUMNS * FONT_CELL;
        auto on = [g](int x, int y) {
            return x >= 0 && x < 10 && y >= 0 && y < 14 && (g[y / 2] & (16 >> (x / 2)));
        };
        for (int y = -1; y <= 14; ++y)
            for (int x = -1; x <= 10; ++x) {
                uint8_t v = 0;
                if (on(x, y)) {
                    v = uint8_t(face + FACE_N - 1 - y * (FACE_N - 4) / 14);
                } else {
                    for (int dy = -1; dy <= 1 && !v; ++dy)
                        for (int dx = -1; dx <= 1 && !v; ++dx)
                            if (on(x + dx, y + dy)) v = OUTLINE;
                }
                if (v) px[size_t(cy + 1 + y) * FONT_SHEET_W + size_t(cx + 3 + x)] = v;
            }
    }
    return px;
}

// A small view of an arena: its sky, its scenery on the horizon and the ring on the ground.
Bytes fe_arena_picture(int arena, int w, int h) {
    const ArenaLook& l = ARENA_LOOKS[arena];
    const int c0 = ARENA_COLOURS + PER_ARENA * arena, horizon = h * 9 / 16;
    Bytes px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double fx = double(x) / w;
            double top = 0;
            switch (l.scenery_kind) {
            case 0: top = 0.22 * fabs(sin(fx * 7.0 + arena)) + 0.1 * fabs(sin(fx * 19.0)); break;
            case 1: top = (int(fx * 9 + arena) % 3 == 0) ? 0.3 : 0.08; break;
            case 2: top = 0.08 + 0.06 * sin(fx * 6.0 + arena); break;
            default:
                top = fmod(fx * 11.0 + arena, 1.0) < 0.2 ? 0.35 * (1 - fabs(fmod(fx * 11.0, 1.0) - 0.1) * 10)
                                                         : 0.05;
            }
            int sil = horizon - int(top * h);
            uint8_t c;
            if (y >= horizon) {
                // The ring: a trapezoid widening towards the viewer.
                double depth = double(y - horizon) / (h - horizon);
                double half = (0.15 + 0.3 * depth) * (l.ring_half / 5.0);
                bool in_ring = fabs(fx - 0.5) < half && depth > 0.25;
                c = uint8_t(c0 + 8 + (in_ring ? 2 : (depth > 0.5 ? 1 : 0)));
            } else if (y >= sil) {
                c = uint8_t(c0 + 11 + (y - sil) % 3 / 2);
            } else {
                c = uint8_t(c0 + std::clamp(y * 8 / horizon, 0, 7));
            }
            px[size_t(y) * w + x] = c;
        }
    return px;
}

} // namespace zvforge
