#include "revur_demo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;
using namespace rvt;

namespace {

bool has_sound(const Revur& f, int index) {
    for (int k = 0; k < f.nsnd; ++k)
        if (f.snd[k].bank == 0 && f.snd[k].index == index) return true;
    return false;
}

} // namespace

TEST(RevurMotion, JumpCurve) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    t.start();
    set_mode_from_op(&t.f, 0, 208, 0);
    EXPECT_EQ(t.p(0).mode, 1);
    for (int k = 0; k < 10; ++k) revur_motion(&t.f, 0);
    EXPECT_FLOAT_EQ(t.p(0).jt, 0.3125f);
    EXPECT_NEAR(t.p(0).z, 1.503125f, 1e-5);
    int landed = 0;
    for (int k = 11; k <= 40 && !landed; ++k) {
        revur_motion(&t.f, 0);
        if (t.p(0).mode == 0) landed = k;
    }
    EXPECT_EQ(landed, 32);
    EXPECT_EQ(t.p(0).jt, 1.0f);
    // Landed at 0.3, the fighter snaps straight down in the same tick's floor contact.
    EXPECT_NEAR(t.p(0).z, 0.0f, 1e-5);
    EXPECT_EQ(t.p(0).land_snap, 3);
}

TEST(RevurMotion, ModeChanges) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    t.start();
    Player& p = t.p(0);
    set_mode_from_op(&t.f, 0, 213, 0); // gap 2
    EXPECT_EQ(p.mode, 4);
    EXPECT_EQ(p.vel, 2.0f);
    set_mode_from_op(&t.f, 0, 214, 0); // 3, limited
    EXPECT_EQ(p.vel, 2.0f);
    set_mode_from_op(&t.f, 0, 215, 0);
    EXPECT_EQ(p.vel, 1.0f);
    set_mode_from_op(&t.f, 0, 215, 0); // already mode 6: unchanged
    set_mode_from_op(&t.f, 0, 202, 1);
    EXPECT_EQ(p.mode, 6);
    set_mode_from_op(&t.f, 0, 50, 0);
    EXPECT_EQ(p.mode, 6);
    set_mode_from_op(&t.f, 0, 50, 1);
    EXPECT_EQ(p.mode, 0);
    EXPECT_EQ(p.vel, 0.0f);
    set_mode_from_op(&t.f, 0, 209, 0);
    EXPECT_EQ(p.vel, 2.0f);
    p.jt = 0.5f;
    set_mode_from_op(&t.f, 0, 210, 0); // a jump goes on: jt kept
    EXPECT_EQ(p.jt, 0.5f);
    EXPECT_EQ(p.vel, -2.0f);
    // Travel moves towards the opponent by vel / 32 per tick.
    p.mode = 4;
    p.vel = 1.0f;
    float s0 = p.s;
    revur_motion(&t.f, 0);
    EXPECT_NEAR(p.s - s0, 1.0f / 32, 1e-6);
    // A move whose first record is 202 keeps a running jump.
    MovesBuilder keep;
    keep.set(100, {ev(202, 0), end_rec(255, 0)});
    Fight u;
    u.load(keep);
    u.start();
    set_mode_from_op(&u.f, 0, 209, 0);
    start_move_t(&u.f, 0, 100, 0);
    EXPECT_EQ(u.p(0).mode, 2);
    start_move_t(&u.f, 0, 0, 0);
    EXPECT_EQ(u.p(0).mode, 0);
}

TEST(RevurMotion, RootMotionFollowsFacing) {
    MovesBuilder mb;
    mb.set(100, {ev(0, 0), end_rec(255, 0)}).clip = 3;
    Fight t;
    t.load(mb);
    t.start();
    start_move_t(&t.f, 0, 100, 0);
    start_move_t(&t.f, 1, 100, 1);
    float s0 = t.p(0).s, s1 = t.p(1).s;
    revur_motion(&t.f, 0);
    revur_motion(&t.f, 1);
    EXPECT_NEAR(t.p(0).s - s0, 12 * U, 1e-6);
    EXPECT_NEAR(t.p(1).s - s1, -12 * U, 1e-6);
}

TEST(RevurMotion, FloorContact) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    t.start();
    Player& p = t.p(0);
    p.z = 0.2f;
    float seen[3];
    for (float& v : seen) {
        float before = p.z;
        revur_motion(&t.f, 0);
        v = before - p.z;
    }
    EXPECT_NEAR(seen[0], 0.07f, 1e-5);
    EXPECT_NEAR(seen[1], 0.07f, 1e-5);
    EXPECT_NEAR(seen[2], 0.06f, 1e-5);
    p.z = 0.5f;
    p.land_snap = 4;
    revur_motion(&t.f, 0);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    EXPECT_EQ(p.land_snap, 3);
    p.z = -0.3f; // sunk into the floor: lifted at once
    revur_motion(&t.f, 0);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    // Off the edge with ring-outs on: falls to the floor below.
    p.floor_h = -1.0f;
    for (int k = 0; k < 200; ++k) revur_motion(&t.f, 0);
    EXPECT_NEAR(lowest_joint(&t.f, 0), -1.0f, 1e-4);
    EXPECT_EQ(p.vz, 0.0f);
}

