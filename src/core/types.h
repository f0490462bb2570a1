// Shared value types of the whole engine: points, texture coordinates, palette colours, a player's input.
#pragma once

#include <cstdint>

namespace zv {

struct Vec2 {
    float u = 0, v = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// A player's input bits, forward and back relative to the way he faces; the fight and both menus read them.
enum : unsigned {
    IN_FWD = 1,
    IN_BACK = 2,
    IN_DOWN = 4,
    IN_UP = 8,
    IN_PUNCH = 16,
    IN_KICK = 32,
};

} // namespace zv
