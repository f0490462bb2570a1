// The bout overlay's arithmetic: sprite pixels from indexed pictures, the virtual screen's placement in the
// window, and the digit strips' glyph columns. The GL side (textures and quads) builds on these.
#pragma once

#include "core/types.h"

#include <cstddef>

#include <cstdint>
#include <vector>

namespace zv {

// Transparency of a sprite: a key value of 0 or more, KEY_NONE for opaque, KEY_LOW for indices 0 and 1.
constexpr int KEY_NONE = -1;
constexpr int KEY_LOW = -2;

struct SpritePixels {
    int w = 0, h = 0;          // the picture
    int tw = 0, th = 0;        // the texture: the next powers of two, at least 1
    float u1 = 0, v1 = 0;      // the used part of the texture
    std::vector<uint8_t> rgba; // tw x th, transparent black outside the picture
};

// Converts an indexed picture (rows `stride` apart) with a palette and transparency key.
SpritePixels make_sprite_pixels(const uint8_t* px, int w, int h, int stride, const Rgb* pal, int key);

// Where the 640 x 480 virtual screen sits in a window: scale and offset.
struct OverlaySpace {
    float sc, ox, oy;
};
OverlaySpace overlay_space(int w, int h);

// Column ranges of the glyphs of the "timer" strip (0 to 9 and infinity, 10) and the "rndnumbr" strip (0 to
// 9); 0 when the glyph does not exist.
int ui_timer_digit_x(int d, int* x0, int* x1);
int ui_round_digit_x(int d, int* x0, int* x1);

} // namespace zv
