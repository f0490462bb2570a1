// The DOS menus' configuration in the real zarvok, headless in the menus' test mode on the demo's DOS data
// with a preferences folder of the test's own: from the title into the bout options, the round time and the
// rounds changed and saved into "options.cfg"; the keyboard page giving player 1's punch key to player 2;
// and the pictures of the menu and its pages. Once with real key presses into a window, from the title
// through a fight to the keyboard page.
#include "fixtures.h"
#include "game/config.h"
#include "game/keymap.h"
#include "game_run.h"
#include "key_script.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#ifdef ZARVOK_BIN

namespace {

using gametest::have_xvfb;
using gametest::Outcome;
using gametest::Picture;
using gametest::read_ppm;

// The menus from state `state` to frame `frames`, with an input script; the last frame goes to `shot`.
Outcome menus(const std::string& prefs, int state, int frames, const std::string& script,
              const std::string& shot) {
    return gametest::run_dos_menus(shelltest::forge_dir() + "/dos",
                                   "ZV_PREFDIR='" + prefs + "' ZV_DOSFE_STATE=" + std::to_string(state) +
                                       " ZV_DOSFE_INPUT='" + script + "'",
                                   frames, shot);
}

// "name=value" of a settings file, empty when the file or the line is missing.
std::string setting(const std::string& path, const std::string& name) {
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    return "";
}

// A script of presses, each `step` frames after the last from frame `at`; "P1DOWN*3" repeats one.
std::string presses(int at, const std::string& list, int step = 5) {
    std::istringstream in(list);
    std::string tok, out;
    while (in >> tok) {
        int times = 1;
        if (const size_t star = tok.find('*'); star != std::string::npos) {
            times = std::stoi(tok.substr(star + 1));
            tok.resize(star);
        }
        for (int i = 0; i < times; ++i, at += step) out += std::to_string(at) + ":" + tok + " ";
    }
    return out;
}

// Pixels in [x0, x1) x [y0, y1) that are not black.
int lit(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += !p.black(x, y);
    return n;
}

// Pixels that differ between two pictures in [x0, x1) x [y0, y1).
int differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.rgb(x, y) != b.rgb(x, y);
    return n;
}

} // namespace

TEST(DosFeConfigRun, RoundTimeAndRoundsChosenOnTheBoutPageAreSaved) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* time_keys;
        const char* rounds_keys;
        const char* round_time;
        const char* rounds;
    };
    // From either end of a row, so the result does not depend on the settings the run starts with.
    const Case cases[] = {
        {"P1LEFT*3", "P1LEFT*2", "30", "3"},
        {"P1LEFT*3 P1RIGHT*2", "P1LEFT*2 P1RIGHT", "90", "5"},
        {"P1RIGHT*3", "P1RIGHT*2", "-1", "7"},
    };
    for (const Case& k : cases) {
        zvtest::TempDir prefs;
        const std::string shot = prefs.str() + "/shot.ppm", cfg = prefs.str() + "/options.cfg";
        // The title: down to the configuration face and fire; the menu's first item; then the page's rows,
        // down to the buttons, right to "save" and fire; Escape back to the menu.
        std::string script = presses(5, "P1DOWN*3 P1PUNCH") + presses(40, "P1PUNCH") +
                             presses(60, std::string(k.time_keys) + " P1DOWN " + k.rounds_keys) +
                             presses(120, "P1DOWN*6 P1RIGHT P1PUNCH") + "200:ESC";
        const Outcome r = menus(prefs.str(), 13, 230, script, shot);
        ASSERT_EQ(r.rc, 0) << r.out;
        EXPECT_NE(r.out.find("dosfe: frame 230 -> " + shot), std::string::npos) << r.out;
        EXPECT_EQ(setting(cfg, "round_time"), k.round_time) << k.time_keys << "\n" << r.out;
        EXPECT_EQ(setting(cfg, "rounds"), k.rounds) << k.rounds_keys << "\n" << r.out;
        // Back on the menu: its picture with the items, not the page's black panel.
        const Picture p = read_ppm(shot);
        ASSERT_EQ(p.w, 320);
        EXPECT_GT(lit(p, 95, 50, 230, 115), 200);
    }
}

