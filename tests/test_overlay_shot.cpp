// The overlay in the real game's screenshots under xvfb-run, on both editions of the demo data: the health
// bars lose their colour after hits, and the round message shows early in the round and is gone later.
// Checked by the colours of the overlay's own pictures in their screen regions, not by golden files.
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include "present/fighter.h"
#include "ui/sprites.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#ifdef ZARVOK_BIN

namespace {

using gametest::Colour;
using gametest::have_xvfb;
using gametest::Picture;

// Runs the game's screenshot fight of fighters 3 and 5 for a number of ticks; an empty picture on failure.
Picture shot(const std::string& data, int ticks, const std::string& dir) {
    const std::string file = dir + "/t" + std::to_string(ticks) + ".ppm";
    const std::string cmd = "env ZV_AUTOTEST=1 xvfb-run -a -s '-screen 0 1280x1024x24' " ZARVOK_BIN " '" +
                            data + "' --p1 3 --p2 5 --screenshot '" + file + "' --ticks " +
                            std::to_string(ticks);
    if (gametest::run(cmd).rc != 0) return {};
    return gametest::read_ppm(file);
}

// Pixels in [x0, x1) x [y0, y1) whose colour is one of the set.
int count_in(const Picture& p, int x0, int y0, int x1, int y1, const std::set<Colour>& colours) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += colours.count(p.rgb(x, y)) != 0;
    return n;
}

std::vector<zv::SpritePixels>* g_seen = nullptr;
unsigned keep_upload(const zv::SpritePixels& p) {
    g_seen->push_back(p);
    return unsigned(g_seen->size());
}

// Every pixel of an overlay picture as the game converts it for fighter 5's arena (rows of w, alpha 0 for a
// transparent one), with its size; empty when the picture is missing.
struct Rgba {
    int w = 0, h = 0;
    std::vector<std::array<uint8_t, 4>> px;
    const std::array<uint8_t, 4>& at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};
Rgba picture_pixels(bool dos, const char* name) {
    Rgba out;
    std::vector<zv::SpritePixels> seen;
    g_seen = &seen;
    zv::g_sprite_upload = keep_upload;
    if (shelltest::open_edition(dos)) {
        zv::Arena loaded;
        zv::LoadOpts o;
        o.pac = &zv::g_pac;
        o.dos = zv::g_dos;
        zv::arena_load(&loaded, 5, o);
        zv::ui_load_edition(&zv::g_pac, loaded.pal, zv::g_dos);
        const zv::Sprite* s = dos ? zv::ui_dos(name) : zv::ui_bout(name);
        if (s && s->tex) {
            const zv::SpritePixels& p = seen.at(s->tex - 1);
            out.w = p.w, out.h = p.h;
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x) {
                    const uint8_t* c = &p.rgba[(size_t(y) * size_t(p.tw) + size_t(x)) * 4];
                    out.px.push_back({c[0], c[1], c[2], c[3]});
                }
        }
        zv::arena_free(&loaded);
    }
    shelltest::close_edition();
    zv::g_sprite_upload = nullptr;
    g_seen = nullptr;
    return out;
}

// The opaque colours of a rectangle of an overlay picture, converted as the game converts it for the fight's
// arena (fighter 5's).
std::set<Colour> picture_colours(bool dos, const char* name, int x0, int y0, int x1, int y1) {
    std::set<Colour> out;
    const Rgba p = picture_pixels(dos, name);
    for (int y = y0; y < std::min(y1, p.h); ++y)
        for (int x = x0; x < std::min(x1, p.w); ++x)
            if (p.at(x, y)[3]) out.insert({p.at(x, y)[0], p.at(x, y)[1], p.at(x, y)[2]});
    return out;
}

// The colours of a rectangle of a picture's opaque pixels.
std::set<std::array<uint8_t, 4>> colours_in(const Rgba& p, int x0, int y0, int x1, int y1) {
    std::set<std::array<uint8_t, 4>> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.at(x, y)[3]) out.insert(p.at(x, y));
    return out;
}

// A window of 1280 x 960: the 640 x 480 overlay at scale 2, the DOS one at 4 x 4.8.
constexpr int HIT_TICKS = 600;

} // namespace

