// The real zarvok, headless under xvfb-run: start-up on both editions, the not-found exit, the progress
// line of a state change, screenshot fights, and the settings folder.
#include "core/switches.h"
#include "fixtures.h"
#include "game/config.h"
#include "game/keymap.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#ifdef ZARVOK_BIN

namespace {

using gametest::have_xvfb;
using gametest::in_order;
using gametest::Outcome;
using gametest::run;

std::string headless(const std::string& env, const std::string& args) {
    return "env ZV_AUTOTEST=1 " + env + " xvfb-run -a -s '-screen 0 1280x1024x24' " ZARVOK_BIN " " + args;
}

} // namespace

TEST(ShellRun, ArchiveNotFoundExitsWithTheMessage) {
    zvtest::TempDir empty;
    // No display: the message box cannot open and the program goes straight on to its exit.
    Outcome r = run("cd '" + empty.str() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " ZARVOK_BIN " --fight");
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(
        r.out.find("REVUR.PAC not found. Usage: zarvok [path/to/REVUR.PAC]\nLooked in:\n  .: no REVUR data "
                   "folder in it, nor a REVUR.PAC\n  ..: "),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n  ../game: No such file or directory\n"), std::string::npos) << r.out;
    r = run("cd '" + empty.str() + "' && env -u DISPLAY " ZARVOK_BIN " nowhere/REVUR.PAC");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "Cannot open nowhere/REVUR.PAC: No such file or directory\n");
    // A damaged archive says what is wrong with it, named or found.
    std::ofstream(empty.str() + "/REVUR.PAC") << "PACK but not an archive at all";
    const std::string damaged =
        "REVUR.PAC: its directory of 1262698832 records needs 106066701892 bytes, the file has 30\n";
    r = run("cd '" + empty.str() + "' && env -u DISPLAY " ZARVOK_BIN " REVUR.PAC");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "Cannot open " + damaged);
    r = run("cd '" + empty.str() + "' && env -u DISPLAY " ZARVOK_BIN);
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out.rfind("Cannot open ./" + damaged + "Looked in:\n  ./" + damaged, 0), 0u) << r.out;
}

TEST(ShellRun, ANamedPlaceIsNeverReplacedByAnother) {
    zvtest::TempDir dir;
    // Good data in the working folder; the named place is a FIFO (opened, it would wait for a writer) or
    // missing, and the start fails on it.
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    std::filesystem::copy_file(pac, dir.str() + "/REVUR.PAC");
    ASSERT_EQ(mkfifo((dir.str() + "/pipe").c_str(), 0600), 0);
    Outcome r = run("cd '" + dir.str() + "' && env -u DISPLAY timeout 20 " ZARVOK_BIN " pipe --p1 3");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "Cannot open pipe: neither a file nor a folder\n");
    r = run("cd '" + dir.str() + "' && env -u DISPLAY timeout 20 " ZARVOK_BIN " REVUR.PAX --p1 3");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "Cannot open REVUR.PAX: No such file or directory\n");
}

TEST(ShellRun, HelpListsEveryOption) {
    Outcome r = run(ZARVOK_BIN " --help");
    EXPECT_EQ(r.rc, 0);
    for (const char* o : {"--arena", "--p1", "--p2", "--clip", "--time", "--yaw", "--pitch", "--dist",
                          "--screenshot", "--ticks", "--viewer", "--2p", "--demo", "--fight", "--screen"})
        EXPECT_NE(r.out.find(o), std::string::npos) << o;
    // Every developer switch, with what it does.
    for (const zv::SwitchInfo& w : zv::SWITCHES)
        EXPECT_NE(r.out.find(std::string("  ") + w.name + " "), std::string::npos) << w.name;
    EXPECT_NE(r.out.find("ZV_SPEED "), std::string::npos);
}

