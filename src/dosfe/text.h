// The menus' three bitmap fonts (menu, configuration, terminal) and the typing terminal. Every glyph sheet
// is 320 pixels wide, one palette index per pixel, 0 transparent.
#pragma once

#include <cstdint>

namespace zv {

struct DosMenus;

constexpr int FONT_H = 14, CFONT_H = 10, TFONT_CELL = 8;
// Where the configuration pictures keep the configuration font in the scratch block.
constexpr int CFONT_IN_WORK = 65000;

// Menu font: glyph pixel c becomes colour x 8 + c; columns outside the screen are dropped, rows are not
// clipped (callers keep menu text inside the screen).
void text_draw(DosMenus& menus, int x, int y, const char* s, int colour);
int text_width(const char* s);
// Menu font with the raw glyph values, only rows 39 to 181 (the scrolling high-score list).
void text_clip(DosMenus& menus, int x, int y, const char* s);
// Configuration font: colour x 8 + c, clipped to the screen.
void ctext(DosMenus& menus, int x, int y, const char* s, int colour);
int ctext_width(const char* s);

// One typing terminal at a time.
struct Terminal {
    int cols = 0, rows = 0;       // columns that scroll; the index of the last row
    int col = 0, row = 0;         // cursor cell
    uint32_t next = 0, delay = 0; // when the next character is due; ticks per character (0: all at once)
    const char* txt = nullptr;    // the rest still to type
    uint32_t blink = 0;           // when the cursor blinks next, once done
    int lit = 1;                  // the cursor shows
};

void term_init(DosMenus& menus, int cols, int rows, uint32_t now, uint32_t delay);
// Erases the cursor, moves it to (col, row) and sets the text to type ("|" breaks the line).
void term_goto(DosMenus& menus, uint8_t* buf, const uint8_t* font, int col, int row, const char* text);
// Types what is due by `now` into buf (320-pixel rows); 1 once the whole text is typed.
int term_type(DosMenus& menus, const uint8_t* font, uint8_t* buf, uint32_t now);
// The fading trail behind the cursor on its row: pixels equal to `colour` brighten toward it.
void term_glow(DosMenus& menus, uint8_t* scr, int done, int colour);

} // namespace zv
