// Sprite libraries: unpacking, every rule that makes a library bad, the libraries a fight loads and the
// effect slots each side ends up with.
#include "sprfx/sprfx.h"
#include "sprfx_fixture.h"

#include <gtest/gtest.h>

using namespace sfxt;

namespace {

// Takes sprite libraries from packed bytes to the slots a fight uses. The unpack cases feed
// control streams straight to slb_unpack, while the library cases build a RawLib, turn it into
// file bytes and hand those to slb_parse. The SprfxLoad fixture goes one step further and puts a
// small library for each row of zv::LIBS into a pac for sprfx_load. Those tests then read the
// global tables g_lib and g_slot, whose slots point into g_lib, so the fixture frees them after
// each test.
struct UnpackCase {
    const char* what;
    Bytes packed;
    // The size of the output buffer and the number of bytes the stream has to yield.
    size_t u;
    bool ok;
    Bytes out;
};

// Control bytes are signed. From 0 to 126 the next byte is repeated c + 2 times, negative values
// copy −c bytes, and 127 ends the stream. Each data byte is stored one above its output value, so
// 6 gives 5 and 0 wraps to 255.
TEST(SprfxUnpack, ControlBytes) {
    const UnpackCase cases[] = {
        {"-1 repeats once", {0xFF, 6, 127}, 1, true, {5}},
        {"-2 copies two", {0xFE, 3, 9, 127}, 2, true, {2, 8}},
        {"stored 0 is 255", {0xFF, 0, 127}, 1, true, {255}},
        {"0 repeats twice", {0x00, 2, 127}, 2, true, {1, 1}},
        {"126 repeats 128", {126, 4, 127}, 128, true, Bytes(128, 3)},
        {"-128 copies 128",
         [] {
             // As a signed byte 0x80 is −128, the longest copy, so 128 data bytes follow before
             // the end marker.
             Bytes b{0x80};
             for (int i = 0; i < 128; ++i) b.push_back(uint8_t(i + 1));
             b.push_back(127);
             return b;
         }(),
         128, true,
         [] {
             Bytes b;
             for (int i = 0; i < 128; ++i) b.push_back(uint8_t(i));
             return b;
         }()},
        {"end marker before u bytes", {0x00, 2, 127, 0x00, 2}, 4, false, {}},
        {"stream runs out without a marker", {0x00, 2, 0x00, 2}, 4, true, {1, 1, 1, 1}},
        {"run past u", {0x02, 2, 127}, 3, false, {}},
        {"copy past u", {0xFD, 2, 2, 2, 127}, 2, false, {}},
        {"repeat byte missing", {0x00}, 2, false, {}},
        {"copy bytes missing", {0xFC, 1, 1}, 4, false, {}},
    };
    for (const UnpackCase& c : cases) {
        // No expected output contains 0xEE, so a byte the unpacker leaves unwritten shows up in
        // the comparison.
        Bytes out(c.u, 0xEE);
        EXPECT_EQ(zv::slb_unpack(c.packed.data(), c.packed.size(), out.data(), c.u), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.what;
        }
    }
}

// A valid library that the tests alter before turning it into bytes, so a changed result can be
// put down to that alteration.
RawLib small_lib() {
    RawLib l;
    l.cmd = {show(0, 2), jump(0)};
    l.emit.push_back({});
    l.fx = {{23, 0, "hit spark"}};
    // 3 × 2 picture with a row step of 4 (one padding byte per row).
    l.pix.push_back(literal_pic(3, 2, {1, 2, 3, 99, 4, 5, 6, 99}, 4));
    return l;
}

TEST(SprfxLibrary, ReadsTablesAndPictures) {
    RawLib raw = small_lib();
    raw.fx[0].name = "exactly twenty-four char";
    raw.pix.push_back(literal_pic(2, 3, {1, 2, 3, 4, 5, 6}, -2));
    Bytes b = raw.bytes();
    zv::SLib l;
    ASSERT_TRUE(zv::slb_parse(b.data(), b.size(), &l));
    EXPECT_EQ(l.loaded, 1);
    EXPECT_EQ(l.ncmd, 2);
    EXPECT_EQ(l.nemit, 1);
    EXPECT_EQ(l.nfx, 1);
    ASSERT_EQ(l.npix, 2);
    // Looking at the second command rather than the first also catches a wrong element size in the
    // table.
    EXPECT_EQ(l.cmd[1][0], 2);
    EXPECT_EQ(l.cmd[1][2], -1);
    EXPECT_STREQ(l.fx[0].name, "exactly twenty-four char"); // 24 bytes, no NUL stored
    // The eight unpacked bytes shrink to 3 × 2 = 6 pixels because the padding byte 99 at the end
    // of each row is dropped.
    EXPECT_EQ(l.pix[0].px, (Bytes{1, 2, 3, 4, 5, 6}));
    // A negative row step stores the rows bottom to top.
    EXPECT_EQ(l.pix[1].w, 2);
    EXPECT_EQ(l.pix[1].h, 3);
    EXPECT_EQ(l.pix[1].px, (Bytes{5, 6, 3, 4, 1, 2}));
}

TEST(SprfxLibrary, TexturesUseThePaletteWithIndexZeroClear) {
    RawLib raw;
    raw.pix.push_back(literal_pic(2, 1, {0, 7}, 2));
    Bytes b = raw.bytes();
    zv::SLib l;
    ASSERT_TRUE(zv::slb_parse(b.data(), b.size(), &l));
    zv::Rgb pal[256];
    pal[0] = {10, 20, 30};
    pal[7] = {200, 100, 50};
    zv::lib_build_textures(&l, pal);
    // Index 0 keeps its palette colour and only gets alpha 0, while index 7 is opaque.
    EXPECT_EQ(l.pix[0].rgba, (Bytes{10, 20, 30, 0, 200, 100, 50, 255}));
}

TEST(SprfxLibrary, EveryBrokenRuleMakesItBad) {
    struct Bad {
        const char* what;
        RawLib lib;
        size_t cut = 0; // bytes removed from the end
    };
    std::vector<Bad> bad;
    // Starts from a fresh small_lib each time, so the changes do not add up from case to case.
    auto add = [&](const char* what, auto change, size_t cut = 0) {
        RawLib l = small_lib();
        change(l);
        bad.push_back({what, l, cut});
    };
    add("wrong version", [](RawLib& l) { l.version = 2; });
    add("too many pictures", [](RawLib& l) { l.npix_override = 1025; });
    add("command count above 4096", [](RawLib& l) { l.count_override[0] = 4097; });
    add("emitter element size", [](RawLib& l) { l.sizes[1] = 64; });
    add("name element size", [](RawLib& l) { l.sizes[2] = 36; });
    add("table past the end", [](RawLib& l) { l.count_override[2] = 40; });
    // Two pictures are declared but only one is stored.
    add("picture missing", [](RawLib& l) { l.npix_override = 2; });
    add(
        "picture header cut",
        [](RawLib& l) {
            // Without packed bytes the picture header is the last thing in the file, so cutting 10
            // bytes shortens the header itself.
            l.pix[0].packed.clear();
            l.pix[0].packed_len = 0;
        },
        10);
    add("packed data past the end", [](RawLib& l) { l.pix[0].packed_len = 200; });
    add("zero width", [](RawLib& l) { l.pix[0].w = 0; });
    add("zero height", [](RawLib& l) { l.pix[0].h = 0; });
    add("unpacked length below w × h", [](RawLib& l) { l.pix[0] = literal_pic(3, 2, {1, 2, 3, 4, 5}, 3); });
    add("unpacked length above 1 MiB", [](RawLib& l) { l.pix[0].u = 1048577; });
    // The stream still yields only 2 rows × 4 = 8 bytes.
    add("stream short of u", [](RawLib& l) { l.pix[0].u = 9; });
    // With a step of 6 the second row would end at 6 + 3 = 9, one past the 8 unpacked bytes.
    add("rows past the block", [](RawLib& l) { l.pix[0].step = 6; });
    // Added by hand because the cut depends on the file's length: six bytes remain.
    bad.push_back({"short file", small_lib(), small_lib().bytes().size() - 6});
    for (const Bad& c : bad) {
        Bytes b = c.lib.bytes();
        b.resize(b.size() - c.cut);
        zv::SLib l;
        EXPECT_FALSE(zv::slb_parse(b.data(), b.size(), &l)) << c.what;
        EXPECT_EQ(l.loaded, 0) << c.what;
        // A refused library must not hand out half-read tables.
        EXPECT_TRUE(l.pix.empty() && l.cmd.empty()) << c.what;
    }
    // The limits themselves are allowed.
    RawLib edge = small_lib();
    // There is no slack here: the last row ends at 3 + 3 = 6, exactly the unpacked length.
    edge.pix[0] = literal_pic(3, 2, {1, 2, 3, 4, 5, 6}, 3);
    edge.cmd.resize(4096, end_cmd());
    Bytes b = edge.bytes();
    zv::SLib l;
    EXPECT_TRUE(zv::slb_parse(b.data(), b.size(), &l));
}

// A library per row of the table, each naming effect 23 and its own row number as effect 100 + row.
class SprfxLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        std::map<std::string, Bytes> files;
        for (int r = 0; r < zv::NLIBS; ++r) {
            RawLib l;
            l.cmd = {show(0, 1), end_cmd()};
            // Effects of row r start at command r + 1, so the list needs r + 2 commands for that
            // index to exist. The start then tells which row an effect came from.
            l.cmd.resize(size_t(r + 2), end_cmd());
            l.fx = {{23, r + 1, "row " + std::to_string(r)}, {100 + r, r + 1, "own"}};
            l.pix.push_back(literal_pic(1, 1, {3}, 1));
            files[zv::LIBS[r].path] = l.bytes();
        }
        pac = make_pac(files);
        ASSERT_TRUE(pac);
    }
    void TearDown() override { zv::sprfx_free(); }
    std::vector<int> loaded() const {
        std::vector<int> rows;
        for (int r = 0; r < zv::NLIBS; ++r)
            if (zv::g_lib[r].loaded) rows.push_back(r);
        return rows;
    }
    zv::Rgb pal[256] = {};
    std::unique_ptr<zv::Pac> pac;
};

