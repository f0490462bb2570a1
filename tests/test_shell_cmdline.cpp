// The command line, the tick table and the window title.
#include "game/config.h"
#include "game/state.h"
#include "present/fighter.h"
#include "shell/cmdline.h"
#include "shell/title.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using namespace zv;

namespace {

// Puts a program name in front, because real options start at index 1. The vector is gone on
// return, but the literals it pointed to live on, so pointers in the result stay readable. Words
// built at run time would have to outlive the result.
CmdLine parse(std::vector<const char*> words) {
    words.insert(words.begin(), "zarvok");
    return cmdline_parse(int(words.size()), words.data());
}

} // namespace

TEST(ShellCmdline, ArchivePathOnlyFromAFirstWordWithoutDash) {
    EXPECT_STREQ(parse({"data/REVUR.PAC", "--p1", "3"}).pac_path, "data/REVUR.PAC");
    // The plain word comes after an option here, so it is not taken as the archive even though no
    // other path was given.
    EXPECT_EQ(parse({"--p1", "3", "data/REVUR.PAC"}).pac_path, nullptr);
    EXPECT_EQ(parse({}).pac_path, nullptr);
}

TEST(ShellCmdline, OptionsAndTheirValues) {
    // The first "--ticks" is consumed as the value of --screenshot, so the second one is the
    // option and takes -40. "bogus" is skipped, and the --2p behind it shows that parsing goes on
    // after a stray word.
    CmdLine c = parse({"x.pac", "--p1", "3", "--p2", "5", "--arena", "7", "--yaw", "1.5", "--pitch", "-0.2",
                       "--dist", "4", "--screenshot", "--ticks", "--ticks", "-40", "bogus", "--2p"});
    EXPECT_TRUE(c.has_p1 && c.has_p2 && c.has_arena);
    EXPECT_EQ(c.p1, 3);
    EXPECT_EQ(c.p2, 5);
    EXPECT_EQ(c.arena, 7);
    EXPECT_FLOAT_EQ(c.yaw, 1.5f);
    EXPECT_FLOAT_EQ(c.pitch, -0.2f);
    EXPECT_FLOAT_EQ(c.dist, 4.0f);
    EXPECT_STREQ(c.screenshot, "--ticks") << "a value is the next word whatever it looks like";
    EXPECT_EQ(c.ticks, -40);
    EXPECT_EQ(c.two_p, 1);
    EXPECT_EQ(c.debug_fight, 1);

    // A value without a leading number reads as 0; a missing value at the end is ignored.
    c = parse({"--p1", "abc", "--p2"});
    // The has_ flag records that a value was given, not that it was a number, so an unreadable
    // value still counts as player choice 0.
    EXPECT_TRUE(c.has_p1);
    EXPECT_EQ(c.p1, 0);
    EXPECT_FALSE(c.has_p2);

    struct {
        const char* word;
        int debug;
    } flags[] = {{"--viewer", 1}, {"--2p", 1}, {"--demo", 1}, {"--fight", 1}, {"--help", 0}, {"--yaw", 0}};
    // The extra "1" serves as the value for --yaw and is a stray word after the others, so one
    // call shape fits every row.
    for (auto& f : flags) EXPECT_EQ(parse({f.word, "1"}).debug_fight, f.debug) << f.word;
    EXPECT_EQ(parse({"--viewer"}).viewer, 1);
    EXPECT_EQ(parse({"--demo"}).demo, 1);
    EXPECT_EQ(parse({"--help"}).help, 1);
    EXPECT_STREQ(parse({"--screen", "fe3d"}).screen, "fe3d");
    EXPECT_FLOAT_EQ(parse({}).pitch, -1000.0f) << "no pitch given: not applied";
}

