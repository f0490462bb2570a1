// The DOS menus' clips: 8-bit palette pictures in the same KVPP container, one "PAL8" palette chunk and then
// the frames. Full-screen clips are 320 x 200 with a 252-colour palette and run-length frames; the fighter
// portraits are 96 x 96 with 64 colours (the menus load two portraits into the upper palette at once) and
// vector-quantised frames.
#include "content.h"
#include "formats.h"
#include "front_fighters.h"
#include "video_clips.h"
#include "video_draw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace zvforge {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int DOS_W = 320, DOS_H = 200;
// Portraits are 80 x 96: centred in the menus' 96 x 96 door areas, 8 pixels in from their left edge.
constexpr int PORTRAIT_W = 80, PORTRAIT_H = 96;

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

// Vector-quantised frames of 2 x 2 blocks: a codebook of the 256 most frequent blocks (the rest take the
// nearest entry by colour), then an index per block. The first frame ("AVCF") sets every block; later ones
// ("ALCD") only the blocks that change, marked in a bit mask, most significant bit first. shown holds the
// picture a player has after the previous frame and is updated.
Bytes vq_frame(Bytes& shown, const Bytes& cur, int w, int h, const Cube& cube) {
    const int bw = w / 2, bh = h / 2;
    auto block_at = [&](const Bytes& pic, int k) {
        size_t x = size_t(k % bw) * 2, y = size_t(k / bw) * 2;
        return uint32_t(pic[y * w + x]) << 24 | uint32_t(pic[y * w + x + 1]) << 16 |
               uint32_t(pic[(y + 1) * w + x]) << 8 | pic[(y + 1) * w + x + 1];
    };
    std::map<uint32_t, int> count;
    for (int k = 0; k < bw * bh; ++k) ++count[block_at(cur, k)];
    std::vector<std::pair<int, uint32_t>> by_count;
    for (const auto& [block, n] : count) by_count.emplace_back(-n, block);
    std::sort(by_count.begin(), by_count.end());
    std::vector<uint32_t> book;
    for (size_t i = 0; i < by_count.size() && i < 256; ++i) book.push_back(by_count[i].second);
    book.resize(256, 0);
    auto distance = [&](uint32_t a, uint32_t b) {
        long d = 0;
        for (int s = 0; s < 32; s += 8) {
            Colour ca = cube.colour(int(a >> s & 255)), cb = cube.colour(int(b >> s & 255));
            long dr = ca.r - cb.r, dg = ca.g - cb.g, db = ca.b - cb.b;
            d += dr * dr + dg * dg + db * db;
        }
        return d;
    };
    std::map<uint32_t, uint8_t> index_of;
    for (int i = 255; i >= 0; --i) index_of[book[size_t(i)]] = uint8_t(i);
    const bool first = shown.empty();
    if (first) shown.assign(size_t(w) * h, 0);
    ByteWriter wr;
    wr.fixed(first ? "AVCF" : "ALCD", 4);
    for (uint32_t e : book) wr.u8(e >> 24).u8(e >> 16).u8(e >> 8).u8(e);
    Bytes mask(size_t(w * h + 31) / 32, 0), indices;
    for (int k = 0; k < bw * bh; ++k) {
        uint32_t want = block_at(cur, k);
        auto found = index_of.find(want);
        uint8_t idx = 0;
        if (found != index_of.end()) {
            idx = found->second;
        } else {
            long best = LONG_MAX;
            for (int i = 0; i < 256; ++i)
                if (long d = distance(book[size_t(i)], want); d < best) best = d, idx = uint8_t(i);
        }
        uint32_t got = book[idx];
        if (!first && got == block_at(shown, k)) continue;
        if (!first) mask[size_t(k / 8)] |= uint8_t(0x80 >> (k % 8));
        indices.push_back(idx);
        size_t x = size_t(k % bw) * 2, y = size_t(k / bw) * 2;
        shown[y * w + x] = uint8_t(got >> 24), shown[y * w + x + 1] = uint8_t(got >> 16);
        shown[(y + 1) * w + x] = uint8_t(got >> 8), shown[(y + 1) * w + x + 1] = uint8_t(got);
    }
    if (!first) wr.bytes(mask);
    wr.bytes(indices);
    return wr.b;
}

enum FrameCode { RUN_LENGTH, VECTOR_QUANTISED };

Bytes kvp8_file(int w, int h, int frames, int fps, const Cube& cube, const Painter& paint, int paint_w,
                int paint_h, FrameCode code) {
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
        if (code == VECTOR_QUANTISED) {
            chunk(out, 0, uint32_t(f * 1000 / fps), vq_frame(prev, cur, w, h, cube));
        } else {
            chunk(out, 0, uint32_t(f * 1000 / fps), rle_frame(prev, cur));
            prev = std::move(cur);
        }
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
    return FIGHTER_RGB[(n - 1) % DOS_FIGHTERS];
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

// Hair that stands out against each fighter's backdrop (a brown one vanished into the red and orange ones).
constexpr uint32_t HAIR_RGB[DOS_FIGHTERS] = {0xE6C86E, 0x5A280A, 0x5A280A, 0x14100E, 0xC85A1E,
                                             0x5A280A, 0x14100E, 0xC85A1E, 0x14100E};

// A fighter's portrait: head and shoulders, turning a little and blinking.
void paint_portrait(Canvas& c, int f, int n) {
    uint32_t col = fighter_colour(n), skin = rgb(235, 190, 150);
    c.vgradient(0, c.h, mix(col, 0, 0.7), mix(col, 0, 0.3));
    double turn = 6 * std::sin(f * 2 * PI / 16);
    c.disc(40 + turn * 0.3, 120, 44, col);
    c.rect(30 + int(turn * 0.3), 64, 20, 16, skin);
    const uint32_t hair = HAIR_RGB[(n - 1) % DOS_FIGHTERS];
    c.disc(40 + turn, 40, 23, hair);
    c.disc(40 + turn, 47, 20, skin);
    bool blink = f % 16 == 7;
    for (int eye : {-8, 8}) c.rect(36 + eye + int(turn * 1.3), 42, 5, blink ? 1 : 4, rgb(20, 20, 30));
    c.rect(34 + int(turn * 1.2), 56, 12, 2, rgb(140, 60, 50));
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
                           kvp8_file(DOS_W, DOS_H, c.frames, 15, FULL, c.paint, CLIP_W, CLIP_H, RUN_LENGTH));
    for (int n = 1; n <= 8; ++n)
        files.emplace_back("REVUR/VIDEO/F" + std::to_string(n) + ".KVP",
                           kvp8_file(
                               PORTRAIT_W, PORTRAIT_H, 16, 30, SMALL,
                               [n](Canvas& c, int f) { paint_portrait(c, f, n); }, PORTRAIT_W, PORTRAIT_H,
                               VECTOR_QUANTISED));
    return files;
}

} // namespace zvforge
