// The demo fighters fight: CPU against CPU on the forge's data, with every kind of event tallied.
#include "assets/pac.h"
#include "content.h"
#include "fixtures.h"
#include "present/fighter.h"
#include "revur/revur.h"
#include "shell/sim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace zvtest;

namespace {

// Totals add up over several calls of fight, which never clears them. The zones are high, middle
// and low, in that order.
struct Tally {
    int rounds = 0, ko = 0, ringout = 0, timeout = 0;
    int zone[3] = {};
    int blocks = 0, throws = 0, jumps = 0, combos = 0, stun_downs = 0, stuck = 0;
};

// Runs rounds of one pairing and counts what happened, tick by tick.
void fight(const zv::Pac& pac, int p1, int p2, int arena, int rounds, int round_secs, Tally* t, int dos = 0) {
    zv::SimSetup s;
    s.fighter[0] = p1, s.fighter[1] = p2, s.arena = arena;
    // The seed comes from the pairing, so its rounds replay the same way: 1 v 2 in arena 1 gives
    // 121.
    s.ai_level = 4, s.seed = unsigned(p1 * 100 + p2 * 10 + arena), s.round_secs = round_secs, s.dos = dos;
    auto sf = std::make_unique<zv::SimFight>();
    // A failed assertion here leaves only this function. The calling test goes on and notices the
    // lost rounds in its own count.
    ASSERT_EQ(zv::sim_setup(sf.get(), &pac, s, stderr), 1) << p1 << " v " << p2;
    zv::Revur& f = sf->f;
    int same[2] = {}, last_move[2] = {-1, -1}, last_sp[2] = {}, last_frame[2] = {};
    // The tick cap ends a fight that never decides its rounds; the caller then sees fewer rounds
    // than it asked for.
    for (int done = 0, tick = 0; done < rounds && tick < 200000; ++tick) {
        // State from before the tick, so that events are counted when they begin and not on each
        // tick they last.
        int was_winner = f.winner;
        int prev_move[2] = {f.p[0].move, f.p[1].move};
        int prev_health[2] = {f.p[0].health, f.p[1].health};
        zv::revur_tick(&f);
        // Nothing here plays the sounds or effects, so their counts are put back to zero after
        // each tick.
        f.nsnd = 0;
        f.nfx = 0;
        for (int i = 0; i < 2; ++i) {
            const zv::Player& p = f.p[i];
            // A block held for many ticks counts once. The combo line counts changes of move
            // during a combo, so a long one can add more than one.
            if (p.move != prev_move[i]) {
                if (p.move == 98) ++t->blocks;
                if (p.move == 114) ++t->throws;
                if (p.move >= 94 && p.move <= 96) ++t->jumps;
                if (p.move == 104) ++t->stun_downs;
                if (p.combo > 0 && p.in_react) ++t->combos;
            }
            // Stuck: the same move, state record and frame for 300 ticks while the round runs.
            if (f.winner < 0 && p.move == last_move[i] && p.sp == last_sp[i] && p.frame == last_frame[i]) {
                // Testing for exactly 300 reports a stuck stretch once, however long it lasts.
                // ADD_FAILURE lets the fight run on, so the tally is still completed.
                if (++same[i] == 300)
                    ++t->stuck, ADD_FAILURE() << "stuck: P" << i + 1 << " move " << p.move << " sp " << p.sp;
            } else {
                // This branch is also taken while a round is already decided, so the pause before
                // the next one never counts as stuck.
                same[i] = 0;
            }
            last_move[i] = p.move, last_sp[i] = p.sp, last_frame[i] = p.frame;
        }
        // A hit that cost health: the attacker's record of it says where it landed.
        for (int v = 0; v < 2; ++v)
            if (f.p[v].health < prev_health[v] && f.hit_zone[1 - v] >= 0 && f.hit_zone[1 - v] < 3)
                ++t->zone[f.hit_zone[1 - v]];
        // The winner stays set for a while after a decision, so only the change from negative
        // counts. No reset is called here: the next round has to start within revur_tick itself.
        if (was_winner < 0 && f.winner >= 0) {
            ++done;
            ++t->rounds;
            if (f.ko_reason == 0) ++t->ko;
            if (f.ko_reason == 1) ++t->ringout;
            if (f.ko_reason == 2) ++t->timeout;
        }
    }
}

} // namespace

