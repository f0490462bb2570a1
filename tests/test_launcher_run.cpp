// The real zarvok-launcher under xvfb-run, driven by clicks and keys from xdotool, in a folder of its own
// beside a stand-in game that records its working folder and arguments.
#include "fixtures.h"
#include "game_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using gametest::have_xvfb;
using gametest::Outcome;

namespace {

namespace fs = std::filesystem;

// The controls' centres in window pixels.
constexpr const char* FULLSCREEN = "30 43";
constexpr const char* MUSIC_LEFT_END = "341 43";
constexpr const char* AUTOSTART_LIST = "425 104";
constexpr const char* SAVE = "65 512";
constexpr const char* DEFAULTS = "185 512";
constexpr const char* PLAY = "385 512";
constexpr const char* CLOSE = "485 512";
constexpr const char* STATUS_LINE = "200 456";

// Every setting the window shows that the test files below leave out, in the window's order, at its defaults.
constexpr const char* REST_AT_DEFAULTS =
    "vsync=1\nwide_screen=0\nsfx=9\nhandicap2=4\nbank_match=1\nbank_tex=1\n"
    "ringouts=1\nring_guard=1\nrumble=1\nchallenger=1\nquick_continue=0\n"
    "autosave_stats=0\nwide_fill=1\nmodel_detail1=1\nmodel_detail2=1\n"
    "tex_hd=1\ntex_dump=0\n";

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LauncherFolder {
    zvtest::TempDir dir;
    fs::path game = dir.path / "game", prefs = dir.path / "prefs";

    explicit LauncherFolder(bool whole_game = true) {
        fs::create_directories(game);
        fs::create_directories(prefs);
        fs::copy_file(LAUNCHER_BIN, game / "zarvok-launcher");
        std::ofstream(game / "zarvok")
            << "#!/bin/sh\necho \"$(pwd) $# $*\" > '" << (dir.path / "started").string() << "'\n";
        fs::permissions(game / "zarvok", fs::perms::owner_all, fs::perm_options::add);
        fs::create_directory(game / "REVUR");
        if (whole_game) std::ofstream(game / "REVUR.EXE") << "";
    }
    void put(const char* name, const std::string& text) { std::ofstream(prefs / name) << text; }
    std::string get(const char* name) const { return slurp(prefs / name); }
    // What the stand-in game wrote: its working folder, its argument count and arguments; empty if it never
    // ran.
    std::string started() const { return slurp(dir.path / "started"); }

    // Starts the launcher from another folder, waits for its window, runs the shell lines (with `click X Y`
    // and $W, the window), then says whether the launcher is still open and how it ended.
    Outcome run(const std::string& actions, const std::string& env = "", const std::string& args = "") const {
        return run_in("/", (game / "zarvok-launcher").string(), actions, env, args);
    }
    // The same with a launcher started in the folder `cwd`.
    Outcome run_in(const std::string& cwd, const std::string& launcher, const std::string& actions,
                   const std::string& env = "", const std::string& args = "") const {
        const fs::path script = dir.path / "run.sh";
        std::ofstream(script)
            << "cd '" << cwd << "'\n'" << launcher << "' " << args << " & P=$!\n"
            << "W=$(timeout 20 xdotool search --sync --name '^Zarvok DOS launcher$' | head -1)\n"
               "[ -n \"$W\" ] || { echo NO WINDOW; kill $P; exit 1; }\n"
               "click() { xdotool mousemove --window $W $1 $2 click 1; sleep 0.3; }\n"
               "box() { timeout 5 xdotool search --sync --name '^Zarvok DOS$' | head -1; }\n"
            << actions
            << "\nsleep 0.3\nif kill -0 $P 2>/dev/null; then echo STILL OPEN; kill $P; fi\n"
               "wait $P; echo \"EXIT $?\"\n";
        return gametest::run("env ZV_PREFDIR='" + prefs.string() + "' " + env +
                             " xvfb-run -a -s '-screen 0 800x600x24' timeout 90 sh '" + script.string() +
                             "'");
    }
};

} // namespace

TEST(LauncherRun, ControlsFilledFromTheFileAndSavedWithClicksAndKeys) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    LauncherFolder f;
    f.put("options.cfg",
          "key1=30\nfullscreen=1\nmusic=3\npause_key=88\nhandicap1=0\ndetail3=2\ndifficulty=7\n"
          "speed=3\n");
    f.put("launcher.cfg", "autostart=0\n");
    // Fullscreen off; music from the left end two steps right; the auto-start list two items down; Save;
    // Close.
    const Outcome r = f.run(std::string("click ") + FULLSCREEN + "\nclick " + MUSIC_LEFT_END +
                            "\nxdotool key Right Right\nclick " + AUTOSTART_LIST +
                            "\nxdotool key Down Down Return\nsleep 0.3\nclick " + SAVE + "\nclick " + CLOSE);
    EXPECT_NE(r.out.find("EXIT 0"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("STILL OPEN"), std::string::npos) << r.out;
    // The file's keys in their order, shown ones changed or as filled (handicap 0 shows as the first item,
    // "1"), then the shown settings the file lacked.
    EXPECT_EQ(f.get("options.cfg"), std::string("key1=30\nfullscreen=0\nmusic=2\npause_key=88\nhandicap1=1\n"
                                                "detail3=2\ndifficulty=7\nspeed=3\n") +
                                        REST_AT_DEFAULTS);
    EXPECT_EQ(f.get("launcher.cfg"), "autostart=5\n");
    EXPECT_EQ(f.started(), "");
}