// The defaults button on the bout page, then save, over a settings file that changed everything the button
// restores: the file written is the one a first start on DOS data has.
TEST(DosFeConfigRun, TheDefaultsButtonBringsBackAFirstStartsSettings) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir prefs;
    const std::string shot = prefs.str() + "/shot.ppm", cfg = prefs.str() + "/options.cfg";
    std::ofstream(cfg)
        << "music=10\nsfx=2\nrounds=5\nround_time=30\ndifficulty=0\nspeed=3\ndetail1=0\n"
           "detail2=0\ndetail5=1\ndetail6=0\nautosave_stats=1\nmodel_detail1=0\nwide_screen=1\n"
           "pause_key=25\nkey1=17\nkey5=57\nkey12=83\n";
    // The bout page; down to the buttons, right to "defaults" and fire; left to "save" and fire.
    const std::string script =
        presses(5, "P1PUNCH") + presses(30, "P1DOWN*7 P1RIGHT*2 P1PUNCH") + presses(120, "P1LEFT P1PUNCH");
    const Outcome r = menus(prefs.str(), 15, 160, script, shot);
    ASSERT_EQ(r.rc, 0) << r.out;
    std::ifstream in(cfg);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    memcpy(zv::g_keys, zv::KEYS_DOS, sizeof zv::g_keys);
    zv::g_pause_key = zv::PAUSE_KEY_DEFAULT;
    EXPECT_EQ(saved, zv::cfg_format(zv::Config{})) << r.out;
    memcpy(zv::g_keys, zv::KEYS_VEKTRA, sizeof zv::g_keys);
}

TEST(DosFeConfigRun, TheKeyboardPageGivesPlayerOnesPunchKeyToPlayerTwo) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir prefs;
    const std::string before = prefs.str() + "/before.ppm", after = prefs.str() + "/after.ppm";
    const std::string cfg = prefs.str() + "/options.cfg";
    // The menu's second item; player 2's side, down to the punch, fire, then the key "V" (47, player 1's
    // punch) at frame 70; down to the buttons, right to "save" and fire.
    const std::string script = presses(5, "P1DOWN P1PUNCH") + presses(20, "P1RIGHT P1DOWN*4 P1PUNCH") +
                               "70:K2F " + presses(80, "P1DOWN*3 P1RIGHT P1PUNCH");
    Outcome r = menus(prefs.str(), 15, 60, script, before);
    ASSERT_EQ(r.rc, 0) << r.out;
    r = menus(prefs.str(), 15, 140, script, after);
    ASSERT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(setting(cfg, "key11"), "47") << r.out; // player 2's punch
    EXPECT_EQ(setting(cfg, "key5"), "0") << r.out;   // player 1's
    const Picture a = read_ppm(before), b = read_ppm(after);
    ASSERT_EQ(a.w, 320);
    ASSERT_EQ(b.w, 320);
    // While waiting: "PRESS CHOSEN KEY" under the controls; after: gone.
    EXPECT_GT(lit(a, 81, 142, 250, 152), 50);
    EXPECT_EQ(lit(b, 81, 142, 250, 152), 0);
    // Player 1's punch name is gone; the other names of player 1 stay as they were.
    EXPECT_GT(lit(a, 40, 94, 114, 104), 20);
    EXPECT_EQ(lit(b, 40, 94, 114, 104), 0);
    EXPECT_EQ(differing(a, b, 40, 42, 114, 91), 0);
    EXPECT_GT(lit(b, 205, 94, 300, 104), 10) << "player 2's punch shows its new key";
}

TEST(DosFeConfigRun, TheMenuAndItsPagesAreDrawn) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir prefs;
    struct Shot {
        const char* name;
        std::string script;
        int frames;
    };
    const Shot shots[] = {
        {"menu", "", 10},
        {"bout", presses(5, "P1PUNCH"), 20},
        {"detail", presses(5, "P1UP P1UP P1PUNCH"), 30},
        {"keys", presses(5, "P1DOWN P1PUNCH"), 20},
    };
    Picture pic[4];
    for (int i = 0; i < 4; ++i) {
        const std::string path = prefs.str() + "/" + shots[i].name + ".ppm";
        const Outcome r = menus(prefs.str(), 15, shots[i].frames, shots[i].script, path);
        ASSERT_EQ(r.rc, 0) << r.out;
        pic[i] = read_ppm(path);
        ASSERT_EQ(pic[i].w, 320) << shots[i].name;
    }
    // The menu: the five items in its dark window.
    for (int item = 0; item < 5; ++item)
        EXPECT_GT(lit(pic[0], 95, 50 + 13 * item, 240, 60 + 13 * item), 30) << item;
    // The pages: their values in the cleared rectangle, the labels left of it, the buttons below.
    EXPECT_GT(lit(pic[1], 179, 35, 290, 145), 300) << "bout values";
    EXPECT_GT(lit(pic[1], 25, 35, 160, 145), 500) << "bout labels";
    EXPECT_GT(lit(pic[2], 189, 26, 300, 150), 300) << "detail values";
    EXPECT_GT(differing(pic[1], pic[2], 0, 0, 320, 160), 1000);
    EXPECT_GT(lit(pic[3], 40, 42, 114, 117), 100) << "player 1's keys";
    EXPECT_GT(lit(pic[3], 205, 42, 300, 117), 100) << "player 2's keys";
    for (int i = 1; i < 4; ++i) EXPECT_GT(lit(pic[i], 56, 168, 270, 192), 2000) << "buttons " << i;
}

