// Shared value types of the whole engine: points, texture coordinates, palette colours.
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

} // namespace zv
