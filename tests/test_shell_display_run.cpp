// The real zarvok where no window can be shown to anyone: without a display SDL falls back to drawing into
// memory, where a player's game would run unseen. The game says so and ends; the runs that want no window
// (a screenshot, the DOS menus' picture, an automated run) go on as before.
#include "fixtures.h"
#include "game_run.h"

#include <gtest/gtest.h>

#include <string>

#ifdef ZARVOK_BIN

namespace {

using gametest::Outcome;
using gametest::run;

// No display of any kind (so no message box can open either), no sound device, settings of the test's own.
std::string unseen(const std::string& env, const zvtest::TempDir& prefs) {
    return "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ZV_PREFDIR='" + prefs.str() + "' " + env;
}

} // namespace

TEST(ShellDisplayRun, AGameWithoutADisplaySaysSoAndEnds) {
    zvtest::TempDir prefs;
    const struct {
        const char* what;
        const char* env;
        std::string data;
        const char* args;
    } cases[] = {
        {"no display, DOS data", "", zvtest::demo_dir() + "/dos", ""},
        {"SDL's dummy driver, Vektra data", "SDL_VIDEODRIVER=dummy", zvtest::demo_dir() + "/vektra/REVUR.PAC",
         ""},
        {"no display, a command-line fight", "", zvtest::demo_dir() + "/dos", "--p1 1"},
    };
    for (const auto& k : cases) {
        // A game that ran on unseen would be ended by the timeout, with its status 124.
        const Outcome r =
            run(unseen(k.env, prefs) + " timeout -k 5 60 " ZARVOK_BIN " '" + k.data + "' " + k.args);
        EXPECT_EQ(r.rc, 1) << k.what << "\n" << r.out;
        EXPECT_NE(r.out.find("The game's window cannot be shown: there is no display to open it on.\nStart "
                             "zarvok from a desktop session.\n"),
                  std::string::npos)
            << k.what << "\n"
            << r.out;
    }
}

TEST(ShellDisplayRun, RunsThatWantNoWindowNeedNoDisplay) {
    zvtest::TempDir prefs, out;
    const std::string dos = zvtest::demo_dir() + "/dos";
    const std::string fight = out.str() + "/fight.ppm", menus = out.str() + "/menus.ppm";
    Outcome r = run(unseen("", prefs) + " timeout -k 5 120 " ZARVOK_BIN " '" + dos +
                    "' --p1 1 --p2 2 --screenshot '" + fight + "' --ticks 5");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_GT(gametest::read_ppm(fight).w, 0) << "the fight's picture\n" << r.out;

    r = run(unseen("ZV_DOSFE_SHOT='" + menus + "' ZV_DOSFE_FRAMES=5", prefs) +
            " timeout -k 5 120 " ZARVOK_BIN " '" + dos + "'");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("dosfe: frame 5 -> " + menus), std::string::npos) << r.out;
    EXPECT_EQ(gametest::read_ppm(menus).w, 320);

    // An automated run goes on until it is asked to end.
    r = run(unseen("ZV_AUTOTEST=1", prefs) + " timeout --preserve-status -k 20 -s INT 4 " ZARVOK_BIN " '" +
            dos + "'");
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    EXPECT_EQ(r.out.find("cannot be shown"), std::string::npos) << r.out;
}

#endif
