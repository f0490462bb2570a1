#include "revur/tables.h"
#include "revur_fixture.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace rvt;

namespace {

constexpr int PUNCH = 100, KICK = 101, OTHER = 102, VICTIM = 103; // moves that are no reactions

bool has_sound(const Revur& f, int bank, int index) {
    for (int k = 0; k < f.nsnd; ++k)
        if (f.snd[k].bank == bank && f.snd[k].index == index) return true;
    return false;
}

} // namespace

TEST(RevurStates, RoundStart) {
    MovesBuilder mb;
    mb.moves[0].sound = 130;
    Fight t;
    t.load(mb);
    t.f.round_secs = 0;
    t.f.ring_half = 0;
    revur_reset(&t.f);
    EXPECT_EQ(t.f.round_timer, 2880);
    EXPECT_EQ(t.f.winner, -1);
    EXPECT_FLOAT_EQ(t.f.ang, 1.5707963f);
    EXPECT_FLOAT_EQ(t.f.ring_half, 5.04f);
    EXPECT_EQ(t.p(0).s, -1.0f);
    EXPECT_EQ(t.p(1).s, 1.0f);
    EXPECT_EQ(t.p(0).face, 1);
    EXPECT_EQ(t.p(1).face, -1);
    EXPECT_EQ(t.p(0).health, 120);
    EXPECT_EQ(t.p(0).move, 0);
    EXPECT_EQ(t.p(1).owner, 1);
    EXPECT_EQ(t.p(0).aset, &t.generic);
    EXPECT_FLOAT_EQ(t.f.last_gap, 2.0f);
    // Pelvis straight above the line point: world (0, s).
    EXPECT_NEAR(t.p(1).tx, 0.0f, 1e-6);
    EXPECT_NEAR(t.p(1).ty, 1.0f, 1e-6);
    // Both start sounds: arena bank, index 3.
    ASSERT_EQ(t.f.nsnd, 2);
    EXPECT_EQ(t.f.snd[0].bank, 3);
    EXPECT_EQ(t.f.snd[0].index, 3);
    t.f.nsnd = 0;
    t.f.round_secs = 5;
    revur_reset(&t.f);
    EXPECT_EQ(t.f.round_timer, 240);
    // The round announcements at ticks 48 and 105.
    int got19 = -1, got1 = -1;
    for (int k = 1; k <= 110; ++k) {
        t.f.nsnd = 0;
        revur_tick(&t.f);
        if (has_sound(t.f, 0, 19)) got19 = k;
        if (has_sound(t.f, 0, 1)) got1 = k;
    }
    EXPECT_EQ(got19, 48);
    EXPECT_EQ(got1, 105);
}

TEST(RevurStates, SoundCodes) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    t.start();
    struct Case {
        int code, bank, index;
    } cases[] = {{1, 1, 1},  {127, 1, 127}, {128, 3, 1}, {239, 3, 112},
                 {0, -1, 0}, {240, -1, 0},  {255, -1, 0}};
    for (const Case& c : cases) {
        t.f.nsnd = 0;
        fighter_sound(&t.f, 0, c.code);
        if (c.bank < 0) {
            EXPECT_EQ(t.f.nsnd, 0) << c.code;
        } else {
            ASSERT_EQ(t.f.nsnd, 1) << c.code;
            EXPECT_EQ(t.f.snd[0].bank, c.bank);
            EXPECT_EQ(t.f.snd[0].index, c.index);
        }
    }
    t.f.nsnd = 0;
    for (int k = 0; k < 40; ++k) fighter_sound(&t.f, 1, 5);
    EXPECT_EQ(t.f.nsnd, 32);
    EXPECT_EQ(t.f.snd[31].bank, 2);
}

TEST(RevurStates, PressStartsAMoveAndTheBufferKeepsAnEarlyOne) {
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), press(IN_PUNCH, PUNCH, 5), end_rec(255, 0)});
    for (int buffer : {0, 6}) {
        Fight t;
        t.load(mb);
        t.f.input_buffer = buffer;
        t.start();
        // Frame 0: too early for the transition (minfr 5).
        t.p(0).in = IN_PUNCH;
        t.tick();
        EXPECT_EQ(t.p(0).move, 0);
        t.p(0).in = 0;
        int started_at = -1;
        for (int k = 1; k <= 8 && started_at < 0; ++k) {
            t.tick();
            if (t.p(0).move == PUNCH) started_at = k;
        }
        if (buffer == 0) {
            EXPECT_EQ(started_at, -1);
        } else {
            EXPECT_EQ(started_at, 5); // the tick its frame reaches 5
            EXPECT_EQ(t.p(0).pend, 0u);
        }
    }
    // A press held down is seen once: the changed bit goes away.
    Fight t;
    MovesBuilder held;
    held.set(0, {ev(0, 0), press(IN_PUNCH, PUNCH), end_rec(255, 0)});
    held.set(PUNCH, {ev(0, 0), press(IN_PUNCH, KICK), end_rec(255, 0)});
    t.load(held);
    t.start();
    t.p(0).in = IN_PUNCH;
    t.tick(3);
    EXPECT_EQ(t.p(0).move, PUNCH);
}

