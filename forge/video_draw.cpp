// Painting and sound synthesis for the demo clips.
#include "video_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zvforge {

namespace {

// Paints shapes into a Canvas's pixels and mixes sounds into a Score's two float channels. Shapes
// are clipped to the picture and overwrite what lies beneath without blending, so the order of
// calls is the depth order, back to front. Thick lines are runs of discs, and a fighter is built
// from lines and discs. Sounds add up instead, so tones and noises may overlap and come in any
// order, and pcm() limits and interleaves the sum at the end.
constexpr double PI = 3.14159265358979323846;

// 5 x 7 block letters, one byte per row, bit 4 the leftmost column.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// In 'A' the top row 14 is binary 01110, which lights the three middle columns. There are no
// lower-case letters and no space.
constexpr Glyph FONT[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'!', {4, 4, 4, 4, 4, 0, 4}},        {'.', {0, 0, 0, 0, 0, 0, 4}},
    {'-', {0, 0, 0, 31, 0, 0, 0}},
};

// Null means no glyph; text() then draws nothing but still advances, which is how spaces work.
const Glyph* glyph(char c) {
    for (const Glyph& g : FONT)
        if (g.c == c) return &g;
    return nullptr;
}

} // namespace

uint32_t rgb(int r, int g, int b) {
    // Clamping first keeps an out-of-range channel from spilling into its neighbour's bits.
    auto cl = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return cl(r) << 16 | cl(g) << 8 | cl(b);
}

// Blends each channel separately: mix(0xFF0000, 0, 0.35) turns red 255 into 165.75, rounded to
// 166.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [&](int s) { return int(std::lround((a >> s & 255) * (1 - t) + (b >> s & 255) * t)); };
    return rgb(ch(16), ch(8), ch(0));
}

void Canvas::clear(uint32_t c) {
    std::fill(px.begin(), px.end(), c);
}

void Canvas::vgradient(int y0, int y1, uint32_t top, uint32_t bottom) {
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y) {
        // Dividing by the row count less one makes the last row exactly bottom; the max keeps a
        // one-row gradient from dividing by zero. Measuring from the unclipped y0 lets a gradient
        // that begins above the picture enter part-way through.
        uint32_t c = mix(top, bottom, double(y - y0) / std::max(1, y1 - y0 - 1));
        std::fill_n(&px[size_t(y) * w], w, c);
    }
}

void Canvas::rect(int x, int y, int rw, int rh, uint32_t c) {
    for (int j = std::max(y, 0); j < std::min(y + rh, h); ++j)
        for (int i = std::max(x, 0); i < std::min(x + rw, w); ++i) px[size_t(j) * w + i] = c;
}

void Canvas::disc(double cx, double cy, double r, uint32_t c) {
    // The box may reach outside the picture, since put() drops those pixels.
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(x, y, c);
}

void Canvas::line(double x0, double y0, double x1, double y1, double thick, uint32_t c) {
    double len = std::hypot(x1 - x0, y1 - y0);
    // About two discs per pixel of length leave no gaps. At least one step avoids dividing by
    // zero, so a line of no length still draws a dot.
    int steps = std::max(1, int(len * 2));
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thick / 2, c);
    }
}

void Canvas::triangle(double ax, double ay, double bx, double by, double cx, double cy, uint32_t c) {
    int x0 = int(std::floor(std::min({ax, bx, cx}))), x1 = int(std::ceil(std::max({ax, bx, cx})));
    int y0 = int(std::floor(std::min({ay, by, cy}))), y1 = int(std::ceil(std::max({ay, by, cy})));
    // The cross product's sign tells which side of the line p-q the point lies on.
    auto edge = [](double px, double py, double qx, double qy, double x, double y) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    for (int y = std::max(y0, 0); y <= std::min(y1, h - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, w - 1); ++x) {
            double e0 = edge(ax, ay, bx, by, x + 0.5, y + 0.5), e1 = edge(bx, by, cx, cy, x + 0.5, y + 0.5),
                   e2 = edge(cx, cy, ax, ay, x + 0.5, y + 0.5);
            // Accepting either sign lets the corners come in clockwise or anticlockwise order.
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) put(x, y, c);
        }
}

int text_width(std::string_view s, int scale) {
    // Each letter takes five columns plus one of gap, and the last gap is dropped: three letters
    // at scale 2 give 36 - 2 = 34.
    return s.empty() ? 0 : int(s.size()) * 6 * scale - scale;
}

int Canvas::text(int x, int y, std::string_view s, int scale, uint32_t c) {
    int pen = x;
    for (char ch : s) {
        if (const Glyph* g = glyph(ch))
            for (int r = 0; r < 7; ++r)
                for (int k = 0; k < 5; ++k)
                    if (g->rows[r] >> (4 - k) & 1) rect(pen + k * scale, y + r * scale, scale, scale, c);
        pen += 6 * scale;
    }
    // Unlike text_width(), this includes the gap after the last letter.
    return pen - x;
}

void Canvas::text_centred(int y, std::string_view s, int scale, uint32_t c) {
    text((w - text_width(s, scale)) / 2, y, s, scale, c);
}

