// The real zarvok on the DOS demo data through the tournament: registration with typed names, and a
// four-player tournament of computer players played from the title to its ranking.
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#ifdef ZARVOK_BIN

namespace {

using gametest::Colour;
using gametest::have_xvfb;
using gametest::in_order;
using gametest::Outcome;
using gametest::Picture;
using gametest::read_ppm;

struct DosFeTourRun : ::testing::Test {
    zvtest::TempDir tmp;
    std::string shot = tmp.str() + "/shot.ppm";
    void SetUp() override {
        if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    Outcome menus(const std::string& env, int frames) {
        return gametest::run_dos_menus(shelltest::forge_dir() + "/dos", "ZV_NOVIDEO=1 " + env, frames, shot);
    }
};

// Pixels of one colour inside a rectangle.
int count(const Picture& p, int x0, int y0, int x1, int y1, const Colour& c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += p.rgb(x, y) == c;
    return n;
}

// The terminal's green in the demo's menu palette.
constexpr Colour TERM_GREEN = {50, 210, 80};

// Typed names show in the list, one a row after "1: ", "2: ": the cells after a name's first letter (where
// the cursor of an empty name does not reach) are inked only when something was typed.
TEST_F(DosFeTourRun, RegistrationListsTheTypedNames) {
    // A N N A Enter B O Enter.
    const std::string typed = "ZV_DOSFE_INPUT='10:K1e 12:K31 14:K31 16:K1e 18:K1c 20:K30 22:K18 24:K1c'";
    std::string none = "ZV_DOSFE_INPUT=''";
    int ink[2][3] = {};
    for (int run = 0; run < 2; ++run) {
        Outcome r = menus("ZV_DOSFE_STATE=37 " + (run ? typed : none), 60);
        ASSERT_EQ(r.rc, 0) << r.out;
        Picture p = read_ppm(shot);
        ASSERT_EQ(p.w, 320) << r.out;
        for (int row = 0; row < 3; ++row)
            ink[run][row] = count(p, 112 + 32, 48 + 8 * row, 112 + 72, 56 + 8 * row, TERM_GREEN);
        // The prompt and the help text are there either way.
        EXPECT_GT(count(p, 112, 48, 112 + 16, 56, TERM_GREEN), 10) << "\"1:\"";
        EXPECT_GT(count(p, 32, 144, 288, 168, TERM_GREEN), 200) << "the help text";
    }
    EXPECT_EQ(ink[0][0], 0);
    EXPECT_GT(ink[1][0], 30) << "ANNA";
    EXPECT_GT(ink[1][1], 10) << "BO";
    EXPECT_EQ(ink[1][2], 0) << "the third row has only its prompt and cursor";
}

// Escape in the registration cancels the tournament; on the bracket screen (which waits for a key without
// ZV_DOSFE_TOURAUTO) it abandons it before the first match. Either way the title is back with the
// tournament still chosen, and a second tournament started from it reaches its first match.
TEST_F(DosFeTourRun, EscapeLeavesTheTournament) {
    const struct {
        const char* script;
        size_t brackets;
    } cases[] = {{"300:P1DOWN 320:P1DOWN 340:P1PUNCH 400:ESC 700:P1PUNCH 780:K1c", 1},
                 {"300:P1DOWN 320:P1DOWN 340:P1PUNCH 420:K1c 720:ESC 1020:P1PUNCH 1100:K1c", 2}};
    for (const auto& c : cases) {
        Outcome r =
            menus(std::string("ZV_AUTOTEST=1 ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='") + c.script + "'", 1500);
        EXPECT_EQ(r.rc, 0) << r.out;
        size_t brackets = 0;
        for (size_t at = 0; (at = r.out.find("tour: match 6 (0 of 6 played)", at)) != std::string::npos; ++at)
            ++brackets;
        EXPECT_EQ(brackets, c.brackets) << c.script << r.out;
        EXPECT_EQ(r.out.find("dos match"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("dosfe: frame 1500"), std::string::npos) << r.out;
    }
}

// From the title's tournament item a blank name registers four computer players, who play matches 6, 7, 10
// and 11 and are ranked; then the menus are back on the title.
TEST_F(DosFeTourRun, FourComputerPlayersPlayToTheirRanking) {
    Outcome r = menus("ZV_AUTOTEST=1 ZV_SPEED=16 ZV_DOSFE_TOURAUTO=1 ZV_DOSFE_STATE=13 "
                      "ZV_DOSFE_INPUT='300:P1DOWN 320:P1DOWN 340:P1PUNCH 420:K1c'",
                      1400);
    EXPECT_EQ(r.rc, 0) << r.out;
    const size_t end =
        in_order(r.out, {"tour: match 6 (0 of 6 played)\n", "dos match: ", "tour: match 7 (1 of 6 played)\n",
                         "dos match: ", "tour: match 10 (2 of 6 played)\n",
                         "dos match: ", "tour: match 11 (3 of 6 played)\n", "dos match: ", "tour: result"});
    ASSERT_NE(end, std::string::npos) << r.out;
    // Every match is between two computer players.
    std::regex match("dos match: p1 [1-8] p2 [1-8] arena [1-8] cpu 11 demo 0 hc -1 -1\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(r.out.begin(), r.out.end(), match), std::sregex_iterator()),
              4)
        << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("tour: result \\[[0-3] [0-3]\\] \\[[0-3] [0-3]\\] "
                                                    "\\[-1 -1\\] \\[-1 -1\\]\n")))
        << r.out;
    EXPECT_NE(r.out.find("dosfe: frame 1400", end), std::string::npos) << r.out;
}

// A registered human chooses a fighter on the selection screen, plays his two matches as side 1 against
// computer players (the entrants are exchanged when he was drawn as side 2) with that fighter, and the three
// computer players fill the bracket.
TEST_F(DosFeTourRun, AHumanEntrantChoosesAFighterAndPlaysAsSideOne) {
    Outcome r = menus("ZV_AUTOTEST=1 ZV_SPEED=16 ZV_DOSFE_TOURAUTO=1 ZV_DOSFE_STATE=13 "
                      "ZV_DOSFE_INPUT='300:P1DOWN 320:P1DOWN 340:P1PUNCH 420:K1e 424:K30 430:K1c 440:K1c "
                      "1200:P1PUNCH'",
                      2000);
    EXPECT_EQ(r.rc, 0) << r.out;
    ASSERT_NE(in_order(r.out, {"tour: match 6 ", "tour: match 7 ", "tour: match 10 ", "tour: match 11 ",
                               "tour: result"}),
              std::string::npos)
        << r.out;
    const std::regex human("dos match: p1 ([1-8]) p2 [1-8] arena [1-8] cpu 01 demo 0");
    std::vector<std::string> fighters;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), human); it != std::sregex_iterator();
         ++it)
        fighters.push_back((*it)[1]);
    ASSERT_EQ(fighters.size(), 2u) << r.out;
    EXPECT_EQ(fighters[0], fighters[1]) << "the fighter chosen once plays both matches";
    const std::regex cpu("dos match: p1 [1-8] p2 [1-8] arena [1-8] cpu 11 demo 0");
    EXPECT_EQ(std::distance(std::sregex_iterator(r.out.begin(), r.out.end(), cpu), std::sregex_iterator()), 2)
        << r.out;
}

} // namespace

#endif
