// Drawing the bout overlay with fixed-function OpenGL: the sprites' textures, the overlay's screen space and
// its drawing calls, and the one entry point that draws the current frame's overlay over the fight.
#pragma once

#include "ui/layout.h"
#include "ui/sprites.h"

namespace zv {

// Open overlay drawing on the 640 x 480 virtual screen (ui_begin) or the 320 x 200 one (ui_begin_dos), and
// close it, restoring the 3D state.
void ui_begin(int w, int h);
void ui_begin_dos(int w, int h);
void ui_end();

void ui_draw(const Sprite* s, float x, float y, float sc, float a);
void ui_draw_c(const Sprite* s, float x, float y, float sc, float a);
void ui_draw_part(const Sprite* s, int sx0, int sx1, float x, float y, float sc, float a);
void ui_draw_sub(const Sprite* s, int sx, int sy, int sw, int sh, float x, float y);
void ui_rect(float x0, float y0, float x1, float y1, float r, float g, float b, float a);

// Lays out and draws the overlay of the match seen through v in a window of w x h pixels.
void overlay_draw(const OverlayView& v, int w, int h);

} // namespace zv
