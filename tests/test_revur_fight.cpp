/*
 * Plays CPU-against-CPU fights with no display and compares state checksums, to show that equal
 * seeds give equal fights. run_demo builds a DemoFight, seeds rand, ticks the engine and returns
 * the final checksum with counts of rounds and hits. The other tests fork a running fight by
 * copying its state, and play one from an archive through revur_simulate. Because rand is one
 * global sequence, two direct runs match only if it is seeded again before the second.
 */
#include "assets/pac.h"
#include "fixtures.h"
#include "revur/checksum.h"
#include "revur_demo.h"
#include "shell/sim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace zv;
using namespace rvt;

namespace {

// CPU against CPU on the demo fighters with part meshes, from a fixed seed.
struct DemoFight {
    Fight t;
    // Owns the part models; the players' mesh pointers point into these vectors, so they must not
    // be resized or destroyed while the fight runs.
    std::vector<Model> parts[2];

    explicit DemoFight(int dos = 0) {
        MovesBuilder mb = demo_moves();
        Bytes info = zvforge::fighter_info_file(demo_info("demo"));
        for (int k = 0; k < 2; ++k) {
            fighter_info_load(&t.fi[k], info.data(), info.size());
            parts[k] = demo_parts(3);
            t.p(k).mesh = parts[k].data();
            t.p(k).nmesh = 16;
            t.p(k).cpu = 1;
        }
        t.load(mb, true);
        t.f.ai_level = 7;
        t.f.ringouts = 1;
        t.f.round_secs = 20;
        t.f.dos = dos;
        t.f.start_delay = 30;
    }
};

struct FightRun {
    uint64_t checksum;
    int rounds;
    int hits;
};

FightRun run_demo(int ticks, unsigned seed, int dos) {
    DemoFight d(dos);
    srand(seed);
    d.t.start();
    FightRun r{0, 0, 0};
    for (int k = 0; k < ticks; ++k) {
        int before = d.t.f.winner;
        int h0 = d.t.p(0).health + d.t.p(1).health;
        revur_tick(&d.t.f);
        d.t.f.nsnd = d.t.f.nfx = 0;
        // Counts only the step from undecided (negative) to decided, so a winner that stays set
        // for many ticks is one round.
        if (before < 0 && d.t.f.winner >= 0) ++r.rounds;
        // The health refill of a new round raises the sum and is not counted. Two blows landing in
        // the same tick count as one.
        if (d.t.p(0).health + d.t.p(1).health < h0) ++r.hits;
    }
    r.checksum = revur_checksum(&d.t.f);
    return r;
}

} // namespace

TEST(RevurFight, DeterministicCpuAgainstCpu) {
    FightRun a = run_demo(10000, 1234, 0);
    FightRun b = run_demo(10000, 1234, 0);
    EXPECT_EQ(a.checksum, b.checksum);
    // The fight really happens: rounds are decided and blows land.
    EXPECT_GT(a.rounds, 2);
    EXPECT_GT(a.hits, 20);
    // A change here is a change of the engine's behaviour: explain it in the commit.
    EXPECT_EQ(a.checksum, 0xece6da8762608a7cull) << std::hex << a.checksum;
    // Another seed must end in another state, which proves that the random numbers really reach
    // the fight.
    FightRun c = run_demo(10000, 99, 0);
    EXPECT_NE(c.checksum, a.checksum);
    FightRun dos = run_demo(10000, 1234, 1);
    EXPECT_EQ(dos.checksum, run_demo(10000, 1234, 1).checksum);
    EXPECT_GT(dos.rounds, 2);
    EXPECT_EQ(dos.checksum, 0x1b1fa3dea96c5557ull) << std::hex << dos.checksum;
}

TEST(RevurFight, CopiedFightContinuesAlike) {
    DemoFight d;
    srand(7);
    d.t.start();
    for (int k = 0; k < 500; ++k) revur_tick(&d.t.f), d.t.f.nsnd = d.t.f.nfx = 0;
    Revur copy = d.t.f;
    EXPECT_EQ(revur_checksum(&copy), revur_checksum(&d.t.f));
    unsigned state_seed = 4242;
    // The generator's position is not part of Revur, so both branches are seeded alike just before
    // they run.
    srand(state_seed);
    for (int k = 0; k < 300; ++k) revur_tick(&d.t.f), d.t.f.nsnd = d.t.f.nfx = 0;
    srand(state_seed);
    for (int k = 0; k < 300; ++k) revur_tick(&copy), copy.nsnd = copy.nfx = 0;
    EXPECT_EQ(revur_checksum(&copy), revur_checksum(&d.t.f));
    // Even a shift of 0.001 along the line must show, or equal checksums would prove little.
    copy.p[0].s += 0.001f;
    EXPECT_NE(revur_checksum(&copy), revur_checksum(&d.t.f));
}

TEST(RevurFight, SimulationFromAnArchive) {
    Pac pac;
    ASSERT_EQ(pac_open(&pac, (zvtest::demo_dir() + "/vektra/REVUR.PAC").c_str()), 1);

    SimSetup s;
    s.ticks = 6000;
    s.round_secs = 20;
    char* text = nullptr;
    size_t len = 0;
    FILE* out = open_memstream(&text, &len);
    SimResult r1, r2;
    ASSERT_EQ(revur_simulate(&pac, s, out, &r1), 1);
    // The stream sets text and len for good only when it is flushed or closed, so the close comes
    // before the read; the buffer is then the caller's to free.
    fclose(out);
    std::string printed(text, len);
    free(text);
    ASSERT_EQ(revur_simulate(&pac, s, nullptr, &r2), 1);
    EXPECT_EQ(r1.checksum, r2.checksum);
    EXPECT_GT(r1.rounds, 1);
    // A decided round has exactly one winner and one of three reasons, so both sums must equal the
    // round count.
    EXPECT_EQ(r1.wins[0] + r1.wins[1], r1.rounds);
    EXPECT_EQ(r1.reasons[0] + r1.reasons[1] + r1.reasons[2], r1.rounds);
    EXPECT_NE(printed.find("round 1: P"), std::string::npos) << printed;
    char last[128];
    snprintf(last, sizeof last, "ticks 6000 rounds %d wins %d:%d checksum %016llx\n", r1.rounds, r1.wins[0],
             r1.wins[1], (unsigned long long)r1.checksum);
    EXPECT_NE(printed.find(last), std::string::npos) << printed;

    s.fighter[1] = 40; // no such fighter
    EXPECT_EQ(revur_simulate(&pac, s, nullptr, &r2), 0);
}
