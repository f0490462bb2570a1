// The credits of the 3D menus: a small script from the archive read line by line into name cards that fade
// in and out, lists that scroll up, sounds and clips, drawn with a bitmap font onto an 8-bit 640 x 480
// canvas. The program converts the canvas through the menus' palette and shows it.
#pragma once

#include "core/types.h"
#include "fe3d/exe_data.h"
#include "game/game.h"

#include <cstddef>
#include <cstdint>

namespace zv {

constexpr double CR_STEP = 0.06; // seconds per scroll step of 3 pixels: 50 pixels a second
constexpr int CR_SCROLL_PX = 3;
constexpr int CR_KEY_ESCAPE = 27; // keys that cut the credits short
constexpr int CR_KEY_SPACE = 32;

// Starts the credits, or goes straight to the menus' entry 2 when videos are off, the archive lacks the
// script or the font, or the 3D menus are not loaded.
void credits_start(Game& g);
// Sets the credits going on a script and a font sheet, with the letter tables of the menus' data (null: every
// letter from column 0, 16 wide). The part of credits_start after its checks; leaves the state alone.
void credits_begin(Game& g, const char* txt, size_t n, const Pixmap& font, const ExeData* exe);
// One step of dt seconds.
void credits_update(Game& g, double dt);
void credits_end(Game& g);
// The queue of a credits clip is over.
void cr_clip_done(Game& g);
// Escape or Space while the credits show: they end at their next step. 1 when the key was one of them.
int credits_key(Game& g, int key);

// Reads the letter tables of both fonts from the menus' data.
void cr_font_tables(Credits& cr, const ExeData* exe);
// Draws str onto the canvas with its first glyph's top-left at (320 + x, 240 + y), big or small font.
void cr_text(Credits& cr, int x, int y, const char* str, int big);
// The width the list reader gives str in the big or the small font.
int cr_measure(const Credits& cr, const char* str, int big);
// Reads the next script line into cr.line; 0 at the end of the script.
int cr_next_line(Credits& cr);
// The shown canvas as 640 x 480 R, G, B bytes through pal, at the credits' brightness.
void credits_rgb(const Credits& cr, const Rgb pal[256], uint8_t* out);

} // namespace zv
