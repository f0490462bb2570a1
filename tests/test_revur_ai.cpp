#include "revur/tables.h"
#include "revur_demo.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zv;
using namespace rvt;

namespace {

constexpr int ATTACK = 100, OTHER = 101, GUARD = 102, OPP_STRIKE = 103, TURN = 120;

// Player 1 is the CPU, 2 units from player 2, in a fresh round.
struct AiFight {
    Fight t;
    AiFight(const MovesBuilder& mine, int level, const MovesBuilder& theirs = MovesBuilder()) {
        t.p(0).cpu = 1;
        t.load(mine, theirs);
        t.f.ai_level = level;
        t.start();
    }
    void ready() {
        t.p(0).ai_armed = 1;
        t.p(0).ai_wait = 0;
    }
};

// A transition that only the CPU takes: no input pattern, the opponent not close.
StateRecord context_to(int move) {
    return tr(0, 0, int16_t(move), 255, 0, 0, 0x01);
}

} // namespace

TEST(RevurAi, ReactionDelayByLevel) {
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), context_to(ATTACK), end_rec(255, 0)});
    for (int level : {7, 0, 3}) {
        AiFight a(mb, level);
        int first = 0;
        for (int call = 1; call <= 12 && !first; ++call)
            if (ai_think(&a.t.f, 0)) first = call;
        EXPECT_EQ(first, 9 - level) << level;
        EXPECT_EQ(a.t.p(0).move, ATTACK);
        EXPECT_EQ(a.t.p(0).ai_armed, 0);
    }
}

TEST(RevurAi, Gates) {
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), context_to(ATTACK), end_rec(255, 0)});
    mb.moves[OTHER].stance = 8;
    for (int gate = 0; gate < 5; ++gate) {
        AiFight a(mb, 7, mb);
        a.ready();
        switch (gate) {
        case 0: a.t.f.winner = 1; break;
        case 1: a.t.f.start_delay = 10; break;
        case 2: a.t.p(0).ringout = 1; break;
        case 3: a.t.p(0).cur = &a.t.ms[1]; break;
        case 4: start_move_t(&a.t.f, 1, OTHER, 1); break;
        }
        EXPECT_EQ(ai_think(&a.t.f, 0), 0) << gate;
        EXPECT_EQ(a.t.p(0).ai_armed, 1) << gate;
    }
}

TEST(RevurAi, TurnsRoundFirst) {
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), context_to(ATTACK), press(IN_BACK, TURN), end_rec(255, 0)});
    mb.moves[TURN].ai[0] = 3;
    AiFight a(mb, 0);
    a.t.p(1).s = -2.0f; // behind player 1
    EXPECT_EQ(ai_think(&a.t.f, 0), 1);
    EXPECT_EQ(a.t.p(0).move, TURN);
}

TEST(RevurAi, Mashing) {
    MovesBuilder mb;
    mb.set(OTHER, {ev(0, 0), ev(205, 40, ATTACK), end_rec(255, 0)});
    for (int level : {0, 6, 7}) {
        AiFight a(mb, level);
        start_move_t(&a.t.f, 0, OTHER, 0);
        process_events(&a.t.f, 0);
        a.t.p(0).mash = 0;
        EXPECT_EQ(ai_think(&a.t.f, 0), 0);
        EXPECT_EQ(a.t.p(0).mash, AI_MASH[level]);
    }
}

TEST(RevurAi, ScoresAndTheNeverFlag) {
    // Far apart (range 2): only slot 1 counts.
    for (uint8_t flags : {uint8_t(0x01), uint8_t(0x81)}) {
        MovesBuilder mb;
        mb.set(0, {ev(0, 0), press(IN_PUNCH, ATTACK), end_rec(255, 0)});
        mb.moves[ATTACK].ai = {flags, 50, 0, 0, 0, 0, 0, 0};
        int started = 0;
        for (unsigned seed = 1; seed <= 64; ++seed) {
            srand(seed);
            AiFight a(mb, 7);
            a.ready();
            if (ai_think(&a.t.f, 0) && a.t.p(0).move == ATTACK) ++started;
        }
        if (flags & 0x80) {
            EXPECT_EQ(started, 0);
        } else {
            // The roll passes 11 times in 16; a pass without any candidate ends the choice.
            EXPECT_GT(started, 30);
            EXPECT_LT(started, 64);
        }
    }
    // The never flag does not stop a context transition.
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), context_to(ATTACK), end_rec(255, 0)});
    mb.moves[ATTACK].ai = {0x81, 0, 0, 0, 0, 0, 0, 0};
    AiFight a(mb, 7);
    a.ready();
    EXPECT_EQ(ai_think(&a.t.f, 0), 1);
    EXPECT_EQ(a.t.p(0).move, ATTACK);

    // A slot worth 0 starts nothing.
    MovesBuilder zero;
    zero.set(0, {ev(0, 0), press(IN_PUNCH, ATTACK), end_rec(255, 0)});
    zero.moves[ATTACK].ai = {0x01, 0, 90, 90, 90, 90, 0, 0}; // slots 2 to 5 are not scored at range 2
    AiFight z(zero, 7);
    z.ready();
    EXPECT_EQ(ai_think(&z.t.f, 0), 0);
    EXPECT_EQ(z.t.p(0).move, 0);
}

