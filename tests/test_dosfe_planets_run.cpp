// The ladder's planet map in the real game, headless on the forge's DOS data: from the title, one player
// and a fighter chosen, the map shows the scene over the backdrop with its title, panel, face and typed
// description; a pick hands that opponent's fight to the host; ZV_NOPLANETS goes straight to the fight.
#include "fixtures.h"
#include "game_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace gametest;

namespace {

// One player is the title's first item; the selection screen takes the fighter under its frame, and by
// frame 900 the map is open with planet 6 (fighter 7, the ladder's first opponent) selected.
constexpr const char* TO_LADDER = "300:P1PUNCH 560:P1PUNCH";
constexpr int MAP_FROM = 900;

struct DosPlanetsRun : ::testing::Test {
    zvtest::TempDir tmp;
    std::string shot = tmp.str() + "/shot.ppm";
    void SetUp() override {
        if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    Outcome go(const std::string& env, const std::string& script, int frames) {
        return run_dos_menus(zvtest::demo_dir() + "/dos",
                             "ZV_AUTOTEST=1 ZV_SPEED=16 ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='" +
                                 std::string(TO_LADDER) + " " + script + "' " + env,
                             frames, shot);
    }
    static int count(const Picture& p, int x0, int y0, int w, int h, bool (*want)(Colour)) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += want(p.rgb(x, y));
        return n;
    }
};

// The map after two steps to the right (planets 5, then 4: an inner orbit, so the sun is in view) and time
// for the camera to settle and the description to type.
TEST_F(DosPlanetsRun, MapShowsTheSceneAndTheDescription) {
    const std::string steps =
        std::to_string(MAP_FROM) + ":P1RIGHT " + std::to_string(MAP_FROM + 10) + ":P1RIGHT";
    Outcome r = go("", steps, MAP_FROM + 200);
    ASSERT_EQ(r.rc, 0) << r.out;
    Picture p = read_ppm(shot);
    ASSERT_EQ(p.w, 320) << r.out;
    EXPECT_EQ(r.out.find("dos match"), std::string::npos) << r.out;
    // The sun's fire: bright reds and yellows in the scene's part of the page.
    EXPECT_GT(
        count(p, 0, 12, 320, 130, [](Colour c) { return c[0] > 180 && c[0] > c[2] + 60 && c[1] < 200; }),
        1000)
        << "sun";
    // The selected planet (Oster's violet) under the aiming mark in the middle.
    EXPECT_GT(count(p, 152, 92, 16, 16, [](Colour c) { return c[0] > 90 && c[2] > 150 && c[1] < c[0]; }), 60)
        << "planet";
    // The backdrop: the nebula's violet and deep space above and beside the planets.
    EXPECT_GT(count(p, 0, 12, 320, 130, [](Colour c) { return c[2] > c[1] + 15 && c[0] > 20; }), 2000)
        << "nebula";
    // The title's gold letters at the top, the steel panel at the bottom.
    EXPECT_GT(count(p, 63, 6, 200, 14, [](Colour c) { return c[0] > 150 && c[1] > 100 && c[2] < 120; }), 100)
        << "title";
    EXPECT_GT(count(p, 0, 144, 20, 54, [](Colour c) { return c[0] > 60 && c[0] == c[1]; }), 200) << "panel";
    // The face in its window and the green description typed on the terminal.
    EXPECT_GT(count(p, 22, 154, 40, 32, [](Colour c) { return c[0] > 150 && c[1] > 100; }), 100) << "face";
    EXPECT_GT(count(p, 67, 152, 232, 40, [](Colour c) { return c[1] > 150 && c[0] < 150; }), 300) << "text";
}

// Planet 6 is selected first; one step left is planet 7 (fighter 8). Without a move the pick is the default.
TEST_F(DosPlanetsRun, PickHandsOverTheChosenOpponent) {
    struct Case {
        std::string script;
        const char* opponent;
    };
    const Case cases[] = {
        {std::to_string(MAP_FROM) + ":P1LEFT " + std::to_string(MAP_FROM + 30) + ":P1PUNCH", "p2 8 arena 8"},
        {std::to_string(MAP_FROM + 30) + ":P1PUNCH", "p2 7 arena 7"},
        {std::to_string(MAP_FROM) + ":P1RIGHT " + std::to_string(MAP_FROM + 30) + ":ESC", "p2 7 arena 7"},
    };
    for (const Case& c : cases) {
        Outcome r = go("", c.script, MAP_FROM + 300);
        EXPECT_EQ(r.rc, 0) << r.out;
        std::smatch m;
        EXPECT_TRUE(std::regex_search(
            r.out, m,
            std::regex(std::string("dos match: p1 [1-8] ") + c.opponent + " cpu 01 demo 0 hc -1 -1\n")))
            << c.script << "\n"
            << r.out;
    }
}

// With ZV_NOPLANETS the fight with the default opponent follows the selection at once.
TEST_F(DosPlanetsRun, NoPlanetsGoesStraightToTheFight) {
    Outcome r = go("ZV_NOPLANETS=1", "", MAP_FROM + 60);
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("p2 7 arena 7 cpu 01 demo 0 hc -1 -1"), std::string::npos) << r.out;
}

} // namespace
