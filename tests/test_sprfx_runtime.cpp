// The sprite runtime without a fight: scripts, emitters, particles, the pool and the quads.
#include "fixtures.h"
#include "sprfx/sprfx.h"
#include "sprfx_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace sfxt;

namespace {

constexpr float EYE[3] = {0, -10, 1};
constexpr float DIR[3] = {0, 1, 0};

// One library in row 0, its effects in the slots of both sides.
class SprfxRun : public ::testing::Test {
  protected:
    void SetUp() override {
        zv::sprfx_free();
        lib.pix.push_back(literal_pic(1, 1, {3}, 1));
        lib.pix.push_back(literal_pic(1, 1, {4}, 1));
        lib.pix.push_back(literal_pic(1, 1, {5}, 1));
    }
    void TearDown() override { zv::sprfx_free(); }
    // Installs lib with effect id starting at each given command index.
    void install(std::vector<std::pair<int, int>> effects) {
        for (auto [id, start] : effects) lib.fx.push_back({id, start, "effect " + std::to_string(id)});
        Bytes b = lib.bytes();
        ASSERT_TRUE(zv::slb_parse(b.data(), b.size(), &zv::g_lib[0]));
        zv::g_lib[0].mask = 0xFFFFFFFFu;
        for (const zv::SFx& e : zv::g_lib[0].fx)
            zv::g_slot[e.id & 255][0] = zv::g_slot[e.id & 255][1] = {&zv::g_lib[0], e.start};
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) zv::sprfx_update(nullptr, 1, EYE, DIR);
    }
    RawLib lib;
};

TEST_F(SprfxRun, LoopingScriptShowsItsPictureEveryFrame) {
    // Effect 10 attaches a fixed sprite whose script shows picture 2 for 2 ticks and jumps back.
    lib.cmd = {attach_cmd(2, 0, 0), end_cmd(), show(2, 2), jump(2)};
    install({{10, 0}});
    zv::sprfx_trigger(nullptr, 0, 0, 10);
    ASSERT_EQ(zv::sprfx_count(), 1);
    for (int t = 0; t < 50; ++t) {
        tick();
        ASSERT_EQ(zv::sprfx_count(), 1) << t;
        EXPECT_EQ(zv::g_spr[0].frame, 3) << t;
    }
}

TEST_F(SprfxRun, ShowTimesAndTheEndOfAScript) {
    lib.cmd = {attach_cmd(2, 0, 0), end_cmd(), show(0, 2), show(1, 1), end_cmd()};
    install({{10, 0}});
    zv::sprfx_trigger(nullptr, 0, 0, 10);
    int frames[5];
    for (int& f : frames) {
        tick();
        f = zv::sprfx_count() ? zv::g_spr[0].frame : 0;
    }
    EXPECT_EQ(std::vector<int>(frames, frames + 5), (std::vector<int>{1, 1, 2, 0, 0}));
}

TEST_F(SprfxRun, EmptySlotCreatesNothingAndTracesAQuestionMark) {
    lib.cmd = {end_cmd()};
    install({{10, 0}});
    auto trace = std::make_unique<zvtest::EnvVar>("ZV_SPRTRACE");
    ::testing::internal::CaptureStderr();
    zv::sprfx_trigger(nullptr, 1, 5, 77);
    zv::sprfx_trigger(nullptr, 0, -2, 10);
    zv::sprfx_trigger(nullptr, 0, 0, 300);
    std::string err = ::testing::internal::GetCapturedStderr();
    trace.reset();
    EXPECT_EQ(err, "sprfx t-1 P2 group 5 id 77 ? -> 0 sprites\n"
                   "sprfx t-1 P1 group -2 id 10 effect 10 -> 0 sprites\n"
                   "sprfx t-1 P1 group 0 id 300 ? -> 0 sprites\n");
    EXPECT_EQ(zv::sprfx_count(), 0);
}

TEST_F(SprfxRun, UnlimitedLifeLastsUntilTheParticleFallsThroughTheFloor) {
    // Straight up at 0.5 per tick, gravity −0.01: back below the floor after 100 ticks.
    lib.cmd = {emit_cmd(0, 0, 1), end_cmd(), show(0, 1), jump(2)};
    lib.emit.push_back({2, 0, 2, 0, 0, 32768, 0, 0, 0, -655, 0, 0, 0, zv::LIFE_UNLIMITED, 0, 0, 0});
    install({{10, 0}});
    zv::sprfx_trigger(nullptr, 0, 0, 10);
    ASSERT_EQ(zv::sprfx_count(), 1);
    EXPECT_EQ(zv::g_spr[0].cls, zv::C_PARTICLE);
    int lived = 0;
    while (zv::sprfx_count() && lived < 1000) tick(), ++lived;
    EXPECT_GE(lived, 98);
    EXPECT_LE(lived, 102);
}

