/*
 * Checks where the ring's geometry puts the fighters and what its edge does to them. Positions are
 * stored as a distance `s` along a line through the ring, and a conversion turns them into world
 * coordinates, so a test writes `s` or a tracked pelvis directly, calls one ring function and
 * reads back the clamped or converted result. With the starting angle the line runs along world y,
 * which is why |y| can stand for the distance from the middle. Limits are measured from a default
 * ring half of 5.04, and rounds that need falling or settling are ticked instead.
 */
#include "revur_demo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;
using namespace rvt;

namespace {

struct RingFight {
    Fight t;
    explicit RingFight(bool info = false) {
        MovesBuilder mb;
        t.load(mb, info);
        t.start();
    }
};

} // namespace

TEST(RevurRing, Placement) {
    RingFight r;
    float w[3];
    revur_joint(&r.t.f, 0, 7, w);
    EXPECT_NEAR(w[0], 0.0f, 1e-5);
    EXPECT_NEAR(w[1], -1.0f, 1e-5);
    EXPECT_NEAR(w[2], 0.7f, 0.004f);
    // Player 1 faces +y: its local x (sideways) points along -x.
    revur_joint(&r.t.f, 0, 1, w);
    EXPECT_NEAR(w[0], 0.15f, 0.004f);
    EXPECT_NEAR(w[2], 0.0f, 0.004f);
    revur_joint(&r.t.f, 1, 1, w);
    EXPECT_NEAR(w[0], -0.15f, 0.004f);
    float x, y, z, yaw;
    revur_place(&r.t.f, 1, &x, &y, &z, &yaw);
    EXPECT_NEAR(y, 1.0f, 1e-5);
    // revur_place gives the yaw in degrees and look_yaw in radians, hence the factor 57.29578.
    EXPECT_NEAR(yaw, look_yaw(&r.t.f, 1) * 57.29578f, 1e-4);
    float m[4][3];
    revur_bone(&r.t.f, 0, 15, m);
    EXPECT_NEAR(m[0][0], -1.0f, 1e-5); // identity bone turned by the yaw
    EXPECT_NEAR(m[2][2], 1.0f, 1e-5);
    revur_joint(&r.t.f, 0, 15, w);
    // Row 3 of the bone matrix is its translation, so its height has to agree with the joint's.
    EXPECT_NEAR(m[3][2], w[2], 1e-6);
    float ux, uy;
    revur_line_dir(&r.t.f, &ux, &uy);
    EXPECT_NEAR(uy, 1.0f, 1e-6);

    // Turning the line about player 1 keeps its place and swings player 2.
    rotate_line_around(&r.t.f, 0, 1.0f);
    float x0, y0;
    revur_place(&r.t.f, 0, &x0, &y0, &z, &yaw);
    EXPECT_NEAR(x0, 0.0f, 1e-5);
    EXPECT_NEAR(y0, -1.0f, 1e-5);
    revur_place(&r.t.f, 1, &x, &y, &z, &yaw);
    EXPECT_NEAR(std::hypot(x - x0, y - y0), 2.0f, 1e-5);
    // After a turn of 1 radian, player 2 stands 2 * sin(1), about 1.68, to the side of player 1.
    EXPECT_GT(std::fabs(x), 1.0f);
}

// Clip 4 draws player 1's root 0.3 to the side of the line. Starting the next move must not make
// the fighter jump back, so the line itself is turned and stretched to pass through the seen root
// and the unmoved opponent.
TEST(RevurRing, SidewaysDriftBecomesPartOfTheLine) {
    MovesBuilder mb;
    mb.set(100, {ev(0, 0), end_rec(255, 0)}).clip = 4;
    Fight t;
    t.load(mb);
    t.start();
    start_move_t(&t.f, 0, 100, 0);
    const float zero[3] = {0, 0, 0};
    float root[3], other_before[3], other_after[3], x, y, z, yaw;
    revur_to_world(&t.f, 0, zero, root);
    revur_place(&t.f, 1, &other_before[0], &other_before[1], &other_before[2], &yaw);
    EXPECT_NEAR(root[0], -0.3f, 0.004f); // player 1's local x points along -x
    start_move_t(&t.f, 0, 0, 0);
    // The fighter now stands on the line where its root was seen; the opponent keeps its place.
    revur_place(&t.f, 0, &x, &y, &z, &yaw);
    EXPECT_NEAR(x, root[0], 1e-5);
    EXPECT_NEAR(y, root[1], 1e-5);
    revur_place(&t.f, 1, &other_after[0], &other_after[1], &other_after[2], &yaw);
    EXPECT_NEAR(other_after[0], other_before[0], 1e-5);
    EXPECT_NEAR(other_after[1], other_before[1], 1e-5);
    // The new gap is the hypotenuse of 0.3 across and 2 along, about 2.022, and the line tilts by
    // atan(0.3 / 2), about 0.149 radians, which is over the 0.1 asked for below.
    EXPECT_NEAR(t.p(1).s - t.p(0).s, std::hypot(root[0], 2.0f), 1e-4);
    EXPECT_GT(std::fabs(t.f.ang - 1.5707963f), 0.1f);
}

