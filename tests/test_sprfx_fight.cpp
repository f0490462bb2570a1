// The demo sprite libraries in a fight: they all read, resolve the fight's effect numbers, and the fight's
// hits raise sparks at the struck part.
#include "assets/pac.h"
#include "fixtures.h"
#include "revur/revur.h"
#include "shell/sim.h"
#include "sprfx/sprfx.h"
#include "sprfx_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

class SprfxForge : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        pac = new zv::Pac;
        if (!zv::pac_open(pac, (zvtest::demo_dir() + "/vektra/REVUR.PAC").c_str())) {
            delete pac;
            pac = nullptr;
        }
    }
    static void TearDownTestSuite() {
        zv::sprfx_free();
        delete pac;
    }
    void SetUp() override {
        ASSERT_TRUE(pac);
        for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(255 - i), 128};
    }
    static zv::Pac* pac;
    zv::Rgb pal[256];
};
zv::Pac* SprfxForge::pac = nullptr;

TEST_F(SprfxForge, EveryLibraryReadsAndNamesItsEffects) {
    for (const zv::SLibDef& d : zv::LIBS) {
        size_t n = 0;
        const uint8_t* bytes = zv::pac_get(pac, d.path, &n);
        ASSERT_NE(bytes, nullptr) << d.path;
        zv::SLib l;
        ASSERT_TRUE(zv::slb_parse(bytes, n, &l)) << d.path;
        EXPECT_GT(l.npix, 0) << d.path;
        EXPECT_GT(l.nfx, 0) << d.path;
    }
    zv::sprfx_load(pac, 4, 7, 2, pal);
    for (int id = 19; id <= 26; ++id) EXPECT_NE(zv::sprfx_name(id, 0), nullptr) << id;
    EXPECT_STREQ(zv::sprfx_name(23, 1), "hit spark high");
    EXPECT_STREQ(zv::sprfx_name(30, 0), "dust");
    EXPECT_STREQ(zv::sprfx_name(31, 0), "knock-down thud");
    EXPECT_STREQ(zv::sprfx_name(45, 1), "teleport in");
    EXPECT_STREQ(zv::sprfx_name(74, 0), "special flash");
    EXPECT_EQ(zv::g_slot[74][0].lib, &zv::g_lib[17]);
    EXPECT_EQ(zv::g_slot[77][1].lib, &zv::g_lib[20]);
    EXPECT_EQ(zv::g_slot[77][0].lib, &zv::g_lib[20]); // only fighter 7 defines it
    EXPECT_NE(zv::sprfx_name(60, 0), nullptr);
    EXPECT_EQ(zv::g_slot[60][0].lib, &zv::g_lib[4]);
}

// Where a sprite's quad is centred.
void quad_centre(const zv::SprQuad& q, float c[3]) {
    for (int k = 0; k < 3; ++k) c[k] = (q.v[0][k] + q.v[1][k] + q.v[2][k] + q.v[3][k]) / 4;
}

