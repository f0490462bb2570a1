/*
 * Builds the menu palette and paints text, fonts, panels, faces and backdrops as palette indices
 * on a canvas. The colours rely on the slots menu_palette fills, so a canvas drawn here needs that
 * palette or a remap to another. The font writers address the canvas by index with rows 320 apart,
 * while the other painters use x and y and are clipped by Canvas::set. Later drawing covers
 * earlier, so backgrounds come first and front_file packs the finished canvas last.
 */
#include "front_look.h"

#include <algorithm>
#include <cmath>

namespace zvforge {

Colour lerp(Colour a, Colour b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Colour rgb_colour(uint32_t rgb) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
}

void ramp(Palette& p, int first, int n, Colour a, Colour b) {
    // Both ends are included, so six entries step t by 0.2. A single entry takes a, which avoids
    // dividing by zero.
    for (int i = 0; i < n; ++i) p[size_t(first + i)] = lerp(a, b, n > 1 ? float(i) / float(n - 1) : 0.f);
}

Palette menu_palette(Colour dark, Colour light) {
    Palette p{};
    // Text blocks: shade 1 is the shadow, 2 to 7 run from the glyph's foot to its top.
    const Colour text[4][2] = {{{70, 34, 0}, {255, 236, 150}},
                               {{40, 56, 90}, {255, 255, 255}},
                               {{16, 36, 80}, {170, 214, 255}},
                               {{80, 0, 0}, {255, 170, 70}}};
    for (int k = 0; k < 4; ++k) {
        p[size_t(8 * k + 1)] = {8, 8, 12};
        ramp(p, 8 * k + 2, 6, text[k][0], text[k][1]);
    }
    p[8] = p[16] = p[24] = {24, 24, 32};
    p[TERM_GREEN] = {50, 210, 80};
    ramp(p, TERM_GREEN + 1, 7, {80, 228, 110}, {235, 255, 235});
    ramp(p, STEEL, 16, {10, 12, 20}, {214, 222, 240});
    ramp(p, GOLD, 8, {90, 50, 0}, {255, 230, 120});
    ramp(p, SKIN, 8, {90, 50, 30}, {250, 214, 180});
    for (int f = 0; f < DOS_FIGHTERS; ++f) {
        Colour c = rgb_colour(FIGHTER_RGB[f]);
        // Nine fighters at four shades fill 72 to 107, right up to BACK; the backdrop ramp would
        // overwrite a tenth.
        ramp(p, FCOL + 4 * f, 4, lerp({0, 0, 0}, c, 0.35f), lerp(c, {255, 255, 255}, 0.35f));
    }
    ramp(p, BACK, 20, dark, light);
    return p;
}

namespace {

// Bounds the index, not the column: a cell running past column 319 carries on in the next row.
void put(Canvas& c, size_t i, uint8_t v) {
    if (i < c.px.size()) c.px[i] = v;
}

// One glyph of the 5 x 7 face into a cell of w x h at byte offset `at`: each face pixel sx x sy, shaded by
// row from 7 (top) down to 2, the shadow (1) one pixel down and right, all kept inside the cell.
void cell_glyph(Canvas& c, size_t at, char ch, int w, int h, int sx, int sy, int x0, int y0) {
    const int gw = 5 * sx, gh = 7 * sy;
    auto on = [&](int x, int y) {
        // Negatives must be refused before dividing, since integer division rounds toward zero and
        // -1 / 2 would read column 0.
        if (x < 0 || y < 0 || x >= gw || y >= gh) return false;
        return glyph_bit(ch, x / sx, y / sy);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int gx = x - x0, gy = y - y0;
            uint8_t v = 0;
            if (on(gx, gy))
                v = uint8_t(7 - 5 * gy / gh);
            else if (on(gx - 1, gy - 1))
                v = 1;
            if (v) put(c, at + size_t(y) * SHEET_W + size_t(x), v);
        }
}

} // namespace

void menu_font(Canvas& c, size_t at) {
    for (const GlyphAt& g : FONT_GLYPHS) {
        if (g.c == ' ') continue;
        // Wide letters get wider strokes.
        int sx = g.w >= 16 ? 3 : 2;
        // Centres the strokes with one column kept for the shadow: a 13-wide cell gives (13 - 1 -
        // 10) / 2 = 1.
        int x0 = (g.w - 1 - 5 * sx) / 2;
        if (sx == 3) x0 = 0;
        cell_glyph(c, at + size_t(g.ofs), g.c, g.w, FONT_H, sx, 2, x0, 0);
    }
}

void config_font(Canvas& c, size_t at) {
    // A few cells overlap their neighbours ("," and "." share columns): the ink and its shadow (6 columns)
    // stay in the columns no other cell of the band claims, so neither glyph shows a piece of the other.
    for (const GlyphAt& g : CFONT_GLYPHS) {
        if (g.c == ' ') continue;
        int lo = g.ofs, hi = g.ofs + g.w;
        for (const GlyphAt& o : CFONT_GLYPHS) {
            if (&o == &g || o.ofs / SHEET_W != g.ofs / SHEET_W) continue;
            if (o.ofs > g.ofs && o.ofs < hi) hi = o.ofs;
            if (o.ofs < g.ofs && o.ofs + o.w > lo) lo = o.ofs + o.w;
        }
        // For the comma at 6429, the backslash ends at 6430 and the full stop starts at 6436, so
        // both bounds are 1 and x0 is 1. std::clamp needs low <= high, so every glyph must keep
        // six free columns.
        const int x0 = std::clamp(g.w >= 10 ? 2 : 1, lo - g.ofs, hi - g.ofs - 6);
        cell_glyph(c, at + size_t(g.ofs), g.c, g.w, CFONT_H, 1, 1, x0, 1);
    }
}

void term_font(Canvas& c, size_t at, uint8_t fg, uint8_t bg) {
    for (int cell = 0; cell < TERM_CELLS; ++cell) {
        // 'a' is cell 65, in band 1 and column 25, so it starts 2560 + 200 bytes in.
        size_t base = at + size_t(cell / TERM_BAND) * 8 * SHEET_W + size_t(cell % TERM_BAND) * 8;
        char ch = char(32 + cell);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool ink =
                    cell == TERM_CELLS - 1 ? (x < 7 && y < 7) : glyph_bit(ch, x - 1, y) && x >= 1 && x < 6;
                if (ink || bg) put(c, base + size_t(y) * SHEET_W + size_t(x), ink ? fg : bg);
            }
    }
}

