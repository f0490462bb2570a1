// The real zarvok asked to end by SIGTERM or SIGINT in each of its states: a fight on either edition, a clip,
// the credits, the 3D menus, the DOS menus' own loop, and the game without any display, where SDL draws into
// memory and the software renderer's pictures can queue up seconds behind the game. Each must end, shut down,
// as a program terminated by that signal.
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#ifdef ZARVOK_BIN

namespace {

using gametest::have_xvfb;
using gametest::Outcome;

// Starts the game, waits (at most a minute) until its output holds `line` and `after` seconds more, sends it
// `sig` and gives it 10 s to end; then prints "status N" (the game's end as the shell reports it; 137 when it
// had to be killed) and "seconds S" (from the signal to the end), followed by the game's output. The game
// runs under timeout, which gives it back the default SIGINT that a job started with "&" would otherwise
// ignore.
Outcome signal_in_state(const std::string& runner, const std::string& args, const std::string& line,
                        int after, const char* sig) {
    zvtest::TempDir dir;
    const std::string log = dir.str() + "/out.txt", script = dir.str() + "/run.sh";
    std::ofstream(script)
        << "timeout 300 " ZARVOK_BIN " " << args << " > '" << log << "' 2>&1 &\nP=$!\n"
        << "n=0; while [ $n -lt 600 ] && ! grep -q '" << line << "' '" << log
        << "'; do sleep 0.1; n=$((n+1)); done\nsleep " << after << "\n"
        << "G=$(pgrep -P $P)\nt0=$(date +%s.%N)\nkill -" << sig << " $G\n"
        << "(sleep 10; kill -KILL $G 2>/dev/null) & W=$!\n"
        << "wait $P; s=$?\nt1=$(date +%s.%N)\nkill $W 2>/dev/null\n"
        << "echo \"status $s\"\necho \"seconds $(awk \"BEGIN { print $t1 - $t0 }\")\"\ncat '" << log << "'\n";
    return gametest::run("env ZV_AUTOTEST=1 SDL_AUDIODRIVER=dummy ZV_PREFDIR='" + dir.str() + "' " + runner +
                         " sh '" + script + "'");
}

TEST(SignalsRun, TheGameEndsAsASignalAsksInEveryState) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string vektra = "'" + shelltest::forge_dir() + "/vektra/REVUR.PAC'",
                      dos = "'" + shelltest::forge_dir() + "/dos'";
    // Automated runs (ZV_AUTOTEST) in a virtual X server's window, or where no display is left at all.
    const std::string window = "xvfb-run -a", no_display = "env -u DISPLAY -u WAYLAND_DISPLAY";
    const struct {
        const char* what;
        std::string runner, args;
        const char* line;
        int after;
        const char* sig;
    } cases[] = {
        {"a fight on Vektra data", window, vektra + " --p1 3 --p2 5", "state 0 round 1", 0, "TERM"},
        {"a fight on DOS data", window, dos + " --p1 3 --p2 5", "state 0 round 1", 0, "INT"},
        {"a clip", "ZV_VIDEOTEST=1 " + window, vektra, "video hollogo", 0, "TERM"},
        {"the credits", "ZV_VIDEOTEST=1 ZV_CREDITS=1 " + window, vektra, "credits: start", 0, "TERM"},
        {"the 3D menus", window, vektra, "state 1 ", 0, "INT"},
        {"the DOS menus", window, dos, "state 4 ", 0, "TERM"},
        {"the DOS menus without a display", no_display, dos, "state 4 ", 0, "INT"},
        // Long enough for pictures that nothing paces to pile up 10 s and more behind the game.
        {"a DOS fight without a display, 25 s in", no_display, dos + " --p1 3 --p2 5", "state 0 round 1", 25,
         "TERM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = signal_in_state(c.runner, c.args, c.line, c.after, c.sig);
        const int want = std::string(c.sig) == "TERM" ? gametest::ENDED_BY_TERM : gametest::ENDED_BY_INT;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << "the state was reached: " << r.out;
        EXPECT_NE(r.out.find("status " + std::to_string(want) + "\n"), std::string::npos) << r.out;
    }
}

} // namespace

#endif