TEST(ShellRun, BothEditionsStartInTheirMenuState) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = shelltest::forge_dir();
    struct {
        std::string path;
        const char* line;
    } cases[] = {{dir + "/vektra/REVUR.PAC", "state 1 round 1 wins 0:0 ladder 0\n"},
                 {dir + "/dos", "state 4 round 1 wins 0:0 ladder 0\n"}};
    for (auto& c : cases) {
        // The interrupt ends the loop; the game shuts down and ends as the signal asked.
        Outcome r = gametest::run_for(3, "ZV_AUTOTEST=1", c.path);
        EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
        EXPECT_NE(r.out.find("Loaded " + c.path), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
    // The menus' state asks for the front end's music, which the open audio device plays.
    Outcome r = gametest::run_for(3, "ZV_AUTOTEST=1 SDL_AUDIODRIVER=dummy", cases[0].path);
    EXPECT_NE(r.out.find("music: track 14 (ogg)"), std::string::npos) << r.out;
}

TEST(ShellRun, CommandLineFightRunsInTheWindowOnBothEditions) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = shelltest::forge_dir();
    for (const char* set : {"/vektra/REVUR.PAC", "/dos"}) {
        // Twenty times the normal speed: several rounds pass in the three seconds.
        Outcome r = run("env ZV_AUTOTEST=1 ZV_SPEED=20 ZV_TITLE=1 xvfb-run -a sh -c \"timeout "
                        "--preserve-status -s INT 3 " ZARVOK_BIN " '" +
                        dir + set + "' --p1 3 --p2 5\"");
        EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
        EXPECT_NE(r.out.find("state 0 round 1 wins 0:0 ladder 0\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("state 1"), std::string::npos) << "a command-line fight stays in the fight";
    }
}

TEST(ShellRun, WindowedFightIsHeard) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = shelltest::forge_dir();
    zvtest::TempDir out;
    for (const char* set : {"/vektra/REVUR.PAC", "/dos"}) {
        // SDL's disk driver writes what the device plays to a file.
        const std::string raw = out.str() + "/audio.raw";
        Outcome r = gametest::run_for(
            4, "ZV_AUTOTEST=1 ZV_SPEED=4 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "'", dir + set,
            "--p1 3 --p2 5", "TERM");
        EXPECT_EQ(r.rc, gametest::ENDED_BY_TERM) << r.out;
        EXPECT_NE(r.out.find("music: using "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("music: track "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("(missing)"), std::string::npos) << r.out;
        std::ifstream in(raw, std::ios::binary);
        std::vector<char> pcm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(pcm.size(), 44100u * 4) << set << ": less than a second of sound was played";
        // Music and the fight's sounds: a good share of the samples is not silence.
        size_t loud = 0;
        for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
            const int v = int16_t(uint16_t(uint8_t(pcm[i])) | uint16_t(uint8_t(pcm[i + 1])) << 8);
            loud += v > 256 || v < -256;
        }
        EXPECT_GT(loud, pcm.size() / 2 / 10) << set;
        remove(raw.c_str());
    }
}

TEST(ShellRun, AnyGameSpeedFactorLeavesTheLoopResponsive) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    for (const char* speed : {"inf", "1e9", "nan", "-3", "fast"}) {
        // The terminate request must be acted on; a hung loop is killed after 20 s and fails.
        Outcome r = gametest::run_for(3, std::string("ZV_AUTOTEST=1 ZV_SPEED=") + speed, pac, "--p1 3 --p2 5",
                                      "TERM");
        EXPECT_EQ(r.rc, gametest::ENDED_BY_TERM) << speed << ": " << r.out;
    }
}

TEST(ShellRun, ScreenshotFightReportsTheDecisionAndWritesThePicture) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = shelltest::forge_dir();
    zvtest::TempDir out;
    for (const char* set : {"/vektra/REVUR.PAC", "/dos"}) {
        const std::string shot = out.str() + "/shot.ppm";
        Outcome r = run(
            headless("ZV_KO=1", "'" + dir + set + "' --p1 3 --p2 5 --screenshot '" + shot + "' --ticks -30"));
        ASSERT_EQ(r.rc, 0) << r.out;
        EXPECT_NE(r.out.find("state 0 round 1 wins 0:0 ladder 0\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("ring out / KO at tick "), std::string::npos) << r.out;
        std::ifstream in(shot, std::ios::binary);
        std::string magic;
        int w = 0, h = 0, maxv = 0;
        in >> magic >> w >> h >> maxv;
        in.get();
        EXPECT_EQ(magic, "P6");
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 960);
        EXPECT_EQ(maxv, 255);
        std::vector<unsigned char> px(size_t(w) * h * 3);
        in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
        ASSERT_EQ(in.gcount(), std::streamsize(px.size()));
        // The fighters stand in the middle of the picture: it is not one flat colour there.
        int differ = 0;
        const size_t mid = (size_t(h / 2) * w + w / 2) * 3;
        for (int x = -200; x < 200; ++x)
            for (int c = 0; c < 3; ++c) differ += px[mid + size_t(x * 3 + c)] != px[mid + size_t(c)];
        EXPECT_GT(differ, 0) << set;
    }
}

// The headless tool and the game's screenshot run set the fight up and step it the same way: the same
// fighters, arena, seed and ticks give the same whole-game checksum.
TEST(ShellRun, HeadlessAndWindowedFightsAgree) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = shelltest::forge_dir();
    zvtest::TempDir out;
    auto checksum = [](const std::string& text) {
        const size_t at = text.rfind("checksum ");
        return at == std::string::npos ? std::string() : text.substr(at + 9, 16);
    };
    for (const char* set : {"/vektra/REVUR.PAC", "/dos"}) {
        Outcome tool = run(ZVFIGHT_BIN " '" + dir + set + "' 3 5 5 2500");
        ASSERT_EQ(tool.rc, 0) << tool.out;
        EXPECT_NE(tool.out.find("round 1: "), std::string::npos) << tool.out;
        Outcome game =
            run(headless("ZV_CHECKSUM=1", "'" + dir + set + "' --p1 3 --p2 5 --arena 5 --screenshot '" +
                                              out.str() + "/s.ppm' --ticks 2500"));
        ASSERT_EQ(game.rc, 0) << game.out;
        EXPECT_NE(game.out.find("ticks 2500 checksum "), std::string::npos) << game.out;
        EXPECT_EQ(checksum(game.out), checksum(tool.out)) << set;
        EXPECT_EQ(checksum(tool.out).size(), 16u);
    }
    // Another seed is another fight.
    Outcome other = run(ZVFIGHT_BIN " '" + dir + "/vektra/REVUR.PAC' 3 5 5 2500 99");
    Outcome first = run(ZVFIGHT_BIN " '" + dir + "/vektra/REVUR.PAC' 3 5 5 2500");
    EXPECT_NE(checksum(other.out), checksum(first.out));
}

