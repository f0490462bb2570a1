// The demo clips the game plays: the intro queue (maker and publisher logos, the title, the intro fight),
// the ladder's "win" and "lose" sequences and the credits clip. Each is painted frame by frame at 320 x 240
// and 15 frames a second, with a synthesised stereo sound track.
#include "video_clips.h"

#include "content.h"
#include "video_draw.h"

#include <algorithm>
#include <cmath>

namespace zvforge {

namespace {

// Each clip is a painter, a cut test and a score, tied together by a row in the demo_clips table.
// forge_video walks that table and code_clip runs each row: it paints every frame on a fresh
// canvas, feeds the frames in order to one encoder, then renders and codes the sound. Painters
// take all motion from the frame number and keep nothing between calls. Picture and sound meet
// only through matching times, frame over CLIP_FPS, so moving an event in a painter means moving
// its sound too.
constexpr double PI = 3.14159265358979323846;

// A small deterministic generator for stars, confetti and rain.
struct Lcg {
    uint32_t s;
    // Dropping the low 8 bits avoids the weakest bits of this kind of generator, whose lowest bits
    // repeat after very few steps.
    uint32_t next() { return s = s * 1103515245u + 12345u, s >> 8; }
    // Uses 16 bits, so the result runs from 0 up to but not including 1.
    double unit() { return double(next() & 0xFFFF) / 65536.0; }
};

// Takes any h, since whole turns are dropped first. The three channels are cosines a third of a
// turn apart: h = 0 gives 255, 63, 63, a light red.
uint32_t hue(double h) {
    h = h - std::floor(h);
    auto ch = [&](double o) { return int(127.5 + 127.5 * std::cos(2 * PI * (h - o))); };
    return rgb(ch(0), ch(1.0 / 3), ch(2.0 / 3));
}

// The cut test for clips that are one continuous shot; code_clip already treats frame 0 as a cut
// by itself.
bool never(int) {
    return false;
}

// -- "hollogo": the maker's logo, a ring of lights turning round a name wiped in from the left.
void paint_hollogo(Canvas& c, int f) {
    c.vgradient(0, c.h, rgb(8, 10, 40), rgb(60, 20, 80));
    double t = f / double(CLIP_FPS);
    for (int k = 0; k < 24; ++k) {
        double a = 2 * PI * k / 24 + t * 1.2;
        double x = 160 + 120 * std::cos(a), y = 105 + 40 * std::sin(a);
        // The radius follows the height on the ellipse, 3 at the top and 7 at the bottom, so the
        // lower lights look nearer.
        c.disc(x, y, 3 + 2 * (std::sin(a) + 1), hue(k / 24.0 + t * 0.2));
    }
    // The name goes on its own canvas so that it can be copied pixel by pixel, leaving the lights
    // visible between the letters.
    Canvas word(c.w, c.h);
    word.clear(0xFF000000u); // an impossible colour marks the empty parts
    word.text_centred(78, "HOLLO", 9, rgb(230, 230, 255));
    // The wipe opens 16 columns a frame and spans 320 at frame 20. The cap keeps x inside the row;
    // past it, writes would land in the next row.
    int reveal = std::min(c.w, f * 16);
    double band = -40 + f * 10;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < reveal; ++x) {
            uint32_t p = word.px[size_t(y) * c.w + x];
            if (p == 0xFF000000u) continue;
            // Distance from a slanted highlight whose centre moves 10 pixels a frame and leans
            // right by half a pixel per row down.
            double d = std::abs((x - y * 0.5) - band);
            c.px[size_t(y) * c.w + x] =
                d < 12 ? mix(p, rgb(255, 255, 255), 1 - d / 12) : mix(rgb(90, 120, 255), p, y / 140.0);
        }
    // Waits until the wipe has finished at frame 20, and starts from the purple at the foot of the
    // background so that the word seems to fade in.
    if (f >= 22) c.text_centred(160, "GAMES", 3, mix(rgb(60, 20, 80), rgb(255, 210, 120), (f - 22) / 8.0));
}

void score_hollogo(Score& s) {
    const double notes[] = {261.6, 329.6, 392.0, 523.3, 659.3};
    for (int i = 0; i < 5; ++i) s.tone(0.15 + i * 0.18, 1.6, notes[i], 0.12, -0.6 + 0.3 * i, 0);
    s.tone(1.2, 1.6, 130.8, 0.18, 0, 0);
    s.noise(0.0, 1.4, 0.08, 0, 0.02);
}

// -- "vorlix": the publisher's logo, a turning star that grows out of the dark.
void paint_vorlix(Canvas& c, int f) {
    c.clear(rgb(6, 4, 12));
    double t = f / double(CLIP_FPS);
    // Grows 5 pixels a frame and stops at 95 on frame 17.
    double r = std::min(95.0, 10 + f * 5.0), a0 = t * 1.5;
    for (int k = 0; k < 8; ++k) {
        // b and d lie halfway to the neighbouring rays. Adjacent rays therefore share their inner
        // corners at 0.4 r and the star closes without gaps.
        double a = a0 + 2 * PI * k / 8, b = a + PI / 8, d = a - PI / 8;
        uint32_t col = k & 1 ? rgb(255, 140, 20) : rgb(255, 220, 60);
        c.triangle(160, 100, 160 + r * std::cos(a), 100 + r * std::sin(a), 160 + r * 0.4 * std::cos(b),
                   100 + r * 0.4 * std::sin(b), col);
        // The other half of the same ray, darkened so that each ray looks folded along its middle.
        c.triangle(160, 100, 160 + r * std::cos(a), 100 + r * std::sin(a), 160 + r * 0.4 * std::cos(d),
                   100 + r * 0.4 * std::sin(d), mix(col, 0, 0.3));
    }
    c.disc(160, 100, r * 0.22, rgb(40, 10, 60));
    c.text_centred(178, "VORLIX", 6, mix(rgb(6, 4, 12), rgb(240, 240, 240), (f - 12) / 14.0));
    if (f >= 28) c.text_centred(224, "PRESENTS", 1, rgb(160, 160, 180));
}

void score_vorlix(Score& s) {
    s.noise(0.0, 1.5, 0.35, -0.3, 0.05);
    s.tone(0.0, 1.5, 110, 0.12, 0.3, 2, 1.0);
    // The low note at 1.1 s falls where the star reaches full size, frame 17 or about 1.13 s.
    s.tone(1.1, 1.5, 55, 0.35, 0, 0);
    s.tone(1.1, 1.2, 220, 0.1, 0, 1);
}

// -- "zvlogo": the title, letters flying in over a starfield that streams past.
void paint_zvlogo(Canvas& c, int f) {
    c.vgradient(0, c.h, rgb(0, 0, 10), rgb(10, 0, 30));
    // The same seed on every call gives each star the same draws in each frame, so only f moves
    // it. An extra draw in the loop would shift all later stars.
    Lcg rng{7};
    for (int k = 0; k < 90; ++k) {
        int layer = k % 3;
        double speed = 2 + layer * 3;
        // fmod keeps the sign of its argument, so 4000 is added to stay positive; the largest
        // shift is 53 * 8 = 424. For a start of 100 that gives 3676, which wraps to 76 and lands
        // at x = 36. The range from -40 to 360 hides the jump beyond the edges.
        double x = std::fmod(rng.unit() * 400 - f * speed + 4000, 400) - 40;
        double y = rng.unit() * c.h;
        uint32_t col = rgb(120 + 60 * layer, 120 + 60 * layer, 160 + 45 * layer);
        c.rect(int(x), int(y), 2 + layer, 2, col);
    }
    const char* title = "ZARVOK";
    const int scale = 7, w = text_width(title, scale), x0 = (c.w - w) / 2;
    for (int i = 0; i < 6; ++i) {
        int start = 3 * i;
        if (f < start) continue;
        double k = std::min(1.0, (f - start) / 8.0);
        // Each letter slides in from 320 pixels to the right and slows as it lands: 80 pixels
        // remain at k = 0.5 and none at 1. The last letter starts at frame 15 and lands at 23.
        int x = int(x0 + i * 6 * scale + (1 - k) * (1 - k) * 320);
        char letter[2] = {title[i], 0};
        c.text(x + 3, 63, letter, scale, rgb(60, 0, 0));
        c.text(x, 60, letter, scale, mix(rgb(255, 255, 255), rgb(230, 40, 30), k));
    }
    if (f >= 30) {
        double k = std::min(1.0, (f - 30) / 6.0);
        c.text_centred(140, "VEKTRA", 4, mix(rgb(255, 255, 255), rgb(40, 220, 255), k));
        // The bar begins just off the left edge and is past the right one from frame 46.
        int sweep = (f - 30) * 24;
        c.rect(sweep - 60, 180, 60, 2, rgb(40, 220, 255));
    }
}

void score_zvlogo(Score& s) {
    for (int i = 0; i < 6; ++i) {
        // Follows the painter's 3-frame stagger; the extra 0.3 s puts each thud 4.5 frames into
        // its letter's flight.
        double t = 3.0 * i / CLIP_FPS + 0.3;
        s.noise(t, 0.15, 0.4, -0.5 + 0.2 * i, 0.3);
        s.tone(t, 0.3, 80, 0.3, 0, 0, -0.5);
    }
    // The chord enters at 2.0 s, which is frame 30, when the second word appears.
    s.tone(2.0, 1.8, 196.0, 0.1, -0.4, 2);
    s.tone(2.0, 1.8, 293.7, 0.1, 0.4, 2);
    s.tone(2.0, 1.8, 392.0, 0.08, 0, 1);
}

// -- "zvintro": two fighters meet in the ring; after the cut one lands a punch and the other goes down.
void paint_arena(Canvas& c, int pan, int floor_y) {
    c.vgradient(0, 60, rgb(30, 40, 90), rgb(90, 70, 110));
    for (int y = 60; y < floor_y; ++y)
        for (int x = 0; x < c.w; ++x) {
            // The wall moves at half the floor's pan, which makes it look farther away. Odd rows
            // shift by 10, half of a 20-pixel brick.
            int u = x + pan / 2, row = (y - 60) / 10, shift = row & 1 ? 10 : 0;
            bool mortar = (y - 60) % 10 == 0 || (u + shift) % 20 == 0;
            c.px[size_t(y) * c.w + x] = mortar ? rgb(50, 40, 40) : rgb(120 + row * 3, 70, 50);
        }
    for (int y = floor_y; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            int u = x + pan, d = y - floor_y;
            // Needs pan to be zero or more: division rounds toward zero, so a negative u would
            // join the tiles on both sides of 0 into one.
            bool light = ((u / 16) + (d / 8)) & 1;
            c.px[size_t(y) * c.w + x] = light ? rgb(170, 150, 110) : rgb(120, 100, 70);
        }
    c.rect(0, floor_y - 3, c.w, 3, rgb(230, 230, 230));
}

// One step cycle per 2 pi of phase. The legs swing in opposition and only the leg with the
// negative angle bends its shin. At phase 0 the legs are straight and the arms are up, which
// paint_zvintro uses as the guard stance after the cut.
Pose walk(double phase) {
    Pose p;
    double s = std::sin(phase);
    p.leg_l = 25 * s, p.leg_r = -25 * s, p.shin_l = s < 0 ? -20 * s : 0, p.shin_r = s > 0 ? 20 * s : 0;
    p.arm_l = 40 - 15 * s, p.fore_l = 80, p.arm_r = 40 + 15 * s, p.fore_r = 80;
    return p;
}

void paint_zvintro(Canvas& c, int f) {
    const uint32_t red = rgb(200, 40, 40), blue = rgb(40, 80, 210), skin = rgb(235, 190, 150);
    if (f < 40) {
        paint_arena(c, f * 3, 170);
        double xa = 50 + f * 1.6, xb = 270 - f * 1.6;
        draw_fighter(c, xa, 200, 90, 1, walk(f * 0.5), red, skin);
        // Half a cycle apart, so the two fighters do not walk in step.
        draw_fighter(c, xb, 200, 90, -1, walk(f * 0.5 + PI), blue, skin);
        if (f < 12) c.text_centred(20, "ROUND 1", 3, rgb(255, 240, 200));
        return;
    }
    // Frames after the cut. The 40 here must agree with cut_zvintro and with the times in
    // score_zvintro.
    int g = f - 40;
    paint_arena(c, 200, 150);
    Pose a = walk(0), b = walk(0);
    // The punch extends over g 4 to 8, and the fall starts at 8 just as the arm is straight.
    double k = std::clamp((g - 4) / 4.0, 0.0, 1.0);
    a.arm_l = 40 + 50 * k, a.fore_l = 80 * (1 - k);
    a.lean = 10 * k;
    double fall = std::clamp((g - 8) / 12.0, 0.0, 1.0);
    b.lean = -80 * fall;
    b.arm_l = 40 + 100 * fall, b.arm_r = 40 + 120 * fall;
    draw_fighter(c, 120, 225, 160, 1, a, red, skin);
    draw_fighter(c, 215 + 40 * fall, 225, 160, -1, b, blue, skin);
    if (g >= 8 && g < 11) {
        // Whitens everything drawn so far by 0.6, 0.4 and 0.2 over three frames; the impact disc
        // comes afterwards to keep its full colour.
        for (uint32_t& p : c.px) p = mix(p, rgb(255, 255, 255), 0.6 - (g - 8) * 0.2);
        c.disc(190, 95, 14 + (g - 8) * 6, rgb(255, 250, 180));
    }
    if (g >= 22) c.text_centred(40, "FIGHT!", 7, mix(rgb(255, 255, 255), rgb(255, 200, 0), (g - 22) / 6.0));
}

bool cut_zvintro(int f) {
    return f == 40;
}

void score_zvintro(Score& s) {
    s.noise(0.0, 2.7, 0.12, 0, 0.08);                                                         // the crowd
    for (int i = 0; i < 10; ++i) s.noise(0.2 + i * 0.25, 0.08, 0.2, i & 1 ? 0.4 : -0.4, 0.2); // footsteps
    s.noise(2.67, 2.3, 0.15, 0, 0.1);
    // Frame 48, or 3.2 s, when the arm is straight and the flash begins; the fall ends at frame
    // 60, or 4.0 s, where down is set.
    double hit = (40 + 8) / double(CLIP_FPS);
    s.noise(hit, 0.25, 0.9, 0.2, 0.5);
    s.tone(hit, 0.4, 70, 0.6, 0, 0, -0.6);
    double down = (40 + 20) / double(CLIP_FPS);
    s.tone(down, 0.5, 50, 0.5, 0.3, 0, -0.4);
    s.tone(down + 0.1, 1.4, 440, 0.08, 0, 1);
    s.tone(down + 0.1, 1.4, 554.4, 0.08, 0, 1);
}

// -- "win": the champion raises both arms under falling confetti.
void paint_win(Canvas& c, int f) {
    c.vgradient(0, c.h, rgb(250, 200, 60), rgb(150, 60, 20));
    c.disc(160, 260, 150, rgb(255, 230, 120));
    Pose p;
    double k = std::min(1.0, f / 12.0);
    // The arms go from 20 to 160 degrees in 12 frames while the forearms straighten; the right
    // side is the left with its sign turned.
    p.arm_l = 20 + 140 * k, p.fore_l = 60 * (1 - k), p.arm_r = -(20 + 140 * k), p.fore_r = -60 * (1 - k);
    p.leg_l = 20, p.leg_r = -20;
    draw_fighter(c, 160, 230 - 6 * std::abs(std::sin(f * 0.4)) * k, 150, 1, p, rgb(200, 40, 40),
                 rgb(235, 190, 150));
    Lcg rng{11};
    for (int i = 0; i < 70; ++i) {
        double x0 = rng.unit() * 320, speed = 3 + rng.unit() * 4, phase = rng.unit() * 6;
        // Wraps over 260 rows from -10, so pieces enter above the picture and leave below it.
        double y = std::fmod(rng.unit() * 240 + f * speed, 260) - 10;
        double x = x0 + 8 * std::sin(f * 0.3 + phase);
        c.rect(int(x), int(y), 4, 3, hue(i / 70.0));
    }
    int bounce = int(6 * std::abs(std::sin(f * 0.35)));
    c.text_centred(18 - bounce + 3, "YOU WIN", 6, rgb(120, 40, 0));
    c.text_centred(18 - bounce, "YOU WIN", 6, rgb(255, 255, 240));
}

void score_win(Score& s) {
    const double notes[] = {392.0, 392.0, 392.0, 523.3, 659.3, 784.0};
    const double at[] = {0.1, 0.3, 0.5, 0.7, 1.1, 1.5};
    for (int i = 0; i < 6; ++i) {
        s.tone(at[i], i == 5 ? 1.6 : 0.4, notes[i], 0.14, -0.3, 1);
        // The same melody an octave lower, with the opposite fifth argument to the line above.
        s.tone(at[i], i == 5 ? 1.6 : 0.4, notes[i] / 2, 0.1, 0.3, 2);
    }
    s.noise(1.5, 1.5, 0.12, 0, 0.05);
}

// -- "lose": the fallen fighter kneels as the light goes and the rain comes.
void paint_lose(Canvas& c, int f) {
    c.vgradient(0, c.h, rgb(60, 0, 10), rgb(10, 0, 0));
    c.rect(0, 200, c.w, 40, rgb(30, 20, 20));
    Pose p;
    double k = std::min(1.0, f / 20.0);
    p.lean = 35 * k;
    // At k = 1 the legs are folded, so the draw call below also lowers the figure by 18 pixels.
    p.leg_l = 15 + 75 * k, p.shin_l = -100 * k, p.leg_r = -15 + 30 * k, p.shin_r = -90 * k;
    p.arm_l = 20 - 10 * k, p.fore_l = 10, p.arm_r = 10, p.fore_r = 10;
    draw_fighter(c, 160, 215 - 18 * k, 140, -1, p, rgb(40, 80, 210), rgb(235, 190, 150));
    Lcg rng{5};
    for (int i = 0; i < 50; ++i) {
        double x = rng.unit() * 340, y = std::fmod(rng.unit() * 240 + f * 14, 260) - 20;
        c.line(x, y, x - 3, y + 12, 1, rgb(110, 110, 140));
    }
    // Dims the fighter and the rain, down to 0.4 at frame 42. The caption is drawn after it and so
    // keeps its brightness.
    c.darken(1 - std::min(0.6, f / 70.0));
    if (f >= 15) c.text_centred(40, "GAME OVER", 4, mix(rgb(20, 0, 0), rgb(230, 230, 230), (f - 15) / 12.0));
}

void score_lose(Score& s) {
    const double notes[] = {392.0, 370.0, 349.2, 311.1};
    for (int i = 0; i < 4; ++i) s.tone(0.2 + i * 0.45, 0.8, notes[i], 0.15, 0, 2);
    s.tone(2.0, 1.0, 98, 0.3, 0, 0);
    s.noise(0.0, 3.0, 0.15, 0.2, 0.6); // rain
}

// -- "credits": thanks rising past a turning banded planet.
void paint_credits(Canvas& c, int f) {
    c.clear(rgb(2, 2, 16));
    Lcg rng{3};
    for (int i = 0; i < 60; ++i) c.put(int(rng.unit() * 320), int(rng.unit() * 240), rgb(200, 200, 255));
    const double cx = 230, cy = 150, r = 70;
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            double dx = (x - cx) / r, dy = (y - cy) / r;
            if (dx * dx + dy * dy > 1) continue;
            // Turns the pixel into a longitude on the sphere, and f adds the spin. At the top and
            // bottom rows dy is -1 or 1, where the 1e-9 prevents 0 / 0; the clamp keeps rounding
            // at the rim inside asin's range.
            double u = std::asin(std::clamp(dx / std::sqrt(1 - dy * dy + 1e-9), -1.0, 1.0)) + f * 0.06;
            // Bands follow the latitude, and the ripple in u makes the spin visible; without it
            // every frame would look alike.
            double band = std::sin(dy * 9 + std::sin(u * 3) * 0.6);
            uint32_t col = band > 0 ? rgb(200, 140, 80) : rgb(150, 90, 60);
            c.put(x, y, mix(col, 0, std::max(0.0, dx * 0.8)));
        }
    const char* lines[] = {"THANK YOU", "FOR PLAYING", "", "ZARVOK", "VEKTRA"};
    for (int i = 0; i < 5; ++i) {
        int y = 240 - f * 4 + i * 30;
        c.text(20, y, lines[i], i >= 3 ? 4 : 2, i >= 3 ? rgb(255, 80, 60) : rgb(220, 220, 255));
    }
}

