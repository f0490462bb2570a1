// The real zarvok on the DOS demo data in the menus' headless test mode: one player picks a fighter from the
// title and the ladder hands its fight over; the countdown picks for a player who does nothing; two players
// pick with changed handicaps, see the versus screen, and the fight gets their handicaps; the selection trace
// prints its lines and ends as cancelled. Pictures of the three screens are checked by what they show.
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#ifdef ZARVOK_BIN

namespace {

using gametest::Colour;
using gametest::have_xvfb;
using gametest::in_order;
using gametest::Outcome;
using gametest::Picture;

// From the title: punch on the barrel's first item (one player), or down and punch (two players).
constexpr const char* ONE_PLAYER = "300:P1PUNCH";
constexpr const char* TWO_PLAYERS = "300:P1DOWN 320:P1PUNCH";

struct SelectRun : ::testing::Test {
    zvtest::TempDir tmp;
    std::string shot = tmp.str() + "/shot.ppm";
    void SetUp() override {
        if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    // The menus on the demo data; the fights that follow run by themselves, fast, and a lost one is not
    // continued.
    Outcome menus(const std::string& env, int frames) {
        return gametest::run_dos_menus(shelltest::forge_dir() + "/dos",
                                       "ZV_NOVIDEO=1 ZV_AUTOTEST=1 ZV_SPEED=16 ZV_DOSCONT=n " + env, frames,
                                       shot);
    }
    Picture picture(const std::string& env, int frames) {
        std::string out;
        Picture p = gametest::dos_menus_picture(shelltest::forge_dir() + "/dos", "ZV_NOVIDEO=1 " + env,
                                                frames, shot, &out);
        EXPECT_EQ(p.w, 320) << out;
        return p;
    }
};

// Colours of a block of the picture, row by row.
std::vector<Colour> block(const Picture& p, int x, int y, int w, int h) {
    std::vector<Colour> out;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) out.push_back(p.rgb(i, j));
    return out;
}

size_t distinct(const std::vector<Colour>& v) {
    std::vector<Colour> s = v;
    std::sort(s.begin(), s.end());
    return size_t(std::unique(s.begin(), s.end()) - s.begin());
}

TEST_F(SelectRun, OnePlayerPicksAFighterAndTheLadderStarts) {
    // Fighter 1 is under the frame at first; one step right is fighter 2.
    Outcome r = menus(std::string("ZV_NOPLANETS=1 ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='") + ONE_PLAYER +
                          " 420:P1RIGHT 560:P1PUNCH'",
                      3000);
    EXPECT_EQ(r.rc, 0) << r.out;
    std::smatch m;
    EXPECT_TRUE(
        std::regex_search(r.out, m, std::regex("dos match: p1 2 p2 [1-9] arena [0-9] cpu 01 demo 0 ")))
        << r.out;
}

TEST_F(SelectRun, TheCountdownTakesTheFighterUnderTheFrame) {
    // Straight into the one-player mode with no input: 32 s to the forced shut, then 2 s.
    Outcome r = menus("ZV_NOPLANETS=1 ZV_DOSFE_STATE=20", 3000);
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("dos match: p1 1 "), std::string::npos) << r.out;
    // Nothing was handed over before the countdown ran out: a run that ends at 34 s shows no fight.
    Outcome early = menus("ZV_DOSFE_STATE=20", 2380);
    EXPECT_EQ(early.rc, 0) << early.out;
    EXPECT_EQ(early.out.find("dos match"), std::string::npos) << early.out;
    EXPECT_NE(early.out.find("dosfe: frame 2380"), std::string::npos) << early.out;
}

TEST_F(SelectRun, TwoPlayersPickWithHandicapsAndTheFightGetsThem) {
    // Player 1 raises his handicap to 4 and steps from fighter 1 to 2; player 2 lowers his twice to 1 and
    // steps with his forward (left) from fighter 4 to 3. Both confirm, the versus screen shows, the fight
    // starts.
    const std::string input = std::string(TWO_PLAYERS) +
                              " 400:P1UP 400:P2DOWN 440:P2DOWN 460:P1RIGHT 460:P2LEFT 700:P1PUNCH 720:P2KICK";
    Outcome r = menus("ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='" + input + "'", 3000);
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("dos match: p1 2 p2 3 arena 3 cpu 00 demo 0 hc 4 1\n"), std::string::npos) << r.out;
    // Escape on the selection goes back to the title: no fight.
    Outcome esc = menus("ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='" + std::string(TWO_PLAYERS) + " 500:ESC'", 700);
    EXPECT_EQ(esc.rc, 0) << esc.out;
    EXPECT_EQ(esc.out.find("dos match"), std::string::npos) << esc.out;
}

TEST_F(SelectRun, SelectionTracePressesForwardFiveTimesThenCancels) {
    Outcome r = menus("ZV_SELTRACE=1 ZV_DOSFE_STATE=20", 1700);
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(r.out.find("dos match"), std::string::npos) << "cancelled: no fight" << r.out;
    // The first line at once: the doors begin to open on the first fighter's portrait. Each press closes the
    // doors, sets the new portrait pending once the strip rests, and opens them again.
    EXPECT_NE(r.out.find("sel fr 0 door 2 pending 0 cur 240 target 240 moving 0 vid van\n"),
              std::string::npos)
        << r.out;
    const std::regex line("sel fr ([0-9]+) door ([1-6]) pending ([0-9]+) cur ([0-9]+) target ([0-9]+) "
                          "moving ([01]) vid (van|nincs)\n");
    int lines = 0, pendings = 0, last_fr = -1;
    std::string last_target;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), line); it != std::sregex_iterator();
         ++it) {
        ++lines;
        const int fr = std::stoi((*it)[1]);
        EXPECT_GT(fr, last_fr);
        last_fr = fr;
        if ((*it)[3] != "0") ++pendings;
        last_target = (*it)[5];
        EXPECT_EQ((*it)[7], "van");
    }
    EXPECT_EQ(pendings, 5) << r.out;
    EXPECT_GE(lines, 5 * 4) << r.out;
    // Five steps from 240: 280, 320, then round to 40, 80, 120.
    EXPECT_EQ(last_target, "120") << r.out;
    // It ends at 18 s: the title is back before the frame limit.
    EXPECT_NE(r.out.find("dosfe: frame 1700"), std::string::npos) << r.out;
    EXPECT_LT(last_fr, 18 * 70) << r.out;
}

