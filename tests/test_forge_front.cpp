// The DOS menus' pictures and data as the forge writes them into the DOS folder, read back with the engine's
// CMP reader: sizes the screens need, and the layout facts they cut their sprites and fonts by.
#include "assets/model.h"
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
        zv::cmp_dos_bias = 0; // set for each decode below, so the tests after these see none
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
    zv::cmp_dos_bias = 1; // a folder's pictures store every byte plus one
    d.u = zv::cmp_decode(src, n, &d.size);
    zv::cmp_dos_bias = 0;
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

namespace {

// Every glyph of a font table is inked inside its cell with shades 1 to 7, and no two glyphs are alike.
template <size_t N>
void expect_font(const Decoded& d, size_t at, const zvforge::GlyphAt (&glyphs)[N], int h,
                 const std::string& what) {
    std::set<std::vector<uint8_t>> seen;
    for (const zvforge::GlyphAt& g : glyphs) {
        auto cell = block(d, at + size_t(g.ofs), g.w, h);
        if (g.c == ' ') {
            EXPECT_EQ(inked(cell), 0u) << what;
            continue;
        }
        EXPECT_GT(inked(cell), 1u) << what << " '" << g.c << "'";
        for (uint8_t v : cell) EXPECT_LE(v, 7) << what << " '" << g.c << "'";
        seen.insert(cell);
    }
    EXPECT_EQ(seen.size(), N - 1) << what;
}

// The terminal font: letters and digits in `ink` on `bg` (0: clear), the cursor cell solid.
void expect_term_font(const Decoded& d, size_t at, uint8_t ink, uint8_t bg, const std::string& what) {
    auto cell = [&](int c) { return block(d, at + size_t(c / 40) * 8 * 320 + size_t(c % 40) * 8, 8, 8); };
    for (uint8_t v : cell(0)) EXPECT_EQ(v, bg) << what;
    std::set<std::vector<uint8_t>> seen;
    for (char ch : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        auto c = cell(ch - 32);
        size_t n = 0;
        for (uint8_t v : c) {
            EXPECT_TRUE(v == ink || v == bg) << what << " '" << ch << "' " << int(v);
            n += v == ink;
        }
        EXPECT_GT(n, 6u) << what << " '" << ch << "'";
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 36u) << what;
    size_t cursor = 0;
    for (uint8_t v : cell(95)) cursor += v == ink;
    EXPECT_GE(cursor, 40u) << what;
}

TEST(ForgeFront, FontsSitWhereTheScreensCutThem) {
    for (const char* pic : {"hiscore", "select1p", "select2p", "seltvs"}) {
        Decoded d = decode(std::string("revur/front/") + pic + ".cmp");
        ASSERT_TRUE(d.px) << pic;
        expect_font(d, zvforge::EXTRA_AT, zvforge::FONT_GLYPHS, zvforge::FONT_H, pic);
    }
    const std::pair<const char*, size_t> cfonts[] = {{"configmn", 65000},
                                                     {"configsc", 65000},
                                                     {"register", 72480},
                                                     {"tree_fg", 65000},
                                                     {"tourrank", 65000}};
    for (auto [pic, at] : cfonts) {
        Decoded d = decode(std::string("revur/front/") + pic + ".cmp");
        ASSERT_TRUE(d.px) << pic;
        expect_font(d, at, zvforge::CFONT_GLYPHS, zvforge::CFONT_H, pic);
    }
    // Typing terminals glow where their strokes are the glow colour: 32 on the information and statistics
    // screens, 240 on the ladder map.
    expect_term_font(decode("revur/front/playinfo.cmp"), 100640, 32, 41, "playinfo");
    expect_term_font(decode("revur/front/statistx.cmp"), 64800, 32, 41, "statistx");
    expect_term_font(decode("revur/front/register.cmp"), 64800, 32, 41, "register");
    expect_term_font(decode("revur/front/tourrank.cmp"), 111520, 23, 0, "tourrank");
    Decoded green = decode("revur/fonts/grnfont.cmp");
    EXPECT_EQ(green.px, nullptr); // a bare sheet, no picture header
    EXPECT_EQ(green.size, size_t(zvforge::TERM_BYTES));
    expect_term_font(green, 0, 240, 165, "grnfont");
}

// A text typed on a terminal that breaks rows only at "|": no row wider than `cols`, at most `rows` rows.
// Returns the number of rows.
int expect_rows(const std::string& text, size_t cols, int rows) {
    int n = 1;
    size_t col = 0;
    for (char ch : text) {
        if (ch == '|') {
            ++n, col = 0;
            continue;
        }
        EXPECT_LT(col++, cols) << text;
    }
    EXPECT_LE(n, rows) << text;
    return n;
}

// A frame sprite: inked border, clear inside.
// A strip frame of w x h whose ring closes round the strip's 32 rows from row ring_y; the rest is clear.
void expect_frame(const Decoded& d, size_t at, int w, int h, int ring_y, const std::string& what) {
    const size_t ring = at + 320 * size_t(ring_y);
    EXPECT_EQ(inked(block(d, ring, w, 1)), size_t(w)) << what;
    EXPECT_EQ(inked(block(d, ring + 320 * 31, w, 1)), size_t(w)) << what;
    EXPECT_EQ(inked(block(d, ring + 320 * 4 + 4, w - 8, 32 - 8)), 0u) << what;
    EXPECT_EQ(inked(block(d, at, w, ring_y)), 0u) << what << ": above the ring";
    EXPECT_EQ(inked(block(d, ring + 320 * 32, w, h - 32 - ring_y)), 0u) << what << ": below the ring";
}

TEST(ForgeFront, SelectionInformationAndTournamentSprites) {
    Decoded one = decode("revur/front/select1p.cmp"), two = decode("revur/front/select2p.cmp");
    ASSERT_TRUE(one.px && two.px);
    for (const Decoded* d : {&one, &two}) {
        // Opaque doors whose leading edges meet in columns 47 and 48.
        auto doors = block(*d, 73801, 96, 96);
        EXPECT_EQ(inked(doors), doors.size());
        EXPECT_NE(doors[47], doors[40]);
        // The face strip in rows 168 to 199: eight opaque faces, all different.
        std::set<std::vector<uint8_t>> faces;
        for (int k = 0; k < 8; ++k) {
            auto f = block(*d, zvforge::PIXELS_AT + 168 * 320 + size_t(40 * k), 40, 32);
            EXPECT_EQ(inked(f), f.size());
            faces.insert(f);
        }
        EXPECT_EQ(faces.size(), 8u);
    }
    expect_frame(one, 73900, 40, 36, 4, "select1p frame");
    EXPECT_EQ(inked(block(one, 82567, 9, 6)), 0u); // the spot the screen clears lies inside the frame
    expect_frame(two, 73760, 40, 35, 0, "select2p frame 1");
    expect_frame(two, 85280, 40, 36, 4, "select2p frame 2");

    Decoded info = decode("revur/front/playinfo.cmp");
    ASSERT_TRUE(info.px);
    std::set<std::vector<uint8_t>> plates;
    for (int k = 0; k < 8; ++k) {
        auto p = block(info, 64800 + size_t(k) * 4480, 81, 14);
        EXPECT_EQ(inked(p), p.size()) << k;
        plates.insert(p);
    }
    EXPECT_EQ(plates.size(), 8u);
    // Each fighter's description, from byte 326 of its record, fits the screen's terminal of 21 columns and
    // rows 0 to 4.
    for (int f = 1; f <= 9; ++f) {
        Decoded rec = decode("revur/fighters/fi" + std::to_string(f) + ".cmp");
        ASSERT_GT(rec.size, 327u) << f;
        const std::string text(reinterpret_cast<const char*>(&rec.u[326]),
                               strnlen(reinterpret_cast<const char*>(&rec.u[326]), rec.size - 326));
        ASSERT_LT(326 + text.size(), rec.size) << "NUL-terminated";
        EXPECT_FALSE(text.empty()) << f;
        expect_rows(text, 21, 5);
    }

    // The bracket: a 640 x 200 panorama drawing every shown match's lines in its own three colours; the
    // frame's window is clear; nine portraits (eight fighters and the unknown player) four to a sprite row.
    Decoded tree = decode("revur/front/tree.cmp");
    ASSERT_TRUE(tree.px);
    EXPECT_EQ(tree.w, 640);
    EXPECT_EQ(tree.h, 200);
    for (int c = 128; c < 140; ++c)
        EXPECT_GT(std::count(tree.px, tree.px + 128000, uint8_t(c)), 20) << "line colour " << c;
    // The hall fades into the black the screen shows beyond either end.
    for (int y = 0; y < 200; ++y) {
        EXPECT_EQ(tree.px[y * 640], 0) << y;
        EXPECT_EQ(tree.px[y * 640 + 639], 0) << y;
    }
    Decoded fg = decode("revur/front/tree_fg.cmp");
    ASSERT_TRUE(fg.px);
    EXPECT_EQ(inked(block(fg, zvforge::PIXELS_AT + 19 * 320 + 15, 290, 149)), 0u);
    EXPECT_GT(inked(block(fg, zvforge::PIXELS_AT, 320, 19)), 320u * 18);
    std::set<std::vector<uint8_t>> portraits;
    for (int i = 0; i < 9; ++i) {
        auto p = block(fg, 80800 + size_t(i / 4) * 10240 + size_t(i % 4) * 40, 40, 32);
        EXPECT_EQ(inked(p), p.size()) << i;
        portraits.insert(p);
    }
    EXPECT_EQ(portraits.size(), 9u);
}

TEST(ForgeFront, ConfigurationButtonsAndKeyNames) {
    // The buttons' sprites: normal, selected and pressed offsets of reload, save, defaults and leave.
    struct Btn {
        size_t n, s, p;
        int w;
    };
    constexpr Btn BTN[4] = {
        {47, 7727, 15407, 48}, {0, 7680, 15360, 48}, {96, 7776, 15456, 48}, {145, 7825, 15505, 47}};
    for (const char* pic : {"configmn", "configsc"}) {
        Decoded d = decode(std::string("revur/front/") + pic + ".cmp");
        ASSERT_TRUE(d.px) << pic;
        for (const Btn& b : BTN) {
            auto n = block(d, 64800 + b.n, b.w, 24), s = block(d, 64800 + b.s, b.w, 24),
                 p = block(d, 64800 + b.p, b.w, 24);
            // Opaque in columns 8 to 46 only: neighbours sharing a column do not show in each other, and the
            // configuration font's space glyph (in the save button's rows 7 to 16, columns 0 to 7) stays
            // clear.
            for (const auto* look : {&n, &s, &p})
                EXPECT_EQ(inked(*look), size_t(39 * 24)) << pic << " " << b.n;
            EXPECT_NE(n, s);
            EXPECT_NE(n, p);
            EXPECT_NE(s, p);
        }
        // The four captions differ.
        std::set<std::vector<uint8_t>> caps;
        for (const Btn& b : BTN) caps.insert(block(d, 64800 + b.n + 10, b.w - 12, 20));
        EXPECT_EQ(caps.size(), 4u);
    }

    Decoded keys = decode("revur/front/keytable.cmp");
    ASSERT_EQ(keys.size, 2560u);
    const std::string drawable = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\\,./:'#[]-*+ ()&`=;";
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const char* name = reinterpret_cast<const char*>(&keys.u[size_t(code) * 10]);
        ASSERT_LT(strnlen(name, 10), 10u) << code;
        for (const char* p = name; *p; ++p)
            EXPECT_NE(drawable.find(*p), std::string::npos) << code << " " << name;
        named += *name != 0;
    }
    EXPECT_GT(named, 80);
    // The default controls of both players, Escape and the arrows.
    const std::pair<int, const char*> want[] = {
        {32, "D"}, {31, "S"}, {30, "A"}, {44, "Z"},  {45, "X"},   {46, "C"},     {35, "H"},
        {50, "M"}, {49, "N"}, {48, "B"}, {1, "ESC"}, {200, "UP"}, {208, "DOWN"}, {57, "SPACE"}};
    for (auto [code, name] : want)
        EXPECT_STREQ(reinterpret_cast<const char*>(&keys.u[size_t(code) * 10]), name);
}