TEST(RevurAi, ThreatFrameAndMoveReadiness) {
    // The opponent's strike is at frame 12 and it is at frame 9: the threat frame is 13.
    MovesBuilder theirs;
    theirs.set(OPP_STRIKE, {ev(0, 0), ev(10, 12), end_rec(255, 0)});
    theirs.moves[OPP_STRIKE].ai[0] = 0x41; // a high attack
    for (int need : {5, 4}) {
        MovesBuilder mb;
        mb.set(0, {ev(0, 0), press(IN_PUNCH, ATTACK), end_rec(255, 0)});
        mb.moves[ATTACK].ai = {0x01, 60, 0, 0, 0, 0, 0, uint8_t(need)};
        int started = 0;
        for (unsigned seed = 1; seed <= 100; ++seed) {
            srand(seed);
            AiFight a(mb, 0, theirs);
            start_move_t(&a.t.f, 1, OPP_STRIKE, 1);
            a.t.p(1).frame = 9;
            a.ready();
            if (seed == 1) {
                EXPECT_EQ(ai_threat(&a.t.f, 0), 13);
                EXPECT_EQ(a.t.p(0).ai_def_hi, 1);
                EXPECT_EQ(ai_situation(&a.t.f, 0, 13), 32);
            }
            if (ai_think(&a.t.f, 0) && a.t.p(0).move == ATTACK) ++started;
        }
        if (need == 5)
            EXPECT_EQ(started, 0);
        else
            EXPECT_GT(started, 0);
    }
}

TEST(RevurAi, ThreatWalk) {
    struct Case {
        const char* what;
        std::vector<StateRecord> recs;
        int frame;
        int expect;
    } cases[] = {
        {"ahead", {ev(0, 0), ev(10, 12), end_rec(255, 0)}, 3, 13},
        {"open window", {ev(0, 0), ev(10, 2), ev(222, 20), end_rec(255, 0)}, 5, 21},
        {"closed window", {ev(0, 0), ev(10, 2), ev(0, 3), ev(222, 4), ev(9, 14), end_rec(255, 0)}, 5, 15},
        {"continuous", {ev(212, 0), ev(10, 1), end_rec(255, 0)}, 5, 100},
        {"none left", {ev(0, 0), ev(10, 2), ev(0, 3), end_rec(255, 0)}, 5, 0},
    };
    for (const Case& c : cases) {
        MovesBuilder theirs;
        theirs.set(OPP_STRIKE, c.recs);
        theirs.moves[OPP_STRIKE].ai[0] = 0x01;
        MovesBuilder mb;
        AiFight a(mb, 7, theirs);
        start_move_t(&a.t.f, 1, OPP_STRIKE, 1);
        a.t.p(1).frame = c.frame;
        EXPECT_EQ(ai_threat(&a.t.f, 0), c.expect) << c.what;
    }
    // Not an attack: no threat.
    MovesBuilder mb;
    AiFight a(mb, 7);
    EXPECT_EQ(ai_threat(&a.t.f, 0), 0);
}

TEST(RevurAi, Defence) {
    MovesBuilder theirs;
    theirs.set(OPP_STRIKE, {ev(0, 0), ev(10, 12), end_rec(255, 0)});
    theirs.moves[OPP_STRIKE].ai[0] = 0x01;
    // At level 7 the defence roll always passes: a block is taken against the incoming strike.
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), press(IN_PUNCH, ATTACK), tr(0x0404, 0x0404, GUARD), end_rec(255, 0)});
    mb.moves[ATTACK].ai = {0x01, 60, 0, 0, 0, 0, 0, 0};
    mb.moves[GUARD].ai = {0x02, 0, 0, 0, 0, 0, 0, 0};
    srand(5);
    AiFight a(mb, 7, theirs);
    start_move_t(&a.t.f, 1, OPP_STRIKE, 1);
    a.t.p(1).frame = 9;
    a.ready();
    EXPECT_EQ(ai_think(&a.t.f, 0), 1);
    EXPECT_EQ(a.t.p(0).move, GUARD);
    EXPECT_EQ(a.t.p(0).ai_def, 14); // threat + 1, set again by the later passes
    // Without a block the passed defence roll leaves the CPU idle.
    MovesBuilder open;
    open.set(0, {ev(0, 0), press(IN_PUNCH, ATTACK), end_rec(255, 0)});
    open.moves[ATTACK].ai = {0x01, 60, 0, 0, 0, 0, 0, 0};
    AiFight b(open, 7, theirs);
    start_move_t(&b.t.f, 1, OPP_STRIKE, 1);
    b.t.p(1).frame = 9;
    b.ready();
    EXPECT_EQ(ai_think(&b.t.f, 0), 0);
    EXPECT_EQ(b.t.p(0).move, 0);
}

TEST(RevurAi, RingCheckOfCarryingMoves) {
    MovesBuilder mb;
    AiFight a(mb, 7);
    MoveDef m{};
    for (int k : {0, 1, 2, 3}) {
        m.ai[0] = uint8_t(k << 2);
        EXPECT_TRUE(ai_edge(&a.t.f, 0, m)) << k; // near the centre everything fits
    }
    // Player 1 near the -y edge facing +y: backwards (3) leaves the ring, sideways (1, 2) does not.
    a.t.p(0).tx = 0;
    a.t.p(0).ty = -4.0f;
    m.ai[0] = 3 << 2;
    EXPECT_FALSE(ai_edge(&a.t.f, 0, m));
    m.ai[0] = 1 << 2;
    EXPECT_TRUE(ai_edge(&a.t.f, 0, m));
    // Near the +x edge: towards the opponent (+y) the left is -x and the right +x.
    a.t.p(0).tx = 4.0f;
    a.t.p(0).ty = 0;
    m.ai[0] = 1 << 2;
    EXPECT_TRUE(ai_edge(&a.t.f, 0, m));
    m.ai[0] = 2 << 2;
    EXPECT_FALSE(ai_edge(&a.t.f, 0, m));
}
