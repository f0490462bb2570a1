/*
 * Checks how a blow is found and what it does, from the lookup tables up to the combo display.
 * HitFight puts an attacker in reach of a victim; hit_test then looks for contact and stores it as
 * pending, and resolve_hit consumes it, changing the victim's move, health, stun and place. Some
 * tests fill in the pending hit by hand to check the second step alone. The dos flag selects a
 * second set of rules, which has its own tables and combo counter.
 */
#include "revur/tables.h"
#include "revur_demo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;
using namespace rvt;

namespace {

constexpr int STRIKE = 100, GUARDING = 121, DOWN = 102;

// Player 1 reaches with part 4 (clip "reach", frame 10) into player 2 standing 0.6 away: the fist's box
// touches player 2's part 11 at height 0.9.
struct HitFight {
    Fight t;
    explicit HitFight(int dos = 0, bool info = false) {
        MovesBuilder mb;
        MoveRecord& s = mb.set(STRIKE, {ev(0, 10), end_rec(255, 0)});
        s.clip = 1;
        s.limbs = 4;
        mb.set(GUARDING, {ev(0, 0), ev(255, 50), end_rec(255, 0)});
        mb.set(MOVE_BLOCK, {ev(255, 0), end_rec(8, 0)});
        t.load(mb, info);
        t.f.dos = dos;
        t.start();
        start_move_t(&t.f, 0, STRIKE, 0);
        // The places are written last, so that neither start nor start_move_t can overwrite them.
        t.p(0).s = -0.3f;
        t.p(1).s = 0.3f;
    }
    // Stands in for a successful hit_test by player 0, so resolve_hit can be checked with a chosen
    // zone, direction and damage, whatever the boxes do.
    void pending(int zone, int dir, int damage, int part = 11) {
        t.f.hit_pending[0] = 1;
        t.f.hit_zone[0] = zone;
        t.f.hit_dir[0] = dir;
        t.f.hit_damage[0] = damage;
        t.f.hit_part[0] = part;
    }
};

} // namespace

TEST(RevurHits, Tables) {
    EXPECT_EQ(REACT_NORMAL[4 * 8 + 0], 14);
    EXPECT_EQ(REACT_NORMAL[11 * 8 + 7], 27);
    EXPECT_EQ(REACT_BLOCK[0], 98);
    EXPECT_EQ(REACT_BLOCK[3 * 8 + 4], 16);
    EXPECT_EQ(REACT_BLOCK[15 * 8 + 3], 26);
    EXPECT_EQ(DOS_REACT[5][1 * 8 + 0], 85);  // class 1
    EXPECT_EQ(DOS_REACT[5][15 * 8 + 3], 61); // class 3
    EXPECT_EQ(DOS_REACT[6][7 * 8 + 4], 16);
    EXPECT_EQ(DOS_REACT[6][6 * 8 + 4], 99);
    EXPECT_EQ(DOS_REACT[8][3 * 8 + 2], 111);
    EXPECT_EQ(DOS_REACT[8][2 * 8 + 2], 0);
    EXPECT_EQ(LIMB_SETS[23][0], 4);
    EXPECT_EQ(LIMB_SETS[23][4], 4);
    EXPECT_EQ(DOS_SEL[1][0].parts, 9);
    EXPECT_EQ(DOS_SEL[1][0].table, 3);
    EXPECT_EQ(DOS_PARTS[4][8], 16);
    EXPECT_FLOAT_EQ(COMBO_SCALE[5], 0.01f);
    // The index is the first argument times 32, plus the second times 8, plus 4 if the flag is
    // set, plus the last. So (1, 0, false, 0) gives 32, which is row 4, column 0 of REACT_NORMAL:
    // reaction 14, as checked above.
    EXPECT_EQ(react_index(1, 0, false, 0), 32);
    EXPECT_EQ(react_index(2, 3, true, 3), 64 + 24 + 4 + 3);
    // Zones count downwards from the top, and a limit belongs to the higher zone: below 0.4 is
    // zone 2, from 0.4 to just under 1.0 is zone 1, and from 1.0 up is zone 0.
    EXPECT_EQ(hit_zone_of(0.39f), 2);
    EXPECT_EQ(hit_zone_of(0.4f), 1);
    EXPECT_EQ(hit_zone_of(0.99f), 1);
    EXPECT_EQ(hit_zone_of(1.0f), 0);
}

