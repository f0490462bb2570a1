// The tournament's screens: registration with its immediate terminal, the bracket shown before each match
// and the final ranking. The pieces they decide by (what a key does to the entries, which matches the
// bracket shows, who ranks where) are here apart from the drawing so they can be checked on their own.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

struct DosMenus;

// ---- the 8 x 8 terminal font drawn at once

// A terminal that writes straight into an 8-bit buffer with 320-byte rows.
struct Term2 {
    uint8_t* buf = nullptr;
    int cols = 0; // columns; the width that scrolls
    int rows = 0; // the index of the last row
    int col = 0, row = 0;
};
// Blanks the cursor cell, then writes s: "|" goes to column 0 of the next row (past the last row the text
// area scrolls up one row); any other character is drawn at the cursor, which moves one column on.
void t2_str(Term2& t, const uint8_t* font, const char* s);
// Draws font cell idx at the cursor.
void t2_cell(Term2& t, const uint8_t* font, int idx);
// Text in the terminal font into any buffer of `stride` bytes a row (characters 32 to 123, pixels past
// column 639 dropped, 0 transparent).
void tglyphs(uint8_t* dst, int stride, const uint8_t* font, int x, int y, const char* s);

// ---- registration

// What a DOS scan code types: letters and digits, '\b' backspace, '\r' Enter; 0 nothing.
constexpr int KEYCHAR_COUNT = 58;
constexpr char KEYCHAR[KEYCHAR_COUNT] = {
    0,   0,   '1', '2', '3', '4', '5', '6', '7',  '8', '9', '0', 0,   0,   '\b', 0,   'Q', 'W', 'E', 'R',
    'T', 'Y', 'U', 'I', 'O', 'P', 0,   0,   '\r', 0,   'A', 'S', 'D', 'F', 'G',  'H', 'J', 'K', 'L', 0,
    0,   0,   0,   0,   'Z', 'X', 'C', 'V', 'B',  'N', 'M', 0,   0,   0,   0,    0,   0,   0};
constexpr int SC_DELETE = 211;
constexpr int REG_NAME_MAX = 6;

// The registration in progress; menus.tournament.players holds the entries.
struct Registration {
    Term2 list; // the entries, one a row
    const uint8_t* font = nullptr;
    int n = 0;          // players registered
    int len = 0;        // characters of the name being typed (menus.tournament.players[n])
    int typing = 1;     // names are still being typed
    int closing = 0;    // the count is complete: the screen ends at `due`
    int cpu = 0;        // the last running number given to a computer player
    int cpu_lines = 0;  // computer players listed so far
    uint32_t due = 0;   // the next computer player, or the end
    int cursor_lit = 0; // the cursor cell shows the cursor
    uint32_t blink = 0; // when it blinks next
};
// Resets every entry to an empty human and opens the first row "1: ".
void reg_begin(DosMenus& menus, Registration& r, uint32_t now);
// One fresh key by scan code; 1 when it cancels the registration (Escape).
int reg_key(DosMenus& menus, Registration& r, int sc, uint32_t now);
// Time passing: computer players join, the cursor blinks. The player count once the screen is over, else 0.
int reg_tick(DosMenus& menus, Registration& r, uint32_t now);

// ---- the bracket screen

// The panorama behind the bracket, 640 x 200, and its palette; copied once per tournament, emptied when a
// tournament is set up anew.
constexpr int TPAN_W = 640, TPAN_H = 200;

// The matches the bracket shows before the match at play-order position ia: up to four, in play order.
int tour_shown(DosMenus& menus, int ia, int out[4]);

// ---- the ranking

// Players by place from the last four matches, winner then loser; unplayed matches are skipped.
int tour_ranking(DosMenus& menus, int out[8]);
// The first place shown at frame f of the ranking screen with `places` places, four to a page.
int tour_page_first(int frame, int places);

} // namespace zv