// A fight that cannot be set up is refused, naming the file, before any window work is wasted on it.
TEST(ShellRun, AFightThatCannotBeSetUpIsRefused) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    struct {
        const char* args;
        const char* tool_args;
        const char* says;
    } cases[] = {
        {"--p1 40 --p2 5", "40 5 5 100", "fighter 40: no mesh file revur/fighters/fm40.dat"},
        {"--p1 3 --p2 5 --arena 14", "3 5 14 100", "arena E: no palette in revur/bgrounds/picpe.cmp"}};
    for (const auto& c : cases) {
        Outcome r = run(headless("", "'" + pac + "' " + c.args));
        EXPECT_EQ(r.rc, 1) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(std::string("cannot start the fight: ") + c.says), std::string::npos) << r.out;
        Outcome tool = run(ZVFIGHT_BIN " '" + pac + "' " + c.tool_args);
        EXPECT_EQ(tool.rc, 1) << tool.out;
        EXPECT_NE(tool.out.find(c.says), std::string::npos) << tool.out;
    }
}

TEST(ShellRun, AScreenshotThatCannotBeWrittenSaysWhyAndLeavesNoPart) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    zvtest::TempDir out;
    const std::string shot = out.str() + "/shot.ppm";
    std::ofstream(shot) << "the old picture";
    std::filesystem::create_directory(out.str() + "/folder.ppm");
    struct Case {
        std::string path, limit, reason;
    } cases[] = {
        {out.str() + "/missing/shot.ppm", "", "No such file or directory"},
        {out.str() + "/folder.ppm", "", "Is a directory"},
        // A file size limit cuts the write short, as a full disk would.
        {shot, "trap '' XFSZ; ulimit -f 1000; ", "File too large"},
    };
    for (const Case& c : cases) {
        Outcome r =
            run("env ZV_AUTOTEST=1 xvfb-run -a -s '-screen 0 1280x1024x24' sh -c \"" + c.limit +
                "exec " ZARVOK_BIN " '" + pac + "' --p1 3 --p2 5 --screenshot '" + c.path + "' --ticks 5\"");
        EXPECT_EQ(r.rc, 1) << r.out;
        EXPECT_NE(r.out.find("screenshot: cannot write " + c.path + ": " + c.reason + "\n"),
                  std::string::npos)
            << r.out;
    }
    std::ifstream in(shot);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old picture");
    int left = 0;
    for (const auto& e : std::filesystem::directory_iterator(out.path))
        left += e.path().extension() == ".tmp";
    EXPECT_EQ(left, 0);
}

TEST(ShellRun, StuckWatchFindsNothingOnTheDemoFighters) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir out;
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    for (const char* mode : {"1", "2"}) {
        Outcome r =
            run(headless(std::string("ZV_STUCK=") + mode,
                         "'" + pac + "' --p1 7 --p2 2 --screenshot '" + out.str() + "/s.ppm' --ticks 5000"));
        EXPECT_EQ(r.rc, 0) << r.out;
        EXPECT_EQ(r.out.find("STUCK"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("NAN"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("rounds "), std::string::npos) << r.out;
    }
}

TEST(ShellRun, ScreenshotRunReadsSettingsOnlyFromPrefDir) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    // The CPU level decides how soon the first round ends: the settings file visibly reached the fight.
    auto first_decision = [&](const char* settings) {
        zvtest::TempDir prefs;
        std::ofstream(prefs.str() + "/options.cfg") << settings;
        Outcome r =
            run(headless("ZV_KO=1 ZV_PREFDIR='" + prefs.str() + "'",
                         "'" + pac + "' --p1 3 --p2 5 --screenshot '" + prefs.str() + "/s.ppm' --ticks -1"));
        EXPECT_EQ(r.rc, 0) << r.out;
        size_t at = r.out.find("ring out / KO at tick ");
        return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
    };
    std::string weak = first_decision("difficulty=0\n");
    std::string strong = first_decision("difficulty=7\n");
    std::string broken = first_decision("difficulty=7\ngarbage without value\nspeed=");
    EXPECT_FALSE(weak.empty());
    EXPECT_NE(weak, strong);
    EXPECT_EQ(strong, broken) << "a malformed line ends the reading, keeping what came before";
}