TEST(RevurStates, HeldButtonTransition) {
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), tr(0, uint16_t(IN_KICK << 8), KICK, 255, 0, 0, 0, 223), end_rec(255, 0)});
    Fight t;
    t.load(mb);
    t.start();
    t.p(0).prev_in = IN_KICK;
    t.p(0).in = IN_KICK; // held, not new
    t.tick();
    EXPECT_EQ(t.p(0).move, KICK);
}

TEST(RevurStates, StanceAndContextConditions) {
    EXPECT_TRUE(stance_ok(0, 5));
    EXPECT_TRUE(stance_ok(7, 7));
    EXPECT_FALSE(stance_ok(7, 6));
    EXPECT_TRUE(stance_ok(0x17, 6));
    EXPECT_FALSE(stance_ok(0x17, 7));
    EXPECT_TRUE(ctx_ok(0x11, 1));
    EXPECT_TRUE(ctx_ok(0x11, 3));
    EXPECT_FALSE(ctx_ok(0x11, 2));
    EXPECT_TRUE(ctx_ok(0x02, 1)); // bit 1 must be clear
    EXPECT_FALSE(ctx_ok(0x02, 2));

    MovesBuilder mb;
    Fight t;
    t.load(mb);
    t.start();
    EXPECT_EQ(context_bits(&t.f, 0), 0); // 2 apart, facing each other
    t.p(1).s = -0.5f;                    // 0.5 apart: close
    EXPECT_EQ(context_bits(&t.f, 0), 1);
    t.p(1).s = -2.0f; // the two have passed each other: both face away
    EXPECT_EQ(context_bits(&t.f, 0), 2 | 4);
    EXPECT_EQ(context_bits(&t.f, 1), 2 | 4);
    t.p(1).face = 1;
    EXPECT_EQ(context_bits(&t.f, 0), 2);
    EXPECT_EQ(context_bits(&t.f, 1), 4);
}

TEST(RevurStates, EventLockAndLockClearing) {
    // A strike that misses still locks: the following sound event is consumed without effect.
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), press(IN_PUNCH, PUNCH), end_rec(255, 0)});
    mb.set(PUNCH, {ev(0, 0), ev(10, 1), ev(222, 2, 5), ev(0, 3), ev(222, 4, 6), end_rec(255, 0)});
    Fight t;
    t.load(mb);
    t.start();
    t.p(0).in = IN_PUNCH;
    bool five = false, six = false;
    for (int k = 0; k < 8; ++k) {
        revur_tick(&t.f);
        five |= has_sound(t.f, 1, 5);
        six |= has_sound(t.f, 1, 6);
        t.f.nsnd = 0;
        t.p(0).in = 0;
    }
    EXPECT_FALSE(five);
    EXPECT_TRUE(six);
}

TEST(RevurStates, EventCodes) {
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), press(IN_PUNCH, PUNCH), end_rec(255, 0)});
    mb.set(PUNCH, {ev(0, 0), ev(105, 1), ev(152, 1), ev(216, 1), ev(217, 1), ev(218, 1),
                   ev(225, 1, 0x1F7, 0x45), ev(232, 1, 256), ev(220, 1), end_rec(255, 0)});
    Fight t;
    t.load(mb);
    t.start();
    t.p(0).health = 100;
    t.p(0).in = IN_PUNCH;
    t.tick(); // starts the move at frame 0; events at frame 1 wait
    EXPECT_EQ(t.p(0).move, PUNCH);
    EXPECT_EQ(t.p(0).health, 100);
    t.p(0).in = 0;
    revur_tick(&t.f);
    EXPECT_EQ(t.p(0).health, 100 - 5 - 2 + 30 > 120 ? 120 : 100 - 5 - 2 + 30);
    EXPECT_EQ(t.f.cam_shake, 1);
    EXPECT_EQ(t.p(0).turn_flag, 1);
    EXPECT_EQ(t.p(0).solid, 0);
    EXPECT_EQ(t.p(0).edge_guard, 0);
    ASSERT_EQ(t.f.nfx, 1);
    EXPECT_EQ(t.f.fx[0].player, 0);
    EXPECT_EQ(t.f.fx[0].group, 5);
    EXPECT_EQ(t.f.fx[0].id, 0xF7);
    // Distance set to 256/128 = 2 units, both moved by half of the change.
    EXPECT_NEAR(t.p(1).s - t.p(0).s, 2.0f, 1e-5);
    // The turn happens at the next move start.
    t.p(0).face = 1;
    start_move_t(&t.f, 0, KICK, 0);
    EXPECT_EQ(t.p(0).face, -1);
    EXPECT_EQ(t.p(0).turn_flag, 0);
}

