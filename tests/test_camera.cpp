/*
 * Runs the fight camera against a real fight state and checks the angles, distances and eye
 * position it arrives at. The first tests need only the preset tables and easing helpers. The rest
 * share a fixture: start() loads the moves and begins the fight, then each step() is one
 * camera_step on the same camera. Most of them open with step(1), which cuts straight to the
 * default view, so later ticks are measured from a known pose.
 */
#include "present/camera.h"
#include "present/camera_tables.h"
#include "revur_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace zv;

namespace {

// Two standing fighters on the default line (along y through the origin), a fresh camera.
struct CameraFight : ::testing::Test {
    rvt::Fight fight;
    rvt::MovesBuilder moves;
    CamEnv env;
    Camera cam;
    void SetUp() override { srand(5); }
    // Kept apart from SetUp so that a test can edit the moves before they are loaded.
    void start() {
        fight.load(moves);
        fight.start();
    }
    void step(int snap = 0) { camera_step(cam, &fight.f, snap, env); }
};

} // namespace

TEST(CameraTables, AFreshCameraHasTheFixedViewsOfPresetsEightToFifteen) {
    const Camera cam;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(cam.fixed[i][0], CAM_PRESET[8 + i].yaw) << i;
        EXPECT_EQ(cam.fixed[i][1], CAM_PRESET[8 + i].pitch) << i;
        EXPECT_EQ(cam.fixed[i][2], CAM_PRESET[8 + i].dist) << i;
    }
    EXPECT_EQ(cam.fixed_k, 8);
    EXPECT_EQ(cam.fixed_view, 0);
}

TEST(CameraTables, EntriesSitWhereTheTablesSay) {
    EXPECT_EQ(cam_preset(17, 0), -252);
    EXPECT_EQ(cam_preset(1, 3), 24);
    EXPECT_EQ(cam_preset(20, 0), 10);
    EXPECT_EQ(cam_preset(78, 2), 3.2f);
    EXPECT_EQ(cam_preset(127, 1), 70);
    EXPECT_EQ(cam_preset(1035, 0), -6);
    EXPECT_EQ(cam_preset(1065, 1), 60);
    EXPECT_EQ(cam_preset(1066, 2), 0);
    EXPECT_EQ(cam_preset(1000, 3), 30);
    EXPECT_EQ(DOS_MOVECAM[40].pitch, 90);
    EXPECT_EQ(DOS_MOVECAM[62].yaw, 150);
}

TEST(CameraEase, StepsSnapsAndWraps) {
    EXPECT_FLOAT_EQ(ease(0, 40, 32, 45), 1.25f);
    EXPECT_FLOAT_EQ(ease(0, 100, 2, 45), 100); // a step beyond the limit jumps
    EXPECT_FLOAT_EQ(ease(0, 100, 32, 45), 3.125f);
    EXPECT_FLOAT_EQ(ease(0, 16, 1, 15), 16);
    // A gap of 0.04 is closed at once instead of by 0.04 / 32, so an ease ends exactly on its
    // target.
    EXPECT_FLOAT_EQ(ease(10, 10.04f, 32, 45), 10.04f);
    EXPECT_FLOAT_EQ(wrap180(190), -170);
    EXPECT_FLOAT_EQ(wrap180(-540), -180);
}

TEST_F(CameraFight, SnapLooksFromTheSideAtTheMidpoint) {
    start();
    step(1);
    float h[3], k[3];
    revur_joint(&fight.f, 0, 7, h);
    revur_joint(&fight.f, 1, 7, k);
    // The hypotenuse of the higher joint and a length of 2; the pitch below reaches its floor of 0
    // once D is 28.5 (95 * 0.3).
    const float D = std::sqrt(std::max(h[2], k[2]) * std::max(h[2], k[2]) + 4.0f);
    EXPECT_FLOAT_EQ(cam.cm_yaw, 90);
    EXPECT_NEAR(cam.cm_pitch, std::max(0.0f, 95 - D / 0.3f), 1e-4);
    EXPECT_NEAR(cam.cm_dist, 0.9f * D + 1.6f, 1e-5);
    EXPECT_NEAR(cam.cam_x, 0, 1e-5);
    EXPECT_NEAR(cam.cam_y, 0, 1e-5);
    EXPECT_NEAR(cam.cam_line, 90, 1e-3);
    // Looking across the line from the side: the eye is off the line, level with the look point's height
    // band.
    EXPECT_GT(std::abs(cam.eye[0]), 1.0f);
    EXPECT_NEAR(cam.cdir[1], 0, 1e-4);
}

TEST_F(CameraFight, OnlyLargeLineTurnsAreFollowed) {
    start();
    step(1);
    // The fight's angle is in radians, cam_line in degrees.
    fight.f.ang += 20 * 3.14159265f / 180;
    for (int i = 0; i < 5; ++i) step();
    EXPECT_NEAR(cam.cam_line, 90, 1e-3);
    fight.f.ang += 20 * 3.14159265f / 180; // 40 from the camera's heading now
    step();
    EXPECT_NEAR(cam.cam_line, 90 + 40.0f / 32, 1e-2);
    int ticks = 1;
    while (cam.cam_track && ticks < 500) step(), ++ticks;
    // Once begun, the turn runs the full 40 degrees and does not stop when the gap is small again.
    EXPECT_NEAR(cam.cam_line, 130, 1e-3);
    EXPECT_GT(ticks, 50);
}

