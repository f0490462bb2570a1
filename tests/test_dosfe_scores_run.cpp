// The DOS menus' score screens in the real zarvok, headless in the menus' test mode on the demo's DOS data:
// the name entry books a run into "hiscores.dat" (Escape drops it), the high-score screen shows its two
// pages with the times list scrolling, and the statistics page resets with F1 and is saved on the way out.
#include "dosfe/scores_file.h"
#include "fighter_body.h"
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#ifdef ZARVOK_BIN

namespace {

using namespace zv;
using gametest::have_xvfb;
using gametest::Outcome;
using gametest::Picture;
using gametest::read_ppm;
using Bytes = std::vector<uint8_t>;

Outcome menus(const std::string& prefs, const std::string& env) {
    return gametest::run("env ZV_AUTOTEST=1 ZV_PREFDIR='" + prefs + "' " + env +
                         " xvfb-run -a -s '-screen 0 640x480x24' " ZARVOK_BIN " '" + shelltest::forge_dir() +
                         "/dos'");
}

Bytes read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Pixels that differ between two pictures of the same size within rows [y0, y1).
int differing(const Picture& a, const Picture& b, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < a.w; ++x) n += memcmp(a.at(x, y), b.at(x, y), 3) != 0;
    return n;
}

} // namespace

TEST(DosFeScoresRun, TheNameEntryBooksTheRunAndEscapeDropsIt) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir prefs;
    const std::string shot = prefs.str() + "/shot.ppm", file = prefs.str() + "/hiscores.dat";
    // "A", then right to "B", fire, right to "C", fire: the name is complete and stays 100 frames.
    Outcome r =
        menus(prefs.str(), "ZV_DOSFE_STATE=35 ZV_DOSFE_TIME=75 ZV_DOSFE_FRAMES=200 ZV_DOSFE_SHOT='" + shot +
                               "' ZV_DOSFE_INPUT='5:P1PUNCH 10:P1RIGHT 15:P1PUNCH 20:P1RIGHT 25:P1PUNCH'");
    ASSERT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("dosfe: frame 200 -> " + shot), std::string::npos) << r.out;
    const Bytes saved = read_all(file);
    ASSERT_EQ(saved.size(), size_t(HI_FILE_BYTES)) << r.out;
    HiRec t[HI_COUNT];
    ASSERT_TRUE(hi_decode(saved.data(), saved.size(), t));
    EXPECT_STREQ(t[0].name, "ABC");
    EXPECT_EQ(t[0].time, 75 * 1193182);
    EXPECT_STREQ(t[0].chr, "OSTRIK") << "fighter 3 in capitals";
    EXPECT_STREQ(t[1].name, HI_DEFAULT[0].name);
    EXPECT_EQ(t[19].time, HI_TIME_NONE);
    // The built-in places below name the demo's own fighters: place i fighter (i % 8) + 1.
    EXPECT_STREQ(t[1].chr, "DRUBAL") << "place 0, now second";
    EXPECT_STREQ(t[19].chr, "OSTRIK") << "place 18, now last";

    // A faster run left with Escape: the table is read back from the file and nothing is written.
    r = menus(prefs.str(), "ZV_DOSFE_STATE=35 ZV_DOSFE_TIME=5 ZV_DOSFE_FRAMES=40 ZV_DOSFE_SHOT='" + shot +
                               "' ZV_DOSFE_INPUT='5:P1PUNCH 10:ESC'");
    ASSERT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(read_all(file), saved);
}