TEST_F(SprfxRun, LimitedLifeAndBounce) {
    // Life of 3 ticks, no gravity, sideways: dies on the 4th update.
    lib.cmd = {emit_cmd(0, 0, 1), emit_cmd(1, 0, 1), end_cmd(), show(0, 1), jump(3)};
    lib.emit.push_back({3, 0, 2, 65536, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3 * 65536, 0, 0, 0});
    // Falling at 0.25 from 0.1 up with half restitution: it bounces and keeps living.
    lib.emit.push_back({3, 0, 2, 0, 0, -16384, 0, 0, 0, 0, 0, 32768, 0, zv::LIFE_UNLIMITED, 0, 0, 0});
    lib.cmd[1][5] = 6554; // offset z 0.1 for the bouncer
    install({{10, 0}});
    zv::sprfx_trigger(nullptr, 0, 0, 10);
    ASSERT_EQ(zv::sprfx_count(), 2);
    tick(3);
    ASSERT_EQ(zv::sprfx_count(), 2);
    EXPECT_NEAR(zv::g_spr[0].pos[0], 3.0f, 1e-4);
    tick();
    ASSERT_EQ(zv::sprfx_count(), 1);
    const zv::Spr& b = zv::g_spr[0];
    // Below the floor after the first tick: put back on it and sent up at half the speed.
    EXPECT_NEAR(b.vel[2], 0.125f, 1e-6);
    EXPECT_NEAR(b.pos[2], 0.375f, 1e-6);
}

TEST_F(SprfxRun, FullPoolDropsFurtherSpawns) {
    // Each trigger attaches one looping sprite to each of the 16 bones of group 63.
    lib.cmd = {attach_cmd(2, 63, 0), end_cmd(), show(0, 1), jump(2)};
    install({{10, 0}});
    for (int k = 0; k < 16; ++k) zv::sprfx_trigger(nullptr, 0, 0, 10);
    EXPECT_EQ(zv::sprfx_count(), zv::SPR_MAX);
    zv::sprfx_trigger(nullptr, 1, 0, 10);
    EXPECT_EQ(zv::sprfx_count(), zv::SPR_MAX);
    tick();
    EXPECT_EQ(zv::sprfx_count(), zv::SPR_MAX);
    EXPECT_EQ(zv::g_spr[zv::SPR_MAX - 1].player, 0);
    zv::sprfx_clear();
    EXPECT_EQ(zv::sprfx_count(), 0);
}

TEST_F(SprfxRun, AimAtItsOwnOriginGoesAlongX) {
    // Type 1 aiming at bone 0 with no offset: without a bout every bone is the identity at the origin.
    lib.cmd = {emit_cmd(0, 0, 1), emit_cmd(1, 0, 1), end_cmd(), show(0, 1), jump(3)};
    lib.emit.push_back({3, 0, 1, 0, 0, 0, 0, 2 * 65536, 0, 0, 0, 0, 0, zv::LIFE_UNLIMITED, 0, 0, 0});
    lib.emit.push_back({3, 0, 1, 0, 0, 0, 3 * 65536, 2 * 65536, 0, 0, 0, 0, 0, zv::LIFE_UNLIMITED, 0, 0, 0});
    install({{10, 0}});
    zv::sprfx_trigger(nullptr, 0, 0, 10);
    ASSERT_EQ(zv::sprfx_count(), 2);
    EXPECT_EQ(zv::g_spr[0].vel[0], 2.0f);
    EXPECT_EQ(zv::g_spr[0].vel[1], 0.0f);
    EXPECT_EQ(zv::g_spr[0].vel[2], 0.0f);
    // A target 3 up: straight up at the same speed.
    EXPECT_EQ(zv::g_spr[1].vel[0], 0.0f);
    EXPECT_EQ(zv::g_spr[1].vel[2], 2.0f);
}

TEST_F(SprfxRun, StepLimitCutsRunawayScripts) {
    // A show adding 1/2048 tick and a jump back: from a timer of −1 the 2,048th show makes it 0, after
    // 4,095 commands. Two no-ops before make 4,097 commands, the most one call runs; three are too many.
    for (int noops : {2, 3}) {
        zv::sprfx_free();
        lib.fx.clear();
        lib.cmd = {attach_cmd(2, 0, 0), end_cmd()};
        for (int i = 0; i < noops; ++i) lib.cmd.push_back(jump(0, 0));
        lib.cmd.push_back(show(0, 1.0f / 2048));
        lib.cmd.push_back(jump(2 + noops));
        install({{10, 0}});
        zv::sprfx_trigger(nullptr, 0, 0, 10);
        ASSERT_EQ(zv::sprfx_count(), 1);
        tick();
        EXPECT_EQ(zv::sprfx_count(), noops == 2 ? 1 : 0) << noops;
    }
    // A jump to itself never shows anything: cut, and the sprite dies.
    zv::sprfx_free();
    lib.cmd = {attach_cmd(2, 0, 0), end_cmd(), jump(2)};
    lib.fx.clear();
    install({{10, 0}});
    zv::sprfx_trigger(nullptr, 0, 0, 10);
    ASSERT_EQ(zv::sprfx_count(), 1);
    tick();
    EXPECT_EQ(zv::sprfx_count(), 0);
}