TEST(RevurStates, StrikeFrameSnapAndEventsBeyondTheClip) {
    MovesBuilder mb;
    // An event at frame 40 of a 30-frame clip never fires.
    mb.set(0, {ev(0, 0), ev(222, 40, 9), end_rec(255, 0)});
    Fight t;
    t.load(mb);
    t.start();
    bool heard = false;
    for (int k = 0; k < 100; ++k) {
        t.f.nsnd = 0;
        revur_tick(&t.f);
        heard |= has_sound(t.f, 1, 9);
    }
    EXPECT_FALSE(heard);
}

TEST(RevurStates, MashGate) {
    // The gate waits at its frame; input changes made before it count.
    MovesBuilder mb;
    mb.set(PUNCH, {ev(0, 0), ev(205, 10, KICK), end_rec(255, 0)});
    mb.set(OTHER, {ev(0, 0), ev(204, 10, KICK), end_rec(255, 0)});
    mb.set(VICTIM, {ev(0, 0), ev(205, 28, KICK), end_rec(255, 0)});
    struct Case {
        int move;
        bool info;
        int toggles;
        int expect;
    } cases[] = {
        {PUNCH, true, 6, KICK},    {PUNCH, true, 5, 0},    // threshold mash[1] = 6
        {OTHER, true, 4, KICK},    {OTHER, true, 3, 0},    // mash[0] = 8, halved for 204
        {VICTIM, false, 25, KICK}, {VICTIM, false, 24, 0}, // 25 without fighter information
    };
    for (const Case& c : cases) {
        Fight t;
        t.load(mb, c.info);
        t.fi[0].mash[0] = 8;
        t.fi[0].mash[1] = 6;
        t.start();
        start_move_t(&t.f, 0, c.move, 0);
        unsigned in = 0;
        for (int k = 0; k < 30; ++k) {
            if (k < c.toggles) in ^= IN_PUNCH;
            t.p(0).in = in;
            t.tick();
        }
        EXPECT_EQ(t.p(0).move, c.expect) << c.move << " " << c.toggles;
    }
}

TEST(RevurStates, Throw) {
    MovesBuilder mb;
    mb.set(0, {ev(0, 0), press(IN_PUNCH, PUNCH), end_rec(255, 0)});
    mb.set(PUNCH, {ev(0, 0), ev(1, 2, OTHER, 8), tr(0xFF00, 0xFF00, VICTIM), end_rec(255, 0)});
    mb.set(OTHER, {ev(0, 0), end_rec(255, 0)});
    mb.set(VICTIM, {ev(0, 0), end_rec(5, 0, 203)}).stance = 8;
    MovesBuilder theirs;
    Fight t;
    t.load(mb, theirs);
    t.start();
    t.p(0).in = IN_PUNCH;
    t.tick();
    t.p(0).in = 0;
    t.tick(2);
    EXPECT_EQ(t.p(0).move, OTHER);
    EXPECT_EQ(t.p(0).solid, 0);
    EXPECT_EQ(t.f.thrower, 1);
    EXPECT_EQ(t.p(1).move, VICTIM);
    EXPECT_EQ(t.p(1).cur, &t.ms[0]);
    EXPECT_EQ(t.p(1).owner, 0);
    EXPECT_EQ(t.p(1).in_react, 1);
    EXPECT_EQ(t.p(1).aset, &t.generic);
    // The carried fighter's end record (203) hands it back to its own moveset.
    t.tick(8);
    EXPECT_EQ(t.p(1).cur, &t.ms[1]);
    EXPECT_EQ(t.p(1).owner, 1);
    EXPECT_EQ(t.p(1).move, 0);
}

TEST(RevurStates, EndRecords) {
    MovesBuilder mb;
    mb.set(PUNCH, {ev(0, 0), end_rec(4, KICK, 0, 10)});
    mb.set(KICK, {ev(0, 0), end_rec(200, OTHER, 201)});
    Fight t;
    t.load(mb);
    t.start();
    start_move_t(&t.f, 0, PUNCH, 0);
    t.tick(4); // frames 0..3 after the ticks; the end is seen at frame 4 in the next tick
    EXPECT_EQ(t.p(0).move, PUNCH);
    t.tick();
    // Ended at frame 4 and turned round; KICK ends at once (201 on the ground).
    EXPECT_EQ(t.p(0).face, -1);
    t.tick();
    EXPECT_EQ(t.p(0).move, OTHER);
    EXPECT_EQ(t.p(0).face, -1);
}