// The turn follows the opponent's height and is cut off at -20 degrees downwards. Half a unit up
// gives 14.318182, while half a unit down is doubled to -28.64 and so ends at the limit.
TEST(RevurRing, HeadTurn) {
    RingFight r;
    r.t.p(1).z = -1.0f;
    EXPECT_FLOAT_EQ(revur_head_turn(&r.t.f, 0), -20.0f);
    r.t.p(1).z = 0.5f;
    EXPECT_NEAR(revur_head_turn(&r.t.f, 0), 14.318182f, 1e-4);
    r.t.p(1).z = -0.5f;
    EXPECT_FLOAT_EQ(revur_head_turn(&r.t.f, 0), -20.0f); // doubled
    r.t.ms[0].moves[0].stance = 3;
    // In stance 3 the downward angle is not doubled, so it stays inside the limit. Flag 0x20 on
    // the move then switches the turn off altogether.
    EXPECT_NEAR(revur_head_turn(&r.t.f, 0), -14.318182f, 1e-4);
    r.t.ms[0].moves[0].flags = 0x20;
    EXPECT_EQ(revur_head_turn(&r.t.f, 0), 0.0f);
}

// A fighter at 6.0 is pulled back to one of two walls: 4.54, half a unit inside the 5.04 edge, or
// 5.84, 0.8 beyond it. The inner one applies with ring-outs off and edge_guard set, and also when
// the opponent's pelvis is already out, even though ring-outs are on and edge_guard is clear.
TEST(RevurRing, OuterWall) {
    struct Case {
        int ringouts, edge_guard, opp_pelvis_out;
        float expect;
    } cases[] = {{0, 1, 0, 4.54f}, {1, 1, 0, 5.84f}, {0, 0, 0, 5.84f}, {1, 0, 1, 4.54f}};
    for (const Case& c : cases) {
        RingFight r;
        r.t.f.ringouts = c.ringouts;
        r.t.p(1).edge_guard = c.edge_guard;
        r.t.p(0).pelvis_out = c.opp_pelvis_out;
        r.t.p(1).s = 6.0f;
        ring_edge(&r.t.f, 1);
        EXPECT_NEAR(r.t.p(1).s, c.expect, 1e-3) << c.ringouts << c.edge_guard << c.opp_pelvis_out;
        r.t.p(0).s = -6.2f;
        ring_edge(&r.t.f, 0);
        // The other side of the ring has the opposite sign; the loose bound accepts either wall.
        EXPECT_LT(r.t.p(0).s, -4.5f);
    }
}

TEST(RevurRing, RingGuardKeepsHumansInside) {
    RingFight r;
    r.t.f.ringouts = 1;
    r.t.f.ring_guard = 1;
    r.t.p(1).s = 5.3f;
    ring_edge(&r.t.f, 1);
    float w[3];
    // The guard works on the drawn body, so these joints are measured and not `s` alone.
    for (int j : {7, 1, 9}) {
        revur_joint(&r.t.f, 1, j, w);
        EXPECT_LE(std::fabs(w[1]), 5.04f + 1e-4) << j;
    }
    // A CPU fighter is not held.
    RingFight c;
    c.t.f.ringouts = 1;
    c.t.f.ring_guard = 1;
    c.t.p(1).cpu = 1;
    c.t.p(1).s = 5.3f;
    ring_edge(&c.t.f, 1);
    // 5.3 is short of the 5.84 wall, so nothing else moves this fighter either.
    EXPECT_FLOAT_EQ(c.t.p(1).s, 5.3f);
}

TEST(RevurRing, JumpContainment) {
    RingFight r;
    r.t.f.ringouts = 1;
    r.t.p(1).edge_guard = 0; // the outer wall leaves 5.2 alone
    r.t.p(1).mode = 2;
    r.t.p(1).s = 5.2f;
    ring_edge(&r.t.f, 1);
    // Mode 2 has its own limit, 0.3 inside the edge: 5.04 - 0.3 = 4.74.
    EXPECT_NEAR(r.t.p(1).s, 4.74f, 1e-3);
}

