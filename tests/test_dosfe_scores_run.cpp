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

#endif
