// The menus' fonts and the typing terminal.
#include "dosfe/text.h"

#include "dosfe/menus.h"
#include "dosfe/screen.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zv {

namespace {

struct Glyph {
    char c;
    uint8_t w;
    uint16_t ofs; // the glyph's top-left byte in the 320-wide sheet
};

// The menu font: "A" to "T" on the first band, the rest on the second, 14 rows lower.
constexpr Glyph FONT_GLYPHS[] = {
    {' ', 13, 4784}, {'!', 12, 4736}, {'*', 13, 4768}, {'-', 16, 4750}, {':', 12, 4736}, {'A', 13, 0},
    {'B', 13, 16},   {'C', 13, 32},   {'D', 13, 48},   {'E', 13, 64},   {'F', 13, 80},   {'G', 13, 96},
    {'H', 13, 112},  {'I', 13, 128},  {'J', 13, 144},  {'K', 13, 159},  {'L', 13, 175},  {'M', 16, 190},
    {'N', 13, 207},  {'O', 13, 223},  {'P', 13, 239},  {'Q', 14, 255},  {'R', 13, 271},  {'S', 13, 287},
    {'T', 13, 303},  {'U', 13, 4480}, {'V', 13, 4496}, {'W', 16, 4511}, {'X', 13, 4528}, {'Y', 13, 4544},
    {'Z', 13, 4560}, {'0', 13, 4576}, {'1', 13, 4592}, {'2', 13, 4608}, {'3', 13, 4624}, {'4', 14, 4639},
    {'5', 13, 4655}, {'6', 13, 4671}, {'7', 13, 4687}, {'8', 13, 4703}, {'9', 13, 4719}, {'`', 0, 0},
};

// The configuration font; letters and digits run in steps of 10 and are spelled out here by their first.
constexpr Glyph CFONT_GLYPHS[] = {
    {'Y', 10, 6400}, {'Z', 10, 6410},  {'\\', 10, 6420}, {',', 10, 6429},  {'.', 10, 6436},  {'/', 10, 6451},
    {':', 10, 6463}, {'\'', 7, 6473},  {'#', 8, 6480},   {'[', 10, 6489},  {']', 10, 6501},  {'-', 10, 6510},
    {'*', 10, 9600}, {'+', 10, 9610},  {' ', 8, 9720},   {'(', 10, 12839}, {')', 10, 12850}, {'&', 10, 12860},
    {'`', 8, 12871}, {'=', 10, 12880}, {';', 10, 12890},
};
struct Run {
    char first, last;
    uint16_t ofs;
};
constexpr Run CFONT_RUNS[] = {{'A', 'L', 0}, {'M', 'X', 3200}, {'0', '9', 9620}};

// The menu font covers codes 32 to 96; others are not drawn.
constexpr int FONT_FIRST = 32, FONT_LAST = 96;

struct FontTable {
    std::array<uint8_t, 256> w{};
    std::array<uint16_t, 256> ofs{};
};

// Characters not listed take the glyph of "A".
constexpr FontTable build_font() {
    FontTable t;
    for (int c = FONT_FIRST; c <= FONT_LAST; ++c) t.w[c] = 13;
    for (const Glyph& g : FONT_GLYPHS) t.w[uint8_t(g.c)] = g.w, t.ofs[uint8_t(g.c)] = g.ofs;
    return t;
}

constexpr FontTable build_cfont() {
    FontTable t;
    for (int c = 0; c < 256; ++c) t.w[c] = 10;
    for (const Run& r : CFONT_RUNS)
        for (int c = r.first; c <= r.last; ++c) t.ofs[c] = uint16_t(r.ofs + 10 * (c - r.first));
    for (const Glyph& g : CFONT_GLYPHS) t.w[uint8_t(g.c)] = g.w, t.ofs[uint8_t(g.c)] = g.ofs;
    return t;
}

constexpr FontTable FONT = build_font();
constexpr FontTable CFONT = build_cfont();

bool in_font(uint8_t c) {
    return c >= FONT_FIRST && c <= FONT_LAST;
}

// One glyph onto the screen; pixel value v becomes base + v, rows outside [ylo, yhi) and columns outside the
// screen dropped.
void glyph(DosMenus& menus, const uint8_t* sheet, int ofs, int w, int h, int x, int y, int base, int ylo,
           int yhi) {
    for (int j = 0; j < h; ++j) {
        const int sy = y + j;
        if (sy < ylo || sy >= yhi) continue;
        const uint8_t* src = sheet + ofs + j * SCR_W;
        uint8_t* d = menus.pages.drawing + sy * SCR_W;
        for (int i = 0; i < w; ++i) {
            const int sx = x + i;
            if (sx >= 0 && sx < SCR_W && src[i]) d[sx] = uint8_t(base + src[i]);
        }
    }
}

// The menu font's characters in turn; rows clipped to [ylo, yhi).
void menu_text(DosMenus& menus, int x, int y, const char* s, int base, int ylo, int yhi) {
    for (; *s; ++s) {
        const uint8_t c = uint8_t(*s);
        if (!in_font(c)) continue;
        if (menus.fonts.menu)
            glyph(menus, menus.fonts.menu, FONT.ofs[c], FONT.w[c], FONT_H, x, y, base, ylo, yhi);
        x += FONT.w[c];
    }
}

// The rows of the scrolling high-score list.
constexpr int CLIP_TOP = 39, CLIP_BOTTOM = 181;

} // namespace

void text_draw(DosMenus& menus, int x, int y, const char* s, int colour) {
    // Menu text is placed inside the screen; rows outside it are dropped all the same rather than written
    // past the page.
    menu_text(menus, x, y, s, colour * 8, 0, SCR_H);
}

