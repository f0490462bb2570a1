// A tiny true-colour painter for the demo clips: shapes, gradients, block letters and stick-figure
// fighters, and a synthesiser for their sound tracks.
#pragma once

#include "video_codec.h"

#include <string_view>

namespace zvforge {

uint32_t rgb(int r, int g, int b);
uint32_t mix(uint32_t a, uint32_t b, double t); // t = 0 gives a, 1 gives b

struct Canvas {
    int w, h;
    Picture px;
    Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height, 0) {}

    void put(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    void clear(uint32_t c);
    void vgradient(int y0, int y1, uint32_t top, uint32_t bottom);
    void rect(int x, int y, int rw, int rh, uint32_t c);
    void disc(double cx, double cy, double r, uint32_t c);
    void line(double x0, double y0, double x1, double y1, double thick, uint32_t c);
    void triangle(double ax, double ay, double bx, double by, double cx, double cy, uint32_t c);
    // Block letters from a 5 x 7 font, each font pixel scale x scale; returns the width drawn.
    int text(int x, int y, std::string_view s, int scale, uint32_t c);
    void text_centred(int y, std::string_view s, int scale, uint32_t c);
    void darken(double k); // multiplies every pixel by k
};

int text_width(std::string_view s, int scale);

// A stick-figure fighter standing on (x, y) (the feet), `size` pixels tall. Angles in degrees from straight
// down for limbs; lean tilts the body forward (positive) along `facing` (+1 right, -1 left).
struct Pose {
    double lean = 0;
    double arm_l = 20, fore_l = 60, arm_r = -20, fore_r = -60;
    double leg_l = 15, shin_l = 0, leg_r = -15, shin_r = 0;
};
void draw_fighter(Canvas& c, double x, double y, double size, int facing, const Pose& p, uint32_t body,
                  uint32_t skin);

// A stereo sound track built from tones and noise, mixed in floating point.
struct Score {
    int rate;
    std::vector<float> left, right;
    Score(int sample_rate, double seconds);
    // A tone with a short attack and an exponential decay; wave 0 sine, 1 square, 2 saw.
    void tone(double t0, double dur, double freq, double amp, double pan, int wave = 0, double glide = 0);
    // Noise through a one-pole low-pass (cutoff 0..1), with a linear fade-out.
    void noise(double t0, double dur, double amp, double pan, double cutoff);
    std::vector<int16_t> pcm() const; // interleaved, clipped to 16 bits
};

} // namespace zvforge
