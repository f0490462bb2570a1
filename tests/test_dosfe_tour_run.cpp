// The real zarvok on the DOS demo data through the tournament: registration with typed names, the pick
// screens that name each human entrant, the bracket, and a four-player tournament of computer players played
// from the title to its ranking; once with real key presses into a window.
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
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

// From the title into the tournament's registration, where two names are typed and a blank one ends the list:
// A N N A Enter, B O Enter, Enter.
constexpr const char* TWO_NAMES = "300:P1DOWN 320:P1DOWN 340:P1PUNCH 420:K1e 422:K31 424:K31 426:K1e 428:K1c "
                                  "432:K30 434:K18 436:K1c 440:K1c";

// Bright pixels (every component above 200) inside a rectangle: the top rows of the menu font's white.
int bright(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Colour c = p.rgb(x, y);
            n += c[0] > 200 && c[1] > 200 && c[2] > 200;
        }
    return n;
}

// Each human entrant picks a fighter on a screen that names him under "CHOOSE YOUR FIGHTER": ANNA first,
// then BO. The ladder's pick screen has no entrant to name.
TEST_F(DosFeTourRun, ThePickScreenNamesTheEntrantWhoseTurnItIs) {
    std::vector<Picture> picks;
    for (const int frame : {700, 1050}) {
        Outcome r =
            menus("ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='" + std::string(TWO_NAMES) + " 800:P1PUNCH'", frame);
        ASSERT_EQ(r.rc, 0) << r.out;
        picks.push_back(read_ppm(shot));
        ASSERT_EQ(picks.back().w, 320) << r.out;
    }
    Outcome r = menus("ZV_DOSFE_STATE=20", 70);
    ASSERT_EQ(r.rc, 0) << r.out;
    const Picture ladder = read_ppm(shot);
    ASSERT_EQ(ladder.w, 320) << r.out;

    // The name's place: the instructions' column right of the portrait, under its caption.
    constexpr int X0 = 206, Y0 = 132, X1 = 314, Y1 = 152;
    EXPECT_GT(bright(picks[0], X0, Y0, X1, Y1), 40) << "ANNA";
    EXPECT_GT(bright(picks[1], X0, Y0, X1, Y1), 20) << "BO";
    EXPECT_EQ(bright(ladder, X0, Y0, X1, Y1), 0);
    int differ = 0;
    for (int y = Y0; y < Y1; ++y)
        for (int x = X0; x < X1; ++x) differ += picks[0].rgb(x, y) != picks[1].rgb(x, y);
    EXPECT_GT(differ, 40) << "two different names";
}

// The bracket before the first match stands where it centres that match: the frame's window shows the void
// left of the panorama, and the hall fades into it instead of ending in a hard edge. Between each match's
// branches a line runs up to the winner's node.
TEST_F(DosFeTourRun, TheBracketHallFadesIntoTheVoidAndLinesReachTheWinnersNode) {
    Outcome r = menus("ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='300:P1DOWN 320:P1DOWN 340:P1PUNCH 420:K1c'", 800);
    ASSERT_EQ(r.rc, 0) << r.out;
    const Picture p = read_ppm(shot);
    ASSERT_EQ(p.w, 320) << r.out;
    // The panorama stands at -62: screen column x shows its column x - 62.
    auto level = [&](int x0, int x1) {
        int sum = 0, n = 0;
        for (int y = 20; y < 167; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const Colour c = p.rgb(x, y);
                sum += c[0] + c[1] + c[2];
            }
        return sum / n;
    };
    EXPECT_EQ(level(15, 62), 0) << "nothing left of the panorama";
    EXPECT_LT(level(62, 70), 10) << "its first columns are as dark as the void";
    EXPECT_GT(level(140, 180), 40) << "the hall in the middle";
    // The first match's branches join at row 102 to 104; its winner's node (column 78 to 117 of the panorama,
    // rows 42 to 73) is framed in the same colour, and a line joins the two.
    const Colour line = p.rgb(62 + 98, 103);
    EXPECT_EQ(p.rgb(62 + 78 - 3, 60), line) << "the winner's frame";
    for (int y = 78; y < 102; ++y) EXPECT_EQ(p.rgb(62 + 98, y), line) << y;
}