TEST(ShellRun, ScreenshotRunStopsAtTheComboCounterOrTheSecondPlayersCamera) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dos = shelltest::forge_dir() + "/dos";
    zvtest::TempDir out;
    // ZV_STUCK counts the rounds played before the picture; a run that stops early plays fewer.
    auto rounds = [&](const std::string& env) {
        Outcome r = run(headless("ZV_STUCK=1 " + env, "'" + dos + "' --p1 3 --p2 5 --screenshot '" +
                                                          out.str() + "/s.ppm' --ticks 6000"));
        EXPECT_EQ(r.rc, 0) << r.out;
        const size_t at = r.out.find("rounds ");
        return at == std::string::npos ? -1 : atoi(r.out.c_str() + at + 7);
    };
    const int all = rounds("");
    EXPECT_GT(all, 2);
    EXPECT_LT(rounds("ZV_COMBOSTOP=3"), all);
    EXPECT_LT(rounds("ZV_CAMSTOP=2"), all);
}

TEST(ShellRun, WatchdogReportsAFrozenLoopWithTheMainThreadsStack) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    zvtest::TempDir prefs;
    // ZV_WDTEST holds one picture for 4 s once the round is 100 ticks old; the loop has been still for 3 s
    // by the sixth check.
    Outcome r = gametest::run_for(
        10, "ZV_AUTOTEST=1 ZV_SPEED=10 ZV_WDTEST=1 ZV_PREFDIR='" + prefs.str() + "'", pac, "--p1 3 --p2 5");
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    std::ifstream in(prefs.str() + "/hang.txt");
    std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "fagyás: a fő ciklus 3 mp óta áll, lépés: render; állapot 0, kör ";
    ASSERT_EQ(report.rfind(head, 0), 0u) << report;
    EXPECT_EQ(report.find(head, 1), std::string::npos) << "one freeze, one report";
    EXPECT_NE(report.find("\n  P1 ostrik: mozdulat "), std::string::npos) << report;
    EXPECT_NE(report.find("\n  győztes -1, kör ideje "), std::string::npos) << report;
    EXPECT_NE(report.find("  a főszál hívási lánca:\n    #0  "), std::string::npos) << report;
    EXPECT_NE(report.find(" zarvok+0x"), std::string::npos) << "the program's own frames: " << report;
    EXPECT_NE(report.find("(addr2line: 0x"), std::string::npos) << report;
}