int text_width(const char* s) {
    int w = 0;
    for (; *s; ++s)
        if (in_font(uint8_t(*s))) w += FONT.w[uint8_t(*s)];
    return w;
}

void text_clip(DosMenus& menus, int x, int y, const char* s) {
    menu_text(menus, x, y, s, 0, CLIP_TOP, CLIP_BOTTOM + 1);
}

void ctext(DosMenus& menus, int x, int y, const char* s, int colour) {
    const uint8_t* sheet = menus.fonts.config ? menus.fonts.config : menus.pages.work + CFONT_IN_WORK;
    for (; *s; ++s) {
        const uint8_t c = uint8_t(*s);
        if (sheet) glyph(menus, sheet, CFONT.ofs[c], CFONT.w[c], CFONT_H, x, y, colour * 8, 0, SCR_H);
        x += CFONT.w[c];
    }
}

int ctext_width(const char* s) {
    int w = 0;
    for (; *s; ++s) w += CFONT.w[uint8_t(*s)];
    return w;
}

// ---- the typing terminal

namespace {

// Cells of the terminal font: 40 to a band of 8 rows; cell 0 is the blank, 95 the cursor.
constexpr int TCELLS_PER_BAND = 40, TBAND_BYTES = 2560, TCELL_BLANK = 0, TCELL_CURSOR = 95;
constexpr int TCELLS = 96; // the characters 32 to 127
constexpr int TCOLS = SCR_W / TFONT_CELL;
constexpr uint32_t BLINK_PIT = 159034;
// The trail behind the cursor, brightest next to it.
constexpr uint8_t GLOW[32] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5,
                              5, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};

void cell(const uint8_t* font, uint8_t* buf, int col, int row, int n) {
    if (!font || col < 0 || col >= TCOLS || row < 0) return;
    const uint8_t* src = font + (n / TCELLS_PER_BAND) * TBAND_BYTES + (n % TCELLS_PER_BAND) * TFONT_CELL;
    uint8_t* d = buf + row * TFONT_CELL * SCR_W + col * TFONT_CELL;
    for (int j = 0; j < TFONT_CELL; ++j)
        for (int i = 0; i < TFONT_CELL; ++i)
            if (src[j * SCR_W + i]) d[j * SCR_W + i] = src[j * SCR_W + i];
}

void scroll(const Terminal& t, uint8_t* buf) {
    const int w = std::min(t.cols, TCOLS) * TFONT_CELL;
    const int last = t.rows * TFONT_CELL;
    for (int y = 0; y < last; ++y) memmove(buf + y * SCR_W, buf + (y + TFONT_CELL) * SCR_W, size_t(w));
    for (int y = last; y < last + TFONT_CELL; ++y) memset(buf + y * SCR_W, 0, size_t(w));
}

// Types what is due by `now` on terminal t.
int type_due(Terminal& t, const uint8_t* font, uint8_t* buf, uint32_t now) {
    if (!t.txt || !*t.txt) {
        if (int32_t(now - t.blink) >= 0) {
            t.lit = !t.lit;
            cell(font, buf, t.col, t.row, t.lit ? TCELL_CURSOR : TCELL_BLANK);
            t.blink = now + BLINK_PIT;
        }
        return 1;
    }
    if (int32_t(now - t.next) < 0) return 0;
    do {
        const uint8_t c = uint8_t(*t.txt++);
        if (c == '|') {
            cell(font, buf, t.col, t.row, TCELL_BLANK);
            t.col = 0;
            if (t.row < t.rows)
                ++t.row;
            else
                scroll(t, buf);
        } else {
            const int n = c >= 32 && c - 32 < TCELLS ? c - 32 : TCELL_BLANK;
            cell(font, buf, t.col, t.row, n);
            ++t.col;
        }
        cell(font, buf, t.col, t.row, TCELL_CURSOR);
    } while (t.delay == 0 && *t.txt);
    t.next = now + t.delay;
    if (*t.txt) return 0;
    t.lit = 1;
    t.blink = now + BLINK_PIT;
    return 1;
}

} // namespace

void term_init(DosMenus& menus, int cols, int rows, uint32_t now, uint32_t delay) {
    menus.terminal = Terminal{};
    menus.terminal.cols = cols, menus.terminal.rows = rows, menus.terminal.next = now,
    menus.terminal.delay = delay;
}

void term_goto(DosMenus& menus, uint8_t* buf, const uint8_t* font, int col, int row, const char* text) {
    cell(font, buf, menus.terminal.col, menus.terminal.row, TCELL_BLANK);
    menus.terminal.col = col, menus.terminal.row = row, menus.terminal.txt = text, menus.terminal.lit = 1;
}

int term_type(DosMenus& menus, const uint8_t* font, uint8_t* buf, uint32_t now) {
    // Typed on a copy: the glyphs' byte stores could otherwise be the record's bytes, and every field would
    // be read again after each of them.
    Terminal t = menus.terminal;
    const int done = type_due(t, font, buf, now);
    menus.terminal = t;
    return done;
}

void term_glow(DosMenus& menus, uint8_t* scr, int done, int colour) {
    const int x_end = (menus.terminal.col + 1) * TFONT_CELL; // just past the cursor cell
    const int y0 = menus.terminal.row * TFONT_CELL;
    for (int i = done ? 32 - TFONT_CELL : 0; i < 32; ++i) {
        const int x = x_end - 32 + i;
        if (x < 0 || x >= SCR_W) continue;
        for (int y = y0; y < y0 + TFONT_CELL && y < SCR_H; ++y) {
            uint8_t& p = scr[y * SCR_W + x];
            if (p == colour) p = uint8_t(colour + GLOW[i]);
        }
    }
}

} // namespace zv
