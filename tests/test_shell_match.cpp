// A command-line match on the demo data: set-up, rounds, the end-of-match pause and the match starting over.
#include "match/match.h"
#include "present/fighter.h"
#include "shell/config.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

class ShellMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shelltest::open_edition(false));
        g_cfg = Config{};
        g_fe_mode = -1;
        srand(77);
    }
    void TearDown() override {
        for (Fighter& f : g_f) fighter_free(&f);
        arena_free(&g_arena);
        g_revur = Revur{};
        g_cfg = Config{};
        g_fe_mode = -1;
        g_debug_revur = 0;
        shelltest::close_edition();
    }
    // Ticks as the main loop does, until pred holds; false after limit ticks.
    template <class P> bool run_until(P pred, int limit, int* used = nullptr) {
        for (int t = 1; t <= limit; ++t) {
            revur_tick(&g_revur);
            g_revur.nsnd = 0;
            match_tick();
            fx_tick();
            if (pred()) {
                if (used) *used = t;
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(ShellMatch, BeginMatchSetsUpTheFight) {
    g_cfg.round_secs = 30;
    g_cfg.difficulty = 2;
    g_cfg.ringouts = 0;
    begin_match(3, 5, 4, 1, 1);
    EXPECT_EQ(g_state, ST_REVUR);
    EXPECT_EQ(g_arena.id, 4);
    EXPECT_EQ(g_f[0].id, 3);
    EXPECT_EQ(g_f[1].id, 5);
    EXPECT_EQ(g_revur.p[0].mesh, g_f[0].parts);
    EXPECT_EQ(g_revur.p[1].nmesh, 16);
    EXPECT_EQ(g_revur.hold, 1);
    EXPECT_EQ(g_revur.start_delay, 105);
    EXPECT_EQ(g_revur.round_secs, 30);
    EXPECT_EQ(g_revur.ai_level, 2);
    EXPECT_EQ(g_revur.ringouts, 0);
    EXPECT_EQ(g_revur.winner, -1);
    EXPECT_EQ(g_round, 1);
    EXPECT_FLOAT_EQ(g_yaw, -1.5708f);
    EXPECT_FLOAT_EQ(g_pitch, 0.28f);
    EXPECT_FLOAT_EQ(g_dist, 3.6f);
    EXPECT_EQ(g_hidden[0] + g_hidden[1], 2) << "both teleport in on Vektra data";
    EXPECT_TRUE(run_until([] { return g_hidden[0] == 0; }, 200));
}

TEST_F(ShellMatch, RoundsThenPauseThenTheMatchStartsOver) {
    g_cfg.rounds = 3;
    EXPECT_EQ(rounds_to_win(), 2);
    g_cfg.rounds = 1;
    EXPECT_EQ(rounds_to_win(), 1);
    g_fe_mode = 0;
    g_cfg.rounds = 7;
    EXPECT_EQ(rounds_to_win(), 1) << "an attract demo ends after one round";
    g_fe_mode = -1;
    g_cfg.rounds = 3;

    g_debug_revur = 1;
    begin_match(3, 5, 3, 1, 1);
    // Play until one side has two wins and the pause starts.
    ASSERT_TRUE(run_until([] { return g_match_over_t > 0; }, 200000));
    const int w0 = g_revur.p[0].wins, w1 = g_revur.p[1].wins;
    EXPECT_TRUE((w0 == 2) != (w1 == 2)) << w0 << ":" << w1;
    EXPECT_EQ(g_round, w0 + w1);
    EXPECT_EQ(g_match_over_t, 144);
    EXPECT_EQ(g_revur.over_timer, 0);
    int used = 0;
    ASSERT_TRUE(run_until([] { return g_match_over_t == 0; }, 1000, &used));
    EXPECT_EQ(used, 144);
    EXPECT_EQ(g_round, 1);
    EXPECT_EQ(g_revur.p[0].wins + g_revur.p[1].wins, 0);
    EXPECT_EQ(g_revur.winner, -1);
    EXPECT_EQ(g_state, ST_REVUR) << "a command-line fight never leaves the fight";
}

TEST_F(ShellMatch, FirstFighterAndItsOpponentByExistence) {
    EXPECT_EQ(fighter_exists(3), 1);
    EXPECT_EQ(fighter_exists(0), 0);
    EXPECT_EQ(fighter_exists(14), 0);
    EXPECT_EQ(next_existing_fighter(0), 1);
    EXPECT_EQ(next_existing_fighter(5), 6);
    ASSERT_EQ(fighter_exists(13), 0);
    EXPECT_EQ(next_existing_fighter(12), 1) << "13 is missing: the step wraps to 1";
    EXPECT_EQ(next_existing_fighter(13), 1);
}
