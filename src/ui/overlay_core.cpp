/*
 * Converts indexed pictures to padded RGBA pixels, fits the virtual screen into a window and finds
 * digit columns, using only its arguments and two constant tables.
 */
#include "ui/overlay_core.h"

#include "present/texture.h"

namespace zv {

namespace {
// Each pair is a first column and an exclusive end, so 0 is 23 wide and 1 only 13.
constexpr int TIMER_X[11][2] = {{0, 23},    {26, 39},   {48, 71},   {72, 95},   {96, 119}, {120, 143},
                                {144, 166}, {168, 191}, {192, 214}, {216, 238}, {240, 264}};
constexpr int ROUND_X[10][2] = {{0, 26},    {30, 44},   {50, 76},   {77, 103},  {104, 130},
                                {131, 157}, {158, 184}, {185, 211}, {212, 238}, {239, 265}};
} // namespace

SpritePixels make_sprite_pixels(const uint8_t* px, int w, int h, int stride, const Rgb* pal, int key) {
    SpritePixels s;
    s.w = w, s.h = h;
    s.tw = next_pot(w), s.th = next_pot(h);
    s.u1 = float(w) / float(s.tw);
    s.v1 = float(h) / float(s.th);
    // The zero fill is what makes skipped pixels and the padding transparent.
    s.rgba.assign(size_t(s.tw) * size_t(s.th) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = px[size_t(y) * size_t(stride) + size_t(x)];
            bool clear = key >= 0 ? v == key : key == KEY_LOW && v <= 1;
            if (clear) continue;
            uint8_t* o = &s.rgba[(size_t(y) * size_t(s.tw) + size_t(x)) * 4];
            o[0] = pal[v].r, o[1] = pal[v].g, o[2] = pal[v].b, o[3] = 255;
        }
    return s;
}

// Height sets the scale unless the width would overflow: at 1280 x 1024 it would need 1365
// columns, so the scale drops to 2, leaving 32 rows above and below.
OverlaySpace overlay_space(int w, int h) {
    float s = float(h) / 480.0f;
    if (640.0f * s > float(w)) s = float(w) / 640.0f;
    return {s, (float(w) - 640.0f * s) / 2, (float(h) - 480.0f * s) / 2};
}

int ui_timer_digit_x(int d, int* x0, int* x1) {
    if (d < 0 || d > 10) return 0;
    *x0 = TIMER_X[d][0], *x1 = TIMER_X[d][1];
    return 1;
}

int ui_round_digit_x(int d, int* x0, int* x1) {
    if (d < 0 || d > 9) return 0;
    *x0 = ROUND_X[d][0], *x1 = ROUND_X[d][1];
    return 1;
}

} // namespace zv
