// The real zarvok-launcher under xvfb-run, driven by clicks and keys from xdotool, in a folder of its own
// beside a stand-in game that records its working folder and arguments.
#include "fixtures.h"
#include "game_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>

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
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(f.get("options.cfg"), "# mine\nkey1=30\nmusic=12x\n") << "every line as it was";

    const std::string blocked = (f.game / "REVUR.EXE" / "p").string();
    r = gametest::run("env -u DISPLAY ZV_PREFDIR='" + blocked + "' " + bin + " --check");
    EXPECT_EQ(r.rc, 1) << r.out;
    EXPECT_NE(r.out.find("cannot save " + blocked + "/options.cfg: " + strerror(ENOTDIR) + "\n"),
              std::string::npos)
        << r.out;

    // No settings file yet: an empty one is written, and the launcher says so.
    fs::remove(f.prefs / "options.cfg");
    r = gametest::run("env -u DISPLAY ZV_PREFDIR='" + f.prefs.string() + "' " + bin + " --check");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(r.out,
              "zarvok-launcher: " + (f.prefs / "options.cfg").string() + " did not exist: written empty\n");
    EXPECT_EQ(f.get("options.cfg"), "");

    r = gametest::run(bin + " --version");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "zarvok-launcher " ZV_VERSION "\n");
}

// An unknown option is refused with the usage, as the game does, and no window is tried.
TEST(LauncherRun, UnknownOptionsAreRefused) {
    LauncherFolder f;
    f.put("options.cfg", "music=3\n");
    for (const char* option : {"--bogus", "-x", "--check=1"}) {
        const Outcome r = gametest::run("env -u DISPLAY ZV_PREFDIR='" + f.prefs.string() + "' timeout 20 '" +
                                        (f.game / "zarvok-launcher").string() + "' " + option);
        EXPECT_EQ(r.rc, 2) << option << "\n" << r.out;
        EXPECT_EQ(r.out.find(std::string("zarvok-launcher: unknown option \"") + option + "\"\nUsage: "), 0u)
            << r.out;
        EXPECT_EQ(f.get("options.cfg"), "music=3\n");
    }
}

namespace {

// Every line of a settings file the launcher must give back: 150 names it does not know first, the keys
// after them.
std::string two_hundred_lines() {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "unknown_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < 38; ++i) text += "# note " + std::to_string(i) + "\n";
    for (int k = 1; k <= 12; ++k) text += "key" + std::to_string(k) + "=" + std::to_string(16 + k) + "\n";
    return text;
}

} // namespace