// The game on the DOS data in a window that takes real key presses (xdotool), with the input trace and
// `prefs` as its preferences folder, the fight sped up 8 times. The shell lines `steps` run against it, with
// the functions of key_script.h. The game is then given 3 s to end on its own; "ALIVE" says it did not,
// "rc N" gives its exit status, and its output follows.
Outcome keyed_game(const std::string& prefs, const std::string& steps) {
    const std::string out = prefs + "/out.txt", script = prefs + "/run.sh";
    std::ofstream(script) << "O='" << out << "'\n"
                          << ZARVOK_BIN " '" << shelltest::forge_dir() << "/dos' >\"$O\" 2>&1 & P=$!\n"
                          << keytest::SHELL_FUNCTIONS << keytest::FOCUS_WINDOW << steps << "\n"
                          << "for i in $(seq 30); do kill -0 $P 2>/dev/null || break; sleep 0.1; done\n"
                          << "kill -0 $P 2>/dev/null && echo ALIVE\n"
                          << "kill -TERM $P 2>/dev/null; wait $P; echo \"rc $?\"\ncat \"$O\"\n";
    return gametest::run("env -u ZV_AUTOTEST SDL_AUDIODRIVER=dummy ZV_NOVIDEO=1 ZV_INPUTTRACE=1 ZV_SPEED=8 "
                         "ZV_DOSFE_STATE=13 ZV_PREFDIR='" +
                         prefs + "' xvfb-run -a -s '-screen 0 640x480x24' sh '" + script + "'");
}

// The menus hand a fight to the game while a key is down (K, pressed to skip the versus screen) and it is let
// go during the fight, where the menus do not see it. Back in them, after the statistics, the configuration's
// keyboard page still takes the key pressed for player 1's attack (U), and saves it; the pause key's wait is
// left with Escape, and Escape leaves the page, the configuration and, on the title, picks quit.
TEST(DosFeConfigRun, AfterAFightTheKeyboardPageTakesAKeyPressedIntoTheWindow) {
    if (!have_xvfb() || system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    zvtest::TempDir prefs;
    std::ofstream(prefs.str() + "/options.cfg") << "round_time=30\nrounds=1\n";
    // The title starts on one player; the two players pick with V and B. On the DOS data's keys U, K and J
    // belong to nobody: J only hurries and leaves the statistics.
    const Outcome r =
        keyed_game(prefs.str(), "wait_for 'input state 4'\n"
                                "sleep 1; key Down space; sleep 1.5; key v b; sleep 1\n"
                                "xdotool keydown k\n"
                                "wait_for 'input state 0'\n"
                                "sleep 0.5; xdotool keyup k\n"
                                "wait_for 'input state 4' 2 60\n"
                                "sleep 1; key j; sleep 0.5; key j; sleep 0.5\n"
                                "key Down Down space; sleep 1; key Down space; sleep 1\n"
                                "key space; sleep 0.5; key u; sleep 0.5\n"
                                "key Down Down Down Down Down Down Down Right space; sleep 0.5\n"
                                "key Up space; sleep 0.5; key Escape; sleep 0.5\n"
                                "key Escape; sleep 0.5; key Escape; sleep 0.5; key Escape space\n");
    EXPECT_EQ(r.out.find("gave up"), std::string::npos) << r.out;
    EXPECT_NE(gametest::in_order(r.out, {"input key 14 state 4", "input state 0", "input state 4"}),
              std::string::npos)
        << "K was not down as the fight began: " << r.out;
    EXPECT_EQ(setting(prefs.str() + "/options.cfg", "key1"), "22") << "U is player 1's attack";
    EXPECT_EQ(setting(prefs.str() + "/options.cfg", "pause_key"), "88");
    EXPECT_EQ(r.out.find("ALIVE"), std::string::npos) << "the menus did not reach quit: " << r.out;
    EXPECT_NE(r.out.find("rc 0"), std::string::npos) << r.out;
}

#endif