// The 3D menus are what the Vektra edition starts into: entered at the title with the autotest line.
TEST(ShellRun, TheVektraEditionStartsAtItsMenus) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    Outcome r = gametest::run_for(3, "ZV_AUTOTEST=1", pac);
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    EXPECT_NE(r.out.find("fe3d entry 0 G59 0 G60 0 G61 0 G62 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("unavailable"), std::string::npos) << r.out;
}

// A REVUR.EXE that is missing, damaged or another program's: the menus are unavailable, said on standard
// error; without them there is nothing to start (exit 1), but a fight from the command line still runs.
TEST(ShellRun, MenusWithoutAUsableRevurExe) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string demo = shelltest::forge_dir() + "/vektra";
    struct Case {
        const char* what;
        std::string exe; // written as REVUR.EXE; empty: no file
    } cases[] = {
        {"missing", ""},
        {"damaged", std::string(3000, 'x')},
        {"a short start of the real one", std::string("MZ\x90\0\x03\0\0\0", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDir dir;
        std::filesystem::create_symlink(demo + "/REVUR.PAC", dir.path / "REVUR.PAC");
        if (!c.exe.empty()) std::ofstream(dir.path / "REVUR.EXE", std::ios::binary) << c.exe;
        const std::string pac = dir.str() + "/REVUR.PAC";
        Outcome menus = run("env ZV_AUTOTEST=1 xvfb-run -a " ZARVOK_BIN " '" + pac + "'");
        EXPECT_EQ(menus.rc, 1) << menus.out;
        EXPECT_NE(menus.out.find("3D front end unavailable ("), std::string::npos) << menus.out;
        EXPECT_NE(menus.out.find("The menus need the original REVUR.EXE next to REVUR.PAC"),
                  std::string::npos)
            << menus.out;
        Outcome shot =
            run(headless("", "'" + pac + "' --screen fe3d --screenshot '" + dir.str() + "/m.ppm'"));
        EXPECT_EQ(shot.rc, 1) << shot.out;
        EXPECT_NE(shot.out.find("3D front end: "), std::string::npos) << shot.out;
        Outcome fight = gametest::run_for(2, "ZV_AUTOTEST=1", pac, "--p1 3 --p2 5");
        EXPECT_EQ(fight.rc, gametest::ENDED_BY_INT) << fight.out;
        EXPECT_NE(fight.out.find("state 0 round 1"), std::string::npos) << fight.out;
    }
}

// The DOS data have no 3D menus: a picture of them is refused with the loader's reason, and no picture (a
// black one) is written.
TEST(ShellRun, APictureOfThe3DMenusOnDosDataIsRefused) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir out;
    const std::string shot = out.str() + "/m.ppm";
    Outcome r =
        run(headless("", "'" + shelltest::forge_dir() + "/dos' --screen fe3d --screenshot '" + shot + "'"));
    EXPECT_EQ(r.rc, 1) << r.out;
    EXPECT_NE(r.out.find("3D front end: "), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(shot)) << r.out;
}

// Every entry of the menus draws something: a picture of each, at the window's size.
TEST(ShellRun, EveryMenuEntryDraws) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    zvtest::TempDir out;
    for (int entry = 0; entry <= 7; ++entry) {
        SCOPED_TRACE(entry);
        const std::string shot = out.str() + "/e.ppm";
        Outcome r = run(headless("ZV_FE_ENTRY=" + std::to_string(entry) + " ZV_FE_TICKS=30",
                                 "'" + pac + "' --screen fe3d --screenshot '" + shot + "'"));
        ASSERT_EQ(r.rc, 0) << r.out;
        const gametest::Picture p = gametest::read_ppm(shot);
        ASSERT_EQ(p.w, 1280);
        ASSERT_EQ(p.h, 960);
        std::set<gametest::Colour> colours;
        for (int y = 0; y < p.h; y += 8)
            for (int x = 0; x < p.w; x += 8) colours.insert(p.rgb(x, y));
        EXPECT_GT(colours.size(), 50u) << "a picture, not a blank window";
    }
}

// A player's way through the menus of the real game, from the title to each mode: scripted presses
// ("tick:P1DOWN ..."), eight front-end ticks apart, at four times the normal speed.
std::string presses(const std::vector<const char*>& keys, int first = 5) {
    std::string script;
    int t = first;
    for (const char* k : keys) {
        script += (script.empty() ? "" : " ") + std::to_string(t) + ":" + k;
        t += 8;
    }
    return script;
}