void Canvas::darken(double k) {
    // mix() clamps k, so values above 1 leave the picture as it is.
    for (uint32_t& p : px) p = mix(0, p, k);
}

void draw_fighter(Canvas& c, double x, double y, double size, int facing, const Pose& p, uint32_t body,
                  uint32_t skin) {
    // For size 160, u is 20: the hips sit 80 pixels above y, and two leg segments of 40 reach y
    // when straight.
    const double u = size / 8; // one head height
    auto dir = [&](double deg) {
        // y grows downwards, so 0 degrees points down and 90 points along facing.
        double a = deg * PI / 180;
        return std::pair{facing * std::sin(a), std::cos(a)};
    };
    double lean = p.lean * PI / 180;
    double hip_x = x, hip_y = y - 4 * u;
    double neck_x = hip_x + facing * std::sin(lean) * 2.6 * u, neck_y = hip_y - std::cos(lean) * 2.6 * u;
    auto limb = [&](double ox, double oy, double a1, double a2, double len, double thick, uint32_t col) {
        auto [dx1, dy1] = dir(a1);
        double kx = ox + dx1 * len, ky = oy + dy1 * len;
        // The second angle is relative to the first: an arm at 20 with a forearm at 60 puts the
        // forearm at 80 degrees, almost level.
        auto [dx2, dy2] = dir(a1 + a2);
        double ex = kx + dx2 * len, ey = ky + dy2 * len;
        c.line(ox, oy, kx, ky, thick, col);
        c.line(kx, ky, ex, ey, thick * 0.85, col);
        c.disc(ex, ey, thick * 0.6, skin);
    };
    // The far leg and arm come first, in darker shades, so that the body and near limbs cover
    // them.
    limb(hip_x, hip_y, p.leg_r, p.shin_r, 2 * u, 0.9 * u, mix(body, 0, 0.35));
    limb(neck_x, neck_y + 0.3 * u, p.arm_r, p.fore_r, 1.4 * u, 0.6 * u, mix(skin, 0, 0.3));
    c.line(hip_x, hip_y, neck_x, neck_y, 1.3 * u, body);
    limb(hip_x, hip_y, p.leg_l, p.shin_l, 2 * u, 0.9 * u, body);
    c.disc(neck_x + facing * 0.2 * u, neck_y - 0.8 * u, 0.75 * u, skin);
    limb(neck_x, neck_y + 0.3 * u, p.arm_l, p.fore_l, 1.4 * u, 0.6 * u, skin);
}

Score::Score(int sample_rate, double seconds)
    : rate(sample_rate), left(size_t(seconds * sample_rate), 0.f), right(size_t(seconds * sample_rate), 0.f) {
}

void Score::tone(double t0, double dur, double freq, double amp, double pan, int wave, double glide) {
    // A negative start moves to 0 without shortening the sound; whatever runs past the end of the
    // track is dropped.
    size_t s0 = size_t(std::max(0.0, t0) * rate), n = size_t(dur * rate);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < left.size(); ++i) {
        double t = double(i) / rate;
        double f = freq * (1 + glide * t / dur);
        // Summing the phase sample by sample keeps the wave continuous while the pitch glides.
        // With glide 1 the frequency climbs evenly to double.
        phase += f / rate;
        double frac = phase - std::floor(phase);
        double v = wave == 0   ? std::sin(2 * PI * phase)
                   : wave == 1 ? (frac < 0.5 ? 0.6 : -0.6)
                               : 2 * frac - 1;
        // The 10 ms ramp avoids a click at the start; the decay is down to about 5% by the end.
        double env = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / dur);
        double s = v * env * amp;
        // Pan 0 gives both sides full amplitude; -1 doubles the left and silences the right.
        left[s0 + i] += float(s * (1 - pan) / 2 * 2);
        right[s0 + i] += float(s * (1 + pan) / 2 * 2);
    }
}

void Score::noise(double t0, double dur, double amp, double pan, double cutoff) {
    size_t s0 = size_t(std::max(0.0, t0) * rate), n = size_t(dur * rate);
    // Seeding from the arguments makes the same call yield the same noise in each build.
    uint32_t seed = uint32_t(t0 * 1000 + dur * 77 + 1);
    double lp = 0;
    for (size_t i = 0; i < n && s0 + i < left.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits are scaled to -1 up to just below 1; the low bits of such a generator
        // repeat quickly.
        double white = double(seed >> 8) / double(1 << 24) * 2 - 1;
        lp += cutoff * (white - lp);
        double s = lp * amp * (1 - double(i) / n);
        left[s0 + i] += float(s * (1 - pan));
        right[s0 + i] += float(s * (1 + pan));
    }
}

std::vector<int16_t> Score::pcm() const {
    std::vector<int16_t> out(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        // Limiting before the narrowing cast stops loud mixes from wrapping round: a sum of 1.5
        // becomes 32767.
        out[2 * i] = int16_t(std::clamp(std::lround(left[i] * 32767.0), -32768L, 32767L));
        out[2 * i + 1] = int16_t(std::clamp(std::lround(right[i] * 32767.0), -32768L, 32767L));
    }
    return out;
}

} // namespace zvforge
