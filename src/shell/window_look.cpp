#include "shell/window_look.h"

#include <algorithm>
#include <cmath>

namespace zv {

WindowSize initial_window_size(int usable_w, int usable_h) {
    if (usable_w <= 0 || usable_h <= 0) return {WINDOW_W, WINDOW_H};
    // Whole multiples of 4 x 3 keep the shape exact.
    const int units = std::min({WINDOW_W / 4, usable_w / 4, usable_h / 3});
    return {std::max(units, 1) * 4, std::max(units, 1) * 3};
}

namespace {

// Distance from point p to the segment a-b, in icon pixels.
float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

} // namespace

void game_icon_rgba(uint8_t out[ICON_SIZE * ICON_SIZE * 4]) {
    // In a 64-unit square: a disc of radius 30 at the centre, a ring between radius 25 and 29, and a "Z" of
    // three strokes 6 units wide from (20, 20) to (44, 20) to (20, 44) to (44, 44). Four samples a pixel
    // smooth the edges.
    constexpr float C = 32, R_DISC = 30, R_IN = 25, R_OUT = 29, HALF_STROKE = 3;
    constexpr uint8_t DISC[3] = {24, 20, 40}, RING[3] = {226, 120, 24}, ZED[3] = {240, 236, 226};
    for (int y = 0; y < ICON_SIZE; ++y)
        for (int x = 0; x < ICON_SIZE; ++x) {
            float acc[4] = {};
            for (int s = 0; s < 4; ++s) {
                const float px = float(x) + 0.25f + 0.5f * float(s & 1),
                            py = float(y) + 0.25f + 0.5f * float(s >> 1);
                const float r = std::hypot(px - C, py - C);
                if (r > R_DISC) continue;
                const uint8_t* c = DISC;
                if (r >= R_IN && r <= R_OUT) c = RING;
                const float z = std::min({segment_distance(px, py, 20, 20, 44, 20),
                                          segment_distance(px, py, 44, 20, 20, 44),
                                          segment_distance(px, py, 20, 44, 44, 44)});
                if (z <= HALF_STROKE) c = ZED;
                for (int k = 0; k < 3; ++k) acc[k] += c[k];
                acc[3] += 255;
            }
            uint8_t* o = out + (y * ICON_SIZE + x) * 4;
            // Colours are averaged over the covered samples only, so the edge fades in alpha, not to black.
            const float covered = acc[3] / 255;
            for (int k = 0; k < 3; ++k) o[k] = covered > 0 ? uint8_t(acc[k] / covered + 0.5f) : 0;
            o[3] = uint8_t(acc[3] / 4 + 0.5f);
        }
}

} // namespace zv