TEST(ForgeFront, LadderMapSceneAndDescriptions) {
    size_t n = 0;
    const uint8_t* dat = zv::pac_get(&dos_data(), "revur/fighters/planets.dat", &n);
    ASSERT_TRUE(dat);
    static zv::Model m[24];
    ASSERT_EQ(zv::model_load_all(dat, n, m, 24), 15);
    // The sun (mesh 0, standing still) is textured; planet j is mesh 14 - ACTOR[j], in the planets' colours.
    EXPECT_EQ(m[0].uvs.size(), m[0].verts.size());
    EXPECT_EQ(m[0].mats, std::vector<std::string>{"THESUN"});
    constexpr int ACTOR[9] = {2, 4, 3, 5, 1, 6, 7, 8, 0};
    std::set<std::pair<int, int>> centres;
    for (int j = 0; j < 9; ++j) {
        const zv::Model& p = m[14 - ACTOR[j]];
        ASSERT_GT(p.nfaces(), 20) << j;
        for (const std::string& name : p.mats)
            EXPECT_TRUE(name.starts_with("PLANETS") || name == "LETTERS") << name;
        float cx = 0, cz = 0;
        for (const zv::Vec3& v : p.verts) cx += v.x, cz += v.z;
        centres.insert({int(cx / float(p.nverts()) * 10), int(cz / float(p.nverts()) * 10)});
    }
    EXPECT_EQ(centres.size(), 9u);
    for (zv::Model& x : m) {
        for (const zv::Face& f : x.faces) {
            for (uint16_t v : f.v) ASSERT_LT(v, x.verts.size()) << x.name;
            ASSERT_GE(f.mat, 0);
        }
        zv::model_free(&x);
    }

    size_t sun = 0;
    auto tex = zv::cmp_decode(zv::pac_get(&dos_data(), "revur/fighters/planets.cmp", &n), n, &sun);
    EXPECT_GE(sun, 65536u);
    struct Pic {
        const char* name;
        int w, h;
    };
    for (Pic p : {Pic{"planetsb", 640, 200}, Pic{"planettl", 200, 14}, Pic{"planetpa", 320, 54},
                  Pic{"planetch", 392, 32}}) {
        Decoded d = decode(std::string("revur/fighters/") + p.name + ".cmp");
        ASSERT_TRUE(d.px) << p.name;
        EXPECT_EQ(d.w, p.w) << p.name;
        EXPECT_EQ(d.h, p.h) << p.name;
        // The glow of the description terminal brightens from its ink, 240, to 247.
        for (int i = 241; i <= 247; ++i) EXPECT_GT(brightness(d.pal[i]), brightness(d.pal[i - 1])) << p.name;
    }

    // Nine descriptions from the first "Vulkara  :", each fitting the map's terminal of 29 columns and 5
    // rows.
    FILE* f = fopen((demo_dir() + "/dos/REVUR.EXE").c_str(), "rb");
    ASSERT_TRUE(f);
    std::string exe;
    char buf[65536];
    for (size_t got; (got = fread(buf, 1, sizeof buf, f)) > 0;) exe.append(buf, got);
    fclose(f);
    size_t at = exe.find("Vulkara  :");
    ASSERT_NE(at, std::string::npos);
    ASSERT_LE(at + 9 * 256, exe.size());
    for (int j = 0; j < 9; ++j) {
        std::string text = exe.substr(at + size_t(j) * 256, 256);
        text.resize(strnlen(text.c_str(), 256));
        EXPECT_GE(expect_rows(text, 29, 5), 2) << text;
    }
}

} // namespace