// ---- real key presses into the window

// Where the window shows the menus' pixel (x, y): the 320 x 200 screen is stretched over a centred 4:3 area.
struct WindowMap {
    int w = 0, h = 0;
    int x(int gx) const { return int(ox() + (gx + 0.5) * 2 * s()); }
    int y(int gy) const { return int(oy() + (gy + 0.5) * 2.4 * s()); }
    double s() const { return std::min(w / 640.0, h / 480.0); }
    double ox() const { return (w - 640 * s()) / 2; }
    double oy() const { return (h - 480 * s()) / 2; }
};

// The menus' picture of a window capture: the pixel of each menu pixel's centre.
Picture menus_of(const Picture& window) {
    Picture p;
    if (window.w <= 0) return p;
    const WindowMap m{window.w, window.h};
    p.w = 320;
    p.h = 200;
    p.px.resize(320 * 200 * 3);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t* s = window.at(m.x(x), m.y(y));
            std::copy(s, s + 3, &p.px[size_t(y * 320 + x) * 3]);
        }
    return p;
}

// A pixel the screen always shows in one colour, to know the window has come to that screen.
struct Mark {
    int x, y;
    Colour c;
};

// The driver of a window run (a POSIX shell script, sourced with the game's process in $GAME and the
// capture folder in $D): finds and focuses the window, then offers `key K` (a press held for 0.1 s),
// `await NAME X Y R G B` (waits up to two minutes until the menus' pixel X, Y shows that colour; prints
// "stage NAME", or "timeout NAME" and ends the run) and `shot NAME` (the window into $D/NAME.ppm).
constexpr const char* DRIVER = R"sh(W=$(xdotool search --sync --name Zarvok | head -1)
n=0; until xdotool windowfocus --sync $W 2>/dev/null; do
  n=$((n+1)); [ $n -gt 100 ] && exit 3; sleep 0.3; done
eval $(xdotool getwindowgeometry --shell $W)
key() { xdotool keydown $1; sleep 0.1; xdotool keyup $1; sleep 0.15; }
at() { awk -v w=$WIDTH -v h=$HEIGHT -v x=$1 -v y=$2 'BEGIN { s = w / 640; if (h / 480 < s) s = h / 480;
  print int((w - 640 * s) / 2 + (x + 0.5) * 2 * s) "," int((h - 480 * s) / 2 + (y + 0.5) * 2.4 * s) }'; }
await() {
  P=$(at $2 $3); n=0
  while [ $n -lt 400 ]; do
    import -window $W ppm:$D/poll.ppm 2>/dev/null
    c=$(convert $D/poll.ppm -format "%[fx:round(255*p{$P}.r)] %[fx:round(255*p{$P}.g)] %[fx:round(255*p{$P}.b)]" info: 2>/dev/null)
    [ "$c" = "$4 $5 $6" ] && { echo "stage $1"; return 0; }
    n=$((n+1)); sleep 0.3
  done
  echo "timeout $1 ($c)"; kill -INT $GAME; exit 4
}
shot() { import -window $W -depth 8 ppm:$D/$1.ppm; }
)sh";

// Runs the menus from the tournament in a window that takes real key presses (xdotool), with the driver's
// steps; the captures go to `dir`.
Outcome keyed_menus(const std::string& dir, const std::string& steps) {
    const std::string script = dir + "/drive.sh";
    std::ofstream(script) << "D='" << dir << "'\n" << DRIVER << steps << "kill -INT $GAME; wait $GAME\n";
    return gametest::run(
        "env -u ZV_AUTOTEST SDL_AUDIODRIVER=dummy ZV_NOVIDEO=1 ZV_DOSFE_STATE=22 ZV_PREFDIR='" + dir +
        "' xvfb-run -a -s '-screen 0 640x480x24' sh -c \"timeout 300 " ZARVOK_BIN " '" +
        shelltest::forge_dir() + "/dos' & GAME=\\$!; . '" + script + "'\"");
}