TEST_F(CameraFight, TargetsAreEasedOrCutTo) {
    start();
    step(1);
    cam.cm_mode = 1;
    cam.cm_ty = cam.cm_yaw + 100;
    cam.cm_tp = cam.cm_pitch;
    cam.cm_td = cam.cm_dist;
    cam.cm_preset = 5; // keep the default view from returning
    cam.cm_rate = 32;
    step();
    EXPECT_FLOAT_EQ(cam.cm_yaw, 90 + 100.0f / 32); // eased at the preset's rate
    // 96.875 degrees are left, and half of that is 48.4, over the limit.
    cam.cm_rate = 2;
    step();
    EXPECT_FLOAT_EQ(cam.cm_yaw, cam.cm_ty); // a step above 45 degrees cuts to the target
}

TEST_F(CameraFight, MoveCodesWithBit40PickOneOfEight) {
    moves.moves[0].cam = 0x40 | 0x18;
    start();
    std::set<int> seen;
    for (int seed = 0; seed < 40; ++seed) {
        srand(unsigned(seed));
        // Cleared so that the check below proves this step took the code.
        cam.cm_preset = 0;
        step();
        // The raw code is stored, not the pick (0x18 is 24, so 24 to 31); only the targets tell
        // which view was chosen.
        EXPECT_EQ(cam.cm_preset, 0x58);
        EXPECT_EQ(cam.cm_mode, 2);
        bool found = false;
        for (int k = 24; k < 32; ++k)
            if (cam.cm_ty == cam_preset(k, 0) && cam.cm_tp == cam_preset(k, 1)) found = true, seen.insert(k);
        EXPECT_TRUE(found) << cam.cm_ty;
    }
    EXPECT_GE(seen.size(), 4u);
}

TEST_F(CameraFight, TheDefaultViewReturns49TicksAfterTheLastCode) {
    start();
    step(1);
    cam_set_preset(cam, &fight.f, 30, -1, 2);
    cam.cm_preset = 30;
    // The count starts here: 48 steps keep the view, the 49th drops it.
    cam.cm_hold = 0;
    for (int i = 0; i < 48; ++i) step();
    EXPECT_EQ(cam.cm_preset, 30);
    step();
    EXPECT_EQ(cam.cm_preset, 0);
    EXPECT_EQ(cam.cm_auto, 1);
    EXPECT_FLOAT_EQ(cam.cm_ty, 90);
}

TEST_F(CameraFight, EdgeViewSwingsTowardsTheFighterAtTheEdge) {
    start();
    step(1);
    // Fighter 2 stands 1.5 from the edge, 2 from fighter 1.
    fight.f.p[0].s = 1.54f, fight.f.p[1].s = 3.54f;
    step();
    // Fighters count from 1 here, as 0 means nobody is near the edge.
    EXPECT_EQ(cam.cm_edge, 2);
    EXPECT_NEAR(cam.cm_ty, 108, 1e-3);
    EXPECT_NEAR(cam.cm_tp, 71, 1e-3);
    // The mirror image: the yaw target swings 18 degrees to the other side of 90.
    fight.f.p[0].s = -3.54f, fight.f.p[1].s = -1.54f;
    step();
    EXPECT_EQ(cam.cm_edge, 1);
    EXPECT_NEAR(cam.cm_ty, 72, 1e-3);
    fight.f.p[0].s = -1, fight.f.p[1].s = 1;
    step();
    EXPECT_EQ(cam.cm_edge, 0);
    EXPECT_FLOAT_EQ(cam.cm_ty, 90);
}

TEST_F(CameraFight, RingOutViewFollowsTheFallingFighter) {
    start();
    step(1);
    fight.f.p[1].ringout = 1;
    step();
    EXPECT_EQ(cam.cm_preset, 127);
    // Unlike cm_edge, this is the index into p, from 0.
    EXPECT_EQ(cam.cm_focus, 1);
    EXPECT_EQ(cam.cm_ringcam, 1);
    EXPECT_FLOAT_EQ(cam.cm_td, 5.5f);
    // Well past the 49 ticks after which the default view would otherwise return.
    for (int i = 0; i < 150; ++i) step();
    EXPECT_EQ(cam.cm_preset, 127);
    EXPECT_EQ(cam.cm_focus, 1);
    fight.f.p[1].ringout = 0;
    step();
    EXPECT_EQ(cam.cm_ringcam, 0);
}

TEST_F(CameraFight, AShakeRequestIsTakenAndDecays) {
    start();
    step(1);
    const float eye_z = cam.eye[2];
    fight.f.cam_shake = 1;
    step();
    // camera_step clears the request in the fight itself, so one request starts one shake.
    EXPECT_EQ(fight.f.cam_shake, 0);
    EXPECT_FLOAT_EQ(cam.eye[2], eye_z); // no offset in the tick the shake starts
    step();
    EXPECT_NEAR(cam.eye[2] - eye_z, 0.092f * std::sin(45 * 3.14159265f / 180), 1e-4);
    for (int i = 0; i < 20; ++i) step();
    // Not an exact zero, since the last decrement may pass it.
    EXPECT_LE(cam.shake_amp, 0);
}
