// Saving the settings from the real zarvok's 3D menus: Save on the options page (scripted menu input, in a
// screenshot run and in a windowed one) keeps the settings file's values the player left alone, and a Save
// that cannot write (a folder or a FIFO in the file's place, an immutable file or folder, a folder that is a
// file) says why and waits for nothing; a settings file that is a link has its target replaced.
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>

#ifdef ZARVOK_BIN

namespace {

namespace fs = std::filesystem;
using gametest::have_xvfb;
using gametest::Outcome;

// From the title: down to Options and in, down to Save and press it.
constexpr const char* TO_SAVE =
    "5:P1DOWN 13:P1DOWN 21:P1DOWN 29:P1DOWN 37:P1PUNCH 45:P1DOWN 53:P1DOWN 61:P1DOWN 69:P1DOWN 77:P1DOWN "
    "85:P1PUNCH";
// Then back to the title, to its Quit line, and quit.
constexpr const char* AND_QUIT = " 93:ESC 101:ESC 109:P1PUNCH";

std::string pac() {
    return shelltest::forge_dir() + "/vektra/REVUR.PAC";
}

// A picture of the menus after Save was pressed, with the settings of the folder `prefs`.
Outcome save_in_screenshot_run(const std::string& prefs, const std::string& shot) {
    return gametest::run("env ZV_PREFDIR='" + prefs + "' ZV_FE_TICKS=100 ZV_FE_INPUT='" + TO_SAVE +
                         "' SDL_AUDIODRIVER=dummy xvfb-run -a timeout 20 " ZARVOK_BIN " '" + pac() +
                         "' --screen fe3d --screenshot '" + shot + "'");
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The value of `name` in settings text, empty when it has none.
std::string setting(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
    return "";
}

// Every "name=value" line of `given` is in the file written.
void expect_kept(const std::string& given, const std::string& written, const std::string& what) {
    std::istringstream in(given);
    std::string line;
    while (std::getline(in, line)) {
        const std::string name = line.substr(0, line.find('='));
        if (name.rfind("unknown_", 0) == 0) continue; // the game writes its own settings only
        EXPECT_EQ(setting(written, name), line.substr(name.size() + 1)) << what << ": " << name << "\n"
                                                                        << written;
    }
}

} // namespace

// The options pages show the file's settings from the first tick, in a screenshot run as in a windowed one,
// and a Save the player changed nothing before writes them back as they were: settings the menus show only
// approximately (99 s, seven rounds, speed 0) included.
TEST(SavingRun, SaveInTheMenusKeepsTheFilesSettings) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string unknown_first; // 188 names the game does not know, then its own
    for (int i = 0; i < 188; ++i)
        unknown_first += "unknown_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    const std::string files[] = {
        "round_time=60\nrounds=5\ndifficulty=5\nmusic=3\nsfx=5\n",
        "round_time=99\nrounds=7\nspeed=0\ndifficulty=0\nmusic=0\nsfx=10\nhandicap1=8\n",
        unknown_first + "round_time=90\nrounds=1\ndifficulty=2\nmusic=8\nsfx=1\nkey1=44\nkey7=16\n",
    };
    for (const std::string& given : files) {
        zvtest::TempDir prefs;
        const fs::path cfg = prefs.path / "options.cfg";
        std::ofstream(cfg) << given;
        Outcome r = save_in_screenshot_run(prefs.str(), prefs.str() + "/shot.ppm");
        EXPECT_EQ(r.rc, 0) << r.out;
        expect_kept(given, slurp(cfg), "screenshot run");

        std::ofstream(cfg) << given;
        r = gametest::run("env ZV_AUTOTEST=1 ZV_SPEED=4 SDL_AUDIODRIVER=dummy ZV_PREFDIR='" + prefs.str() +
                          "' ZV_FE_INPUT='" + TO_SAVE + AND_QUIT +
                          "' xvfb-run -a sh -c \"timeout -s INT 30 " + ZARVOK_BIN + " '" + pac() + "'\"");
        EXPECT_EQ(r.rc, 0) << "the program ended by itself: " << r.out;
        EXPECT_NE(r.out.find("fe3d mode 6 "), std::string::npos) << r.out;
        expect_kept(given, slurp(cfg), "windowed run");
    }
}

// Save into places that cannot take the file: "cannot save PATH: REASON" on standard error, the place as it
// was, and no wait (a FIFO held the menus for ever). A settings file that is a link has its target replaced.
TEST(SavingRun, ASaveInTheMenusThatCannotWriteSaysWhy) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* what;
        std::function<std::string(const fs::path&)> make; // the preferences folder to use
        std::string reason;
    };
    const Case cases[] = {
        {"a folder named options.cfg",
         [](const fs::path& d) {
             fs::create_directories(d / "options.cfg");
             return d.string();
         },
         strerror(EISDIR)},
        {"a FIFO named options.cfg",
         [](const fs::path& d) {
             mkfifo((d / "options.cfg").c_str(), 0600);
             return d.string();
         },
         "not a regular file"},
        {"a preferences folder that is a file",
         [](const fs::path& d) {
             std::ofstream(d / "file") << "";
             return (d / "file" / "prefs").string();
         },
         strerror(ENOTDIR)},
    };
    for (const Case& c : cases) {
        zvtest::TempDir dir;
        const std::string prefs = c.make(dir.path);
        const Outcome r = save_in_screenshot_run(prefs, dir.str() + "/shot.ppm");
        EXPECT_EQ(r.rc, 0) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find("cannot save " + prefs + "/options.cfg: " + c.reason + "\n"), std::string::npos)
            << c.what << "\n"
            << r.out;
        EXPECT_FALSE(fs::exists(prefs + "/options.cfg.tmp")) << c.what;
    }
    zvtest::TempDir dir;
    const fs::path cfg = dir.path / "options.cfg";

    // An immutable file, and an immutable folder (which root cannot write into either).
    std::ofstream(cfg) << "music=2\n";
    {
        const zvtest::Immutable frozen(cfg);
        if (frozen.made) {
            const Outcome r = save_in_screenshot_run(dir.str(), dir.str() + "/shot.ppm");
            EXPECT_NE(r.out.find("cannot save " + cfg.string() + ": " + strerror(EPERM) + "\n"),
                      std::string::npos)
                << r.out;
        }
    }
    EXPECT_EQ(slurp(cfg), "music=2\n");
    fs::remove(cfg);
    const fs::path shut = dir.path / "shut";
    fs::create_directory(shut);
    {
        const zvtest::Immutable frozen(shut);
        if (frozen.made) {
            const Outcome r = save_in_screenshot_run(shut.string(), dir.str() + "/shot.ppm");
            EXPECT_NE(
                r.out.find("cannot save " + (shut / "options.cfg").string() + ": " + strerror(EPERM) + "\n"),
                std::string::npos)
                << r.out;
        }
    }
    EXPECT_FALSE(fs::exists(shut / "options.cfg"));

    // The settings file as a link to a shared one: the shared file is written, the link stays.
    const fs::path shared = dir.path / "shared.cfg";
    std::ofstream(shared) << "music=3\n";
    fs::create_symlink("shared.cfg", cfg);
    const Outcome r = save_in_screenshot_run(dir.str(), dir.str() + "/shot.ppm");
    EXPECT_EQ(r.out.find("cannot save"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_symlink(cfg));
    EXPECT_EQ(setting(slurp(shared), "music"), "3");
    EXPECT_EQ(setting(slurp(shared), "round_time"), "60") << "the whole file written";
}

#endif