TEST_F(SelectRun, ScreensShowStripFramePortraitsAndDoors) {
    // One player, just after entering: the doors are shut over the portrait area; a second later they are
    // open on the moving portrait.
    const Picture shut = picture("ZV_DOSFE_STATE=20", 3);
    const Picture open = picture("ZV_DOSFE_STATE=20", 70);
    const Picture later = picture("ZV_DOSFE_STATE=20", 80);
    ASSERT_EQ(open.w, 320);
    ASSERT_EQ(shut.w, 320);
    ASSERT_EQ(later.w, 320);
    const auto door_shut = block(shut, 100, 40, 60, 60), door_open = block(open, 100, 40, 60, 60);
    EXPECT_NE(door_shut, door_open);
    EXPECT_NE(block(open, 100, 40, 60, 60), block(later, 100, 40, 60, 60)) << "the portrait moves";
    // The demo's portraits are flat-shaded: background, skin, eyes and mouth at least.
    EXPECT_GE(distinct(door_open), 4u) << "a portrait, not a flat area";
    // The face strip under the frame and the countdown's window are there in both.
    EXPECT_EQ(block(shut, 0, 170, 320, 20), block(open, 0, 170, 320, 20)) << "the strip rests";
    EXPECT_GT(distinct(block(open, 0, 170, 320, 20)), 8u);

    // Two players at rest after a second: two portraits, two strips, handicaps 3 and 3.
    const Picture two = picture("ZV_DOSFE_STATE=21", 70);
    ASSERT_EQ(two.w, 320);
    const auto p1 = block(two, 30, 60, 60, 60), p2 = block(two, 230, 60, 60, 60);
    EXPECT_GE(distinct(p1), 4u);
    EXPECT_GE(distinct(p2), 4u);
    EXPECT_NE(p1, p2) << "fighters 1 and 4";
    EXPECT_GT(distinct(block(two, 0, 5, 320, 20)), 8u) << "player 1's strip at the top";
    EXPECT_GT(distinct(block(two, 0, 170, 320, 20)), 8u) << "player 2's strip at the bottom";
    // The two handicaps are the same figure.
    EXPECT_EQ(block(two, 135, 96, 12, 14), block(two, 172, 96, 12, 14));

    // The versus screen of two players who picked the same fighter (player 1 steps from 1 to 4, where
    // player 2 is): the same portrait twice.
    const Picture vs = picture(std::string("ZV_DOSFE_STATE=21 ZV_DOSFE_INPUT='") +
                                   "30:P1RIGHT 60:P1RIGHT 90:P1RIGHT 200:P1PUNCH 200:P2PUNCH'",
                               200 + 21 + 140 + 20);
    ASSERT_EQ(vs.w, 320);
    const auto left = block(vs, 54, 40, 80, 96), right = block(vs, 186, 40, 80, 96);
    EXPECT_EQ(left, right);
    EXPECT_GE(distinct(left), 4u);
}

// The frame over a face strip rings the strip's 32 rows; the rows its sprite has beyond them (toward the
// portraits) stay clear, so the frame never covers the names above player 2's strip or the backdrop under
// player 1's. The two-player names sit on a plain dark band of their own.
TEST_F(SelectRun, StripFramesRingTheirStripsAndLeaveTheNamesWhole) {
    const Picture one = picture("ZV_DOSFE_STATE=20", 70), two = picture("ZV_DOSFE_STATE=21", 70);
    ASSERT_EQ(one.w, 320);
    ASSERT_EQ(two.w, 320);
    const struct {
        const Picture& p;
        const char* what;
        int x, frame_y0, frame_y1, strip_y0; // the frame's columns x to x + 39, its rows, the strip's first
    } frames[] = {{one, "one player", 80, 158, 194, 162},
                  {two, "player 1", 40, 1, 36, 1},
                  {two, "player 2", 240, 158, 194, 162}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        // The ring's outer column beside the strip's middle row.
        const Colour ring = f.p.rgb(f.x, f.strip_y0 + 16);
        int ringed = 0, outside = 0;
        for (int y = f.frame_y0; y < f.frame_y1; ++y)
            for (int x = f.x; x < f.x + 40; ++x) {
                const bool on_strip = y >= f.strip_y0 && y < f.strip_y0 + 32;
                (on_strip ? ringed : outside) += f.p.rgb(x, y) == ring;
            }
        EXPECT_GT(ringed, 100) << "the ring round the strip";
        EXPECT_EQ(outside, 0) << "frame pixels beside the strip";
    }
    // Left of player 1's name (centred on x = 59) the band shows one plain colour in the names' rows.
    const auto band = block(two, 0, 148, 8, 13);
    EXPECT_EQ(distinct(band), 1u);
    const Colour c = band[0];
    EXPECT_LT(std::max({c[0], c[1], c[2]}), 40) << "a dark band";
}

} // namespace

#endif