TEST(RevurHits, BoxesTouchingDoNotOverlap) {
    // The fields are centre, minimum and maximum. Here a ends at x = 1 exactly where b begins, and
    // the comparison is strict, so sharing a face is no overlap.
    HitBox a{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
    HitBox b{{0, 0, 0}, {1, 0, 0}, {2, 1, 1}};
    EXPECT_FALSE(boxes_overlap(a, b));
    b.mn[0] = 0.999f;
    EXPECT_TRUE(boxes_overlap(a, b));
    HitBox c{{2, 2, 2}, {1.5f, 1.5f, 1.5f}, {2.5f, 2.5f, 2.5f}};
    box_merge(&a, c);
    EXPECT_EQ(a.mn[0], 0.0f);
    EXPECT_EQ(a.mx[2], 2.5f);
    // The merged centre is the mean of the two centres, (0 + 2) / 2 = 1, and not the middle of the
    // merged extent, which would be 1.25.
    EXPECT_EQ(a.c[1], 1.0f);
}

TEST(RevurHits, DamageFactors) {
    MovesBuilder mb;
    Fight t;
    t.load(mb);
    struct Case {
        // With two human players the handicap sets the factor: 0, 2 and 7 turn 10 into 7, 9 and
        // 14, and 12 counts as 7. With a CPU player the level counts instead, and 99 acts like 7.
        // Fractions are cut off, so 9.6 becomes 9.
        int cpu0, cpu1, level, handicap, base, expect;
    } cases[] = {
        {0, 0, 7, 0, 10, 7},  {0, 0, 0, 7, 10, 14}, {0, 0, 3, 12, 10, 14}, // handicap only, clamped
        {1, 0, 7, 0, 10, 12}, {0, 1, 7, 0, 10, 8},  {1, 1, 7, 0, 10, 9},   // 10 x 1.2 x 0.8 = 9.6
        {1, 1, 99, 0, 10, 9}, {0, 0, 0, 2, 10, 9},
    };
    for (const Case& c : cases) {
        t.p(0).cpu = c.cpu0;
        t.p(1).cpu = c.cpu1;
        t.f.ai_level = c.level;
        t.f.handicap[0] = c.handicap;
        EXPECT_EQ(damage_of(&t.f, 0, c.base), c.expect)
            << c.cpu0 << c.cpu1 << " " << c.level << " " << c.handicap;
    }
}

TEST(RevurHits, StrikeTestPortRules) {
    HitFight h;
    EXPECT_EQ(hit_test(&h.t.f, 0, 10, 1), 1);
    EXPECT_EQ(h.t.f.hit_pending[0], 1);
    EXPECT_EQ(h.t.f.hit_part[0], 11);
    // The contact height of 0.9 lies between 0.4 and 1.0, hence zone 1.
    EXPECT_EQ(h.t.f.hit_zone[0], 1);
    EXPECT_EQ(h.t.f.hit_damage[0], 10);
    EXPECT_EQ(h.t.f.hit_dir[0], 1);
    // Already pending: no second test.
    EXPECT_EQ(hit_test(&h.t.f, 0, 10, 1), 0);
    // Out of reach, and a rung-out victim.
    HitFight far;
    far.t.p(1).s = 1.5f;
    EXPECT_EQ(hit_test(&far.t.f, 0, 10, 0), 0);
    HitFight out;
    out.t.p(1).ringout = 1;
    EXPECT_EQ(hit_test(&out.t.f, 0, 10, 0), 0);
}

TEST(RevurHits, SweepCoversThePathBetweenTests) {
    HitFight h;
    h.t.p(1).s = 1.3f; // beyond the fist at frame 10
    h.t.p(0).frame = 10;
    EXPECT_EQ(hit_test(&h.t.f, 0, 10, 0), 0);
    // Copied now because the next hit_test replaces prev_raw. The miss above still stored its box,
    // and the sweep needs that as its starting point.
    HitBox first = h.t.p(0).prev_raw;
    EXPECT_EQ(h.t.p(0).have_prev_box, 1);
    // The fighter moves forward 1 unit: the box alone misses nothing, but the sweep spans both places.
    h.t.p(0).s += 1.0f;
    h.t.p(1).s = 0.5f; // between the two boxes
    // Frame 0 draws the arm back, so the second box lies elsewhere and the victim is met only by
    // the span from the old box to the new one.
    h.t.p(0).frame = 0;
    EXPECT_EQ(hit_test(&h.t.f, 0, 10, 0), 1);
    EXPECT_NE(h.t.p(0).prev_raw.c[1], first.c[1]);
    // A move start forgets the previous box.
    start_move_t(&h.t.f, 0, STRIKE, 0);
    EXPECT_EQ(h.t.p(0).have_prev_box, 0);
    EXPECT_EQ(h.t.p(0).prev_raw.c[1], 0.0f);
}

TEST(RevurHits, ReactionsPortRules) {
    struct Case {
        const char* what;
        int guard_move;
        int health;
        int damage;
        int dir;
        int expect_move;
        int expect_health;
        int effect;
    } cases[] = {
        {"middle, front", -1, 120, 10, 0, 14, 110, 23},
        {"lethal", -1, 10, 10, 0, 23, 0, 23},
        {"side", -1, 120, 10, 1, 19, 110, 24},
        {"blocked", GUARDING, 120, 10, 0, MOVE_BLOCK, 120, 19},
    };
    for (const Case& c : cases) {
        HitFight h;
        if (c.guard_move >= 0) {
            start_move_t(&h.t.f, 1, c.guard_move, 1);
            // The guard comes from an event record of the move, so the events must be processed
            // before the hit is resolved.
            process_events(&h.t.f, 1);
        }
        h.t.p(1).health = c.health;
        h.pending(1, c.dir, c.damage);
        float before = h.t.p(1).s;
        resolve_hit(&h.t.f, 0);
        EXPECT_EQ(h.t.f.hit_pending[0], 0);
        EXPECT_EQ(h.t.p(1).move, c.expect_move) << c.what;
        EXPECT_EQ(h.t.p(1).health, c.expect_health) << c.what;
        ASSERT_EQ(h.t.f.nfx, 1) << c.what;
        EXPECT_EQ(h.t.f.fx[0].id, c.effect) << c.what;
        EXPECT_EQ(h.t.f.fx[0].player, 1);
        EXPECT_EQ(h.t.f.fx[0].group, 11);
        // The push is 0.1 for direction 0 and 0.2 for direction 1. A blocked hit costs no health
        // but still pushes.
        EXPECT_NEAR(h.t.p(1).s - before, 0.1f * float(c.dir + 1), 1e-6) << c.what;
        h.t.f.nfx = 0;
    }
    // Guard 254 ignores the hit; a carried victim too.
    MovesBuilder mb;
    mb.set(GUARDING, {ev(0, 0), ev(254, 50), end_rec(255, 0)});
    mb.moves[DOWN].stance = 8;
    for (int m : {GUARDING, DOWN}) {
        Fight t;
        t.load(mb);
        t.start();
        start_move_t(&t.f, 1, m, 1);
        process_events(&t.f, 1);
        t.f.hit_pending[0] = 1;
        t.f.hit_damage[0] = 10;
        resolve_hit(&t.f, 0);
        EXPECT_EQ(t.p(1).move, m);
        EXPECT_EQ(t.p(1).health, 120);
        EXPECT_EQ(t.f.nfx, 0);
    }
}

TEST(RevurHits, CombosAndStunKnockDown) {
    // The stun factor lives in the fighter information, so this fight is loaded with it.
    HitFight h(0, true);
    h.t.fi[1].stun_k = 0.5f;
    for (int k = 0; k < 3; ++k) {
        h.pending(1, 0, 20);
        resolve_hit(&h.t.f, 0);
    }
    // 20, then 20 x 0.2 = 4, then 20 x 0.15 = 3.
    EXPECT_EQ(h.t.p(1).health, 120 - 20 - 4 - 3);
    // The counter holds the follow-up hits only: three blows make a combo of 2.
    EXPECT_EQ(h.t.p(1).combo, 2);
    EXPECT_EQ(h.t.p(1).hit_flash, 8);
    EXPECT_NEAR(h.t.p(1).stun, 0.5f * (20 + 4 + 3), 1e-4);

    HitFight k(0, true);
    k.t.fi[1].stun_k = 0.5f;
    // The blow adds 0.5 x 40 = 20 to 62, and 82 is enough to knock the victim down, which also
    // clears the stun. Health only falls to 80, so the move cannot come from a lethal hit.
    k.t.p(1).stun = 62;
    k.pending(1, 3, 40);
    float before = k.t.p(1).s;
    resolve_hit(&k.t.f, 0);
    EXPECT_EQ(k.t.p(1).move, MOVE_STUN_DOWN);
    EXPECT_EQ(k.t.p(1).stun, 0.0f);
    EXPECT_EQ(k.t.p(1).s, before); // direction 3 does not push
}

TEST(RevurHits, SpinTurnsTheLineAroundTheAttacker) {
    HitFight h;
    h.t.ms[0].moves[STRIKE].stance = 0x40; // attack class 1
    float x0, y0, z0, yaw;
    revur_place(&h.t.f, 0, &x0, &y0, &z0, &yaw);
    h.pending(1, 3, 16);
    resolve_hit(&h.t.f, 0);
    // The turn grows with the damage: 16 x pi / 256 is about 0.196, taking the angle from 1.571 to
    // 1.374.
    EXPECT_NEAR(h.t.f.ang, 1.5707963f - 16 * 3.14159265f / 256, 1e-5);
    float x1, y1;
    revur_place(&h.t.f, 0, &x1, &y1, &z0, &yaw);
    // The attacker stands off the middle of the line at -0.3, so turning the angle alone would
    // move it. It stays in place only because the line's origin is shifted along with the turn.
    EXPECT_NEAR(x1, x0, 1e-5);
    EXPECT_NEAR(y1, y0, 1e-5);
}

TEST(RevurHits, DosRules) {
    // A class-1 victim without guard: list 9 (list 0's parts) and table 3: every hit gives reaction 60.
    HitFight h(1);
    h.t.ms[1].moves[0].cls = 1;
    EXPECT_EQ(hit_test(&h.t.f, 0, 10, 2), 1);
    EXPECT_EQ(h.t.f.hit_react[0], 60);
    EXPECT_EQ(h.t.f.hit_part[0], 11);
    resolve_hit(&h.t.f, 0);
    EXPECT_EQ(h.t.p(1).move, 60);
    EXPECT_EQ(h.t.p(1).health, 110);
    EXPECT_EQ(h.t.p(1).in_react, 1);
    EXPECT_EQ(h.t.f.nfx, 0);
    // A second hit while in the reaction counts for the combo display.
    h.t.p(0).have_prev_box = 0;
    EXPECT_EQ(hit_test(&h.t.f, 0, 10, 2), 1);
    resolve_hit(&h.t.f, 0);
    EXPECT_EQ(h.t.f.acombo[0], 1);
    // The follow-up is scaled as in the combo test: 10 x 0.2 = 2, so 110 becomes 108.
    EXPECT_EQ(h.t.p(1).health, 108);

    // Guard 254 selects table 10, which holds only 0: contact without effect still reports 1.
    HitFight z(1);
    z.t.ms[1].moves[0].cls = 3;
    z.t.p(1).sp = 0;
    StateRec g{};
    g.op = 254;
    g.fr = 99;
    g.mask = 1;
    // Player 2's sp is 0, so overwriting record 0 puts the guard into effect without running any
    // events.
    z.t.ms[1].st[0] = g;
    EXPECT_EQ(hit_test(&z.t.f, 0, 10, 0), 1);
    EXPECT_EQ(z.t.f.hit_pending[0], 0);
}

TEST(RevurHits, ComboDisplay) {
    HitFight h(1);
    h.t.f.acombo[0] = 2;
    h.t.p(1).in_react = 0;
    combo_tick(&h.t.f, 0);
    EXPECT_EQ(h.t.f.acombo_shown[0], 2);
    // The display shows the 2 follow-ups, while the best combo also counts the opening blow and is
    // 3.
    EXPECT_EQ(h.t.f.best_combo[0], 3);
    EXPECT_EQ(h.t.f.acombo_t[0], 99);
    EXPECT_EQ(h.t.f.acombo_slide[0], 1);
    // Counting starts at 1 for the combo_tick call above, so ticks + 1 is the number of the call
    // just made inside the loop. The limit of 200 ends the loop if the display never goes out.
    int ticks = 1, phase1_at = 0, phase2_slide = -1, end_at = 0;
    for (; ticks < 200 && h.t.f.acombo_shown[0] > 0; ++ticks) {
        // Read before the call, so that a phase change can be pinned to the tick that made it.
        int phase = h.t.f.acombo_phase[0];
        combo_tick(&h.t.f, 0);
        if (phase == 0 && h.t.f.acombo_phase[0] == 1) {
            phase1_at = ticks + 1;
            EXPECT_EQ(h.t.f.acombo_slide[0], 50);
        }
        if (phase == 1 && h.t.f.acombo_phase[0] == 2) phase2_slide = h.t.f.acombo_slide[0];
        if (h.t.f.acombo_shown[0] == 0) end_at = ticks + 1;
    }
    EXPECT_EQ(phase1_at, 51);
    EXPECT_EQ(phase2_slide, 14); // phase 2 runs in the tick the slide is found at 15
    EXPECT_EQ(end_at, 101);      // the display lasts 100 ticks
    EXPECT_EQ(h.t.f.acombo_phase[0], 2);
}
