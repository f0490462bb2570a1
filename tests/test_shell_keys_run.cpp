// Real key presses into the game's window (xdotool under Xvfb): a key that ended one screen does not act on
// the next, and every fight key the README lists reaches its fighter on both editions. The window must be
// shown to take keys, so these runs are not automated ones; ZV_INPUTTRACE prints what each screen was given.
#include "fixtures.h"
#include "game_run.h"
#include "key_script.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#ifdef ZARVOK_BIN

namespace {

using gametest::have_xvfb;
using gametest::in_order;
using gametest::Outcome;

bool have_xdotool() {
    return system("command -v xdotool >/dev/null 2>&1") == 0;
}

// Starts the game on `data` with the input trace and a preferences folder of its own, waits for its window
// and runs the shell lines `actions` against it, with the functions of key_script.h; $P is the game. Then
// "ALIVE" is printed if the game is still running, the game is asked to end and its output follows.
Outcome play(const std::string& data, const std::string& actions, const std::string& env = "",
             const std::string& args = "") {
    zvtest::TempDir dir;
    const std::string out = dir.str() + "/out.txt", script = dir.str() + "/run.sh";
    std::ofstream(script) << "O='" << out << "'\n"
                          << ZARVOK_BIN " '" << data << "' " << args << " >\"$O\" 2>&1 & P=$!\n"
                          << keytest::SHELL_FUNCTIONS << keytest::FOCUS_WINDOW << actions << "\n"
                          << "kill -0 $P 2>/dev/null && echo ALIVE\n"
                          << "kill -TERM $P 2>/dev/null; wait $P\ncat \"$O\"\n";
    return gametest::run("env -u ZV_AUTOTEST SDL_AUDIODRIVER=dummy ZV_INPUTTRACE=1 ZV_PREFDIR='" + dir.str() +
                         "' " + env + " xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + script + "'");
}

std::string vektra() {
    return shelltest::forge_dir() + "/vektra/REVUR.PAC";
}

// The menus saw no Escape after `from` in the run's output.
bool no_escape_after(const std::string& out, size_t from) {
    return out.find(" esc 1", from) == std::string::npos;
}

// Escape held down to skip the intro is still down as the title menu opens: it must not move the menu to
// Quit there, so the next punch picks the first entry instead of ending the game.
TEST(KeysRun, EscapeThatSkipsTheIntroDoesNotActOnTheTitle) {
    if (!have_xvfb() || !have_xdotool()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const Outcome r = play(vektra(), "xdotool keydown Escape\n"
                                     "wait_for 'input state 1'\n"
                                     "sleep 0.5\n"
                                     "xdotool keyup Escape\n"
                                     "sleep 0.3\n"
                                     "press_and_see f 'input menu p1 10'\n");
    const size_t esc = r.out.find("input key 41 state 2");
    ASSERT_NE(esc, std::string::npos) << "Escape did not reach a clip of the intro: " << r.out;
    EXPECT_TRUE(no_escape_after(r.out, esc)) << r.out;
    EXPECT_NE(r.out.find("input menu p1 10", esc), std::string::npos)
        << "the punch reached no menu: " << r.out;
    EXPECT_NE(r.out.find("ALIVE"), std::string::npos) << "the punch ended the game: " << r.out;
}

// The same for Escape leaving a fight of the ladder: back at the title it is still held, and must not act.
TEST(KeysRun, EscapeThatLeavesAFightDoesNotActOnTheTitle) {
    if (!have_xvfb() || !have_xdotool()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const Outcome r = play(vektra(),
                           "wait_for 'input state 1'\n"
                           "press_until 'input state 0' f\n" // Arcade, the first fighter
                           "sleep 1\n"
                           "xdotool keydown Escape\n"
                           "wait_for 'input state 1' 2\n"
                           "sleep 0.5\n"
                           "xdotool keyup Escape\n"
                           "sleep 0.3\n"
                           "press_and_see f 'input menu p1 10'\n",
                           "ZV_NOVIDEO=1");
    const size_t esc = r.out.find("input key 41 state 0");
    ASSERT_NE(esc, std::string::npos) << "Escape did not reach a fight: " << r.out;
    EXPECT_TRUE(no_escape_after(r.out, esc)) << r.out;
    EXPECT_NE(r.out.find("input menu p1 10", esc), std::string::npos)
        << "the punch reached no menu: " << r.out;
    EXPECT_NE(r.out.find("ALIVE"), std::string::npos) << "the punch ended the game: " << r.out;
}

// The README's table of fight keys: for one edition ("Vektra data" or "DOS data") and one player (1 or 2),
// xdotool's names of the keys it lists for right, left, up, down, punch and kick. A key the test does not
// know is named as it stands, so the press finds nothing.
std::vector<std::string> readme_keys(const std::string& edition, int player) {
    std::ifstream in(ZV_README);
    std::vector<std::string> keys;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| " + edition + ": ", 0) != 0) continue;
        // | what | player 1 | player 2 |
        size_t at = 0;
        for (int bar = 0; bar < player && at != std::string::npos; ++bar) at = line.find('|', at + 1);
        const size_t end = line.find('|', at + 1);
        if (at == std::string::npos || end == std::string::npos) continue;
        std::string cell = line.substr(at + 1, end - at - 1);
        cell = cell.substr(0, cell.find(" ("));
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        if (cell == "arrow keys") cell = "→, ←, ↑, ↓";
        for (size_t from = 0; from <= cell.size();) {
            const size_t comma = cell.find(", ", from);
            const std::string k =
                cell.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            const std::string arrows[][2] = {
                {"→", "Right"}, {"←", "Left"}, {"↑", "Up"}, {"↓", "Down"}, {"\",\"", "comma"}};
            std::string name =
                k.size() == 1 && isalpha(uint8_t(k[0])) ? std::string(1, char(tolower(k[0]))) : k;
            for (const auto& a : arrows)
                if (k == a[0]) name = a[1];
            keys.push_back(name);
            if (comma == std::string::npos) break;
            from = comma + 2;
        }
    }
    return keys;
}

// Presses each key the README lists for both players in turn, in a command-line fight of two human players,
// and checks that each gives its fighter exactly its own input bit while held (1 toward the opponent, 2 away,
// 4 down, 8 up, 16 punch, 32 kick; player 1 starts on the left, player 2 on the right) and nothing once let
// go. Each press waits for the game to show it, at most 5 s.
void expect_readme_keys_reach_fighters(const std::string& data, const std::string& edition) {
    // Right, left, up, down, punch, kick: the bits of player 1, then of player 2.
    static const char* const BITS[2][6] = {{"01", "02", "08", "04", "10", "20"},
                                           {"02", "01", "08", "04", "10", "20"}};
    std::string presses = "wait_for 'input state 0'\nsleep 1\n";
    std::vector<std::string> lines;
    int released = 0;
    for (int p = 0; p < 2; ++p) {
        const std::vector<std::string> keys = readme_keys(edition, p + 1);
        ASSERT_EQ(keys.size(), 6u) << edition << ", player " << p + 1
                                   << ": the README's table lists no six keys";
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string bits = std::string("input fight p1 ") + (p == 0 ? BITS[0][i] : "00") + " p2 " +
                                     (p == 1 ? BITS[1][i] : "00");
            presses += "xdotool keydown '" + keys[i] + "'; wait_for '" + bits + "' 1 5; xdotool keyup '" +
                       keys[i] + "'; wait_for 'input fight p1 00 p2 00' " + std::to_string(++released) +
                       " 5\n";
            lines.push_back(bits);
            lines.push_back("input fight p1 00 p2 00");
        }
    }
    const Outcome r = play(data, presses, "", "--p1 3 --p2 5 --2p");
    std::vector<const char*> want;
    for (const std::string& l : lines) want.push_back(l.c_str());
    EXPECT_NE(in_order(r.out, want), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("gave up"), std::string::npos) << r.out;
}

TEST(KeysRun, EveryFightKeyTheReadmeListsForTheVektraDataReachesItsFighter) {
    if (!have_xvfb() || !have_xdotool()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    expect_readme_keys_reach_fighters(vektra(), "Vektra data");
}

TEST(KeysRun, EveryFightKeyTheReadmeListsForTheDosDataReachesItsFighter) {
    if (!have_xvfb() || !have_xdotool()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    expect_readme_keys_reach_fighters(shelltest::forge_dir() + "/dos", "DOS data");
}

} // namespace

#endif