TEST(DosFeScoresRun, TheHighScoreScreenShowsTheCombosThenTheScrollingTimes) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir prefs;
    // Frame f of the second page, the combos page left with Escape at frame 5.
    auto times_at = [&](int f, const char* name) {
        const std::string shot = prefs.str() + "/" + name + ".ppm";
        Outcome r =
            menus(prefs.str(), "ZV_DOSFE_STATE=34 ZV_DOSFE_HI=1 ZV_DOSFE_INPUT='5:ESC' ZV_DOSFE_FRAMES=" +
                                   std::to_string(6 + f) + " ZV_DOSFE_SHOT='" + shot + "'");
        EXPECT_EQ(r.rc, 0) << r.out;
        EXPECT_EQ(r.out.find("dosfe: missing"), std::string::npos) << r.out;
        return read_ppm(shot);
    };
    const std::string combos_shot = prefs.str() + "/combos.ppm";
    Outcome r =
        menus(prefs.str(), "ZV_DOSFE_STATE=34 ZV_DOSFE_FRAMES=30 ZV_DOSFE_SHOT='" + combos_shot + "'");
    ASSERT_EQ(r.rc, 0) << r.out;
    const Picture combos = read_ppm(combos_shot);
    const Picture before = times_at(50, "before"), early = times_at(120, "early"),
                  late = times_at(160, "late");
    ASSERT_EQ(combos.w, 320);
    ASSERT_EQ(before.w, 320);
    ASSERT_EQ(early.w, 320);
    ASSERT_EQ(late.w, 320);
    // The two pages differ in their headings and lists.
    EXPECT_GT(differing(combos, before, 0, 36), 200);
    EXPECT_GT(differing(combos, before, 39, 182), 500);
    // The times list holds still for 96 frames, then scrolls under headings that stay.
    EXPECT_EQ(differing(before, early, 0, 39), 0);
    EXPECT_GT(differing(before, early, 39, 182), 500);
    EXPECT_GT(differing(early, late, 39, 182), 500);
    EXPECT_EQ(differing(early, late, 182, 199), 0);
}

TEST(DosFeScoresRun, TheStatisticsResetWithF1KeepTheExtraBytesAndAreSavedOnTheWayOut) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir prefs;
    const std::string file = prefs.str() + "/statinfo.dat";
    std::ofstream(prefs.str() + "/options.cfg") << "autosave_stats=1\n";
    // Every record: 5 wins, 2 losses and the extra bytes 1 to 20, each stored as K - b.
    Bytes fx(STAT_FILE_BYTES);
    for (int r = 0; r < 18; ++r) {
        const uint8_t plain[4] = {5, 0, 2, 0};
        for (int k = 0; k < 24; ++k) fx[size_t(24 * r + k)] = uint8_t(STAT_KEY - (k < 4 ? plain[k] : k - 3));
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(fx.data()), std::streamsize(fx.size()));

    // Punch types the page at once, F1 resets it and types the numbers again, Escape leaves and quits.
    Outcome r = menus(prefs.str(), "ZV_DOSFE_STATE=40 ZV_DOSFE_FRAMES=400 ZV_DOSFE_SHOT='" + prefs.str() +
                                       "/shot.ppm' ZV_DOSFE_INPUT='3:P1PUNCH 20:K3b 300:ESC'");
    ASSERT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(r.out.find("dosfe: frame"), std::string::npos) << "left before the frame limit: " << r.out;
    const Bytes saved = read_all(file);
    ASSERT_EQ(saved.size(), fx.size());
    for (int rec = 0; rec < 18; ++rec)
        for (int k = 0; k < 24; ++k)
            EXPECT_EQ(saved[size_t(24 * rec + k)], k < 4 ? STAT_KEY : fx[size_t(24 * rec + k)])
                << rec << " " << k;
}

