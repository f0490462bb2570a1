// A new player against the demo fighters' CPU opponent: someone who mashes punch and kick with random
// directions wins most rounds at the lowest level and almost none at the highest, and does worse the higher
// the level. Headless fights on the forge's data, with the game's default settings.
#include "assets/pac.h"
#include "fixtures.h"
#include "game/config.h"
#include "match/match.h"
#include "revur/revur.h"
#include "shell/sim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

using namespace zvtest;

namespace {

// A button-masher: presses punch or kick (now and then both) with a random direction or none, holds them a
// few ticks, lets go a few ticks, and again. Its own generator, so the CPU's rolls stay the engine's.
class Masher {
  public:
    explicit Masher(uint32_t seed) : s_(seed | 1) {}

    int next() {
        if (left_ == 0) pick();
        --left_;
        return bits_;
    }

  private:
    static constexpr int DIRECTION_KEYS = zv::IN_FWD | zv::IN_BACK | zv::IN_UP | zv::IN_DOWN;

    uint32_t rnd(uint32_t n) {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_ % n;
    }
    void pick() {
        if (bits_ & (zv::IN_PUNCH | zv::IN_KICK)) {
            // Between presses the thumb may stay on the direction.
            bits_ = rnd(2) ? bits_ & DIRECTION_KEYS : 0;
            left_ = 2 + int(rnd(6));
            return;
        }
        static constexpr int DIRECTIONS[10] = {
            0,          0,           0,           0,         zv::IN_FWD,
            zv::IN_FWD, zv::IN_BACK, zv::IN_DOWN, zv::IN_UP, zv::IN_DOWN | zv::IN_FWD};
        const int button = rnd(8) == 0 ? zv::IN_PUNCH | zv::IN_KICK : rnd(2) ? zv::IN_PUNCH : zv::IN_KICK;
        bits_ = DIRECTIONS[rnd(10)] | button;
        left_ = 2 + int(rnd(7));
    }

    uint32_t s_;
    int bits_ = 0;
    int left_ = 0;
};

struct Pairing {
    int player, cpu, arena;
};

// A spread of the demo's fighters (the boss among them) and arenas, small rings and large.
constexpr Pairing PAIRINGS[] = {{1, 2, 1}, {3, 5, 2}, {4, 9, 10}, {6, 7, 6},  {8, 12, 8},
                                {2, 4, 4}, {5, 1, 3}, {7, 3, 9},  {9, 6, 11}, {10, 11, 5}};
constexpr int ROUNDS = 6; // per pairing and level

// Rounds the masher (player 1) wins against the CPU at level `level`, as the game sets a fight up.
int masher_wins(const zv::Pac& pac, int dos, int level, const Pairing& pr, int rounds, int* played) {
    zv::SimSetup s;
    s.fighter[0] = pr.player, s.fighter[1] = pr.cpu, s.arena = pr.arena;
    s.cpu[0] = 0, s.cpu[1] = 1;
    s.ai_level = level, s.dos = dos;
    s.seed = unsigned(pr.player * 1000 + pr.cpu * 37 + pr.arena);
    const zv::Config defaults;
    s.round_secs = defaults.round_secs, s.ringouts = defaults.ringouts;
    auto sf = std::make_unique<zv::SimFight>();
    if (!zv::sim_setup(sf.get(), &pac, s, stderr)) return -1;
    zv::Revur& f = sf->f;
    f.start_delay = zv::START_DELAY_TICKS;
    f.ring_guard = defaults.ring_guard;
    f.input_buffer = defaults.input_buffer;
    f.handicap[0] = defaults.hc[0], f.handicap[1] = defaults.hc[1];
    zv::revur_reset(&f);
    Masher masher(uint32_t(pr.player * 7919 + pr.cpu * 104729 + pr.arena * 31));
    int wins = 0, done = 0;
    // A round lasts at most its start and its clock; the next starts as soon as one is decided.
    const int limit = rounds * (zv::START_DELAY_TICKS + s.round_secs * 48 + 48);
    for (int t = 0; t < limit && done < rounds; ++t) {
        f.p[0].in = masher.next();
        zv::revur_tick(&f);
        f.nsnd = 0, f.nfx = 0;
        if (f.winner >= 0) {
            done += 1, wins += f.winner == 0;
            zv::revur_reset(&f);
        }
    }
    *played += done;
    return wins;
}

} // namespace

class ForgeCpuLevels : public ::testing::Test {
  protected:
    // Opening the DOS folder sets the DOS byte bias for every later load in the process.
    static void TearDownTestSuite() { zv::cmp_dos_bias = 0; }
};

TEST_F(ForgeCpuLevels, AMasherWinsAtTheLowestLevelsAndLosesAtTheHighest) {
    for (const char* set : {"/vektra/REVUR.PAC", "/dos"}) {
        const int dos = std::string(set) == "/dos";
        zv::Pac pac;
        ASSERT_EQ(zv::pac_open(&pac, (demo_dir() + set).c_str()), 1) << set;
        double rate[8];
        printf("%s: masher's wins per CPU level:", set);
        for (int level = 0; level < 8; ++level) {
            int wins = 0, played = 0;
            for (const Pairing& pr : PAIRINGS) {
                int w = masher_wins(pac, dos, level, pr, ROUNDS, &played);
                ASSERT_GE(w, 0) << set << " " << pr.player << " v " << pr.cpu;
                wins += w;
            }
            ASSERT_EQ(played, ROUNDS * int(std::size(PAIRINGS))) << set << " level " << level;
            rate[level] = double(wins) / played;
            printf(" %d:%.2f", level, rate[level]);
        }
        printf("\n");
        EXPECT_GT(rate[0], 0.5) << set;
        EXPECT_LT(rate[7], 0.1) << set;
        // Falling with the level: never more than a little above the level below (six rounds in sixty are
        // chance).
        for (int level = 1; level < 8; ++level)
            EXPECT_LE(rate[level], rate[level - 1] + 0.1) << set << " level " << level;
        pac_close(&pac);
        zv::cmp_dos_bias = 0;
    }
}
