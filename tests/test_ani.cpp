/*
 * Checks that ani_load turns a clip file into clips pointing into one shared frame pool, and that
 * the bone functions turn six bytes into a rotation and an offset. The loader tests write their
 * files byte by byte, with the bone count and frame total given separately from the clips, so a
 * header can contradict its contents. Frames are numbered through the whole file and carry that
 * number in their root, which shows exactly which pool frame a clip points at. The matrix tests
 * load nothing and fill one bone by hand.
 */
#include "assets/ani.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;
using namespace zvtest;

namespace {

struct ClipSpec {
    std::string name;
    int frames;
};

// Writes a 12-byte header, then per clip a 20-byte head and 108 bytes a frame. Frames always hold
// 16 bones of 6 bytes, whatever bones claims.
Bytes ani_file(int bones, std::vector<ClipSpec> clips, int total) {
    ByteWriter w;
    w.u32le(bones).u32le(uint32_t(clips.size())).u32le(total);
    int serial = 0;
    for (const ClipSpec& c : clips) {
        w.fixed(c.name, 16).u32le(c.frames);
        for (int f = 0; f < c.frames; ++f, ++serial) {
            w.u32le(serial).u32le(uint32_t(-serial)).u32le(1000 + serial);
            for (int b = 0; b < 96; ++b) w.u8(uint8_t(serial + b));
        }
    }
    return w.b;
}

// Fills bone 3 only, so the matrix functions must be asked for bone 3.
AniFrame frame_with(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
    AniFrame f;
    const uint8_t bytes[6] = {b0, b1, b2, b3, b4, b5};
    memcpy(f.bone[3], bytes, 6);
    return f;
}

} // namespace

TEST(Ani, ClipsShareOnePool) {
    Bytes b = ani_file(16, {{"stance", 2}, {"empty", 0}, {"sixteen_chars_xx", 1}}, 3);
    AniSet a;
    ASSERT_EQ(ani_load(b.data(), b.size(), &a), 1);
    ASSERT_EQ(a.nclips, 3);
    EXPECT_EQ(a.nbones, 16);
    EXPECT_STREQ(a.clips[0].name, "stance");
    // The name fills all 16 bytes of its field, leaving no terminator in the file; the loader has
    // to add one.
    EXPECT_STREQ(a.clips[2].name, "sixteen_chars_xx");
    EXPECT_EQ(a.clips[1].nframes, 0);
    EXPECT_EQ(a.clips[1].frames, a.frame_pool.data() + 2); // the next free frame
    EXPECT_EQ(a.clips[2].frames[0].root[0], 2);
    EXPECT_EQ(a.clips[2].frames[0].root[1], -2);
    // Byte 5 of bone 15 is byte 15 * 6 + 5 = 95 of the frame with number 1, so it holds 96.
    EXPECT_EQ(a.clips[0].frames[1].bone[15][5], uint8_t(1 + 95));
    AniSet moved = std::move(a);
    // The clip pointers must lead into the pool that moved now owns, not to where a had it.
    EXPECT_EQ(moved.clips[2].frames, moved.frame_pool.data() + 2);
    ani_free(&moved);
    EXPECT_EQ(moved.nclips, 0);
}

// Each file is meant to fail for one reason: the 1001 clips, for instance, have no frames and a
// matching total of 0.
TEST(Ani, BadFilesFail) {
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"15 bones", ani_file(15, {{"a", 1}}, 1)},
        {"1001 clips", ani_file(16, std::vector<ClipSpec>(1001, {"a", 0}), 0)},
        {"no clips", ani_file(16, {}, 0)},
        {"more frames than the pool", ani_file(16, {{"a", 2}, {"b", 2}}, 3)},
        {"short header", Bytes(11, 0)},
    };
    for (const Case& c : cases) {
        AniSet a;
        EXPECT_EQ(ani_load(c.file.data(), c.file.size(), &a), 0) << c.what;
        ani_free(&a);
    }
    Bytes cut = ani_file(16, {{"a", 2}}, 2);
    // The cuts fall right after the header, one byte before the end of the clip's head (12 + 20 =
    // 32), and one byte before the end of the last frame.
    for (size_t len : {size_t(12), size_t(31), cut.size() - 1}) {
        AniSet a;
        EXPECT_EQ(ani_load(cut.data(), len, &a), 0) << len;
    }
}

TEST(Ani, AHugeFramePoolCostsOnlyWhatTheFileHolds) {
    Bytes b = ani_file(16, {{"a", 1}}, 0);
    // Bytes 8 to 11 are the frame total. A total above the clips' sum is accepted, but must not
    // decide how much is allocated.
    b[8] = b[9] = b[10] = b[11] = 0xFF; // four billion frames claimed
    AniSet a;
    ASSERT_EQ(ani_load(b.data(), b.size(), &a), 1);
    EXPECT_LE(a.frame_pool.size(), 1u);
}

TEST(Ani, AnglesAndOffsets) {
    EXPECT_FLOAT_EQ(ani_angle(255), 0.0f);
    // Angles count down from 255 in steps of 1/256 turn: 255 - 191 = 64 steps, a quarter turn.
    EXPECT_NEAR(ani_angle(191), float(M_PI / 2), 1e-5);
    EXPECT_NEAR(ani_angle(0), float(2 * M_PI * 255 / 256), 1e-4);

    float m[4][3];
    AniFrame id = frame_with(255, 255, 255, 0, 0, 0);
    ani_bone_matrix(&id, 3, m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(m[i][j], i == j ? 1.0f : 0.0f) << i << j;

    // Offsets are signed bytes times ANI_UNIT: 0x80 is -128 units, 0x7F is 127.
    AniFrame off = frame_with(255, 255, 255, 0x80, 0x7F, 0x01);
    ani_bone_matrix(&off, 3, m);
    EXPECT_NEAR(m[3][0], -0.7930, 1e-4); // byte 3 gives x
    EXPECT_NEAR(m[3][2], 0.7868, 1e-4);  // byte 4 gives z
    EXPECT_FLOAT_EQ(m[3][1], ANI_UNIT);  // byte 5 gives y
}

TEST(Ani, RotationOrderIsZThenXThenY) {
    // A quarter turn about z alone carries x to y; the extra x angle then turns the head on top of it.
    float m[4][3];
    AniFrame f = frame_with(255, 191, 255, 0, 0, 0);
    ani_bone_matrix(&f, 3, m);
    EXPECT_NEAR(m[0][1], 1.0f, 1e-5);
    EXPECT_NEAR(m[1][0], -1.0f, 1e-5);
    ani_bone_matrix_x(&f, 3, m, float(M_PI / 2));
    // Rz(90) * Rx(90) has the rows (0, 0, 1), (-1, 0, 0), (0, -1, 0).
    EXPECT_NEAR(m[0][2], 1.0f, 1e-5);
    EXPECT_NEAR(m[1][0], -1.0f, 1e-5);
    EXPECT_NEAR(m[2][1], -1.0f, 1e-5);

    AniFrame all = frame_with(200, 150, 100, 0, 0, 0);
    ani_bone_matrix(&all, 3, m);
    // Unit rows do not prove the order of the turns; the exact values above do that.
    for (int i = 0; i < 3; ++i) { // still a rotation: unit rows
        float len = m[i][0] * m[i][0] + m[i][1] * m[i][1] + m[i][2] * m[i][2];
        EXPECT_NEAR(len, 1.0f, 1e-5);
    }
}
