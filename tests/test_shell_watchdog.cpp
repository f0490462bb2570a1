// The hang detectors' rules: when a still main loop counts as a freeze, when two still fighters count as a
// stall, each reported once, and the report's lines.
#include "game/state.h"
#include "game/watchdog.h"
#include "match/match.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zv;

TEST(Watchdog, AFreezeIsReportedOnceAfterMoreThanFiveSilentChecks) {
    WdFreeze w;
    // Beats seen every 500 ms: the loop turns, then stops for 4 s, turns again, then stops for 2.5 s.
    const int beats[] = {1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 5, 5, 5, 5, 5, 5};
    std::string reports;
    for (int b : beats) reports += wd_freeze_check(&w, b, 1) ? 'R' : '.';
    EXPECT_EQ(reports, "........R.........");
    // Disarmed, a still loop is never a freeze.
    WdFreeze off;
    for (int k = 0; k < 20; ++k) EXPECT_FALSE(wd_freeze_check(&off, 7, 0));
}

TEST(Watchdog, AStallIsReportedOnceOnThe480thStillTickOfARunningRound) {
    Revur f;
    f.winner = -1;
    f.p[0].frame = 5; // differs from the empty memory: the first tick only stores it
    WdStall s;
    int reports = 0, at = -1;
    for (int t = 1; t <= 1500; ++t) {
        if (wd_stall_check(&s, f, 0)) reports += 1, at = t;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(at, 1 + WD_STALL_TICKS);
    // A change of frame restarts the count; a paused fight or a decided round never stalls.
    WdStall again;
    f.p[1].frame = 3;
    for (int t = 1; t <= 300; ++t) EXPECT_FALSE(wd_stall_check(&again, f, 0));
    f.p[1].frame = 4;
    int later = 0;
    for (int t = 1; t <= WD_STALL_TICKS + 1; ++t) later += wd_stall_check(&again, f, 0);
    EXPECT_EQ(later, 1);
    WdStall paused, decided;
    for (int t = 1; t <= 2000; ++t) EXPECT_FALSE(wd_stall_check(&paused, f, 1));
    f.winner = 0;
    for (int t = 1; t <= 2000; ++t) EXPECT_FALSE(wd_stall_check(&decided, f, 0));
}

TEST(Watchdog, TheReportNamesTheStageTheStateAndBothFighters) {
    auto game = std::make_unique<Game>();
    Game& g = *game;
    g_wd_stage = "render";
    g.flow.state = ST_REVUR;
    g.match.round = 2;
    g.revur.winner = -1;
    g.revur.round_age = 77;
    g.revur.p[0].health = 90;
    g.revur.p[1].cpu = 1;
    const std::string r = wd_report(g, "elakadás: mindkét harcos 10 mp óta áll");
    EXPECT_EQ(r.substr(0, r.find('\n') + 1),
              "elakadás: mindkét harcos 10 mp óta áll, lépés: render; állapot 0, kör 2, dcont 0, szünet 0\n");
    EXPECT_NE(r.find("\n  P1 : mozdulat 0 () rekord 0 képkocka 0 mód 0 z 0.000 s 0.000 élet 90 cpu 0\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find(" élet 0 cpu 1\n  győztes -1, kör ideje 77, kamera "), std::string::npos) << r;
}
