// The DOS menus' pictures and data as the forge writes them into the DOS folder, read back with the engine's
// CMP reader: sizes the screens need, and the layout facts they cut their sprites and fonts by.
#include "assets/pac.h"
#include "assets/pixmap.h"
#include "fixtures.h"
#include "front_look.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace zvtest;

namespace {

struct Decoded {
    std::unique_ptr<uint8_t[]> u;
    size_t size = 0;
    const uint8_t* px = nullptr; // the first pixel, for DOS pictures
    zv::Rgb pal[256] = {};
    int w = 0, h = 0;
    uint8_t at(size_t ofs) const { return ofs < size ? u[ofs] : 0; }
};

const zv::Pac& dos_data() {
    static zv::Pac pac = [] {
        zv::Pac p;
        EXPECT_EQ(zv::pac_open_dir(&p, (demo_dir() + "/dos").c_str()), 1);
        return p;
    }();
    return pac;
}

Decoded decode(const std::string& name) {
    Decoded d;
    size_t n = 0;
    const uint8_t* src = zv::pac_get(&dos_data(), name.c_str(), &n);
    EXPECT_TRUE(src) << name;
    if (!src) return d;
    d.u = zv::cmp_decode(src, n, &d.size);
    size_t npix = 0;
    d.px = zv::dos_pic_split(d.u.get(), d.size, d.pal, &npix);
    if (d.px) d.w = d.u[8] << 8 | d.u[9], d.h = d.u[10] << 8 | d.u[11];
    return d;
}

int brightness(const zv::Rgb& c) {
    return c.r + c.g + c.b;
}

// Pixels of a w x h block at byte offset `ofs` of a decoded file, rows 320 bytes apart.
std::vector<uint8_t> block(const Decoded& d, size_t ofs, int w, int h, size_t stride = zvforge::SHEET_W) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(d.at(ofs + size_t(y) * stride + size_t(x)));
    return out;
}

size_t inked(const std::vector<uint8_t>& b) {
    return size_t(std::count_if(b.begin(), b.end(), [](uint8_t v) { return v != 0; }));
}

TEST(ForgeFront, TitleSheetBarrelAndStill) {
    Decoded doors = decode("revur/front/doors.cmp");
    ASSERT_TRUE(doors.px);
    EXPECT_EQ(doors.w, 320);
    EXPECT_EQ(doors.h, 200);
    // The title decodes it into at most 64800 bytes: nothing may follow the picture.
    EXPECT_EQ(doors.size, zvforge::EXTRA_AT);
    // The door quarter is opaque. The emblem and the plate sit at their sheet offsets: their ink spans most
    // of their blocks, and the columns just beside the blocks are clear.
    auto quarter = block(doors, zvforge::PIXELS_AT, 160, 100);
    EXPECT_EQ(inked(quarter), quarter.size());
    struct Sprite {
        size_t ofs;
        int w, h;
    };
    for (Sprite s : {Sprite{50032, 176, 44}, Sprite{38496, 220, 36}}) {
        const size_t at = zvforge::PIXELS_AT + s.ofs;
        int x0 = s.w, x1 = -1, y0 = s.h, y1 = -1;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                if (doors.at(at + size_t(y) * 320 + size_t(x)))
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        EXPECT_GE(x1 - x0 + 1, s.w * 9 / 10) << s.ofs;
        EXPECT_GE(y1 - y0 + 1, s.h * 3 / 4) << s.ofs;
        EXPECT_EQ(inked(block(doors, at - 1, 1, s.h)), 0u) << s.ofs;
        EXPECT_EQ(inked(block(doors, at + size_t(s.w), 1, s.h)), 0u) << s.ofs;
    }

    Decoded barrel = decode("revur/front/barrel.cmp");
    ASSERT_TRUE(barrel.px);
    EXPECT_EQ(barrel.w, 112);
    EXPECT_EQ(barrel.h, 128);
    // The shade ramp: 118 black, rising to 128; the body of the barrel stays inside it, and the labels of
    // faces 0 to 4 are in menu colour 112 + face, each on its own face only.
    EXPECT_EQ(brightness(barrel.pal[118]), 0);
    for (int i = 119; i <= 128; ++i) EXPECT_GT(brightness(barrel.pal[i]), brightness(barrel.pal[i - 1])) << i;
    std::set<std::vector<uint8_t>> faces;
    for (int face = 0; face < 8; ++face) {
        std::vector<uint8_t> rows(barrel.px + 16 * 112 * face, barrel.px + 16 * 112 * (face + 1));
        faces.insert(rows);
        size_t label = 0;
        for (uint8_t v : rows) {
            const bool lit = v >= 112 && v < 118;
            EXPECT_TRUE(v <= 128 && (v >= 118 || v == 112 + face)) << "face " << face << " value " << int(v);
            label += lit;
        }
        if (face < 5)
            EXPECT_GT(label, 40u) << face;
        else
            EXPECT_EQ(label, 0u) << face;
    }
    EXPECT_EQ(faces.size(), 8u); // no two faces alike
    // The title's palette and the barrel's agree on the menu colours and the ramp.
    for (int i = 112; i <= 128; ++i) EXPECT_EQ(brightness(doors.pal[i]), brightness(barrel.pal[i])) << i;

    Decoded still = decode("revur/front/qelcopy.cmp");
    ASSERT_TRUE(still.px);
    EXPECT_GT(inked(std::vector<uint8_t>(still.px, still.px + 64000)), 5000u);
}

} // namespace