// --check writes back every byte it read, or nothing at all with the reason and exit code 1: files it once
// cut short or emptied, files it could not read, a FIFO it waited on for ever, places it cannot write.
TEST(LauncherRun, CheckKeepsEveryLineOrWritesNothing) {
    std::string junk;
    for (int i = 0; i < 300; ++i) junk += char((i * 37 + 11) % 256);
    std::string keys;
    for (int k = 1; k <= 12; ++k) keys += "key" + std::to_string(k) + "=" + std::to_string(16 + k) + "\n";
    const struct {
        const char* what;
        std::string text;
    } kept[] = {
        {"a NUL byte on line 3", std::string("music=2\nsfx=3\nx\0y\nfullscreen=1\n", 29)},
        {"300 bytes of binary junk before the keys", junk + "\n" + keys},
        {"a first line of 2 MB", std::string(2 << 20, 'z') + "\nmusic=2\n"},
        {"200 lines, unknown names first", two_hundred_lines()},
    };
    for (const auto& c : kept) {
        LauncherFolder f;
        f.put("options.cfg", c.text);
        const Outcome r = gametest::run("env -u DISPLAY ZV_PREFDIR='" + f.prefs.string() + "' timeout 20 '" +
                                        (f.game / "zarvok-launcher").string() + "' --check");
        EXPECT_EQ(r.rc, 0) << c.what << "\n" << r.out;
        EXPECT_TRUE(f.get("options.cfg") == c.text)
            << c.what << ": " << f.get("options.cfg").size() << " of " << c.text.size() << " bytes";
    }

    // The settings file as a link: its target is replaced, the link stays.
    LauncherFolder f;
    const std::string bin = "'" + (f.game / "zarvok-launcher").string() + "'";
    auto check = [&] {
        return gametest::run("env -u DISPLAY ZV_PREFDIR='" + f.prefs.string() + "' timeout 20 " + bin +
                             " --check");
    };
    const fs::path cfg = f.prefs / "options.cfg", shared = f.dir.path / "shared.cfg";
    std::ofstream(shared) << "music=4";
    fs::create_symlink(shared, cfg);
    Outcome r = check();
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_TRUE(fs::is_symlink(cfg));
    EXPECT_EQ(slurp(shared), "music=4");
    fs::remove(cfg);

    // Nothing written, and why: a file that cannot be read (a link to the process's memory, whose start
    // reads as an input/output error, for root too), a FIFO, a folder in the file's place, an immutable file.
    const struct {
        const char* what;
        std::function<void()> make;
        std::string says;
    } refused[] = {
        {"an unreadable file", [&] { fs::create_symlink("/proc/self/mem", cfg); },
         "cannot read " + cfg.string() + ": " + strerror(EIO) + "; it is not written\n"},
        {"a FIFO", [&] { mkfifo(cfg.c_str(), 0600); },
         "cannot read " + cfg.string() + ": not a regular file; it is not written\n"},
        {"a folder", [&] { fs::create_directory(cfg); },
         "cannot read " + cfg.string() + ": " + strerror(EISDIR) + "; it is not written\n"},
    };
    for (const auto& c : refused) {
        c.make();
        r = check();
        EXPECT_EQ(r.rc, 1) << c.what << "\n" << r.out;
        EXPECT_EQ(r.out, "zarvok-launcher: " + c.says) << c.what;
        EXPECT_FALSE(fs::exists(f.prefs / "options.cfg.tmp")) << c.what;
        fs::remove(cfg);
    }
    f.put("options.cfg", "music=5\n");
    {
        const zvtest::Immutable frozen(cfg);
        if (frozen.made) {
            r = check();
            EXPECT_EQ(r.rc, 1) << r.out;
            EXPECT_EQ(r.out, "zarvok-launcher: cannot save " + cfg.string() + ": " + strerror(EPERM) + "\n");
        }
    }
    EXPECT_EQ(f.get("options.cfg"), "music=5\n");
}

// Save in the window keeps all 200 lines of the file, changing only the setting clicked; a Save that cannot
// write says why on standard error as well as in its box.
TEST(LauncherRun, SaveKeepsEveryLineAndSaysWhyItCannotWrite) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    LauncherFolder f;
    const std::string text = two_hundred_lines();
    f.put("options.cfg", text + "fullscreen=1\n");
    f.put("launcher.cfg", "autostart=0\n");
    Outcome r = f.run(std::string("click ") + FULLSCREEN + "\nclick " + SAVE + "\nclick " + CLOSE);
    EXPECT_NE(r.out.find("EXIT 0"), std::string::npos) << r.out;
    // The shown settings the file lacked follow it.
    const std::string saved = f.get("options.cfg");
    ASSERT_GE(saved.size(), text.size()) << saved;
    EXPECT_TRUE(saved.substr(0, text.size()) == text) << saved;
    EXPECT_EQ(saved.substr(text.size(), 21), "fullscreen=0\nvsync=1\n") << saved;

    // A folder where the file should be: the box, and the reason on standard error.
    fs::remove(f.prefs / "options.cfg");
    fs::create_directory(f.prefs / "options.cfg");
    r = f.run(std::string("click ") + SAVE + "\n[ -n \"$(box)\" ] && echo SAVEBOX\nxdotool key Return");
    EXPECT_NE(r.out.find("SAVEBOX"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("zarvok-launcher: cannot save " + (f.prefs / "options.cfg").string() +
                         ": it could not be read (" + strerror(EISDIR) + ")\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::is_directory(f.prefs / "options.cfg"));
}