TEST(RevurRing, RingOutOfTheFartherFighter) {
    RingFight r;
    r.t.f.ringouts = 1;
    // Both step out; player 2 is the farther one by its tracked pelvis.
    r.t.p(0).s = -5.1f;
    r.t.p(1).s = 5.12f;
    r.t.p(0).ty = -5.0f;
    r.t.p(1).ty = 5.1f;
    // Player 1 has to be checked first: this call sets its pelvis_out, on which the move chosen
    // for player 2 depends. It is not rung out itself, because 5.0 is less than player 2's 5.1.
    ring_out_check(&r.t.f, 0);
    EXPECT_EQ(r.t.p(0).ringout, 0);
    EXPECT_EQ(r.t.p(0).pelvis_out, 1);
    EXPECT_FLOAT_EQ(r.t.p(0).floor_h, -1.0f);
    ring_out_check(&r.t.f, 1);
    EXPECT_EQ(r.t.p(1).ringout, 1);
    EXPECT_EQ(r.t.p(1).move, 6); // faces player 1 (X false), opponent's pelvis out (Y false)
    EXPECT_EQ(r.t.f.winner, 0);
    EXPECT_EQ(r.t.f.ko_reason, 1);
    EXPECT_EQ(r.t.p(0).wins, 1);
    // Six seconds at 48 ticks each.
    EXPECT_EQ(r.t.f.over_timer, 288);

    // Ring-outs off: the pelvis mark still sets, the floor stays.
    RingFight off;
    // 5.0 is still short of the 5.04 edge, so the pelvis mark sets slightly before it.
    off.t.p(1).s = 5.0f;
    ring_out_check(&off.t.f, 1);
    EXPECT_EQ(off.t.p(1).pelvis_out, 1);
    EXPECT_EQ(off.t.p(1).floor_h, 0.0f);
    EXPECT_EQ(off.t.f.winner, -1);
}

// A land_half of 0 sets no bound on the landing area, so the fall ends at the default depth of -1.
// With 5.2, a fighter at 5.5 is past it and drops to -25.
TEST(RevurRing, RungOutFighterFalls) {
    for (float land_half : {0.0f, 5.2f}) {
        RingFight r;
        r.t.f.ringouts = 1;
        r.t.f.land_half = land_half;
        r.t.f.hold = 1;
        r.t.p(1).s = 5.5f;
        r.t.p(1).ty = 5.5f;
        r.t.tick();
        ASSERT_EQ(r.t.p(1).ringout, 1);
        r.t.tick(400);
        // The lowest joint rests on the floor outside: -1, or -25 beyond the landing area.
        float low = lowest_joint(&r.t.f, 1);
        EXPECT_NEAR(low, land_half > 0 ? -25.0f : -1.0f, 1e-3) << land_half;
    }
}

TEST(RevurRing, PelvisTracking) {
    RingFight r;
    Player& p = r.t.p(0);
    p.tx = 0;
    p.ty = -1.5f; // pelvis at y -1: 0.5 away, 0.4 beyond the dead zone
    track_pelvis(&r.t.f, 0);
    // One call closes only 0.1 of the distance, so the tracked point trails the pelvis. At -1.05
    // it is 0.05 away, within the dead zone of 0.1, and stays put.
    EXPECT_NEAR(p.ty, -1.4f, 1e-5);
    p.ty = -1.05f;
    track_pelvis(&r.t.f, 0);
    EXPECT_FLOAT_EQ(p.ty, -1.05f);
}

// Each value of the record is judged separately: a half of 0.5 is refused in favour of 5.04, while
// the depth beside it is taken. A null record restores both defaults, even after other values were
// set.
TEST(RevurRing, ArenaRecord) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    FighterInfo arena{};
    arena.ring_half = 0.5f;
    arena.fall_depth = -2.5f;
    revur_set_arena(&t.f, &arena);
    EXPECT_FLOAT_EQ(t.f.ring_half, 5.04f);
    EXPECT_FLOAT_EQ(t.f.fall_depth, -2.5f);
    arena.ring_half = 4.0f;
    revur_set_arena(&t.f, &arena);
    EXPECT_FLOAT_EQ(t.f.ring_half, 4.0f);
    revur_set_arena(&t.f, nullptr);
    EXPECT_FLOAT_EQ(t.f.ring_half, 5.04f);
    EXPECT_FLOAT_EQ(t.f.fall_depth, -1.0f);
}

TEST(RevurRing, DosEdgeSlide) {
    // Player 2 has fallen out reaching back over the edge: its fist is sunk into the ring's side.
    for (int dos : {0, 1}) {
        MovesBuilder mb;
        mb.set(100, {ev(0, 10), end_rec(255, 100)}).clip = 1;
        Fight t;
        t.load(mb);
        t.f.dos = dos;
        t.f.fall_depth = -3.0f;
        t.start();
        std::vector<Model> parts = demo_parts(2);
        // The player keeps a bare pointer into `parts`, so the vector has to outlive the calls
        // that use the mesh.
        t.p(1).mesh = parts.data();
        t.p(1).nmesh = 16;
        start_move_t(&t.f, 1, 100, 1);
        t.p(1).ringout = 1;
        t.p(1).s = 5.1f;
        t.p(1).z = -1.2f;
        ring_out_fall(&t.f, 1);
        // In DOS mode the fighter is pushed 0.5 outwards, clear of the side; otherwise `s` is left
        // alone.
        EXPECT_NEAR(t.p(1).s, dos ? 5.6f : 5.1f, 1e-4) << dos;
    }
}