TEST(OverlayShot, HealthBarsChangeAfterHits) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    const std::string base = shelltest::forge_dir();
    {
        // Full archive: the dark cover of lost health, (0.08, 0, 0.02), over the bars' inner rows (x 22 to
        // 254 and 386 to 618, y 24 to 38, all on the opaque panel).
        const std::set<Colour> lost = {{20, 0, 5}};
        auto covered = [&](const Picture& p) {
            return count_in(p, 44, 48, 508, 76, lost) + count_in(p, 772, 48, 1236, 76, lost);
        };
        const std::string data = base + "/vektra/REVUR.PAC";
        Picture before = shot(data, 60, dir.str()), after = shot(data, HIT_TICKS, dir.str());
        ASSERT_FALSE(before.px.empty());
        ASSERT_FALSE(after.px.empty());
        ASSERT_EQ(before.w, 1280);
        EXPECT_GT(covered(after), covered(before) + 200);
    }
    {
        // DOS data: the bars are the panel's health row; fewer of its pixels after hits. Counted inside the
        // panel halves' opaque frames (x 4 to 134 and 186 to 316), which hide the scene.
        const std::set<Colour> bar = picture_colours(true, "panel", 0, 24, 126, 34);
        ASSERT_FALSE(bar.empty());
        const std::string data = base + "/dos";
        Picture early = shot(data, 40, dir.str()), before = shot(data, 60, dir.str()),
                after = shot(data, HIT_TICKS, dir.str());
        ASSERT_FALSE(before.px.empty());
        ASSERT_FALSE(after.px.empty());
        auto bars = [&](const Picture& p) {
            return count_in(p, 16, 24, 536, 72, bar) + count_in(p, 744, 24, 1264, 72, bar);
        };
        EXPECT_GT(bars(before), 2000);
        EXPECT_EQ(bars(early), bars(before)) << "no hits before the round starts";
        EXPECT_LT(bars(after), bars(before) - 100);
    }
}

TEST(OverlayShot, RoundMessageShowsEarlyAndNotLater) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    const std::string base = shelltest::forge_dir();
    struct Case {
        bool dos;
        std::string data;
        int x0, y0, x1, y1; // where "round" and its number are drawn
    } cases[] = {{false, base + "/vektra/REVUR.PAC", 400, 360, 900, 472},
                 {true, base + "/dos", 304, 278, 960, 413}};
    for (const Case& c : cases) {
        const std::set<Colour> word = picture_colours(c.dos, "round", 0, 0, 1000, 1000);
        ASSERT_FALSE(word.empty());
        Picture at50 = shot(c.data, 50, dir.str()), at200 = shot(c.data, 200, dir.str());
        ASSERT_FALSE(at50.px.empty());
        ASSERT_FALSE(at200.px.empty());
        const int shown = count_in(at50, c.x0, c.y0, c.x1, c.y1, word);
        const int later = count_in(at200, c.x0, c.y0, c.x1, c.y1, word);
        EXPECT_GT(shown, 1000) << c.data;
        EXPECT_LT(later * 10, shown) << c.data;
    }
}

#endif

#ifdef ZARVOK_BIN
// The continue screen of the 3D modes: the doors shut behind the offer, its seconds and a champion's streak
// (the screen's rows 102 to 364, door rows 51 to 182) are one plain colour, with no seam, rivet or join of
// the two doors crossing the words; the offer says under its question which keys take it. The DOS prompt says
// its key as well.
TEST(OverlayShot, TheContinueOfferStandsOnAPlainBandAndNamesItsKeys) {
    const Rgba left = picture_pixels(false, "doorl"), right = picture_pixels(false, "doorr");
    ASSERT_EQ(left.w, 160);
    ASSERT_EQ(right.w, 160);
    const auto band_l = colours_in(left, 0, 51, 160, 183), band_r = colours_in(right, 0, 51, 160, 183);
    EXPECT_EQ(band_l.size(), 1u);
    EXPECT_EQ(band_l, band_r) << "the doors meet without a line";
    EXPECT_GT(colours_in(left, 0, 0, 160, 40).size(), 2u) << "riveted plates above the band";
    for (const char* offer : {"p1cont", "p2cont"}) {
        const Rgba p = picture_pixels(false, offer);
        ASSERT_EQ(p.h, 50) << offer;
        EXPECT_FALSE(colours_in(p, 0, 4, 192, 24).empty()) << offer << ": the question";
        EXPECT_FALSE(colours_in(p, 0, 33, 192, 42).empty()) << offer << ": the keys under it";
    }
    const Rgba dos = picture_pixels(true, "continue");
    ASSERT_EQ(dos.h, 24);
    EXPECT_FALSE(colours_in(dos, 0, 20, 174, 24).empty()) << "the DOS prompt's key, under the question";
}
#endif
