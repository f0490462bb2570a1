// How the game's window first appears: its size within the desktop's usable area, and its icon.
#pragma once

#include <cstdint>

namespace zv {

constexpr int WINDOW_W = 1280, WINDOW_H = 960;
constexpr int ICON_SIZE = 64;

struct WindowSize {
    int w, h;
};

// 1280 x 960, or the largest 4:3 size that fits an area smaller than that; an unknown area (0 or less)
// keeps 1280 x 960.
WindowSize initial_window_size(int usable_w, int usable_h);

// The game's icon, ICON_SIZE x ICON_SIZE RGBA pixels (rows top to bottom): a "Z" in a ring on a dark disc,
// the same figure as the desktop icon zarvok.svg.
void game_icon_rgba(uint8_t out[ICON_SIZE * ICON_SIZE * 4]);

} // namespace zv