TEST(ShellRun, TheMenusLeadToEveryMode) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        std::vector<const char*> lines;
    } cases[] = {
        {"arcade",
         {"P1PUNCH", "P1RIGHT", "P1RIGHT", "P1PUNCH"},
         {"fe3d mode 1 p1 3 p2 0 arena 0\n", "match: p1 3 p2 ", "state 0 round 1 wins 0:0 ladder 0\n"}},
        {"versus",
         {"P1DOWN", "P1PUNCH", "P1RIGHT", "P1PUNCH", "P1RIGHT", "P1RIGHT", "P1PUNCH", "P2LEFT", "P2PUNCH",
          "P2PUNCH", "P1RIGHT", "P1PUNCH"},
         {"fe3d mode 2 p1 2 p2 1 arena 2\n", "match: p1 2 p2 1\n", "state 0 round 1"}},
        {"endurance",
         {"P1DOWN", "P1DOWN", "P1PUNCH", "P1DOWN", "P1RIGHT", "P1RIGHT", "P1RIGHT", "P1DOWN", "P1DOWN",
          "P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH"},
         {"fe3d mode 3 p1 553844736 p2 33554432 arena 0\n", "state 0 round 1"}},
        {"tournament",
         {"P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH", "P1UP", "P1PUNCH"},
         {"fe3d mode 4 ", "tournament: node 8: entrant 0 (f1 human) vs 1 (f2)\n", "state 0 round 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome r =
            gametest::run_for(8, "ZV_AUTOTEST=1 ZV_SPEED=4 ZV_FE_INPUT='" + presses(c.keys) + "'", pac);
        EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
        EXPECT_NE(in_order(r.out, c.lines), std::string::npos) << r.out;
    }
}

// A copy of the demo's Vektra data in `dir`, REVUR.EXE beside it, whose archive file `name` is cut to two
// bytes: its directory record is moved up to two bytes before the next file. The path of the archive.
std::string vektra_with_a_cut_file(const zvtest::TempDir& dir, const std::string& name) {
    const std::string demo = shelltest::forge_dir() + "/vektra";
    std::ifstream in(demo + "/REVUR.PAC", std::ios::binary);
    std::string pac((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto le32 = [&](size_t at) {
        return uint32_t(uint8_t(pac[at])) | uint32_t(uint8_t(pac[at + 1])) << 8 |
               uint32_t(uint8_t(pac[at + 2])) << 16 | uint32_t(uint8_t(pac[at + 3])) << 24;
    };
    const uint32_t n = le32(0);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t rec = 4 + 84 * size_t(i);
        if (strcasecmp(pac.c_str() + rec + 4, name.c_str()) != 0) continue;
        const uint32_t end = i + 1 < n ? le32(rec + 84) : uint32_t(pac.size());
        for (int k = 0; k < 4; ++k) pac[rec + size_t(k)] = char((end - 2) >> (8 * k));
    }
    std::ofstream(dir.str() + "/REVUR.PAC", std::ios::binary) << pac;
    std::filesystem::create_symlink(demo + "/REVUR.EXE", dir.path / "REVUR.EXE");
    return dir.str() + "/REVUR.PAC";
}

// The arcade chosen in the menus with a fighter whose animations are damaged: the fight is refused with the
// reason and the menus come back at their title, where the same presses (the selection screen remembers its
// place: two to the right of fighter 3) start a fight with fighter 5.
TEST(ShellRun, AFightTheMenusCannotSetUpLeadsBackToTheirTitle) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    const std::string pac = vektra_with_a_cut_file(dir, "revur/fighters/f3.ani");
    Outcome r = gametest::run_for(8,
                                  "ZV_AUTOTEST=1 ZV_SPEED=4 SDL_AUDIODRIVER=dummy ZV_FE_INPUT='" +
                                      presses({"P1PUNCH", "P1RIGHT", "P1RIGHT", "P1PUNCH"}) + "'",
                                  pac);
    EXPECT_NE(
        in_order(r.out, {"fe3d mode 1 p1 3 ",
                         "cannot start the fight: fighter 3: revur/fighters/f3.ani is missing or damaged\n",
                         "fe3d entry 0 ", "fe3d mode 1 p1 5 ", "state 0 round 1 "}),
        std::string::npos)
        << r.out;
}

// Left alone, the title shows the best times and then a demonstration fight of two CPU players.
TEST(ShellRun, TheIdleMenusPlayADemonstration) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    Outcome r = gametest::run_for(10, "ZV_AUTOTEST=1 ZV_SPEED=10", pac);
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    EXPECT_NE(r.out.find("fe3d mode 0 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("state 0 round 1"), std::string::npos) << r.out;
}

// Quit on the title ends the program by itself; options saved in the menus are in the settings file.
TEST(ShellRun, TheMenusQuitAndSaveTheOptions) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    zvtest::TempDir prefs;
    // Options, the game page, the round time from 60 to 90 s, back, down to Save, save; then Escape to the
    // title's Quit, and quit.
    const std::string script =
        presses({"P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH", "P1PUNCH", "P1RIGHT", "ESC", "P1DOWN",
                 "P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH", "ESC", "ESC", "P1PUNCH"});
    Outcome r = run("env ZV_AUTOTEST=1 ZV_SPEED=4 ZV_PREFDIR='" + prefs.str() + "' ZV_FE_INPUT='" + script +
                    "' xvfb-run -a sh -c \"timeout -s INT 30 " ZARVOK_BIN " '" + pac + "'\"");
    EXPECT_EQ(r.rc, 0) << "the program ended by itself: " << r.out;
    EXPECT_NE(r.out.find("fe3d mode 6 "), std::string::npos) << r.out;
    std::ifstream in(prefs.str() + "/options.cfg");
    const std::string cfg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(cfg.find("round_time=90\n"), std::string::npos) << cfg;
}

// Options, Defaults, Save in the real game, over a settings file that changed everything the menus carry: the
// file written is the one a first start has, keys included (W, A, S, D, F, G and the arrows, K, L again).
TEST(ShellRun, TheOptionsDefaultsBringBackAFirstStartsSettings) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    zvtest::TempDir prefs;
    std::ofstream(prefs.str() + "/options.cfg")
        << "music=10\nsfx=2\nrounds=5\nround_time=90\ndifficulty=0\nhandicap1=8\nhandicap2=1\nspeed=3\n"
           "detail1=0\ndetail5=0\ndetail7=0\nquick_continue=1\nkey1=17\nkey2=31\nkey3=30\nkey4=32\n"
           "key5=57\nkey6=28\nkey7=72\nkey8=80\nkey9=75\nkey10=77\nkey11=82\nkey12=83\n";
    // Options, down to Defaults and take them, up to Save and save; Escape to the title's Quit, and quit.
    const std::string script = presses({"P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH", "P1DOWN", "P1DOWN",
                                        "P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH", "P1UP",
                                        "P1UP", "P1PUNCH", "ESC", "ESC", "P1PUNCH"});
    Outcome r = run("env ZV_AUTOTEST=1 ZV_SPEED=4 ZV_PREFDIR='" + prefs.str() + "' ZV_FE_INPUT='" + script +
                    "' xvfb-run -a sh -c \"timeout -s INT 30 " ZARVOK_BIN " '" + pac + "'\"");
    EXPECT_EQ(r.rc, 0) << "the program ended by itself: " << r.out;
    std::ifstream in(prefs.str() + "/options.cfg");
    const std::string cfg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    memcpy(zv::g_keys, zv::KEYS_VEKTRA, sizeof zv::g_keys);
    zv::g_pause_key = zv::PAUSE_KEY_DEFAULT;
    EXPECT_EQ(cfg, zv::cfg_format(zv::Config{})) << r.out;
}