int shaded_width(const std::string& s, int sx) {
    return s.empty() ? 0 : (int(s.size()) * 6 - 1) * sx;
}

void shaded_text(Canvas& c, const std::string& s, int x, int y, int sx, int sy,
                 const std::vector<uint8_t>& shades, uint8_t shadow) {
    // The shades are spread over these rows, so `shades` must not be empty: five over 14 rows give
    // rows 0 to 2 the first.
    const int gh = 7 * sy;
    // All shadows are drawn before any letter, so none falls on a neighbour's ink; shadow 0 skips
    // that pass.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < s.size(); ++i)
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < 5 * sx; ++gx) {
                    if (!glyph_bit(s[i], gx / sx, gy / sy)) continue;
                    int px = x + int(i) * 6 * sx + gx, py = y + gy;
                    if (pass == 0)
                        c.set(px + 1, py + 1, shadow);
                    else
                        c.set(px, py, shades[shades.size() * size_t(gy) / size_t(gh)]);
                }
}

unsigned noise(unsigned x, unsigned y, unsigned seed) {
    unsigned h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 255;
}

void steel_panel(Canvas& c, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Dividing x by 3 stretches the grain into three-pixel dashes; the level stays within
            // 5 to 9.
            int s = 7 + int(noise(unsigned(x / 3), unsigned(y), 7) % 3) - (y - y0) * 3 / std::max(1, y1 - y0);
            // Order decides where edges cross: the dark lines come after the light ones and win
            // the shared corners.
            if (y == y0 || x == x0) s = 14;
            if (y == y0 + 1 || x == x0 + 1) s = 12;
            if (y == y1 - 1 || x == x1 - 1) s = 2;
            if (y == y1 - 2 || x == x1 - 2) s = 4;
            c.set(x, y, steel(s));
        }
}