TEST(ShellCmdline, HelpVersionAndUnknownOptions) {
    EXPECT_EQ(parse({"-h"}).help, 1);
    EXPECT_EQ(parse({"x.pac", "--version"}).version, 1);
    EXPECT_EQ(parse({"x.pac", "--p1", "3", "bogus"}).unknown, nullptr) << "a stray word is skipped";
    EXPECT_EQ(parse({"--screenshot", "--bogus"}).unknown, nullptr) << "a value, not an option";
    // The 3 belongs to --p1 and is not examined. Neither the valid --help nor the later --bogus
    // replaces the name already recorded.
    EXPECT_STREQ(parse({"--p1", "3", "-x", "--help", "--bogus"}).unknown, "-x") << "the first is named";
    EXPECT_STREQ(parse({"-"}).unknown, "-");
}

TEST(ShellCmdline, NumbersBeyondTheIntRangeSaturate) {
    // The member pointer lets one loop check different fields. Ticks are held to the screenshot
    // limit in both directions, so 57601 is cut to it while -57600 stays as given; the other
    // numbers stop only at INT_MIN and INT_MAX. In " +12abc" the blank and the sign are accepted
    // and reading ends at the "a", giving 12.
    struct Case {
        const char* option;
        const char* value;
        int CmdLine::*field;
        int expect;
    } cases[] = {
        // Wrapped, the first ran until a ring-out and the second negated INT_MIN; a screenshot fight never
        // runs more than SCREENSHOT_TICKS_MAX ticks.
        {"--ticks", "99999999999999999999", &CmdLine::ticks, SCREENSHOT_TICKS_MAX},
        {"--ticks", "-2147483648", &CmdLine::ticks, -SCREENSHOT_TICKS_MAX},
        {"--ticks", "-99999999999999999999", &CmdLine::ticks, -SCREENSHOT_TICKS_MAX},
        {"--ticks", "57601", &CmdLine::ticks, SCREENSHOT_TICKS_MAX},
        {"--ticks", "-57600", &CmdLine::ticks, -57600},
        {"--ticks", "4294967296", &CmdLine::ticks, SCREENSHOT_TICKS_MAX}, // 2^32: wrapped, it read as 0
        {"--p1", "99999999999999999999", &CmdLine::p1, INT_MAX},
        {"--p2", "-99999999999999999999", &CmdLine::p2, INT_MIN},
        {"--arena", "2147483648", &CmdLine::arena, INT_MAX},
        {"--clip", "-2147483649", &CmdLine::clip, INT_MIN},
        {"--bench-frames", "4294967297", &CmdLine::bench_frames, INT_MAX}, // wrapped, it read as 1
        {"--p1", " +12abc", &CmdLine::p1, 12},
        {"--p1", "x12", &CmdLine::p1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse({c.option, c.value}).*c.field, c.expect) << c.option << " " << c.value;
}

TEST(ShellCmdline, SpeedTableForBothDataSets) {
    // -1 and 9 lie outside the table and must give the same results as its ends, 0 and 3. Each
    // column below lines up with the speed at the same index.
    const int sp[] = {-1, 0, 1, 2, 3, 9};
    const int vektra[] = {24850, 24850, 24850, 19880, 17890, 17890};
    const int dos[] = {24800, 24800, 20800, 17500, 15500, 15500};
    for (int i = 0; i < 6; ++i) {
        // The data set is looked up at the time of the call, so switching g_dos between two calls
        // is enough to change the table.
        g_dos = 0;
        EXPECT_EQ(speed_pit(sp[i]), vektra[i]);
        g_dos = 1;
        EXPECT_EQ(speed_pit(sp[i]), dos[i]);
    }
    g_dos = 0;
    g_cfg.speed = 1;
    // A tick lasts the table's count divided by 1193182: for 24850 that is about 0.0208 seconds,
    // or 48.015 ticks a second. Speed 2 shortens it to 19880, about 60.02 a second.
    EXPECT_NEAR(tick_secs(), 24850 / 1193182.0, 1e-12);
    EXPECT_NEAR(1 / tick_secs(), 48.015, 0.001);
    g_cfg.speed = 2;
    EXPECT_NEAR(tick_secs(), 19880 / 1193182.0, 1e-12) << "a speed change shows at once";
    g_cfg = Config{};
}

TEST(ShellCmdline, Titles) {
    auto game = std::make_unique<Game>();
    Game& g = *game;
    // g_dos alone selects the name here. With false as the second argument the title stops after
    // the name, whatever state the game is in.
    g_dos = 1;
    EXPECT_EQ(title_text(g, false), "Zarvok (open port)");
    g_dos = 0;
    EXPECT_EQ(title_text(g, false), "Zarvok Vektra (open port)");
    // Arena 10 appears in the title as the single letter A.
    g.assets->arena.id = 10;
    g.assets->fighter[0].id = 3;
    g.assets->fighter[1].id = 5;
    g.revur.p[0].health = 87;
    g.revur.p[1].health = 100;
    g.revur.p[1].cpu = 1;
    g.flow.game = 1;
    std::string t = title_text(g, true);
    // Only the start is compared, up to the opening bracket, so the bracket's content is left
    // unchecked. The health of 87 is padded to three places, hence the two blanks before it.
    EXPECT_EQ(t.rfind("Zarvok Vektra (open port) | arena A | P1 f3  87 HP [", 0), 0u) << t;
    EXPECT_NE(t.find("]  vs  P2 f5 CPU 100 HP ["), std::string::npos) << t;
    g.flow.game = 0;
    g.flow.paused = 1;
    // With flow.game at 0 the title changes to the viewer form, which drops health and CPU and
    // shows the clip instead. The paused mark comes last.
    EXPECT_EQ(title_text(g, true),
              "Zarvok Vektra (viewer) | arena A | P1 f3 P2 f5 | clip 0/0 \"-\" [paused]");
    g.flow.game = 1;
    g.flow.paused = 0;
    g.revur = Revur{};
    g.assets->arena.id = 0;
    g.assets->fighter[0].id = g.assets->fighter[1].id = 0;
}

TEST(ShellSpeed, TheSpeedFactorIsANumberWithinItsRange) {
    struct {
        const char* value;
        double factor;
    } cases[] = {{nullptr, 1},       {"2", 2},           {"0.5", 0.5}, {"0", 0},  {"64", SPEED_MAX},
                 {"1e9", SPEED_MAX}, {"inf", SPEED_MAX}, {"nan", 1},   {"-3", 1}, {"fast", 1}};
    // Values that are too large, infinity included, are cut to SPEED_MAX, but a negative number,
    // "nan", a word or an unset value gives 1 instead of the nearest limit. Zero is accepted as it
    // is. The comparison is exact, which works because 0.5 and 2 have exact binary forms.
    for (const auto& c : cases) EXPECT_EQ(speed_factor(c.value), c.factor) << (c.value ? c.value : "(unset)");
}

#ifdef ZARVOK_BIN
#include "game_run.h"

// The real program answers --version and -h before it looks for data, and refuses an option it does not know.
TEST(ShellCmdline, RealProgramVersionHelpAndUnknownOptions) {
    using gametest::run;
    // ZARVOK_BIN has to be a string literal, as it is joined to the options at compile time.
    gametest::Outcome r = run(ZARVOK_BIN " --version");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "zarvok " ZV_VERSION "\n");

    r = run(ZARVOK_BIN " -h");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out.rfind("Usage: zarvok", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("ZV_AUTOTEST"), std::string::npos) << "the developer switches are listed";

    // The error and the usage go to standard error; nothing to standard output.
    r = run("sh -c '" ZARVOK_BIN " /no/such.pac --p1 3 --bogus 2>/dev/null'");
    // Standard error was discarded in the command, so an empty out proves that nothing went to
    // standard output. The archive path does not exist either, yet the exit code is the one for a
    // bad option.
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.out, "");
    // The order of the redirections matters: standard error is first pointed at the captured
    // output, and only then is standard output thrown away. The other way round, both would be
    // lost.
    r = run("sh -c '" ZARVOK_BIN " --p1 3 --bogus --fight 2>&1 >/dev/null'");
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.out.rfind("zarvok: unknown option \"--bogus\"\nUsage: zarvok", 0), 0u) << r.out;
    // ZV_AUTOTEST is listed by -h, as checked above, so its absence tells the short usage from the
    // full help.
    EXPECT_EQ(r.out.find("ZV_AUTOTEST"), std::string::npos) << "the short usage only";
}
#endif
