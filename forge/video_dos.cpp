// The DOS menus' clips: 8-bit palette pictures in the same KVPP container, one "PAL8" palette chunk and then
// run-length "RLED" frames. Full-screen clips are 320 x 200 with a 252-colour palette; the fighter portraits
// are 96 x 96 with 64 colours, since the menus load two portraits into the upper palette at once.
#include "content.h"
#include "formats.h"
#include "video_clips.h"
#include "video_draw.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace zvforge {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int DOS_W = 320, DOS_H = 200;
constexpr int PORTRAIT = 96;

using Painter = std::function<void(Canvas&, int)>;

// Uniform colour cubes: 6 x 7 x 6 levels for full-screen clips, 4 x 4 x 4 for portraits.
struct Cube {
    int nr, ng, nb;
    int size() const { return nr * ng * nb; }
    static int level(int v, int n) { return (v * (n - 1) + 127) / 255; }
    uint8_t index(uint32_t c) const {
        return uint8_t((level(int(c >> 16 & 255), nr) * ng + level(int(c >> 8 & 255), ng)) * nb +
                       level(int(c & 255), nb));
    }
    Colour colour(int i) const {
        int b = i % nb, g = i / nb % ng, r = i / (nb * ng);
        return {uint8_t(r * 255 / (nr - 1)), uint8_t(g * 255 / (ng - 1)), uint8_t(b * 255 / (nb - 1))};
    }
};
constexpr Cube FULL{6, 7, 6}, SMALL{4, 4, 4};

void chunk(ByteWriter& w, int stream, uint32_t ts, const Bytes& data) {
    w.u32le(uint32_t(stream)).u32le(ts).u32le(uint32_t(data.size())).bytes(data);
}

// Pairs (n, v): n = 0 keeps v pixels as they are, n > 0 writes n pixels of colour v. The first frame writes
// every pixel, since a looping clip comes back to it over its own last picture.
Bytes rle_frame(const Bytes& prev, const Bytes& cur) {
    ByteWriter w;
    w.fixed("RLED", 4);
    for (size_t i = 0; i < cur.size();) {
        size_t n = 1;
        if (!prev.empty() && cur[i] == prev[i]) {
            while (i + n < cur.size() && n < 255 && cur[i + n] == prev[i + n]) ++n;
            w.u8(0).u8(unsigned(n));
        } else {
            while (i + n < cur.size() && n < 255 && cur[i + n] == cur[i]) ++n;
            w.u8(unsigned(n)).u8(cur[i]);
        }
        i += n;
    }
    return w.b;
}

