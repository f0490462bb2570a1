#include "present/view_math.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(FightView, FieldOfViewByWindowShape) {
    FrameView wide = fight_view(1920, 1080, false, false, false);
    EXPECT_NEAR(wide.top / wide.znear, 0.414214f, 1e-6); // 45 degrees
    EXPECT_NEAR(wide.right / wide.top, 1920.0f / 1080, 1e-5);
    FrameView four_three = fight_view(1280, 960, false, false, false);
    EXPECT_NEAR(four_three.top / four_three.znear, 0.604752f / (1280.0f / 960), 1e-6);
    EXPECT_NEAR(four_three.right / four_three.znear, 0.604752f, 1e-6); // the horizontal field is kept
    EXPECT_EQ(four_three.vw, 1280);
    EXPECT_FLOAT_EQ(four_three.zfar, 160);
}

TEST(FightView, DosWideScreenBand) {
    FrameView band = fight_view(1280, 960, true, true, false);
    EXPECT_EQ(band.vh, 653); // 136/200 of the 960-high frame
    EXPECT_EQ(band.vy, 960 - 154 - 653);
    EXPECT_EQ(band.vw, 1280);
    const float ab = 1280.0f / 653;
    EXPECT_NEAR(band.right / band.top, ab, 1e-4);
    FrameView fill = fight_view(1280, 960, true, true, true);
    EXPECT_EQ(fill.vh, 960);
    EXPECT_NEAR(fill.right, band.right, 1e-7); // same horizontal field
    EXPECT_NEAR(fill.top, fill.right / (1280.0f / 960), 1e-7);
    EXPECT_EQ(fight_view(1280, 960, true, false, false).vh, 960); // the band only with wide screen on
}

TEST(FloorAnimation, CountersAndMotions) {
    FighterInfo fi;
    fi.fa_type[17] = 5, fi.fa_speed[17] = 1.0f, fi.fa_limit[17] = 3.0f;
    fi.fa_type[16] = 2, fi.fa_speed[16] = 0.004f, fi.fa_limit[16] = 0.5f;
    float acc[18] = {};
    int n[18] = {};
    floor_anim_tick(fi, 6, acc, n);
    EXPECT_EQ(n[17], 1);
    EXPECT_EQ(n[16], 1);
    EXPECT_EQ(n[13], 1);
    EXPECT_EQ(n[12], 0); // at most nparts - 1 slots count
    FloorMotion turn = floor_motion(fi, 5, 6, n);
    EXPECT_TRUE(turn.rotate);
    EXPECT_EQ(turn.axis, 2);
    EXPECT_NEAR(turn.amount, 182 * 360.0f / 65536, 1e-5);
    FloorMotion lift = floor_motion(fi, 4, 6, n);
    EXPECT_FALSE(lift.rotate);
    EXPECT_EQ(lift.axis, 2);
    EXPECT_NEAR(lift.amount, 262.0f / 65536, 1e-7);
    EXPECT_EQ(floor_motion(fi, 0, 6, n).axis, -1); // mesh 0 never moves
    floor_anim_tick(fi, 6, acc, n);
    floor_anim_tick(fi, 6, acc, n); // slot 17 reaches its limit and starts over
    EXPECT_EQ(n[17], 1);
    EXPECT_FLOAT_EQ(acc[17], 0);
    fi.fa_type[17] = 0x85; // now reaching the limit stops the counting of every slot this tick
    acc[17] = 2.5f;
    int before16 = n[16];
    floor_anim_tick(fi, 6, acc, n);
    EXPECT_EQ(n[16], before16);
    EXPECT_EQ(n[17], 1);
}