void inset(Canvas& c, int x0, int y0, int x1, int y1, uint8_t face) {
    c.rect(x0, y0, x1, y1, face);
    // The edge lies one pixel outside the rectangle, so it overwrites whatever borders the window.
    for (int x = x0 - 1; x <= x1; ++x) c.set(x, y0 - 1, steel(1)), c.set(x, y1, steel(11));
    for (int y = y0 - 1; y <= y1; ++y) c.set(x0 - 1, y, steel(1)), c.set(x1, y, steel(11));
}

void backdrop(Canvas& c, int y0, int y1, unsigned seed) {
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < c.w; ++x) {
            float t = float(y - y0) / float(std::max(1, y1 - y0));
            float wave = 0.5f + 0.5f * std::sin(float(x) * 0.031f + float(y) * 0.017f + float(seed));
            // The wave fades as t grows: the level is 2 to 6 at the top and nears 11 at the
            // bottom.
            int s = int(2 + 9 * t + 4 * wave * (1 - t));
            if (y % 4 == 0) s -= 1;
            uint8_t v = back(s);
            if (noise(unsigned(x), unsigned(y), seed) == 0) v = back(19);
            c.set(x, y, v);
        }
}

void fighter_face(Canvas& c, int x, int y, int fighter) {
    const int f = std::clamp(fighter, 1, DOS_FIGHTERS) - 1;
    const uint8_t fc = uint8_t(FCOL + 4 * f);
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 40; ++i) {
            // Painted back to front: each later test overwrites v, so eyes and mouth must follow
            // the head, and the frame comes last.
            uint8_t v = uint8_t(fc + (j < 16 ? 0 : 1)); // the plate behind
            float hx = float(i - 20) / 9.f, hy = float(j - 14) / 11.f;
            float sx = float(i - 20) / 17.f, sy = float(j - 34) / 9.f;
            if (sx * sx + sy * sy < 1) v = uint8_t(fc + 2 + (i < 20)); // shoulders
            if (i >= 17 && i < 23 && j >= 22 && j < 27) v = SKIN + 3;  // neck
            if (hx * hx + hy * hy < 1)
                v = uint8_t(SKIN + 6 - int((hx + 1) * 1.6f)); // head, lit from the left
            // The limit of 1.1 lets the hair overhang the head slightly; the sine makes a ragged
            // fringe that shifts with the fighter.
            if (hx * hx + hy * hy < 1.1f && hy < -0.35f + 0.15f * std::sin(float(i + f * 3)))
                v = uint8_t(fc + 1);
            if (j == 14 && (i == 16 || i == 17 || i == 23 || i == 24)) v = STEEL; // eyes
            if (j == 20 && i >= 18 && i <= 22) v = SKIN;                          // mouth
            if (i == 0 || j == 0) v = steel(12);
            if (i == 39 || j == 31) v = steel(3);
            c.set(x + i, y + j, v);
        }
}

void blank_face(Canvas& c, int x, int y) {
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 40; ++i)
            c.set(x + i, y + j, i == 0 || j == 0 ? steel(10) : i == 39 || j == 31 ? steel(2) : steel(4));
    // At scale 2 the mark is 10 x 14, so offsets 15 and 9 centre it in the 40 x 32 plate.
    shaded_text(c, "?", x + 15, y + 9, 2, 2, {steel(14), steel(12), steel(10)}, steel(1));
}

Bytes front_file(const Palette& pal, const Canvas& c) {
    // The header says 200 rows, yet the whole canvas is written, so row 200 lands at 800 + 320 x
    // 200 = 64800. The canvas must be 320 wide.
    return cmp_encode(dos_picture(SHEET_W, 200, pal, c.px), true);
}

} // namespace zvforge