// Runs the real game under Xvfb until its output holds `line` (then it is asked to end) or `cap` seconds
// passed; the settings file of `prefs` plays every match over one round of 30 seconds, at 64 times the speed.
Outcome run_until(const std::string& env, const std::string& args, const std::string& line, int cap,
                  const std::string& prefs) {
    std::ofstream(prefs + "/options.cfg") << "rounds=1\nround_time=30\n";
    const std::string log = prefs + "/out.txt";
    // A script file of its own: no outer shell reads its variables first. A job started with "&" ignores
    // SIGINT, so the program is asked to end with SIGTERM.
    const std::string script = prefs + "/run.sh";
    std::ofstream(script) << ZARVOK_BIN " " << args << " > '" << log << "' 2>&1 &\npid=$!\nn=0\n"
                          << "while [ $n -lt " << cap * 4 << " ] && ! grep -q '" << line << "' '" << log
                          << "'; do sleep 0.25; n=$((n+1)); done\nkill -TERM $pid\nwait $pid\ncat '" << log
                          << "'\n";
    return run("env ZV_AUTOTEST=1 ZV_SPEED=64 ZV_PREFDIR='" + prefs + "' " + env + " xvfb-run -a sh '" +
               script + "'");
}

// The standings line of an eight-entrant tournament with one human (entrant 0) and seven computer entrants:
// every place taken, each by another of the eight fighters.
void expect_eight_ranked(const char* line) {
    unsigned places[2], fighters[2];
    ASSERT_EQ(sscanf(line, "tournament over: places %x %x fighters %x %x", &places[0], &places[1],
                     &fighters[0], &fighters[1]),
              4)
        << line;
    int humans = 0, cpus = 0;
    std::set<unsigned> seen;
    for (int p = 0; p < 8; ++p) {
        const int shift = 24 - 8 * (p % 4);
        const unsigned who = places[p / 4] >> shift & 0xff, fighter = fighters[p / 4] >> shift & 0xff;
        humans += who == 0;
        cpus += who == 8;
        if (fighter >= 1 && fighter <= 8) seen.insert(fighter);
    }
    EXPECT_EQ(humans, 1) << line;
    EXPECT_EQ(cpus, 7) << line;
    EXPECT_EQ(seen.size(), 8u) << line;
}

// A Vektra installation copied from a CD in capitals, with its executable in lower case: the menus, the music
// and the intro's clips are all found.
TEST(ShellRun, FilesBesideTheArchiveAreFoundInAnyLetterCase) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    namespace fs = std::filesystem;
    zvtest::TempDir dir;
    const fs::path from = shelltest::forge_dir() + "/vektra", to = dir.str();
    fs::copy_file(from / "REVUR.PAC", to / "REVUR.PAC");
    fs::copy_file(from / "REVUR.EXE", to / "revur.exe");
    for (const char* folder : {"music", "video"}) {
        std::string upper = folder;
        for (char& ch : upper) ch = char(toupper(ch));
        fs::create_directory(to / upper);
        for (const auto& e : fs::directory_iterator(from / folder)) {
            std::string name = e.path().filename().string();
            for (char& ch : name) ch = char(toupper(ch));
            fs::copy_file(e.path(), to / upper / name);
        }
    }
    Outcome r = gametest::run_for(8, "ZV_AUTOTEST=1 ZV_VIDEOTEST=1 ZV_SPEED=64 SDL_AUDIODRIVER=dummy",
                                  (to / "REVUR.PAC").string());
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    EXPECT_NE(in_order(r.out, {"music: using ", "video hollogo 320x240\n", "video zvintro 320x240\n",
                               "fe3d entry 0 "}),
              std::string::npos)
        << r.out;
}