TEST(RevurMotion, LowestPointFromPartModels) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    t.start();
    std::vector<Model> parts = demo_parts(2);
    t.p(0).mesh = parts.data();
    t.p(0).nmesh = 16;
    // Feet (parts 1 and 9) sit at the floor: their boxes reach 0.08 below; the pelvis flap is ignored.
    EXPECT_NEAR(lowest_joint(&t.f, 0), -0.08f, 0.004f);
    // The support point rests on the second-lowest part: the other foot.
    EXPECT_NEAR(lowest_support(&t.f, 0), -0.08f, 0.004f);
    parts[9].verts.clear();
    parts[1].verts = {{0, 0, -0.3f}};
    EXPECT_NEAR(lowest_joint(&t.f, 0), -0.3f, 0.004f);
    // Next lowest: the knees (parts 2 and 10) at 0.35 - 0.08.
    EXPECT_NEAR(lowest_support(&t.f, 0), 0.27f, 0.004f);
    for (Model& m : parts) m.verts.clear();
    EXPECT_GT(lowest_joint(&t.f, 0), 1e8f);
}

TEST(RevurMotion, BodyRadiusAndStunDecay) {
    MovesBuilder mb;
    mb.moves[100].cls = 3;
    Fight t;
    t.load(mb, true);
    t.fi[0].body_r[3] = 0.4f;
    t.fi[0].stun_decay = 0.1f;
    t.start();
    start_move_t(&t.f, 0, 100, 0);
    body_radius(&t.f, 0);
    EXPECT_NEAR(t.p(0).radius, 0.32f, 1e-6);
    for (int k = 0; k < 10; ++k) body_radius(&t.f, 0);
    EXPECT_NEAR(t.p(0).radius, 0.4f, 1e-6);
    t.p(0).stun = 80;
    stun_decay(&t.f, 0);
    EXPECT_EQ(t.p(0).stun, 64.0f);
    t.p(0).stun = 0.3f;
    stun_decay(&t.f, 0);
    EXPECT_EQ(t.p(0).stun, 0.0f);
    t.p(1).stun = 10;
    t.p(1).fi = nullptr;
    stun_decay(&t.f, 1); // no fighter information: 2 per tick
    EXPECT_EQ(t.p(1).stun, 8.0f);
}

TEST(RevurMotion, Spacing) {
    MovesBuilder mb;
    mb.moves[100].cls = 3;
    Fight t;
    t.load(mb);
    t.start();
    t.p(0).s = -0.2f;
    t.p(1).s = 0.2f;
    spacing(&t.f);
    EXPECT_NEAR(t.p(0).s, -0.26f, 1e-6);
    EXPECT_NEAR(t.p(1).s, 0.26f, 1e-6);
    // A class-3 fighter stands firm; the other takes both shares.
    start_move_t(&t.f, 1, 100, 1);
    t.p(0).s = -0.2f;
    t.p(1).s = 0.2f;
    spacing(&t.f);
    EXPECT_NEAR(t.p(0).s, -0.32f, 1e-6);
    EXPECT_NEAR(t.p(1).s, 0.2f, 1e-6);
    // Swapped sides on the same height: both back to one point.
    start_move_t(&t.f, 1, 0, 1);
    t.p(0).s = 0.5f;
    t.p(1).s = -0.5f;
    spacing(&t.f);
    EXPECT_NEAR(t.p(0).s, t.p(1).s, 1e-6);
    EXPECT_GT(t.f.last_gap, 0.0f);
    // Passed over in a jump: they keep their new sides and the side memory follows.
    t.p(0).s = 0.5f;
    t.p(1).s = -0.5f;
    t.p(0).z = 1.0f;
    spacing(&t.f);
    EXPECT_EQ(t.p(0).s, 0.5f);
    EXPECT_EQ(t.f.last_gap, -1.0f);
    // Without a floor the fighters stay within 8 units.
    t.p(0).z = 0;
    t.f.no_floor = 1;
    t.p(0).s = 6;
    t.p(1).s = -6;
    spacing(&t.f);
    EXPECT_NEAR(t.p(0).s - t.p(1).s, 8.0f, 1e-5);
}

