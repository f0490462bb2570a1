// Real key presses into the game's window (xdotool under Xvfb): a key that ended one screen does not act on
// the next. The window must be shown to take keys, so these runs are not automated ones; ZV_INPUTTRACE
// prints what each screen was given.
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#ifdef ZARVOK_BIN

namespace {

using gametest::have_xvfb;
using gametest::in_order;
using gametest::Outcome;

bool have_xdotool() {
    return system("command -v xdotool >/dev/null 2>&1") == 0;
}

// Starts the game on `data` with the input trace and a preferences folder of its own, waits for its window
// and runs the shell lines `actions` against it. In them `wait_for TEXT [N] [S]` waits until the game's
// output holds TEXT on N lines (1), at most S seconds (30), and $P is the game. Then "ALIVE" is printed if
// the game is still running, the game is asked to end and its output follows.
Outcome play(const std::string& data, const std::string& actions, const std::string& env = "",
             const std::string& args = "") {
    zvtest::TempDir dir;
    const std::string out = dir.str() + "/out.txt", script = dir.str() + "/run.sh";
    std::ofstream(script) << "O='" << out << "'\n"
                          << ZARVOK_BIN " '" << data << "' " << args << " >\"$O\" 2>&1 & P=$!\n"
                          << "wait_for() {\n"
                             "  for i in $(seq $((${3:-30} * 10))); do\n"
                             "    [ \"$(grep -c \"$1\" \"$O\")\" -ge \"${2:-1}\" ] && return; sleep 0.1\n"
                             "  done\n"
                             "  echo \"gave up waiting for $1\"\n"
                             "}\n"
                          << "W=$(timeout 30 xdotool search --sync --name Zarvok | head -1)\n"
                          << "xdotool windowfocus --sync \"$W\"\n"
                          << actions << "\n"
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
                                     "xdotool key f\n"
                                     "sleep 1.5\n");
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
                           "sleep 1; xdotool key f; sleep 1.5; xdotool key f\n" // Arcade, the first fighter
                           "wait_for 'input state 0'\n"
                           "sleep 1\n"
                           "xdotool keydown Escape\n"
                           "wait_for 'input state 1' 2\n"
                           "sleep 0.5\n"
                           "xdotool keyup Escape\n"
                           "sleep 0.3\n"
                           "xdotool key f\n"
                           "sleep 1.5\n",
                           "ZV_NOVIDEO=1");
    const size_t esc = r.out.find("input key 41 state 0");
    ASSERT_NE(esc, std::string::npos) << "Escape did not reach a fight: " << r.out;
    EXPECT_TRUE(no_escape_after(r.out, esc)) << r.out;
    EXPECT_NE(r.out.find("input menu p1 10", esc), std::string::npos)
        << "the punch reached no menu: " << r.out;
    EXPECT_NE(r.out.find("ALIVE"), std::string::npos) << "the punch ended the game: " << r.out;
}

} // namespace

#endif
