// Tournament registration: the players type their names (at most six letters or digits) into a list; a
// blank name ends the typing, and computer players fill the list up to four or eight.
#include "audio/music.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"
#include "dosfe/text.h"
#include "dosfe/tour_screens.h"

#include <cstdio>
#include <cstring>

namespace zv {

namespace {

// Cells of the terminal font: 40 to a band of 8 rows; cell 0 is the blank, 95 the cursor.
constexpr int CELLS_PER_BAND = 40, BAND_BYTES = 2560, CELL_BLANK = 0, CELL_CURSOR = 95;
// Cell numbers are character codes less 32, so 'A' (65) is cell 33, and 127 lands on the cursor's
// cell 95.
constexpr int GLYPH_FIRST = 32, GLYPH_LAST = 123;
constexpr int TERM_STRIDE = SCR_W;

// One cell of the terminal font at (x, y) of a buffer, non-zero pixels only, columns from max_x on dropped.
void cell8(uint8_t* dst, int stride, const uint8_t* font, int x, int y, int n, int max_x) {
    if (!font || !dst) return;
    // Cell 95 is in band 2 at place 15, so it starts at 2 x 2560 + 15 x 8 = 5240.
    const uint8_t* src = font + (n / CELLS_PER_BAND) * BAND_BYTES + (n % CELLS_PER_BAND) * TFONT_CELL;
    for (int j = 0; j < TFONT_CELL; ++j)
        for (int i = 0; i < TFONT_CELL; ++i) {
            const int px = x + i;
            const uint8_t v = src[j * SCR_W + i];
            // Zero pixels leave the buffer as it was, so a cell covers what lies under it only
            // where its own pixels are non-zero. Rows are not checked; the caller must keep y
            // inside the buffer.
            if (v && px >= 0 && px < max_x) dst[(y + j) * stride + px] = v;
        }
}

void t2_put(Term2& t, const uint8_t* font, int n) {
    if (t.col < 0 || t.col >= t.cols) return; // nothing is written outside the terminal
    cell8(t.buf, TERM_STRIDE, font, t.col * TFONT_CELL, t.row * TFONT_CELL, n, TERM_STRIDE);
}

// rows is the index of the last row, so the terminal holds rows + 1 of them. Lines move up from
// the top down, each read before it is overwritten, and only cols x 8 bytes wide, so the picture
// beside the list stays.
void t2_scroll(Term2& t) {
    if (!t.buf) return;
    const size_t w = size_t(t.cols) * TFONT_CELL;
    const int last = t.rows * TFONT_CELL;
    for (int y = 0; y < last; ++y)
        memmove(t.buf + y * TERM_STRIDE, t.buf + (y + TFONT_CELL) * TERM_STRIDE, w);
    for (int y = last; y < last + TFONT_CELL; ++y) memset(t.buf + y * TERM_STRIDE, 0, w);
}

} // namespace

void t2_cell(Term2& t, const uint8_t* font, int idx) {
    t2_put(t, font, idx);
}

void t2_str(Term2& t, const uint8_t* font, const char* s) {
    // Clears the cursor from the current cell; col does not move, so the first character goes into
    // that same cell.
    t2_put(t, font, CELL_BLANK);
    for (; *s; ++s) {
        const uint8_t c = uint8_t(*s);
        if (c == '|') {
            t.col = 0;
            // On the last row the text scrolls and row stays put, which keeps later writes inside
            // the terminal.
            if (t.row < t.rows)
                ++t.row;
            else
                t2_scroll(t);
            continue;
        }
        t2_put(t, font, c >= GLYPH_FIRST && c <= 127 ? c - GLYPH_FIRST : CELL_BLANK);
        // col also advances past the right edge, where t2_put drops the characters: a long line is
        // cut, not wrapped.
        ++t.col;
    }
}

void tglyphs(uint8_t* dst, int stride, const uint8_t* font, int x, int y, const char* s) {
    constexpr int MAX_X = 640;
    for (; *s; ++s, x += TFONT_CELL) {
        const uint8_t c = uint8_t(*s);
        if (c >= GLYPH_FIRST && c <= GLYPH_LAST)
            cell8(dst, stride, font, x, y, c - GLYPH_FIRST, stride < MAX_X ? stride : MAX_X);
    }
}

// ---- registration

namespace {

constexpr uint32_t CPU_PIT = 596377;     // a computer player every 0.5 s
constexpr uint32_t END_PIT = 2 * PIT_HZ; // the full list stays 2 s
constexpr uint32_t BLINK_PIT = 159034;
constexpr uint32_t FRAME_PIT = 19879; // 60 frames a second
constexpr int NAME_COL = 3;           // after "%d: "
constexpr int PLAYERS_MAX = 8;

// Compares with the first r.n players only, so add_cpu can build its candidate in slot r.n without
// it matching itself.
bool name_taken(DosMenus& menus, const Registration& r, const char* name) {
    for (int i = 0; i < r.n; ++i)
        if (strcmp(menus.tournament.players[i].name, name) == 0) return true;
    return false;
}

// With typing off, reg_key takes nothing but Escape; with closing on, reg_tick returns the player
// count once due is reached.
void close_after(Registration& r, uint32_t now) {
    r.typing = 0;
    r.closing = 1;
    r.due = now + END_PIT;
}

void cursor(Registration& r, int lit) {
    r.cursor_lit = lit;
    t2_cell(r.list, r.font, lit ? CELL_CURSOR : CELL_BLANK);
}

void enter(DosMenus& menus, Registration& r, uint32_t now) {
    if (r.len == 0) {
        // The blank row is where the first computer player is listed.
        cursor(r, 0);
        // The unused number prompt is overwritten by the first computer player, whose line has no
        // "|" in front.
        r.list.col = 0;
        r.typing = 0;
        // Four names close the list at once, five are filled up to eight, and none at all still
        // gives four computer players.
        if (r.n > 0 && r.n % 4 == 0)
            close_after(r, now);
        else
            r.due = now + CPU_PIT;
        return;
    }
    menus.tournament.players[r.n].human = 1;
    r.n += 1;
    r.len = 0;
    // The eighth name ends the typing here, before a prompt for a ninth could be written.
    if (r.n == PLAYERS_MAX) {
        cursor(r, 0);
        close_after(r, now);
        return;
    }
    char s[16];
    snprintf(s, sizeof s, "|%d: ", r.n + 1);
    t2_str(r.list, r.font, s);
    cursor(r, 1);
}

void add_cpu(DosMenus& menus, Registration& r, uint32_t now) {
    TPlayer& p = menus.tournament.players[r.n];
    do {
        // The number carries on from the previous computer player and skips names already in the
        // list.
        r.cpu += 1;
        snprintf(p.name, sizeof p.name, "CPU %d", r.cpu & 0xffff); // at most 16 are ever needed
    } while (name_taken(menus, r, p.name));
    p.human = 0;
    r.n += 1;
    char s[24];
    snprintf(s, sizeof s, "%s%d: %s", r.cpu_lines ? "|" : "", r.n, p.name);
    r.cpu_lines += 1;
    t2_str(r.list, r.font, s);
    if (r.n % 4 == 0)
        close_after(r, now);
    else
        r.due = now + CPU_PIT;
}

} // namespace

// The caller sets list and font beforehand; they are saved across the reset. Emptying every name
// matters too, because reg_key stores letters without writing a terminator after them.
void reg_begin(DosMenus& menus, Registration& r, uint32_t now) {
    const Term2 list = r.list;
    const uint8_t* font = r.font;
    r = Registration{};
    r.list = list;
    r.font = font;
    for (TPlayer& p : menus.tournament.players) p = TPlayer{{}, 0, 1};
    t2_str(r.list, r.font, "1: ");
    cursor(r, 1);
    r.blink = now + BLINK_PIT;
}

int reg_key(DosMenus& menus, Registration& r, int sc, uint32_t now) {
    if (sc == SC_ESC) return 1;
    if (!r.typing) return 0;
    if (sc == SC_DELETE) {
        r.len = 0;
        memset(menus.tournament.players[r.n].name, 0, sizeof menus.tournament.players[r.n].name);
        char s[24];
        // The blanks run over the longest name and the cursor behind it. t2_str leaves col after
        // them, so it is set back to the name's first cell.
        snprintf(s, sizeof s, "%d:         ", r.n + 1);
        r.list.col = 0;
        t2_str(r.list, r.font, s);
        r.list.col = NAME_COL;
        cursor(r, 1);
        return 0;
    }
    if (sc < 0 || sc >= KEYCHAR_COUNT || !KEYCHAR[sc]) return 0;
    const char c = KEYCHAR[sc];
    if (c == '\r') {
        enter(menus, r, now);
    } else if (c == '\b') {
        // Without this, backspace would run into the number prompt and index before the name.
        if (r.len == 0) return 0;
        // The cursor is cleared in its own cell first, then the letter to its left, where the
        // cursor is lit again.
        cursor(r, 0);
        menus.tournament.players[r.n].name[--r.len] = 0;
        r.list.col -= 1;
        t2_cell(r.list, r.font, CELL_BLANK);
        cursor(r, 1);
    } else if (r.len < REG_NAME_MAX) {
        menus.tournament.players[r.n].name[r.len++] = c;
        const char s[2] = {c, 0};
        t2_str(r.list, r.font, s);
        cursor(r, 1);
    }
    return 0;
}

int reg_tick(DosMenus& menus, Registration& r, uint32_t now) {
    if (r.typing) {
        // The signed difference keeps the comparison right when the tick counter wraps: now 5
        // against blink 0xFFFFFFFB gives 10, so it is due.
        if (int32_t(now - r.blink) >= 0) {
            cursor(r, !r.cursor_lit);
            r.blink = now + BLINK_PIT;
        }
        return 0;
    }
    if (int32_t(now - r.due) < 0) return 0;
    // A non-zero result ends the registration; until then each due time adds one computer player,
    // and add_cpu sets the next.
    if (r.closing) return r.n;
    add_cpu(menus, r, now);
    return 0;
}

// Returns the number of players, four or eight, or 0 on Escape or quit. Both fonts used here lie
// in the picture loaded into the scratch block, so that block must stay untouched until the loop
// ends.
int tour_register(DosMenus& menus) {
    constexpr int PIC_ROWS = 199;
    constexpr size_t TERM_FONT = PIC_EXTRA, CFONT_SHEET = 72480;
    constexpr int TITLE_X = 100, TITLE_Y = 4;
    constexpr int HELP_X = 32, HELP_Y = 144, HELP_COLS = 32, HELP_ROWS = 4;
    constexpr int LIST_X = 112, LIST_Y = 48, LIST_COLS = 14, LIST_ROWS = 9;

    load_into(menus, menus.pages.work, WORK_PIC, "revur/front/register.cmp");
    memcpy(menus.pages.palette_next, menus.pages.work + PIC_PAL, sizeof menus.pages.palette_next);
    pal_apply(menus);
    music_play(3);
    memset(menus.pages.drawing, 0, SCR_SIZE);
    rect_copy(menus, 0, 0, menus.pages.work + PIC_PIXELS, SCR_W, PIC_ROWS);
    const uint8_t* saved_sheet = menus.fonts.config;
    menus.fonts.config = menus.pages.work + CFONT_SHEET;
    ctext(menus, TITLE_X, TITLE_Y, "REGISTRATION", 0);
    menus.fonts.config = saved_sheet;

    const uint8_t* font = menus.pages.work + TERM_FONT;
    Term2 help{menus.pages.drawing + HELP_Y * SCR_W + HELP_X, HELP_COLS, HELP_ROWS, 0, 0};
    t2_str(help, font, "    PLEASE ENTER YOUR NAMES||  ENTER A BLANK NAME TO FINISH");

    Registration r;
    // Last row index 9 means ten rows, so eight players fit without scrolling.
    r.list = Term2{menus.pages.drawing + LIST_Y * SCR_W + LIST_X, LIST_COLS, LIST_ROWS, 0, 0};
    r.font = font;
    uint32_t due = fe_time(menus);
    reg_begin(menus, r, due);
    int n = 0;
    while (!menus.flow.quit) {
        const uint32_t now = fe_time(menus);
        // Fresh presses in scan-code order; Escape's scripted press counts as well.
        for (int sc = 1; sc < 256; ++sc) {
            if (!key_take(menus, sc)) continue;
            if (reg_key(menus, r, sc, now)) {
                memset(menus.pages.drawing, 0, SCR_SIZE);
                return 0;
            }
        }
        n = reg_tick(menus, r, now);
        flip(menus);
        if (n) break;
        // Counted from the previous due time, not from now, so a late frame does not shift the
        // ones after it.
        due += FRAME_PIT;
        wait_until(menus, due);
    }
    memset(menus.pages.drawing, 0, SCR_SIZE);
    return menus.flow.quit ? 0 : n;
}

} // namespace zv
