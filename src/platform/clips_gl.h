// The GL side of the clips and the credits: their textures, kept for the whole run, and their frames on the
// overlay's 640 x 480 virtual screen.
#pragma once

#include "core/types.h"

namespace zv {

struct Game;

// The current clip's picture, doubled and centred; black when none is open.
void video_draw(const Game& g, int w, int h);
// The credits canvas through the menus' palette pal, over the whole virtual screen.
void credits_draw(const Game& g, const Rgb pal[256], int w, int h);

} // namespace zv
