// The overlay's pictures read from small archives built here: the key of a pixelmap, the size checks of the
// CMP pictures, the row cut of short DOS pictures, and the look-ups by name.
#include "fixtures.h"
#include "shell_forge.h"
#include "sprfx_fixture.h"

#include "assets/pac.h"
#include "present/fighter.h"
#include "ui/sprites.h"

#include <gtest/gtest.h>

using namespace zv;
using zvtest::Bytes;

namespace {

// Gives record_upload a way to reach the running test's vector, since the hook receives only the
// picture; null outside SetUp and TearDown.
std::vector<SpritePixels>* g_uploads = nullptr;

// Handles are the vector's size after the push, so the first picture gets 1 and sits at index 0.
// The picture is copied, so its pixels can be inspected after loading.
unsigned record_upload(const SpritePixels& p) {
    g_uploads->push_back(p);
    return unsigned(g_uploads->size());
}

// Counts pixels of alpha 0 inside the w x h picture only. Rows are tw texels apart, so any padding
// at the right of a texture row is stepped over and never counted.
int transparent_in_picture(const SpritePixels& p) {
    int n = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) n += p.rgba[(size_t(y) * size_t(p.tw) + size_t(x)) * 4 + 3] == 0;
    return n;
}

struct OverlayLoad : ::testing::Test {
    std::vector<SpritePixels> uploads;
    Rgb pal[256];
    void SetUp() override {
        // Each colour carries its own index in red, so a red byte read from an upload tells which
        // palette entry the pixel used.
        for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), 0, 0};
        g_uploads = &uploads;
        g_sprite_upload = record_upload;
        // The bias is global and changes what CMP decoding yields; at 0 the indices come out
        // exactly as the tests encoded them.
        cmp_dos_bias = 0;
    }
    void TearDown() override {
        // Sprites are released while the hook and the vector behind their handles are still in
        // place.
        ui_free();
        g_sprite_upload = nullptr;
        g_uploads = nullptr;
    }
    // Undoes the offset of one in record_upload; a handle of 0 would make an index that at()
    // rejects by throwing.
    const SpritePixels& upload_of(const Sprite* s) { return uploads.at(s->tex - 1); }
};

Bytes filled(size_t n, uint8_t v) {
    return Bytes(n, v);
}

} // namespace

TEST_F(OverlayLoad, PixelmapsAreKeyedByTheirFirstPixelAndShortOnesStayOut) {
    // "ko": 3 x 2 whose first pixel 7 appears twice; "timer" claims 4 x 4 but holds 10 pixels.
    const Bytes ko = zvforge::pixelmap_file("ko", 3, 2, {7, 1, 7, 2, 3, 4});
    const Bytes timer = zvforge::pixelmap_file("timer", 4, 4, filled(10, 5));
    auto pac = sfxt::make_pac({{"revur/boutgfx/ko.pix", ko}, {"revur/boutgfx/timer.pix", timer}});
    ASSERT_TRUE(pac);
    ui_load_bout(pac.get(), pal);
    const Sprite* s = ui_bout("ko");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 3);
    EXPECT_EQ(s->h, 2);
    // The 3-pixel row sits in a texture 4 wide, hence 3 / 4 = 0.75, while the 2 rows fill the
    // height.
    EXPECT_FLOAT_EQ(s->u1, 0.75f);
    EXPECT_FLOAT_EQ(s->v1, 1.0f);
    // The key, 7, stands at columns 0 and 2 of row 0, so two pixels vanish.
    EXPECT_EQ(transparent_in_picture(upload_of(s)), 2);
    EXPECT_EQ(upload_of(s).rgba[(4 + 1) * 4], 3) << "row 1, column 1 takes palette entry 3";
    EXPECT_EQ(ui_bout("timer"), nullptr) << "a short pixel block is not loaded";
    EXPECT_EQ(ui_bout("revur"), nullptr) << "a missing file is not loaded";
    EXPECT_EQ(ui_bout("nosuch"), nullptr);
    EXPECT_EQ(ui_dos("ko"), nullptr) << "the DOS set is separate";
}