Bytes kvp8_file(int w, int h, int frames, int fps, const Cube& cube, const Painter& paint, int paint_w,
                int paint_h) {
    ByteWriter out;
    out.fixed("KVPP", 4).u32le(1).u32le(0);
    out.fixed("BVID", 4).u32le(0).u32le(0).u32le(0).u32le(16);
    out.u32le(0).u32le(uint32_t(w)).u32le(uint32_t(h)).u32le(8);
    ByteWriter pal;
    pal.fixed("PAL8", 4).u16le(0).u16le(unsigned(cube.size()));
    for (int i = 0; i < cube.size(); ++i) {
        Colour c = cube.colour(i);
        pal.u8(c.r).u8(c.g).u8(c.b);
    }
    chunk(out, 0, 0, pal.b);
    Bytes prev;
    const int top = (paint_h - h) / 2, left = (paint_w - w) / 2;
    for (int f = 0; f < frames; ++f) {
        Canvas c(paint_w, paint_h);
        paint(c, f);
        Bytes cur(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                cur[size_t(y) * w + x] = cube.index(c.px[size_t(y + top) * paint_w + x + left]);
        chunk(out, 0, uint32_t(f * 1000 / fps), rle_frame(prev, cur));
        prev = std::move(cur);
    }
    chunk(out, -1, 0, {});
    return out.b;
}

const Painter& vektra_painter(const char* name) {
    static std::vector<std::pair<std::string, Painter>> painters;
    if (painters.empty())
        for (const DemoClip& c : demo_clips()) painters.emplace_back(c.name, c.paint);
    for (const auto& [n, p] : painters)
        if (n == name) return p;
    static const Painter none = [](Canvas& c, int) { c.clear(0); };
    return none;
}

uint32_t fighter_colour(int n) {
    static constexpr uint32_t COLOURS[9] = {0xC82828, 0x2850D2, 0x28A040, 0xD2A020, 0x8C3CB4,
                                            0x20A0B0, 0xE06E20, 0x707070, 0xE0E0E0};
    return COLOURS[(n - 1) % 9];
}

// An attract clip: one fighter shows a few moves in front of a coloured backdrop.
void paint_showcase(Canvas& c, int f, int n) {
    uint32_t col = fighter_colour(n);
    c.vgradient(0, c.h, mix(col, 0, 0.8), mix(col, rgb(255, 255, 255), 0.2));
    c.rect(0, 200, c.w, 40, mix(col, 0, 0.6));
    Pose p;
    double t = f * 0.35;
    p.arm_l = 60 + 50 * std::sin(t), p.fore_l = 60 - 50 * std::sin(t);
    p.arm_r = -30, p.fore_r = -70;
    p.leg_l = 20 + 40 * std::max(0.0, std::sin(t * 0.5)), p.leg_r = -20;
    p.lean = 8 * std::sin(t);
    draw_fighter(c, 120 + f * 2, 215, 150, n & 1 ? 1 : -1, p, col, rgb(235, 190, 150));
    char name[16];
    snprintf(name, sizeof name, "FIGHTER %d", n);
    c.text(12, 30, name, 3, rgb(255, 255, 255));
}

// A planet of the ladder map bursting: a disc, a flash, then a ring of debris.
void paint_burst(Canvas& c, int f, uint32_t col, double size) {
    c.clear(rgb(0, 0, 12));
    for (int i = 0; i < 40; ++i) c.put((i * 97) % c.w, (i * 61) % c.h, rgb(180, 180, 220));
    double cx = c.w / 2.0, cy = c.h / 2.0;
    if (f < 8) {
        c.disc(cx, cy, 40 * size, col);
        c.disc(cx - 10 * size, cy - 10 * size, 14 * size, mix(col, rgb(255, 255, 255), 0.4));
        if (f > 4) c.disc(cx, cy, (f - 4) * 12 * size, rgb(255, 250, 200));
        return;
    }
    double r = (f - 8) * 14 * size;
    c.disc(cx, cy, std::max(0.0, 50 * size - (f - 8) * 5), rgb(255, 200, 80));
    for (int k = 0; k < 24; ++k) {
        double a = 2 * PI * k / 24 + k * 0.3;
        double d = r * (0.7 + 0.3 * std::sin(k * 1.7));
        c.disc(cx + d * std::cos(a), cy + d * std::sin(a), 3 + (k % 3),
               mix(col, rgb(255, 120, 0), (k % 4) / 3.0));
    }
}

// A fighter's portrait: head and shoulders, turning a little and blinking.
void paint_portrait(Canvas& c, int f, int n) {
    uint32_t col = fighter_colour(n), skin = rgb(235, 190, 150);
    c.vgradient(0, c.h, mix(col, 0, 0.7), mix(col, 0, 0.3));
    double turn = 6 * std::sin(f * 2 * PI / 16);
    c.disc(48 + turn * 0.3, 120, 44, col);
    c.rect(38 + int(turn * 0.3), 64, 20, 16, skin);
    c.disc(48 + turn, 44, 22, skin);
    c.rect(26 + int(turn), 24, 44, 8, mix(col, 0, 0.5));
    bool blink = f % 16 == 7;
    for (int eye : {-8, 8}) c.rect(44 + eye + int(turn * 1.3), 42, 5, blink ? 1 : 4, rgb(20, 20, 30));
    c.rect(42 + int(turn * 1.2), 56, 12, 2, rgb(140, 60, 50));
}

struct DosClip {
    std::string name;
    int frames;
    Painter paint;
};

std::vector<DosClip> dos_clips() {
    std::vector<DosClip> clips = {
        {"qel", 30, vektra_painter("vorlix")},
        {"holvane", 30, vektra_painter("hollogo")},
        {"ga_1", 40, vektra_painter("zvintro")},
        {"cuts", 36, vektra_painter("zvlogo")},
        {"credits", 45, vektra_painter("credits")},
        {"win", 30, vektra_painter("win")},
        {"lose", 30, vektra_painter("lose")},
        {"pxan", 30, [](Canvas& c, int f) { paint_burst(c, f, rgb(250, 250, 255), 1.6); }},
    };
    for (int n = 1; n <= 8; ++n)
        clips.push_back(
            {"intro" + std::to_string(n), 24, [n](Canvas& c, int f) { paint_showcase(c, f, n); }});
    for (int n = 1; n <= 9; ++n)
        clips.push_back({"px" + std::to_string(n), 20,
                         [n](Canvas& c, int f) { paint_burst(c, f, fighter_colour(n), 1.0); }});
    return clips;
}

std::string upper(std::string s) {
    for (char& ch : s) ch = char(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return s;
}

} // namespace

std::vector<std::pair<std::string, Bytes>> dos_video_files() {
    std::vector<std::pair<std::string, Bytes>> files;
    for (const DosClip& c : dos_clips())
        files.emplace_back("REVUR/VIDEO/" + upper(c.name) + ".KVP",
                           kvp8_file(DOS_W, DOS_H, c.frames, 15, FULL, c.paint, CLIP_W, CLIP_H));
    for (int n = 1; n <= 8; ++n)
        files.emplace_back("REVUR/VIDEO/F" + std::to_string(n) + ".KVP",
                           kvp8_file(
                               PORTRAIT, PORTRAIT, 16, 30, SMALL,
                               [n](Canvas& c, int f) { paint_portrait(c, f, n); }, PORTRAIT, PORTRAIT));
    return files;
}

} // namespace zvforge