// The tournament from its registration with real keys: two names typed (A N N A, B O), a blank one; each
// human entrant's pick screen names him, and after both picks the bracket shows the first match.
TEST_F(DosFeTourRun, TypedNamesPickInTurnAndReachTheBracket) {
    if (system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    if (system("command -v import >/dev/null 2>&1 && command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's import and convert are not installed";
    // The pixels that tell the three screens apart, taken from the same screens in the headless test mode.
    auto mark = [&](const std::string& env, int frames, int x, int y) {
        Outcome r = menus(env, frames);
        EXPECT_EQ(r.rc, 0) << r.out;
        const Picture p = read_ppm(shot);
        return p.w == 320 ? Mark{x, y, p.rgb(x, y)} : Mark{x, y, {1, 2, 3}};
    };
    const Mark registration = mark("ZV_DOSFE_STATE=37", 30, 5, 5);
    const Mark pick = mark("ZV_DOSFE_STATE=20", 70, 42, 10);
    const Mark bracket =
        mark("ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='300:P1DOWN 320:P1DOWN 340:P1PUNCH 420:K1c'", 800, 5, 100);
    auto await = [](const char* stage, const Mark& m) {
        return std::string("await ") + stage + " " + std::to_string(m.x) + " " + std::to_string(m.y) + " " +
               std::to_string(m.c[0]) + " " + std::to_string(m.c[1]) + " " + std::to_string(m.c[2]) + "\n";
    };
    // The first pick lasts 2 s past the shut doors; the next one counts down from 30 s, so 6 s after a
    // choice the second pick is on. Punch is V on the DOS data's keys, Escape leaves the bracket.
    const std::string steps = await("registration", registration) +
                              "for k in a n n a Return b o Return Return; do key $k; done\n" +
                              await("pick1", pick) + "sleep 1.5; shot pick1; key v; sleep 6\n" +
                              await("pick2", pick) + "sleep 1.5; shot pick2; key v\n" +
                              await("bracket", bracket) + "sleep 1.5; shot bracket; key Escape; sleep 1\n";
    Outcome r = keyed_menus(tmp.str(), steps);
    EXPECT_NE(in_order(r.out, {"stage registration", "stage pick1", "stage pick2", "stage bracket"}),
              std::string::npos)
        << r.out;
    const Picture pick1 = menus_of(read_ppm(tmp.str() + "/pick1.ppm")),
                  pick2 = menus_of(read_ppm(tmp.str() + "/pick2.ppm")),
                  tree = menus_of(read_ppm(tmp.str() + "/bracket.ppm"));
    ASSERT_EQ(pick1.w, 320) << r.out;
    ASSERT_EQ(pick2.w, 320) << r.out;
    ASSERT_EQ(tree.w, 320) << r.out;
    // ANNA, then BO, in the instructions' column.
    constexpr int X0 = 206, Y0 = 132, X1 = 314, Y1 = 152;
    EXPECT_GT(bright(pick1, X0, Y0, X1, Y1), 40);
    EXPECT_GT(bright(pick2, X0, Y0, X1, Y1), 20);
    int differ = 0;
    for (int y = Y0; y < Y1; ++y)
        for (int x = X0; x < X1; ++x) differ += pick1.rgb(x, y) != pick2.rgb(x, y);
    EXPECT_GT(differ, 40) << "two different names";
    // The first match's two entrants are known: their nodes show fighters' portraits, not the unknown one
    // (the winner's node, still open, shows that one).
    const auto node = [&](int px, int py) {
        std::vector<Colour> v;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) v.push_back(tree.rgb(62 + px + x, py + y));
        return v;
    };
    EXPECT_NE(node(30, 110), node(78, 42));
    EXPECT_NE(node(110, 110), node(78, 42));
}

} // namespace

#endif