namespace {

// "statinfo.dat" with 5 wins, 2 losses and the extra bytes 1 to 20 in every record, each stored as K - b.
Bytes stats_file() {
    Bytes fx(STAT_FILE_BYTES);
    for (int r = 0; r < 18; ++r) {
        const uint8_t plain[4] = {5, 0, 2, 0};
        for (int k = 0; k < 24; ++k) fx[size_t(24 * r + k)] = uint8_t(STAT_KEY - (k < 4 ? plain[k] : k - 3));
    }
    return fx;
}

void write_all(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Wins (at 0) or losses (at 2) of a side's fighter in a "statinfo.dat".
int tally(const Bytes& b, int side, int fighter, int at) {
    const size_t r = size_t(24 * (9 * side + fighter) + at);
    return uint8_t(STAT_KEY - b[r]) | uint8_t(STAT_KEY - b[r + 1]) << 8;
}

} // namespace

// With automatic saving on, a two-player match's result is in "statinfo.dat" as soon as it is booked: a run
// that ends before the menus are left (here at the test mode's frame limit, as a closed window or a crash
// would) keeps it.
TEST(DosFeScoresRun, TheStatisticsAreKeptAfterEachMatch) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir prefs;
    const std::string file = prefs.str() + "/statinfo.dat";
    std::ofstream(prefs.str() + "/options.cfg") << "autosave_stats=1\nrounds=1\nround_time=30\n";
    write_all(file, stats_file());
    // Two players from the title, both take the fighters under their frames (1 and 4); the loser declines the
    // continue; the statistics page is showing at the frame limit.
    const Outcome r = menus(prefs.str(), "ZV_NOVIDEO=1 ZV_SPEED=16 ZV_DOSCONT=n ZV_DOSFE_STATE=13 "
                                         "ZV_DOSFE_FRAMES=1500 ZV_DOSFE_SHOT='" +
                                             prefs.str() +
                                             "/shot.ppm' ZV_DOSFE_INPUT='300:P1DOWN 320:P1PUNCH "
                                             "500:P1PUNCH 520:P2PUNCH'");
    ASSERT_EQ(r.rc, 0) << r.out;
    ASSERT_NE(r.out.find("dos match: p1 1 p2 4 "), std::string::npos) << r.out;
    ASSERT_NE(r.out.find("dosfe: frame 1500"), std::string::npos) << "ended at the frame limit: " << r.out;
    const Bytes saved = read_all(file);
    ASSERT_EQ(saved.size(), size_t(STAT_FILE_BYTES));
    const bool one_won = tally(saved, 0, 1, 0) == 6;
    EXPECT_EQ(tally(saved, 0, 1, 0) + tally(saved, 1, 4, 0), 11) << "one more win";
    EXPECT_EQ(tally(saved, one_won ? 1 : 0, one_won ? 4 : 1, 2), 3) << "and one more loss, the other side's";
    EXPECT_EQ(tally(saved, 0, 2, 0), 5) << "the others as they were";
    for (int rec = 0; rec < 18; ++rec)
        for (int k = 4; k < 24; ++k)
            EXPECT_EQ(saved[size_t(24 * rec + k)], stats_file()[size_t(24 * rec + k)]);
}

// Automatic saving switched on in the configuration of a run that began without it: leaving the menus does
// not replace the file, which this run never read, with the run's own (empty) statistics.
TEST(DosFeScoresRun, AutosaveSwitchedOnMidRunKeepsTheFilesStatistics) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir prefs;
    const std::string file = prefs.str() + "/statinfo.dat", cfg = prefs.str() + "/options.cfg";
    std::ofstream(cfg) << "autosave_stats=0\n";
    write_all(file, stats_file());
    // The bout page: down to "AUTOSAVE STATS", right to ON, down to the buttons, right to save and fire;
    // Escape to the menu and the title, Escape to its quit face and fire.
    const Outcome r = menus(
        prefs.str(), "ZV_NOVIDEO=1 ZV_DOSFE_STATE=15 ZV_DOSFE_FRAMES=900 ZV_DOSFE_SHOT='" + prefs.str() +
                         "/shot.ppm' ZV_DOSFE_INPUT='5:P1PUNCH 30:P1DOWN 35:P1DOWN 40:P1DOWN "
                         "45:P1DOWN 50:P1RIGHT 55:P1DOWN 60:P1DOWN 65:P1DOWN 70:P1RIGHT "
                         "75:P1PUNCH 120:ESC 160:ESC 400:ESC 420:P1PUNCH'");
    ASSERT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(r.out.find("dosfe: frame"), std::string::npos) << "left by the quit face: " << r.out;
    std::ifstream in(cfg);
    const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(settings.find("autosave_stats=1\n"), std::string::npos) << settings;
    EXPECT_EQ(read_all(file), stats_file());
}

#endif