// The demo data set, written once for all fight tests.
class ForgeFights : public ::testing::Test {
  protected:
    // A failed ASSERT leaves a test before its own reset at the end, so the bias is cleared here
    // once more for the suites that follow.
    static void TearDownTestSuite() { zv::cmp_dos_bias = 0; }
    static std::string dir() { return demo_dir(); }
};

TEST_F(ForgeFights, EveryFighterLoadsOnBothEditions) {
    for (const char* set : {"/vektra/REVUR.PAC", "/dos"}) {
        zv::Pac pac;
        ASSERT_EQ(zv::pac_open(&pac, (dir() + set).c_str()), 1);
        zv::LoadOpts o;
        o.pac = &pac;
        o.dos = std::string(set) == "/dos";
        for (int id = 1; id <= 12; ++id) {
            // Against itself, so that side 2 wears the alternate costume where there is one.
            zv::Fighter f[2];
            zv::Arena arena;
            std::string why;
            // EXPECT rather than ASSERT, so one fighter that fails to load does not hide the
            // results of the others.
            EXPECT_EQ(zv::fight_load(f, &arena, id, id, 1, o, &why), 1)
                << set << " fighter " << id << ": " << why;
            for (zv::Fighter& k : f) {
                EXPECT_EQ(k.nparts, 16);
                EXPECT_STRNE(k.fi.name, "");
                zv::fighter_free(&k);
            }
            zv::arena_free(&arena);
        }
    }
    zv::cmp_dos_bias = 0;
}

TEST_F(ForgeFights, DosRulesOnDosDataDecideEveryRound) {
    zv::Pac pac;
    ASSERT_EQ(zv::pac_open(&pac, (dir() + "/dos").c_str()), 1);
    Tally t;
    fight(pac, 1, 5, 1, 10, 30, &t, 1);
    fight(pac, 12, 7, 7, 10, 30, &t, 1);
    // Two calls of ten rounds. A smaller total means that a setup failed or a fight ran into the
    // tick cap.
    EXPECT_EQ(t.rounds, 20);
    EXPECT_GT(t.ko + t.ringout, 0);
    EXPECT_EQ(t.stuck, 0);
    zv::cmp_dos_bias = 0;
}

TEST_F(ForgeFights, TwoHundredCpuRoundsShowEveryKindOfPlay) {
    zv::Pac pac;
    ASSERT_EQ(zv::pac_open(&pac, (dir() + "/vektra/REVUR.PAC").c_str()), 1);
    Tally t;
    // Each row is player 1, player 2 and arena. The first six rows already bring in all twelve
    // fighters.
    const int pairs[10][3] = {{1, 2, 1},    {3, 4, 3}, {5, 6, 5},  {7, 8, 7}, {9, 10, 9},
                              {11, 12, 11}, {2, 9, 2}, {4, 6, 10}, {8, 1, 8}, {12, 3, 0}};
    // Pairings 0, 3, 6 and 9 get ten-second rounds, which makes timeouts likely; the others have
    // 60 seconds to reach a knock-out or ring-out.
    for (int k = 0; k < 10; ++k)
        fight(pac, pairs[k][0], pairs[k][1], pairs[k][2], 20, k % 3 == 0 ? 10 : 60, &t);
    // Printed ahead of the checks, so the whole tally can be read even when the assertion on the
    // rounds ends the test.
    printf("rounds %d: ko %d ringout %d timeout %d | hits high %d middle %d low %d | blocks %d throws %d "
           "jumps %d "
           "combos %d stun knock-downs %d stuck %d\n",
           t.rounds, t.ko, t.ringout, t.timeout, t.zone[0], t.zone[1], t.zone[2], t.blocks, t.throws, t.jumps,
           t.combos, t.stun_downs, t.stuck);
    EXPECT_EQ(t.rounds, 200);
    // One occurrence of each kind is enough; the loop guards against a kind of play that never
    // happens, not against a poor balance.
    for (int n : {t.ko, t.ringout, t.timeout, t.zone[0], t.zone[1], t.zone[2], t.blocks, t.throws, t.jumps,
                  t.combos, t.stun_downs})
        EXPECT_GT(n, 0);
    EXPECT_EQ(t.stuck, 0);
}