float dist(const float a[3], const float b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

TEST_F(SprfxForge, HitsRaiseSparksAtTheStruckPart) {
    zv::SimSetup s;
    s.fighter[0] = 1, s.fighter[1] = 2, s.arena = 1, s.seed = 77;
    auto sf = std::make_unique<zv::SimFight>();
    ASSERT_EQ(zv::sim_setup(sf.get(), pac, s, stderr), 1);
    zv::Revur& f = sf->f;
    zv::sprfx_load(pac, 1, 2, 1, pal);
    const float eye[3] = {0, -9, 1.6f}, dir[3] = {0, 1, -0.1f};
    static zv::SprQuad quads[zv::SPR_MAX];
    int sparks = 0, particles = 0;
    for (int t = 0; t < 20000 && sparks < 5; ++t) {
        zv::revur_tick(&f);
        f.nsnd = 0;
        std::vector<std::array<float, 3>> struck;
        for (int k = 0; k < f.nfx; ++k) {
            const zv::EffectRequest r = f.fx[k];
            const int before = zv::sprfx_count();
            zv::sprfx_trigger(&f, r.player, r.group, r.id);
            if (r.id < 23 || r.id > 26 || r.group < 0 || r.group > 15) continue;
            // The spark: a fixed sprite at the struck part's joint, with particles flying from it.
            std::array<float, 3> joint;
            zv::revur_joint(&f, r.player, r.group, joint.data());
            bool spark = false;
            for (int i = before; i < zv::sprfx_count(); ++i) {
                const zv::Spr& sp = zv::g_spr[i];
                if (sp.cls == zv::C_FIXED && dist(sp.pos, joint.data()) < 1e-4f) spark = true;
                if (sp.cls == zv::C_PARTICLE) {
                    ++particles;
                    EXPECT_LT(dist(sp.pos, joint.data()), 0.2f);
                }
            }
            ASSERT_TRUE(spark) << "tick " << t << " effect " << int(r.id) << " group " << int(r.group);
            struck.push_back(joint);
            ++sparks;
        }
        f.nfx = 0;
        zv::sprfx_update(&f, 1, eye, dir);
        const int nq = zv::sprfx_quads(eye, dir, quads);
        // Once updated, each spark shows a picture with visible pixels on a quad centred on the struck part
        // (pulled a little towards the eye).
        for (const auto& joint : struck) {
            bool seen = false;
            for (int q = 0; q < nq && !seen; ++q) {
                float c[3];
                quad_centre(quads[q], c);
                bool opaque = false;
                for (size_t i = 3; i < quads[q].pic->rgba.size(); i += 4)
                    opaque |= quads[q].pic->rgba[i] == 255;
                seen = opaque && dist(c, joint.data()) < 0.35f && quads[q].pic->w == 32;
            }
            EXPECT_TRUE(seen) << "tick " << t;
        }
    }
    EXPECT_GE(sparks, 5);
    EXPECT_GT(particles, 0);
}

TEST_F(SprfxForge, FightTickRunsTheQueueOnce) {
    zv::SimSetup s;
    auto sf = std::make_unique<zv::SimFight>();
    ASSERT_EQ(zv::sim_setup(sf.get(), pac, s, stderr), 1);
    zv::sprfx_load(pac, 1, 2, 1, pal);
    zv::Revur& f = sf->f;
    f.fx[0] = {0, 3, 24};
    f.fx[1] = {1, 11, 71};
    f.nfx = 2;
    const float eye[3] = {0, -9, 1.6f}, dir[3] = {0, 1, 0};
    zv::sprfx_tick(&f, eye, dir);
    EXPECT_EQ(f.nfx, 0);
    int players[2] = {};
    for (int i = 0; i < zv::sprfx_count(); ++i) ++players[zv::g_spr[i].player];
    EXPECT_GT(players[0], 1); // the spark and its particles
    EXPECT_GT(players[1], 1); // the special flash, its trail and bolts
    const int live = zv::sprfx_count();
    zv::sprfx_tick(&f, eye, dir);
    EXPECT_LE(zv::sprfx_count(), live); // nothing triggered twice
    zv::sprfx_clear();
}

TEST_F(SprfxForge, BoneSpritesFollowTheMovingBone) {
    zv::SimSetup s;
    auto sf = std::make_unique<zv::SimFight>();
    ASSERT_EQ(zv::sim_setup(sf.get(), pac, s, stderr), 1);
    zv::Revur& f = sf->f;
    zv::sprfx_load(pac, 1, 2, 1, pal);
    const float eye[3] = {0, -9, 1.6f}, dir[3] = {0, 1, 0};
    // Fighter 1's special flash on the palm (group 11): a burst following the bone, a trail fixed to it.
    zv::sprfx_trigger(&f, 0, 11, 71);
    float start[3];
    zv::revur_joint(&f, 0, 11, start);
    float moved = 0;
    for (int t = 0; t < 4; ++t) { // the burst shows for 4 ticks
        zv::revur_tick(&f);
        f.nfx = f.nsnd = 0;
        zv::sprfx_update(&f, 1, eye, dir);
        float joint[3], m[4][3], at[3];
        zv::revur_joint(&f, 0, 11, joint);
        zv::bone_m(&f, 0, 11, m);
        int follow = 0, bone = 0;
        for (int i = 0; i < zv::sprfx_count(); ++i) {
            const zv::Spr& sp = zv::g_spr[i];
            if (sp.cls == zv::C_FOLLOW) {
                ++follow;
                EXPECT_LT(dist(sp.pos, joint), 1e-5f) << t;
            } else if (sp.cls == zv::C_BONE) {
                ++bone;
                zv::apply_p(m, sp.off, at);
                EXPECT_LT(dist(sp.pos, at), 1e-5f) << t;
                EXPECT_GT(dist(sp.pos, joint), 0.09f) << t; // the trail sits 0.1 along the bone
            }
        }
        EXPECT_EQ(follow, 1) << t;
        EXPECT_EQ(bone, 1) << t;
        moved = std::max(moved, dist(joint, start));
    }
    EXPECT_GT(moved, 0.0f); // the palm moved, and the sprites with it
    zv::sprfx_clear();
}

TEST_F(SprfxForge, TeleportColumnStandsAtTheFightersPlace) {
    zv::SimSetup s;
    s.fighter[0] = 3, s.fighter[1] = 5, s.arena = 0;
    auto sf = std::make_unique<zv::SimFight>();
    ASSERT_EQ(zv::sim_setup(sf.get(), pac, s, stderr), 1);
    zv::sprfx_load(pac, 3, 5, 0, pal);
    zv::sprfx_trigger(&sf->f, 1, -2, 45);
    ASSERT_EQ(zv::sprfx_count(), 2); // the column and the glint spawner
    float x, y, z, yaw;
    zv::revur_place(&sf->f, 1, &x, &y, &z, &yaw);
    EXPECT_FLOAT_EQ(zv::g_spr[0].pos[0], x);
    EXPECT_FLOAT_EQ(zv::g_spr[0].pos[1], y);
    EXPECT_EQ(zv::g_spr[0].pos[2], 0.0f);
    EXPECT_EQ(zv::g_spr[0].group, -2);
    const float eye[3] = {0, -9, 1.6f}, dir[3] = {0, 1, 0};
    zv::sprfx_update(&sf->f, 1, eye, dir);
    // The spawner fired its glints onto the floor and ended; the column shows its first picture.
    EXPECT_GT(zv::sprfx_count(), 2);
    EXPECT_EQ(zv::g_spr[0].frame, 1);
    int ticks = 0;
    while (zv::sprfx_count() && ticks < 200) zv::sprfx_update(&sf->f, 1, eye, dir), ++ticks;
    EXPECT_LT(ticks, 200); // everything of the teleport ends
}

} // namespace