// Rows 0 and 1 are loaded for each of these fights. Arenas 0 to 11 sit in rows 2 to 13 and
// fighters 1 to 11 in rows 14 to 24, so fighter 3 is row 13 + 3 = 16.
TEST_F(SprfxLoad, LoadsTheLibrariesTheFightNeeds) {
    zv::sprfx_load(pac.get(), 3, 3, 0, pal);
    EXPECT_EQ(loaded(), (std::vector<int>{0, 1, 2, 16}));
    EXPECT_STREQ(zv::LIBS[16].path, "revur/sfx/ostrik.slb");
    // Fighters 12 and 16 have no library. Rows 2 and 16 from the fight before must be gone.
    zv::sprfx_load(pac.get(), 12, 16, 11, pal);
    EXPECT_EQ(loaded(), (std::vector<int>{0, 1, 13}));
    // Arena 12 has no library, so row 14 comes from fighter 1.
    zv::sprfx_load(pac.get(), 1, 11, 12, pal);
    EXPECT_EQ(loaded(), (std::vector<int>{0, 1, 14, 24}));
}

TEST_F(SprfxLoad, SlotsPreferOwnFighterThenArenaThenTeleportThenGeneric) {
    zv::sprfx_load(pac.get(), 3, 5, 4, pal);
    // Effect 23: every library defines it; each side gets its own fighter library's.
    EXPECT_EQ(zv::g_slot[23][0].lib, &zv::g_lib[16]);
    EXPECT_EQ(zv::g_slot[23][1].lib, &zv::g_lib[18]);
    EXPECT_STREQ(zv::sprfx_name(23, 0), "row 16");
    EXPECT_STREQ(zv::sprfx_name(23, 1), "row 18");
    // Only one library defines each of these: the other side's fighter library fills the slot too.
    EXPECT_EQ(zv::g_slot[116][1].lib, &zv::g_lib[16]);
    EXPECT_EQ(zv::g_slot[118][0].lib, &zv::g_lib[18]);
    EXPECT_EQ(zv::g_slot[106][0].lib, &zv::g_lib[6]);
    // Row 6 starts its effects at command 6 + 1 = 7.
    EXPECT_EQ(zv::g_slot[106][1].start, 7);
    // Slot 200 for side 0 runs what slot 23 runs for side 1, and the other way round.
    EXPECT_EQ(zv::g_slot[200][0].lib, zv::g_slot[23][1].lib);
    EXPECT_EQ(zv::g_slot[200][1].lib, zv::g_slot[23][0].lib);
    EXPECT_STREQ(zv::sprfx_name(200, 0), "row 18");
    EXPECT_EQ(zv::g_slot[201][0].lib, nullptr);
    // An id that no library defines and ids outside 0 to 255 both give a null name.
    EXPECT_EQ(zv::sprfx_name(5, 0), nullptr);
    EXPECT_EQ(zv::sprfx_name(256, 0), nullptr);
    EXPECT_EQ(zv::sprfx_name(-1, 0), nullptr);
    // Without a fighter library, arena beats teleport beats generic.
    zv::sprfx_load(pac.get(), 12, 12, 4, pal);
    EXPECT_EQ(zv::g_slot[23][0].lib, &zv::g_lib[6]);
    // Arena 12 brings no library, which leaves teleport in row 1 ahead of generic in row 0.
    zv::sprfx_load(pac.get(), 12, 12, 12, pal);
    EXPECT_EQ(zv::g_slot[23][1].lib, &zv::g_lib[1]);
}

TEST_F(SprfxLoad, BadOrMissingLibrariesAreDropped) {
    std::map<std::string, Bytes> files;
    RawLib good;
    good.cmd = {show(0, 1)};
    good.fx = {{23, 0, "generic spark"}};
    good.pix.push_back(literal_pic(1, 1, {3}, 1));
    files["revur/sfx/generic.slb"] = good.bytes();
    // Only the version makes this copy bad; the different effect name would show if it reached a
    // slot.
    RawLib broken = good;
    broken.version = 7;
    broken.fx = {{23, 0, "broken spark"}};
    files["revur/sfx/ostrik.slb"] = broken.bytes();
    auto p = make_pac(files);
    ::testing::internal::CaptureStderr();
    zv::sprfx_load(p.get(), 3, 1, 0, pal);
    // Rows 1, 2 and 14 are wanted too but absent from the pac, and a missing library is dropped
    // without a message.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "sprfx: bad revur/sfx/ostrik.slb\n");
    EXPECT_EQ(loaded(), (std::vector<int>{0}));
    EXPECT_STREQ(zv::sprfx_name(23, 0), "generic spark");
}

} // namespace