TEST(LauncherRun, DefaultsAskFirstAndCloseWritesNothing) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    LauncherFolder f;
    f.put("options.cfg", "music=2\nkey1=30\nfullscreen=1\n");
    f.put("launcher.cfg", "autostart=0\n");
    // Defaults answered No (Escape), then Yes (Enter), then Close: nothing is written.
    const std::string answer =
        "B=$(box); [ -n \"$B\" ] && echo QUESTION; xdotool mousemove --window $B 20 20; ";
    Outcome r =
        f.run(std::string("click ") + DEFAULTS + "\n" + answer + "xdotool key Escape\nsleep 0.3\nclick " +
              DEFAULTS + "\n" + answer + "xdotool key Return\nsleep 0.3\nclick " + CLOSE);
    EXPECT_NE(r.out.find("QUESTION\nQUESTION"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("EXIT 0"), std::string::npos) << r.out;
    EXPECT_EQ(f.get("options.cfg"), "music=2\nkey1=30\nfullscreen=1\n");

    // No, then Save: the controls as the file filled them, the settings it lacked appended in the window's
    // order.
    r = f.run(std::string("click ") + DEFAULTS + "\n" + answer + "xdotool key Escape\nsleep 0.3\nclick " +
              SAVE + "\nclick " + CLOSE);
    EXPECT_EQ(f.get("options.cfg"),
              std::string("music=2\nkey1=30\nfullscreen=1\nvsync=1\nwide_screen=0\nsfx=9\n"
                          "difficulty=4\nspeed=1\nhandicap1=4\n") +
                  (REST_AT_DEFAULTS + 28))
        << r.out;
    // Yes, then Save: every default stored, the unknown key in its place, the names the store lacked appended
    // in the defaults' own order.
    f.put("options.cfg", "music=2\nkey1=30\nfullscreen=1\n");
    r = f.run(std::string("click ") + DEFAULTS + "\n" + answer + "xdotool key Return\nsleep 0.3\nclick " +
              SAVE + "\nclick " + CLOSE);
    EXPECT_EQ(f.get("options.cfg"),
              "music=6\nkey1=30\nfullscreen=0\nvsync=1\nsfx=9\nringouts=1\nrumble=1\n"
              "difficulty=4\nhandicap1=4\nhandicap2=4\nspeed=1\nring_guard=1\nchallenger=1\n"
              "quick_continue=0\nautosave_stats=0\nmodel_detail1=1\nmodel_detail2=1\n"
              "wide_screen=0\nwide_fill=1\nbank_match=1\nbank_tex=1\ntex_dump=0\ntex_hd=1\n")
        << r.out;
}

TEST(LauncherRun, EnterPressesPlayWhichStartsTheGameInItsFolder) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    LauncherFolder f;
    f.put("options.cfg", "tex_dump=1\n");
    f.put("launcher.cfg", "autostart=0\n");
    const Outcome r =
        f.run(std::string("xdotool mousemove --window $W ") + STATUS_LINE + "\nxdotool key Return");
    EXPECT_NE(r.out.find("EXIT 0"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("STILL OPEN"), std::string::npos) << r.out;
    EXPECT_EQ(f.started(), f.game.string() + " 0 \n") << "in the launcher's folder, without arguments";
    EXPECT_EQ(f.get("options.cfg").substr(0, 11), "tex_dump=1\n") << "written before the start";
}

TEST(LauncherRun, AnInstalledLauncherStartsTheGameInTheFolderItIsGiven) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    LauncherFolder f(false); // the program folder holds the programs only
    fs::remove(f.game / "REVUR");
    const fs::path data = f.dir.path / "dos game";
    fs::create_directories(data / "REVUR");
    std::ofstream(data / "REVUR.EXE") << "";
    f.put("launcher.cfg", "autostart=0\n");
    const Outcome r = f.run("xdotool key Return", "", "'" + data.string() + "'");
    EXPECT_NE(r.out.find("EXIT 0"), std::string::npos) << r.out;
    EXPECT_EQ(f.started(), data.string() + " 0 \n") << "in the data's folder, without arguments";
}

TEST(LauncherRun, TheBuiltLauncherGivenARelativeFolderStartsTheRealGameThere) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // The launcher where the build puts it, the DOS demo named from the folder above it: Enter starts the
    // real game in the demo's folder, where it finds the data and shows its menus for a few frames.
    LauncherFolder f;
    f.put("launcher.cfg", "autostart=0\n");
    const std::string shot = (f.dir.path / "menus.ppm").string();
    const Outcome r = f.run_in(zvtest::demo_dir(), LAUNCHER_BIN,
                               "xdotool key Return\nfor i in $(seq 100); do [ -s '" + shot +
                                   "' ] && break; sleep 0.3; done",
                               "SDL_AUDIODRIVER=dummy ZV_DOSFE_FRAMES=5 ZV_DOSFE_SHOT='" + shot + "'", "dos");
    EXPECT_EQ(r.out.find("STILL OPEN"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("EXIT 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Loaded . ("), std::string::npos) << "the data in the game's working folder\n"
                                                           << r.out;
    EXPECT_NE(r.out.find("dosfe: frame 5 -> " + shot), std::string::npos) << r.out;
}

