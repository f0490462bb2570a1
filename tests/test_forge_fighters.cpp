// The forge's fighters read back through the engine's own readers.
#include "assets/ani.h"
#include "assets/model.h"
#include "clips.h"
#include "fighter_body.h"
#include "skeleton_anim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace zvforge;

TEST(ForgeFighters, EncodedPartsPlaceLikeTheForgeSkeleton) {
    // The fixed seed gives the same 200 poses on each run with the same library, so a reported
    // trial number can be reproduced.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> ang(-1.2f, 1.2f);
    for (int trial = 0; trial < 200; ++trial) {
        Pose pose;
        pose.yaw = ang(rng);
        pose.lean = ang(rng) * 0.5f;
        pose.twist = ang(rng) * 0.5f;
        pose.head_nod = ang(rng) * 0.3f;
        for (int s = 0; s < 2; ++s) {
            pose.hip[s] = ang(rng);
            // Knees and elbows take the absolute value because they bend one way only; hips and
            // shoulders swing both ways.
            pose.knee[s] = std::abs(ang(rng));
            pose.shoulder[s] = ang(rng) * 1.5f;
            pose.shoulder_out[s] = std::abs(ang(rng)) * 0.5f;
            pose.elbow[s] = std::abs(ang(rng));
        }
        PartPlace parts[16];
        pose_parts(pose, parts);
        for (int p = 0; p < 16; ++p) {
            // Only bone p is filled in before the reader is asked for bone p, so each part is
            // checked on its own, through the encoder and back.
            zv::AniFrame f;
            encode_part(parts[p], f.bone[p]);
            // Rows 0 to 2 receive the part's axes and row 3 its offset from the root.
            float m[4][3];
            zv::ani_bone_matrix(&f, p, m);
            for (int axis = 0; axis < 3; ++axis) {
                // Row vector e_axis times the file's matrix is our column axis.
                for (int i = 0; i < 3; ++i)
                    ASSERT_NEAR(m[axis][i], parts[p].m[i][axis], 0.06f) << "trial " << trial << " part " << p;
            }
            // Offsets are bytes: a joint farther than 0.79 from the root along an axis is held at the limit.
            for (int i = 0; i < 3; ++i)
                ASSERT_NEAR(m[3][i], std::clamp(parts[p].p[i], -0.793f, 0.787f), 0.004f) << "part " << p;
        }
    }
}

TEST(ForgeFighters, MeshesLoadWithSixteenNamedParts) {
    for (int id = 1; id <= FIGHTERS; ++id) {
        for (Detail d : {Detail::Medium, Detail::Low, Detail::Plain}) {
            Bytes file = model_file(fighter_meshes(id, d, false));
            // The array has room for 32 models although 16 are expected, so a file with too many
            // parts shows up as a wrong count.
            zv::Model m[32];
            ASSERT_EQ(zv::model_load_all(file.data(), file.size(), m, 32), 16) << id;
            for (int p = 0; p < 16; ++p) {
                char name[8];
                snprintf(name, sizeof name, "part%02d", p);
                EXPECT_STREQ(m[p].name, name);
                // Fighter 12 may have an empty crown. The part must still exist under its name,
                // since the parts are found by their position.
                if (id == 12 && p == P_CROWN) continue;
                ASSERT_GT(m[p].nfaces(), 0) << id << " part " << p;
                EXPECT_EQ(m[p].uvs.empty(), d == Detail::Plain);
                // Vertex indices count from zero but materials from one, so a face may name
                // material nmats() itself and never 0.
                for (const zv::Face& f : m[p].faces) {
                    ASSERT_LT(f.v[0], m[p].nverts());
                    ASSERT_GE(f.mat, 1);
                    ASSERT_LE(f.mat, m[p].nmats());
                }
            }
        }
    }
}

TEST(ForgeFighters, AStandingClipKeepsTheSolesOnOneHeight) {
    // Both legs bend alike, and the ankle's 0.7 is the difference between the knee's 1.6 and the
    // hip's 0.9.
    Pose crouch;
    crouch.hip[0] = crouch.hip[1] = 0.9f;
    crouch.knee[0] = crouch.knee[1] = 1.6f;
    crouch.ankle[0] = crouch.ankle[1] = -0.7f;
    // The keys sit on the first and last of the ten frames, so frames 0 and 9 show the two poses
    // themselves and nothing interpolated.
    Clip clip{"crouch", 10, {{0, Pose{}}, {9, crouch}}};
    Bytes file = ani_file({clip});
    zv::AniSet set;
    ASSERT_EQ(zv::ani_load(file.data(), file.size(), &set), 1);
    ASSERT_EQ(set.clips[0].nframes, 10);
    // Feet stay put: root height plus the ankle's height changes by little while the pelvis drops.
    const zv::AniFrame& a = set.clips[0].frames[0];
    const zv::AniFrame& b = set.clips[0].frames[9];
    float ma[4][3], mb[4][3];
    zv::ani_bone_matrix(&a, P_FOOT_L, ma);
    zv::ani_bone_matrix(&b, P_FOOT_L, mb);
    // Height is component 2 of the bone's offset but component 1 of the root, which is stored in
    // file units and needs ANI_UNIT to match.
    float ankle_a = ma[3][2] + float(a.root[1]) * zv::ANI_UNIT,
          ankle_b = mb[3][2] + float(b.root[1]) * zv::ANI_UNIT;
    EXPECT_NEAR(ankle_a, ankle_b, 0.05f);
    // Without this, a clip in which nothing moved would pass the comparison of the ankles.
    EXPECT_LT(b.root[1], -20); // the body went down
}

TEST(ForgeFighters, EveryClipKeepsItsJointsWithinTheByteRange) {
    // The set's name is carried along only to tell the failure messages apart; f0 stands for the
    // clips from generic_clips().
    std::vector<std::pair<std::string, std::vector<Clip>>> sets = {{"f0", generic_clips()}};
    for (int id = 1; id <= FIGHTERS; ++id) sets.push_back({"f" + std::to_string(id), fighter_clips(id)});
    for (const auto& [set, clips] : sets) {
        for (const Clip& c : clips) {
            ASSERT_FALSE(c.name.empty()) << set;
            ASSERT_LE(c.name.size(), 16u);
            // Walks all frames and not just the keys, because a blend between two valid poses can
            // carry a joint further out than either. The bounds lie just inside the limits at
            // which the encoder holds an offset, so a joint that passes is never clamped.
            for (int f = 0; f < c.frames; ++f) {
                PartPlace parts[16];
                pose_parts(pose_at(c, f), parts);
                for (int p = 0; p < 16; ++p)
                    for (float v : parts[p].p)
                        ASSERT_TRUE(v > -0.79f && v < 0.785f)
                            << set << " " << c.name << " frame " << f << " part " << p << " at " << v;
            }
        }
    }
}