TEST_F(SprfxRun, GroundSpawnerAndUnknownCommands) {
    // Group −2: one fixed sprite at the fighter's place, its own group −2 and the pull towards the eye.
    lib.cmd = {attach_cmd(3, 5, 0, 65536 / 2), end_cmd(), {9, 0, 0, 0, 0, 0, 0, 0, 0}, show(0, 1), jump(3)};
    install({{45, 0}, {46, 2}});
    zv::sprfx_trigger(nullptr, 1, -2, 45);
    ASSERT_EQ(zv::sprfx_count(), 1);
    EXPECT_EQ(zv::g_spr[0].group, -2);
    EXPECT_EQ(zv::g_spr[0].player, 1);
    EXPECT_EQ(zv::g_spr[0].extra, 0.5f);
    // Attach kinds out of range and group 16 make nothing; an unknown command ends the spawner.
    lib.cmd[0] = attach_cmd(3, 16, 0);
    zv::sprfx_trigger(nullptr, 0, 0, 46);
    EXPECT_EQ(zv::sprfx_count(), 1);
}

TEST(SprfxRandom, LinearCongruentialDraws) {
    zv::g_rand = 0;
    EXPECT_EQ(zv::rnd(5, 0), 5);
    EXPECT_EQ(zv::g_rand, 0u); // no spread, no draw
    EXPECT_EQ(zv::rnd_draw(), (38 - 0x3FFF) * 16);
    EXPECT_EQ(zv::g_rand, 2531011u);
    zv::g_rand = 0;
    EXPECT_EQ(zv::rnd(1000, 7), 1000 + ((38 - 0x3FFF) * 16) % 7);
}

TEST(SprfxQuads, CameraFacingCornersAndTheirPull) {
    zv::sprfx_clear();
    float s[3], u[3], b[3];
    zv::cam_axes(DIR, s, u, b);
    EXPECT_EQ(std::vector<float>(s, s + 3), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(std::vector<float>(u, u + 3), (std::vector<float>{0, 0, 1}));
    const float down[3] = {0, 0, -5};
    zv::cam_axes(down, s, u, b);
    EXPECT_EQ(s[0], 1.0f);
    EXPECT_EQ(b[2], 1.0f);

    zv::SLib lib;
    lib.pix.resize(1);
    lib.npix = 1;
    zv::Spr* sp = zv::spr_new();
    zv::spr_init(sp, &lib, 0, 0, 0);
    sp->frame = 1;
    const int32_t m[6] = {65536, 0, 0, 2 * 65536, -32768, 0};
    std::copy(m, m + 6, sp->m);
    sp->pos[0] = 1, sp->pos[1] = 0, sp->pos[2] = 1;
    zv::Spr* hidden = zv::spr_new();
    zv::spr_init(hidden, &lib, 0, 0, 0);
    hidden->frame = 2; // beyond the library's pictures
    zv::SprQuad q[zv::SPR_MAX];
    ASSERT_EQ(zv::sprfx_quads(EYE, DIR, q), 1);
    const float want[4][3] = {{0.5f, 0, 1}, {1.5f, 0, 1}, {1.5f, 0, 3}, {0.5f, 0, 3}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[0].v[c][k], want[c][k], 1e-5) << c << "," << k;
    EXPECT_FLOAT_EQ(q[0].uv[0][1], 0.96998596f);
    EXPECT_FLOAT_EQ(q[0].uv[2][0], 0.96998596f);
    // A quarter turn, and pulled 1 towards the eye.
    sp->angle = 1.5707963f;
    sp->extra = 1;
    sp->pos[0] = 0;
    ASSERT_EQ(zv::sprfx_quads(EYE, DIR, q), 1);
    // Corner (1, 1): h 0.5, v 2 turned to h −2, v 0.5, around the pulled centre (0, −1, 1).
    const float turned[3] = {-2, -1, 1.5f};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[0].v[2][k], turned[k], 1e-5) << k;
    zv::sprfx_clear();
}

TEST(SprfxEuler, ATurnInTheViewPlaneTurnsTheSpriteAlike) {
    float s[3], u[3], b[3];
    const float dir[3] = {0.3f, 0.9f, -0.2f};
    zv::cam_axes(dir, s, u, b);
    for (float th : {0.0f, 0.4f, -1.2f, 2.5f}) {
        // Rotation by th about the view axis, taking right towards up, as rows of axis images.
        float r[3][3];
        const float* world[3] = {s, u, b};
        float img[3][3];
        for (int k = 0; k < 3; ++k) {
            img[0][k] = std::cos(th) * s[k] + std::sin(th) * u[k];
            img[1][k] = -std::sin(th) * s[k] + std::cos(th) * u[k];
            img[2][k] = b[k];
        }
        // r = A^T · R · A with A the camera axes: rows are the images of the world axes.
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 3; ++c) {
                r[i][c] = 0;
                for (int a = 0; a < 3; ++a) r[i][c] += world[a][i] * img[a][c];
            }
        for (int code : {0, 2, 4, 5}) {
            float a = zv::euler_first(r, s, u, b, code);
            EXPECT_NEAR(std::remainder(a - th, 6.2831853f), 0, 1e-4) << "code " << code << " angle " << th;
        }
    }
}

} // namespace