// Controller layouts in the preferences folder's "gamecontrollerdb.txt" are loaded at start-up; a line
// for another system is skipped.
TEST(ShellRun, ControllerLayoutsComeFromThePreferencesFolder) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir prefs;
    std::ofstream(prefs.str() + "/gamecontrollerdb.txt")
        << "# two layouts\n"
           "03000000123400005678000001000000,Zarvok Test Pad,a:b0,b:b1,back:b6,start:b7,platform:Linux,\n"
           "03000000123400005678000002000000,Other System Pad,a:b0,platform:Windows,\n";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    Outcome r =
        gametest::run_for(3, "ZV_AUTOTEST=1 SDL_AUDIODRIVER=dummy ZV_PREFDIR='" + prefs.str() + "'", pac);
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    EXPECT_NE(r.out.find("controller layouts: 1 new from " + prefs.str() + "/gamecontrollerdb.txt\n"),
              std::string::npos)
        << r.out;
}

// Whole modes through the real game, from the menus' choice to their end in the menus. The lines of each case
// must come in their order.
TEST(ShellRun, ModesRunToTheirEnd) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = "'" + shelltest::forge_dir() + "/vektra/REVUR.PAC'";
    struct Case {
        const char* what;
        std::string env;
        std::vector<const char*> keys;
        std::vector<const char*> lines;
        bool ranked = false;
    } cases[] = {
        // Player 2 stands idle, so the computer's player 1 wins all nine bouts up to the boss; the win clip
        // and the credits play before the name entry.
        {"a whole ladder won",
         "ZV_AUTOWIN=1 ZV_VIDEOTEST=1",
         {"P1PUNCH", "P1PUNCH"},
         {"fe3d mode 1 p1 1 ", "state 0 round 1 wins 0:0 ladder 9\n", "ladder beaten: fighter 1 time ",
          "video win ", "credits: start", "credits: end", "fe3d entry 2 "}},
        // Eight entrants: twelve bouts in the bracket's order, then every place ranked: the human entrant 0
        // by its number, the seven computer entrants as 8, one fighter each.
        {"an eight-entrant tournament",
         "",
         {"P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH", "P1UP", "P1PUNCH"},
         {"tournament: node 8: entrant 0 (f1 human) vs 1 (f2)",
          "tournament: node 9: ", "tournament: node 10: ", "tournament: node 11: ", "tournament: node 6: ",
          "tournament: node 7: ", "tournament: node 4: ", "tournament: node 5: ", "tournament: node 3: ",
          "tournament: node 2: ", "tournament: node 1: ", "tournament: node 0: ", "tournament over: places "},
         true},
        // Four entrants: two semi-finals, the third place and the final, the next bout announced in the
        // menus.
        {"a four-entrant tournament",
         "",
         {"P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH", "P1PUNCH", "P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN",
          "P1DOWN", "P1PUNCH"},
         {"tournament: node 4: ", "tournament: node 0: ", "tournament over: places "}},
        {"an endurance match",
         "",
         {"P1DOWN", "P1DOWN", "P1PUNCH", "P1DOWN", "P1RIGHT", "P1RIGHT", "P1RIGHT", "P1DOWN", "P1DOWN",
          "P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH"},
         // Whether a rotation comes first depends on who loses the first bout.
         {"fe3d mode 3 ", "fe3d entry 7 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zvtest::TempDir prefs;
        const std::string last = c.lines.back();
        Outcome r = run_until(c.env + " ZV_FE_INPUT='" + presses(c.keys) + "'", pac, last, 150, prefs.str());
        const size_t at = in_order(r.out, c.lines);
        EXPECT_NE(at, std::string::npos) << r.out;
        if (c.ranked && at != std::string::npos) expect_eight_ranked(r.out.c_str() + at);
    }
}

// Real key presses into the window: F9 flips the DOS data's generated skins and saves the setting at
// once, then Escape ends a command-line fight, which has no menus to go back to. The window must be shown
// and focused to take keys, so this run is not an automated one (player 1 is human and idle).
TEST(ShellRun, HotkeysPressedIntoTheWindowSaveAndQuit) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    if (system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    const std::string dos = shelltest::forge_dir() + "/dos";
    zvtest::TempDir prefs;
    Outcome r = run("env -u ZV_AUTOTEST SDL_AUDIODRIVER=dummy ZV_PREFDIR='" + prefs.str() +
                    "' xvfb-run -a sh -c \"timeout 30 " ZARVOK_BIN " '" + dos +
                    "' --p1 3 --p2 5 & p=\\$!; xdotool search --sync --name Zarvok windowfocus --sync key F9 "
                    "Escape; wait \\$p\"");
    EXPECT_EQ(r.rc, 0) << "Escape ended the program: " << r.out;
    std::ifstream in(prefs.str() + "/options.cfg");
    const std::string cfg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(cfg.find("bank_tex=0\n"), std::string::npos) << cfg << r.out;
    EXPECT_NE(cfg.find("bank_match=1\n"), std::string::npos) << cfg;
}

#endif