TEST_F(OverlayLoad, CmpPicturesNeedTheirWholeSize) {
    // p1cont is one byte short of 192 * 50 = 9600, p2cont is exact, and doorl has 500 bytes beyond
    // its 160 * 240.
    auto pac = sfxt::make_pac({
        {"revur/boutgfx/p1cont.cmp", zvforge::cmp_encode(filled(192 * 50 - 1, 3))},
        {"revur/boutgfx/p2cont.cmp", zvforge::cmp_encode(zvtest::cat({filled(192 * 49, 1), filled(192, 2)}))},
        {"revur/boutgfx/doorl.cmp", zvforge::cmp_encode(filled(160 * 240 + 500, 0))},
    });
    ASSERT_TRUE(pac);
    ui_load_bout(pac.get(), pal);
    EXPECT_EQ(ui_bout("p1cont"), nullptr);
    const Sprite* p2 = ui_bout("p2cont");
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->w, 192);
    EXPECT_EQ(p2->h, 50);
    // The 49 rows of index 1 give 9408 transparent pixels; the last row, index 2, stays opaque.
    EXPECT_EQ(transparent_in_picture(upload_of(p2)), 192 * 49) << "indices 0 and 1 are transparent";
    const Sprite* door = ui_bout("doorl");
    ASSERT_NE(door, nullptr) << "a longer picture is loaded";
    EXPECT_EQ(transparent_in_picture(upload_of(door)), 0) << "the doors are opaque";
    // Loading again with the files gone leaves nothing behind.
    auto empty = sfxt::make_pac({{"other", {1}}});
    // The names are looked up afresh below, because p2 and door point into the set this load
    // replaces.
    ui_load_bout(empty.get(), pal);
    EXPECT_EQ(ui_bout("p2cont"), nullptr);
    EXPECT_EQ(ui_bout("doorl"), nullptr);
}

TEST_F(OverlayLoad, DosPicturesKeepTheirWholeRows) {
    // Rows of combo are 79 wide, so 119 bytes give one whole row and the other 40 are dropped.
    auto pac = sfxt::make_pac({
        {"revur/boutgfx/combo.cmp", zvforge::cmp_encode(filled(79 + 40, 4))}, // 1.5 rows
        {"revur/boutgfx/pause.cmp", zvforge::cmp_encode(filled(100, 4))},     // under one row
        {"revur/boutgfx/ko.cmp", zvforge::cmp_encode(zvtest::cat({filled(138 * 44 - 1, 9), Bytes{0}}))},
    });
    ASSERT_TRUE(pac);
    ui_load_bout_dos(pac.get(), pal);
    const Sprite* combo = ui_dos("combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->w, 79);
    EXPECT_EQ(combo->h, 1);
    EXPECT_EQ(ui_dos("pause"), nullptr);
    const Sprite* ko = ui_dos("ko");
    ASSERT_NE(ko, nullptr);
    EXPECT_EQ(ko->h, 44);
    EXPECT_EQ(transparent_in_picture(upload_of(ko)), 1) << "index 0 is transparent";
    EXPECT_EQ(ui_bout("ko"), nullptr) << "the full archive's set is separate";
}

// Reads the open edition's globals at the time of the call, so open_edition has to come first.
LoadOpts load_opts() {
    LoadOpts o;
    o.pac = &g_pac;
    o.dos = g_dos;
    return o;
}

TEST_F(OverlayLoad, ArenaLoadsTheSetsOfItsEdition) {
    struct Case {
        bool dos;
        bool bout, dos_set;
    } cases[] = {{false, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(shelltest::open_edition(c.dos));
        Arena loaded;
        ASSERT_EQ(arena_load(&loaded, 5, load_opts()), 1);
        ui_load_edition(&g_pac, loaded.pal, c.dos);
        EXPECT_EQ(ui_bout("panel") != nullptr, c.bout) << c.dos;
        EXPECT_EQ(ui_dos("panel") != nullptr, c.dos_set) << c.dos;
        if (c.dos) {
            ASSERT_NE(ui_dos("rndnumbr"), nullptr);
            EXPECT_EQ(ui_dos("rndnumbr")->h, 52);
        }
        // Both sets must be empty before the next edition loads. TearDown calls ui_free again, so
        // it has to cope with nothing being loaded.
        ui_free();
        EXPECT_EQ(ui_bout("panel"), nullptr);
        EXPECT_EQ(ui_dos("panel"), nullptr);
        EXPECT_EQ(arena_load(&loaded, 0xE, load_opts()), 0) << "an arena without a palette";
        arena_free(&loaded);
        shelltest::close_edition();
    }
}
