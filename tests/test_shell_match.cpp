// A command-line match on the demo data: set-up, rounds, the end-of-match pause and the match starting over.
#include "game/config.h"
#include "match/match.h"
#include "match/step.h"
#include "present/fighter.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zv;

namespace {

// Fixture for playing fights without a window. Each test gets its own Game, but g_cfg, the opened
// edition and the C library's random generator are global, so SetUp puts them in a known state and
// TearDown resets the config and closes the edition.
class ShellMatch : public ::testing::Test {
  protected:
    Game g; // fresh for every test
    void SetUp() override {
        ASSERT_TRUE(shelltest::open_edition(false));
        g_cfg = Config{};
        srand(77);
    }
    void TearDown() override {
        // This also runs after a test that never called begin_match, so freeing has to work on a
        // Game with nothing loaded. The edition is closed last.
        for (Fighter& f : g.assets->fighter) fighter_free(&f);
        arena_free(&g.assets->arena);
        g_cfg = Config{};
        shelltest::close_edition();
    }
    // Ticks as the main loop does, until pred holds; false after limit ticks.
    template <class P> bool run_until(P pred, int limit, int* used = nullptr) {
        // pred is asked only after a tick, never before the first, so *used counts the tick that
        // made it true. On failure *used keeps its old value.
        for (int t = 1; t <= limit; ++t) {
            fight_step(g, FightHooks{});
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
    // Set before begin_match, since the checks below expect these values copied into the fight's
    // own record.
    g_cfg.round_secs = 30;
    g_cfg.difficulty = 2;
    g_cfg.ringouts = 0;
    begin_match(g, 3, 5, 4, 1, 1);
    EXPECT_EQ(g.flow.state, ST_REVUR);
    EXPECT_EQ(g.assets->arena.id, 4);
    EXPECT_EQ(g.assets->fighter[0].id, 3);
    EXPECT_EQ(g.assets->fighter[1].id, 5);
    EXPECT_EQ(g.revur.p[0].mesh, g.assets->fighter[0].parts);
    EXPECT_EQ(g.revur.p[1].nmesh, 16);
    EXPECT_EQ(g.revur.hold, 1);
    EXPECT_EQ(g.revur.start_delay, 105);
    EXPECT_EQ(g.revur.round_secs, 30);
    EXPECT_EQ(g.revur.ai_level, 2);
    EXPECT_EQ(g.revur.ringouts, 0);
    EXPECT_EQ(g.revur.winner, -1);
    EXPECT_EQ(g.match.round, 1);
    EXPECT_FLOAT_EQ(g.cam.yaw, -1.5708f);
    EXPECT_FLOAT_EQ(g.cam.pitch, 0.28f);
    EXPECT_FLOAT_EQ(g.cam.dist, 3.6f);
    EXPECT_EQ(g.match.hidden[0] + g.match.hidden[1], 2) << "both teleport in on Vektra data";
    EXPECT_TRUE(run_until([&] { return g.match.hidden[0] == 0; }, 200));
}

TEST_F(ShellMatch, RoundsThenPauseThenTheMatchStartsOver) {
    g_cfg.rounds = 3;
    EXPECT_EQ(rounds_to_win(g), 2);
    g_cfg.rounds = 1;
    EXPECT_EQ(rounds_to_win(g), 1);
    g.flow.fe_mode = 0;
    // Three rounds need two wins and one needs one, so a result of 1 with seven configured can
    // only come from fe_mode 0.
    g_cfg.rounds = 7;
    EXPECT_EQ(rounds_to_win(g), 1) << "an attract demo ends after one round";
    g.flow.fe_mode = -1;
    g_cfg.rounds = 3;

    g.flow.debug_revur = 1;
    begin_match(g, 3, 5, 3, 1, 1);
    // Play until one side has two wins and the pause starts.
    ASSERT_TRUE(run_until([&] { return g.match.match_over_t > 0; }, 200000));
    const int w0 = g.revur.p[0].wins, w1 = g.revur.p[1].wins;
    // Exactly one side may have two wins: 2:0 and 2:1 pass, 2:2 fails.
    EXPECT_TRUE((w0 == 2) != (w1 == 2)) << w0 << ":" << w1;
    // The counter stays on the deciding round during the pause: 2:1 gives round 3. A round without
    // a winner would break the equality.
    EXPECT_EQ(g.match.round, w0 + w1);
    EXPECT_EQ(g.match.match_over_t, 144);
    EXPECT_EQ(g.revur.over_timer, 0);
    int used = 0;
    ASSERT_TRUE(run_until([&] { return g.match.match_over_t == 0; }, 1000, &used));
    // The pause was first seen at 144, so it falls by one each tick, and the tick that reaches 0
    // has already reset the rounds and wins checked below.
    EXPECT_EQ(used, 144);
    EXPECT_EQ(g.match.round, 1);
    EXPECT_EQ(g.revur.p[0].wins + g.revur.p[1].wins, 0);
    EXPECT_EQ(g.revur.winner, -1);
    EXPECT_EQ(g.flow.state, ST_REVUR) << "a command-line fight never leaves the fight";
}

TEST_F(ShellMatch, FirstFighterAndItsOpponentByExistence) {
    EXPECT_EQ(fighter_exists(3), 1);
    EXPECT_EQ(fighter_exists(0), 0);
    EXPECT_EQ(fighter_exists(14), 0);
    EXPECT_EQ(next_existing_fighter(0), 1);
    EXPECT_EQ(next_existing_fighter(5), 6);
    // The wrap expected next proves something only while the data lack fighter 13.
    ASSERT_EQ(fighter_exists(13), 0);
    EXPECT_EQ(next_existing_fighter(12), 1) << "13 is missing: the step wraps to 1";
    EXPECT_EQ(next_existing_fighter(13), 1);
}

// The game is one value: started afresh it replays, and a copy taken mid-fight runs on exactly as the
// original does.
TEST_F(ShellMatch, TheWholeGameIsOneValue) {
    auto run = [](Game& game, unsigned seed, int ticks) {
        // The generator's state is not part of Game, so each run seeds it anew; otherwise equal
        // games would draw different numbers.
        srand(seed);
        for (int t = 0; t < ticks; ++t) fight_step(game, FightHooks{});
        return game_checksum(game);
    };
    auto start = [](Game& game) {
        game.flow.debug_revur = 1;
        srand(9);
        begin_match(game, 3, 5, 3, 1, 1);
    };
    start(g);
    const uint64_t first = run(g, 21, 700);
    auto again = std::make_unique<Game>();
    start(*again);
    EXPECT_EQ(run(*again, 21, 700), first) << "a fresh value runs the same fight";

    auto copy = std::make_unique<Game>(g);
    EXPECT_EQ(game_checksum(*copy), first);
    const uint64_t on = run(g, 31, 900);
    EXPECT_NE(on, first);
    // The copy runs after g has moved on 900 ticks, so fight state shared between the two would
    // show up here as a different checksum.
    EXPECT_EQ(run(*copy, 31, 900), on) << "a copy taken mid-fight runs on as the original";

    // Every record counts, not only the fight's.
    Game other = *copy;
    other.cam.cm_p2set += 1;
    EXPECT_NE(game_checksum(other), on);
    // Starting again from the copy leaves a single changed field to explain each difference.
    other = *copy;
    other.ladder.ladder_time += 0.5;
    EXPECT_NE(game_checksum(other), on);
    other = *copy;
    other.match.fa_n[3] += 1;
    EXPECT_NE(game_checksum(other), on);
}