TEST(LauncherRun, CountdownCancelledByAFivePixelMoveOnly) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // After the first second the pointer moves by 4 or 5 pixels; the 3-second countdown then either presses
    // Play or is cancelled. The jump during the first second only moves the place the pointer rests.
    for (int step : {4, 5}) {
        LauncherFolder f;
        f.put("launcher.cfg", "autostart=3\n");
        const Outcome r = f.run(
            "xdotool mousemove --window $W 200 456\nsleep 1.5\neval $(xdotool getmouselocation --shell)\n"
            "xdotool mousemove $((X+" +
            std::to_string(step) + ")) $Y\nsleep 3");
        if (step == 4) {
            EXPECT_EQ(f.started(), f.game.string() + " 0 \n") << r.out;
            EXPECT_EQ(r.out.find("STILL OPEN"), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(f.started(), "") << r.out;
            EXPECT_NE(r.out.find("STILL OPEN"), std::string::npos) << r.out;
        }
    }
}

TEST(LauncherRun, TestModeCountsTheDefaultDelayWhenTheFileAsksTooMuch) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // 700 s is beyond the limit, so the delay stays 10 s; in test mode the mouse does not cancel.
    LauncherFolder f;
    f.put("launcher.cfg", "autostart=700\n");
    const Outcome r = f.run("sleep 1.5\nxdotool mousemove --window $W 10 10\nsleep 6\n"
                            "[ -f '" +
                                (f.dir.path / "started").string() + "' ] && echo EARLY\nsleep 4",
                            "ZVDOS_LAUNCHER_TEST=1");
    EXPECT_EQ(r.out.find("EARLY"), std::string::npos) << r.out;
    EXPECT_EQ(f.started(), f.game.string() + " 0 \n") << r.out;
}

TEST(LauncherRun, MissingGameDisablesPlayAndTheCountdown) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    LauncherFolder f(false);
    f.put("options.cfg", "music=1\n");
    f.put("launcher.cfg", "autostart=3\n");
    const Outcome r = f.run(std::string("sleep 4\nclick ") + PLAY, "ZVDOS_LAUNCHER_TEST=1");
    EXPECT_NE(r.out.find("STILL OPEN"), std::string::npos) << r.out;
    EXPECT_EQ(f.started(), "");
    EXPECT_EQ(f.get("options.cfg"), "music=1\n") << "a disabled Play writes nothing";
}

TEST(LauncherRun, FailuresShowABoxAndKeepTheLauncherOpen) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // A game that cannot be run: the settings are written, then the box.
    LauncherFolder f;
    f.put("launcher.cfg", "autostart=0\n");
    fs::permissions(f.game / "zarvok", fs::perms::all, fs::perm_options::remove);
    Outcome r = f.run(std::string("click ") + PLAY + "\n[ -n \"$(box)\" ] && echo BOX");
    EXPECT_NE(r.out.find("BOX"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("STILL OPEN"), std::string::npos) << r.out;
    EXPECT_NE(f.get("options.cfg").find("music=6\n"), std::string::npos);

    // A preferences folder that cannot be made (its parent is a file): Save and Play say so, nothing starts.
    fs::permissions(f.game / "zarvok", fs::perms::owner_all, fs::perm_options::add);
    const std::string blocked = (f.game / "REVUR.EXE" / "prefs").string();
    r = f.run(std::string("click ") + SAVE +
                  "\n[ -n \"$(box)\" ] && echo SAVEBOX\nxdotool key Return\nclick " + PLAY +
                  "\n[ -n \"$(box)\" ] && echo PLAYBOX",
              "ZV_PREFDIR='" + blocked + "'");
    EXPECT_NE(r.out.find("SAVEBOX"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("PLAYBOX"), std::string::npos) << r.out;
    EXPECT_EQ(f.started(), "");
}

TEST(LauncherRun, CheckWritesTheFileBackWithoutAWindow) {
    LauncherFolder f;
    f.put("options.cfg", "# mine\nkey1=30\nmusic=12x\n");
    const std::string bin = "'" + (f.game / "zarvok-launcher").string() + "'";
    Outcome r = gametest::run("env -u DISPLAY ZV_PREFDIR='" + f.prefs.string() + "' " + bin + " --check");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(f.get("options.cfg"), "key1=30\nmusic=12\n");

    r = gametest::run("env -u DISPLAY ZV_PREFDIR='" + (f.game / "REVUR.EXE" / "p").string() + "' " + bin +
                      " --check");
    EXPECT_EQ(r.rc, 1) << r.out;

    r = gametest::run(bin + " --version");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "zarvok-launcher " ZV_VERSION "\n");
}