void score_credits(Score& s) {
    const double chords[3][3] = {{220, 277.2, 329.6}, {196, 246.9, 293.7}, {174.6, 220, 261.6}};
    // Chords start 1.3 s apart but last 2 s, so each runs into the next.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) s.tone(i * 1.3, 2.0, chords[i][k], 0.07, -0.5 + 0.5 * k, 0);
    for (int i = 0; i < 8; ++i) s.tone(0.5 * i, 0.3, 880 * (i & 1 ? 1.5 : 1), 0.03, i & 1 ? 0.6 : -0.6);
}

} // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. The frame
// count also sets the length of the sound, and the name becomes the file name.
const std::vector<DemoClip>& demo_clips() {
    static const std::vector<DemoClip> clips = {
        {"hollogo", 40, paint_hollogo, never, score_hollogo},
        {"vorlix", 40, paint_vorlix, never, score_vorlix},
        {"zvlogo", 54, paint_zvlogo, never, score_zvlogo},
        {"zvintro", 75, paint_zvintro, cut_zvintro, score_zvintro},
        {"win", 45, paint_win, never, score_win},
        {"lose", 45, paint_lose, never, score_lose},
        {"credits", 60, paint_credits, never, score_credits},
    };
    return clips;
}

// Besides the finished file, returns the painted frames, the source sound and the samples a player
// should decode, for comparison with the coded result.
CodedClip code_clip(const DemoClip& clip) {
    CodedClip out;
    Mad1Encoder enc(CLIP_W, CLIP_H, CLIP_TOLERANCE);
    std::vector<KvpFrame> frames;
    for (int f = 0; f < clip.frames; ++f) {
        Canvas c(CLIP_W, CLIP_H);
        clip.paint(c, f);
        // Milliseconds rounded down from the frame number itself, 0, 66, 133, 200, so the rounding
        // error does not build up.
        uint32_t ts = uint32_t(f * 1000 / CLIP_FPS);
        frames.push_back({ts, enc.encode(c.px, f == 0 || clip.cut(f))});
        // The pixels may be moved out only after encode has read them.
        out.sources.push_back(std::move(c.px));
    }
    out.stats = enc.stats;
    // Divides as double: 40 frames at 15 a second last 2.67 s, where whole numbers would give 2.
    Score score(CLIP_RATE, double(clip.frames) / CLIP_FPS);
    clip.score(score);
    out.pcm_source = score.pcm();
    // Pads the sound to whole blocks of 32 samples per channel, so pcm_expected can be longer than
    // pcm_source.
    Bytes blocks = adpcm_encode_stereo(out.pcm_source, &out.pcm_expected);
    out.file = kvp_file(CLIP_W, CLIP_H, frames, blocks, CLIP_RATE);
    return out;
}

// Only the file of each coded clip is kept; its frames and samples go with the temporary, so one
// clip's raw pictures are held at a time.
void forge_video(DataSet& ds) {
    for (const DemoClip& clip : demo_clips())
        ds.add_loose(std::string("video/") + clip.name + ".kvp", code_clip(clip).file, VEKTRA);
    for (auto& [path, bytes] : dos_video_files()) ds.add_loose(path, std::move(bytes), DOS);
}

} // namespace zvforge