TEST(RevurStates, KnockedOutFighterFalls) {
    MovesBuilder mb;
    mb.moves[MOVE_KO_REPLACED].name = "ko";
    Fight t;
    t.load(mb);
    t.start();
    start_move_t(&t.f, 0, MOVE_KO_REPLACED, 0);
    t.p(0).health = 0;
    start_move_t(&t.f, 0, 5, 0);
    EXPECT_EQ(t.p(0).move, MOVE_KO_FALL);
    // Class 3 as well; with health left nothing is replaced.
    mb.moves[PUNCH].cls = 3;
    Fight u;
    u.load(mb);
    u.start();
    start_move_t(&u.f, 0, PUNCH, 0);
    start_move_t(&u.f, 0, 5, 0);
    EXPECT_EQ(u.p(0).move, 5);
    start_move_t(&u.f, 0, PUNCH, 0);
    u.p(0).health = 0;
    start_move_t(&u.f, 0, 5, 0);
    EXPECT_EQ(u.p(0).move, MOVE_KO_FALL);
}

TEST(RevurStates, ReactionFlagAndDosMode) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    t.start();
    for (int m : {5, 11, 93, 104, 113, 115, 119}) {
        start_move_t(&t.f, 0, m, 0);
        EXPECT_EQ(t.p(0).in_react, 1) << m;
    }
    for (int m : {0, 4, 6, 94, 103, 114, 120, 127}) {
        start_move_t(&t.f, 0, m, 0);
        EXPECT_EQ(t.p(0).in_react, 0) << m;
    }
    t.f.dos = 1;
    start_move_t(&t.f, 0, 11, 0);
    EXPECT_EQ(t.p(0).in_react, 0);
    // DOS mode shows frames two ahead.
    t.f.dos = 1;
    t.start();
    t.tick();
    EXPECT_EQ(t.p(0).fbias, 2);
}

TEST(RevurStates, InvalidMovesAndClips) {
    MovesBuilder mb(10);
    mb.moves[3].clip = 250; // own clip 50: absent
    mb.moves[4].clip = 199; // generic clip 199: absent
    Fight t;
    t.load(mb);
    t.start();
    EXPECT_EQ(start_move_t(&t.f, 0, 10, 0), 0);
    EXPECT_EQ(start_move_t(&t.f, 0, -1, 0), 0);
    EXPECT_EQ(t.p(0).move, 0);
    start_move_t(&t.f, 0, 3, 0);
    EXPECT_EQ(player_frame(&t.p(0)), nullptr);
    EXPECT_STREQ(player_move_name(&t.p(0)), "m3");
    start_move_t(&t.f, 0, 4, 0);
    EXPECT_EQ(player_frame(&t.p(0)), nullptr);
    t.tick(5); // clip length 1: the move ends every tick
    t.p(0).move = 77;
    EXPECT_STREQ(player_move_name(&t.p(0)), "?");
    EXPECT_EQ(player_move_cam(&t.p(0)), 0);
}

TEST(RevurStates, FrameSampling) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    t.start();
    Player& p = t.p(0);
    p.frame = -5;
    EXPECT_EQ(player_frame(&p), &t.generic.clips[0].frames[0]);
    p.frame = 28;
    p.fbias = 2;
    EXPECT_EQ(player_frame(&p), &t.generic.clips[0].frames[29]);
    p.fbias = 0;
    p.frame = 10;
    EXPECT_EQ(player_frame(&p), &t.generic.clips[0].frames[10]);
}

TEST(RevurStates, BrokenListsStayBounded) {
    // Every record an event at frame 0 that does nothing, and transitions everywhere: a tick processes at
    // most 64 events per walk and 256 transitions.
    MovesBuilder mb;
    std::vector<StateRecord> many(2000, ev(230, 0));
    mb.set(PUNCH, many);
    std::vector<StateRecord> trs(2000, tr(0x4000, 0x4000, KICK, 100));
    trs[0] = ev(0, 0);
    mb.set(OTHER, trs);
    mb.moves[KICK].state = 60000; // beyond the list: the zero end record, so move 0 follows
    Fight t;
    t.load(mb);
    t.start();
    start_move_t(&t.f, 0, PUNCH, 0);
    int sp0 = t.p(0).sp;
    process_events(&t.f, 0);
    EXPECT_EQ(t.p(0).sp, sp0 + 64);
    start_move_t(&t.f, 1, OTHER, 1);
    t.p(1).in = IN_PUNCH;
    t.tick(3);
    EXPECT_EQ(t.p(1).move, OTHER);
    start_move_t(&t.f, 0, KICK, 0);
    t.tick();
    EXPECT_EQ(t.p(0).move, 0);
}