TEST(RevurMotion, RoundClockAndTimeOut) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    t.f.round_secs = 6;
    t.start();
    EXPECT_EQ(t.f.round_timer, 288);
    t.p(0).health = 50;
    t.p(1).health = 60;
    std::vector<int> beeps;
    int decided = 0;
    for (int k = 1; k <= 300 && !decided; ++k) {
        t.f.nsnd = 0;
        revur_tick(&t.f);
        if (has_sound(t.f, 17)) beeps.push_back(t.f.round_timer);
        if (t.f.winner >= 0) {
            decided = k;
            EXPECT_TRUE(has_sound(t.f, 4));
        }
    }
    EXPECT_EQ(beeps, (std::vector<int>{240, 192, 144, 96, 48}));
    EXPECT_EQ(decided, 288);
    EXPECT_EQ(t.f.winner, 1);
    EXPECT_EQ(t.f.ko_reason, 2);
    EXPECT_EQ(t.p(1).wins, 1);
    // A slower tick length runs the clock slower; a negative round length stops it.
    Fight slow;
    slow.load(mb);
    slow.f.round_secs = 6;
    slow.f.tick_pit = 12425;
    slow.start();
    slow.tick(100);
    EXPECT_EQ(slow.f.round_timer, 238);
    slow.f.round_secs = -1;
    slow.tick(100);
    EXPECT_EQ(slow.f.round_timer, 238);
}

TEST(RevurMotion, KnockOutAndEndOfRound) {
    MovesBuilder mb;
    mb.set(1, {ev(0, 0), end_rec(255, 1)});
    mb.set(2, {ev(0, 0), end_rec(255, 2)});
    struct Case {
        int h0, h1, winner;
    } cases[] = {{0, 0, 0}, {0, 5, 1}, {5, 0, 0}};
    for (const Case& c : cases) {
        Fight t;
        t.load(mb);
        t.start();
        t.p(0).health = c.h0;
        t.p(1).health = c.h1;
        t.tick();
        EXPECT_EQ(t.f.winner, c.winner);
        EXPECT_EQ(t.f.ko_reason, 0);
        EXPECT_EQ(t.f.over_timer, 288);
    }
    // The sequence: announcement at 240, poses at 192, a new round at 0 unless held.
    for (int hold : {0, 1}) {
        Fight t;
        t.load(mb);
        t.p(0).cpu = 1;
        t.f.hold = hold;
        t.start();
        t.f.round_timer = 1;
        t.p(0).health = 120;
        t.p(1).health = 100;
        t.tick(); // time-out: player 1 (the CPU) wins with full health
        ASSERT_EQ(t.f.winner, 0);
        bool cpu_won = false, perfect = false;
        for (int k = 0; k < 48; ++k) {
            t.f.nsnd = 0;
            revur_tick(&t.f);
            cpu_won |= has_sound(t.f, 3);
            perfect |= has_sound(t.f, 7);
        }
        EXPECT_EQ(t.f.over_timer, 240);
        EXPECT_TRUE(cpu_won);
        EXPECT_TRUE(perfect);
        t.tick(48);
        EXPECT_EQ(t.p(0).move, 1);
        EXPECT_EQ(t.p(1).move, 2);
        t.tick(192);
        if (hold) {
            EXPECT_EQ(t.f.winner, 0);
            EXPECT_EQ(t.f.over_timer, 0);
            t.tick(500);
            EXPECT_EQ(t.f.winner, 0);
        } else {
            EXPECT_EQ(t.f.winner, -1);
            EXPECT_EQ(t.p(1).health, 120);
            EXPECT_EQ(t.p(0).wins, 1);
        }
    }
}

TEST(RevurMotion, DosLoserRestsOnItsSecondLowestPart) {
    MovesBuilder mb;
    mb.set(5, {ev(0, 0), end_rec(255, 5)}).stance = 7;
    for (int dos : {0, 1}) {
        Fight t;
        t.load(mb);
        t.f.dos = dos;
        t.f.hold = 1;
        t.start();
        std::vector<Model> parts = demo_parts(2);
        parts[1].verts = {{0, 0, -0.3f}}; // one foot reaches 0.3 below the other parts
        t.p(1).mesh = parts.data();
        t.p(1).nmesh = 16;
        t.f.winner = 0;
        t.f.over_timer = 100;
        start_move_t(&t.f, 1, 5, 1);
        t.tick(40);
        // DOS: the body rests on the other foot (0.08 below its joint); otherwise on the lowest point.
        EXPECT_NEAR(lowest_support(&t.f, 1), dos ? 0.0f : 0.22f, 0.005f) << dos;
        EXPECT_NEAR(lowest_joint(&t.f, 1), dos ? -0.22f : 0.0f, 0.005f) << dos;
    }
}
