// The DOS menus' look: their palettes, drawing helpers and the three bitmap fonts the menus cut from their
// pictures. A menu picture decodes to a DOS picture (palette 32 bytes in, 320 x 200 pixels 800 bytes in)
// followed by extra sheets, 320 pixels wide, from byte 64800: fonts and sprites. Offsets below are bytes into
// the decoded file, as the menus count them.
#pragma once

#include "font.h"
#include "formats.h"
#include "front_fighters.h"

#include <cstdint>
#include <string>

namespace zvforge {

constexpr int SHEET_W = 320;
constexpr size_t PIXELS_AT = 800;  // first pixel of a 256-colour DOS picture
constexpr size_t EXTRA_AT = 64800; // first byte after a 320 x 200 picture's pixels

// The menu font: 14 rows tall, each glyph at a fixed byte offset of its sheet. Glyph pixels are 1 to 7
// (dark to bright); the menus add a colour block times 8.
struct GlyphAt {
    char c;
    int w;
    int ofs;
};
constexpr int FONT_H = 14;
constexpr GlyphAt FONT_GLYPHS[] = {
    {' ', 13, 4784}, {'!', 12, 4736}, {'*', 13, 4768}, {'-', 16, 4750}, {'A', 13, 0},    {'B', 13, 16},
    {'C', 13, 32},   {'D', 13, 48},   {'E', 13, 64},   {'F', 13, 80},   {'G', 13, 96},   {'H', 13, 112},
    {'I', 13, 128},  {'J', 13, 144},  {'K', 13, 159},  {'L', 13, 175},  {'M', 16, 190},  {'N', 13, 207},
    {'O', 13, 223},  {'P', 13, 239},  {'Q', 14, 255},  {'R', 13, 271},  {'S', 13, 287},  {'T', 13, 303},
    {'U', 13, 4480}, {'V', 13, 4496}, {'W', 16, 4511}, {'X', 13, 4528}, {'Y', 13, 4544}, {'Z', 13, 4560},
    {'0', 13, 4576}, {'1', 13, 4592}, {'2', 13, 4608}, {'3', 13, 4624}, {'4', 14, 4639}, {'5', 13, 4655},
    {'6', 13, 4671}, {'7', 13, 4687}, {'8', 13, 4703}, {'9', 13, 4719}};
// ":" shares the glyph of "!" at 4736.

// The configuration font: 10 rows tall, on bands 10 rows apart.
constexpr int CFONT_H = 10;
constexpr GlyphAt CFONT_GLYPHS[] = {
    {'A', 10, 0},    {'B', 10, 10},    {'C', 10, 20},    {'D', 10, 30},    {'E', 10, 40},   {'F', 10, 50},
    {'G', 10, 60},   {'H', 10, 70},    {'I', 10, 80},    {'J', 10, 90},    {'K', 10, 100},  {'L', 10, 110},
    {'M', 10, 3200}, {'N', 10, 3210},  {'O', 10, 3220},  {'P', 10, 3230},  {'Q', 10, 3240}, {'R', 10, 3250},
    {'S', 10, 3260}, {'T', 10, 3270},  {'U', 10, 3280},  {'V', 10, 3290},  {'W', 10, 3300}, {'X', 10, 3310},
    {'Y', 10, 6400}, {'Z', 10, 6410},  {'\\', 10, 6420}, {',', 10, 6429},  {'.', 10, 6436}, {'/', 10, 6451},
    {':', 10, 6463}, {'\'', 7, 6473},  {'#', 8, 6480},   {'[', 10, 6489},  {']', 10, 6501}, {'-', 10, 6510},
    {'*', 10, 9600}, {'+', 10, 9610},  {'0', 10, 9620},  {'1', 10, 9630},  {'2', 10, 9640}, {'3', 10, 9650},
    {'4', 10, 9660}, {'5', 10, 9670},  {'6', 10, 9680},  {'7', 10, 9690},  {'8', 10, 9700}, {'9', 10, 9710},
    {' ', 8, 9720},  {'(', 10, 12839}, {')', 10, 12850}, {'&', 10, 12860}, {'`', 8, 12871}, {'=', 10, 12880},
    {';', 10, 12890}};

// The 8 x 8 terminal font: 40 cells per band of 8 rows, cell c - 32 for character c; cell 95 is the cursor.
constexpr int TERM_CELLS = 96, TERM_BAND = 40, TERM_BYTES = 3 * TERM_BAND * 64;

Colour lerp(Colour a, Colour b, float t);
Colour rgb_colour(uint32_t rgb);
// n entries from `first`, running from a to b.
void ramp(Palette& p, int first, int n, Colour a, Colour b);

// The common menu palette. 1 to 31: four text colour blocks of 7 shades (gold, white, ice blue, red);
// 32: the terminal's green and 33 to 39 its glow; 40 to 55 steel; 56 to 63 gold; 64 to 71 skin; 72 to 107
// four shades of each fighter's colour; 108 to 127 the backdrop's own ramp, dark to light. 128 to 255 stay
// black: the portrait clips fill them.
Palette menu_palette(Colour dark, Colour light);
constexpr int STEEL = 40, GOLD = 56, SKIN = 64, FCOL = 72, BACK = 108, TERM_GREEN = 32;
inline uint8_t steel(int s) {
    return uint8_t(STEEL + (s < 0 ? 0 : s > 15 ? 15 : s));
}
inline uint8_t back(int s) {
    return uint8_t(BACK + (s < 0 ? 0 : s > 19 ? 19 : s));
}

// Draws into a sheet by byte offset (rows SHEET_W apart), as the menus read it.
void menu_font(Canvas& c, size_t at);
void config_font(Canvas& c, size_t at);
// fg for the strokes; bg fills the cells (0: transparent), so that a typed cell covers what was there.
void term_font(Canvas& c, size_t at, uint8_t fg, uint8_t bg);

// Text with the 5 x 7 face at any scale, shaded top to bottom through `shades`, with a shadow one pixel
// down and right in `shadow` (0: none).
void shaded_text(Canvas& c, const std::string& s, int x, int y, int sx, int sy,
                 const std::vector<uint8_t>& shades, uint8_t shadow);
int shaded_width(const std::string& s, int sx);

// A bevelled steel panel over [x0, x1) x [y0, y1): light top-left edge, dark bottom-right, brushed face.
void steel_panel(Canvas& c, int x0, int y0, int x1, int y1);
// A recessed window: dark face with a shadowed top-left edge.
void inset(Canvas& c, int x0, int y0, int x1, int y1, uint8_t face);
// The backdrop: a vertical sweep through the backdrop ramp with faint horizontal scan lines and stars.
void backdrop(Canvas& c, int y0, int y1, unsigned seed);
// A fighter's face, 40 x 32, at (x, y): shoulders in the fighter's colour, head, hair, eyes.
void fighter_face(Canvas& c, int x, int y, int fighter);
// The face for an unknown player: a question mark on a dark plate.
void blank_face(Canvas& c, int x, int y);

// A menu picture: the 320 x 200 picture and, below it, `extra` rows of sheets; CMP-packed for the DOS data.
Bytes front_file(const Palette& pal, const Canvas& c);

// Deterministic noise 0..255 for textures.
unsigned noise(unsigned x, unsigned y, unsigned seed);

} // namespace zvforge
