// The "MAD1" frame codes on hand-made frames. Most cases start from a buffer in which every pixel holds its
// own flat index plus 1000, so a copied pixel tells where it came from.
#include "video_clip.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

constexpr uint32_t MARK = 1000;

// A clip of w x h whose buffer is primed with MARK + flat index, guard rows included.
std::unique_ptr<Video> primed(int w, int h, const std::vector<Bytes>& frames) {
    std::vector<Bytes> chunks;
    for (const Bytes& f : frames) chunks.push_back(frame_chunk(0, f));
    auto v = open_clip(clip_file({bvid(w, h)}, chunks));
    if (v)
        for (size_t i = 0; i < v->nbuf; ++i) v->buf[i] = MARK + uint32_t(i);
    return v;
}

size_t at(const Video* v, int x, int y) {
    return size_t((y + VIDEO_GUARD) * v->w + x);
}
uint32_t px(const Video* v, int x, int y) {
    return v->buf[at(v, x, y)];
}
uint32_t orig(const Video* v, int x, int y) {
    return MARK + uint32_t(at(v, x, y));
}

int next(Video* v) {
    uint32_t ts;
    return video_next(v, &ts);
}

} // namespace

TEST(Mad1, LoneEndCodeLeavesThePictureAlone) {
    auto v = primed(8, 8, {{255}});
    ASSERT_EQ(next(v.get()), 1);
    for (size_t i = 0; i < v->nbuf; ++i) ASSERT_EQ(v->buf[i], MARK + i);
    EXPECT_EQ(v->rgb[0], uint8_t((orig(v.get(), 0, 0)) >> 16));
    EXPECT_EQ(v->rgb[2], uint8_t(orig(v.get(), 0, 0)));
}

TEST(Mad1, FlatKeyFrameFillsTheGridAndLeavesMarginsBlack) {
    Bytes ops = {8};
    for (int i = 0; i < 32; ++i) ops.insert(ops.end(), {uint8_t(i + 1), uint8_t(2 * i), uint8_t(3 * i)});
    ops.push_back(255);
    auto v = primed(100, 50, {ops});
    ASSERT_EQ(next(v.get()), 1) << "8 x 4 colours, then the end code";
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            int i = by * 8 + bx;
            uint32_t colour = uint32_t(i + 1) << 16 | uint32_t(2 * i) << 8 | uint32_t(3 * i);
            EXPECT_EQ(px(v.get(), bx * 12, by * 12), colour);
            EXPECT_EQ(px(v.get(), bx * 12 + 11, by * 12 + 11), colour);
        }
    for (int y = 0; y < 50; ++y)
        for (int x = 96; x < 100; ++x) ASSERT_EQ(px(v.get(), x, y), 0u) << x << "," << y;
    for (int x = 0; x < 100; ++x) EXPECT_EQ(px(v.get(), x, 48) | px(v.get(), x, 49), 0u);
    EXPECT_EQ(v->buf[0] | v->buf[v->nbuf - 1], 0u) << "guard rows are cleared too";

    auto tiny = primed(11, 40, {{8, 255}});
    EXPECT_EQ(next(tiny.get()), 1) << "narrower than a block: no colours";
    EXPECT_EQ(px(tiny.get(), 5, 5), 0u);
}

TEST(Mad1, DamagedFrameFailsAndKeepsWhatWasWritten) {
    auto v = primed(24, 12, {{8, 1, 2, 3, 4}}); // two blocks but one colour and a stray byte
    EXPECT_EQ(next(v.get()), 0);
    EXPECT_EQ(px(v.get(), 0, 0), 0x010203u);
    EXPECT_EQ(px(v.get(), 12, 0), 0u);
}

TEST(Mad1, BlockMovesGoThroughAScratchBlock) {
    auto v = primed(16, 16, {{7,  4,   0,  3,      // block size 4, three entries
                              1,  0,   32, 63,     // (4, 0) from one pixel to the left: overlapping
                              2,  2,   0,  64,     // (8, 8) from 64 rows up: all outside, reads black
                              0,  200, 32, 64,     // far below the buffer: consumed, not written
                              2,  0,   1,          // block size 2, one entry
                              0,  3,   32, 64 + 2, // (0, 6) from (2, 6)
                              65, 0,   0,          // block size 65 is fine without entries
                              0,                   // end of the moves
                              255}});
    ASSERT_EQ(next(v.get()), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) EXPECT_EQ(px(v.get(), x, y), orig(v.get(), x - 1, y)) << x << "," << y;
    EXPECT_EQ(px(v.get(), 8, 8), 0u);
    EXPECT_EQ(px(v.get(), 11, 11), 0u);
    EXPECT_EQ(px(v.get(), 0, 6), orig(v.get(), 2, 6));
    EXPECT_EQ(px(v.get(), 1, 7), orig(v.get(), 3, 7));
    EXPECT_EQ(px(v.get(), 2, 6), orig(v.get(), 2, 6));

    auto too_big = primed(16, 16, {{7, 65, 0, 1, 0, 0, 0, 64, 0, 255}});
    EXPECT_EQ(next(too_big.get()), 0) << "block size 65 with an entry";
    auto cut = primed(16, 16, {{7, 4, 0, 1, 0, 0, 0}});
    EXPECT_EQ(next(cut.get()), 0) << "an entry cut short";
}

TEST(Mad1, SaveCopiesTheWholeBufferWithGuardRows) {
    auto v = primed(8, 4, {{10, 255}});
    ASSERT_EQ(next(v.get()), 1);
    EXPECT_EQ(v->prev, v->buf);
}

TEST(Mad1, MotionFromTheSavedFrame) {
    // 16 x 16 in 4 x 4 blocks: four rows of four.
    const uint8_t types[4] = {
        1 | 3 << 2 | 2 << 4 | 0 << 6, // row 0: absolute, relative, flat colour, unchanged
        1 | 1 << 2 | 0 << 4 | 0 << 6, // row 1: from the guard rows above, then from outside the buffer
        0, 0};
    Bytes ops = {10,       11,       4,       types[0], types[1],
                 types[2], types[3], 128 + 4, 128 + 0, // block 0: (4, 0)
                 0x98,                                 // block 1: (4, 1)
                 0xAB,     0xCD,     0xEF,             // block 2: flat
                 128,      128 - 8,                    // block 4: (0, -8): the four rows above the picture
                 128,      0, // block 5: (0, -128): every source row before the buffer, skipped
                 255};
    auto v = primed(16, 16, {ops});
    const Video* o = v.get();
    ASSERT_EQ(next(v.get()), 1);
    EXPECT_EQ(px(o, 0, 0), orig(o, 4, 0));
    EXPECT_EQ(px(o, 3, 3), orig(o, 7, 3));
    EXPECT_EQ(px(o, 4, 0), orig(o, 8, 1)) << "block 0 already changed pixel (4, 0), but the source is prev";
    EXPECT_EQ(px(o, 9, 2), 0xABCDEFu);
    EXPECT_EQ(px(o, 12, 0), orig(o, 12, 0));
    EXPECT_EQ(px(o, 0, 4), orig(o, 0, -4)) << "guard rows, as primed";
    EXPECT_EQ(px(o, 5, 5), orig(o, 5, 5));

    // Fresh guard rows are black, so a block copied from above the top edge comes out black.
    auto black =
        open_clip(clip_file({bvid(16, 16)}, {frame_chunk(0, {10, 11, 4, 0, 1, 0, 0, 128, 128 - 8, 255})}));
    ASSERT_EQ(next(black.get()), 1);
    EXPECT_EQ(px(black.get(), 0, 4), 0u);

    EXPECT_EQ(next(primed(16, 16, {{11, 0, 255}}).get()), 0) << "block size 0";
    EXPECT_EQ(next(primed(16, 16, {{11, 17, 255}}).get()), 1) << "block taller than the frame: no types";
    EXPECT_EQ(next(primed(16, 16, {{11, 4, 0, 0, 0}}).get()), 0) << "type array cut short";
    EXPECT_EQ(next(primed(16, 16, {{11, 4, 1, 0, 0, 0, 128, 255}}).get()), 0) << "vector cut short";
}

TEST(Mad1, MotionWithinTheFrameSeesEarlierBlocks) {
    Bytes ops = {13,      4,   2 | 1 << 2 | 3 << 4, 0, 0, 0, 1, 2, 3, // block 0 flat
                 128 - 4, 128,                                        // block 1 from block 0
                 0x88,                                                // block 2: same vector, from block 1
                 255};
    auto v = primed(16, 16, {ops});
    ASSERT_EQ(next(v.get()), 1);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(px(v.get(), x, 3), 0x010203u) << x;
    EXPECT_EQ(px(v.get(), 12, 0), orig(v.get(), 12, 0));
}

TEST(Mad1, DetailBlocksEveryPixelOperation) {
    // 8 x 8: blocks visited (0,0), (0,4), (4,0), (4,4); the first three are marked.
    Bytes ops = {
        12, 0x07,
        // Block (0,0). Rows: 0 reads and saves a pattern, 1 reuses it, 2 is nibble-coded, 3 unchanged.
        0x39, 0x27, 200, 0x12, 0x34, // row 0: literal, left, above, unchanged
        127,                         // row 1: the saved pattern; byte reference +3 rows +1 column
        0xFF, 0xAF, 0x50,            // row 2: four nibble references: 15, 10, 0, 5
        // Block (0,4): the saved pattern runs on down the column; byte reference 0 is (-14, -4).
        0x02, 0,
        // Block (4,0): a new column resets the saved pattern to 0, so nothing is read or changed.
        0x02, 255};
    auto v = primed(8, 8, {ops});
    const Video* o = v.get();
    ASSERT_EQ(next(v.get()), 1);
    const uint32_t literal = 72u << 17 | 0x12 << 8 | 0x34;
    EXPECT_EQ(px(o, 0, 0), literal);
    EXPECT_EQ(px(o, 1, 0), literal);
    EXPECT_EQ(px(o, 2, 0), orig(o, 2, -1));
    EXPECT_EQ(px(o, 3, 0), orig(o, 3, 0));
    EXPECT_EQ(px(o, 0, 1), orig(o, 1, 4));
    EXPECT_EQ(px(o, 1, 1), orig(o, 1, 4));
    EXPECT_EQ(px(o, 2, 1), orig(o, 2, -1)) << "above is row 0's new pixel";
    EXPECT_EQ(px(o, 3, 1), orig(o, 3, 1));
    EXPECT_EQ(px(o, 0, 2), orig(o, 1, 3));
    EXPECT_EQ(px(o, 1, 2), orig(o, 1, 4)) << "(0, 1) after row 1";
    EXPECT_EQ(px(o, 2, 2), orig(o, -3, -3));
    EXPECT_EQ(px(o, 3, 2), orig(o, 0, -1));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(px(o, x, 3), orig(o, x, 3));
    EXPECT_EQ(px(o, 0, 4), v->buf[at(o, 0, 4) - 4 * 8 - 14]);
    EXPECT_EQ(px(o, 1, 4), px(o, 0, 4));
    EXPECT_EQ(px(o, 2, 4), orig(o, 2, 3));
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) EXPECT_EQ(px(o, x, y), orig(o, x, y));
}

TEST(Mad1, PartialDetailBlocksReachIntoTheNextRow) {
    // 6 pixels wide: the second block column's last two pixels are the first two of the next row.
    auto v = primed(6, 4, {{12, 0x02, 0x01, 0xAA, 255}});
    ASSERT_EQ(next(v.get()), 1);
    EXPECT_EQ(px(v.get(), 4, 0), orig(v.get(), 4, -1));
    EXPECT_EQ(px(v.get(), 0, 1), orig(v.get(), 0, 0));
    EXPECT_EQ(px(v.get(), 1, 1), orig(v.get(), 1, 0));
    EXPECT_EQ(px(v.get(), 2, 1), orig(v.get(), 2, 1));
}

TEST(Mad1, DetailDataCutShortFails) {
    const Bytes cut[] = {
        {12},                            // no bitmap
        {12, 0x01},                      // no mode
        {12, 0x01, 0x01},                // no pattern
        {12, 0x01, 0x01, 0x03},          // no byte reference
        {12, 0x01, 0x01, 0x03, 0x80, 1}, // literal missing its blue
        {12, 0x01, 0x03, 0x03},          // no nibble byte
    };
    for (const Bytes& ops : cut) EXPECT_EQ(next(primed(4, 4, {ops}).get()), 0) << ops.size();
}

TEST(Mad1, RepeatedSavesAndClearsStillFollowTheBuffer) {
    auto tiny = primed(8, 8, {{10, 8, 8, 10, 10, 255}});
    ASSERT_EQ(next(tiny.get()), 1);
    EXPECT_EQ(tiny->prev, std::vector<uint32_t>(tiny->nbuf, 0u)) << "saved after the clear";

    auto changed = primed(16, 16, {{10, 10, 13, 4, 2, 0, 0, 0, 7, 7, 7, 10, 255}});
    ASSERT_EQ(next(changed.get()), 1);
    EXPECT_EQ(changed->prev[at(changed.get(), 0, 0)], 0x070707u) << "saved after the change";
    EXPECT_EQ(changed->prev, changed->buf);

    auto twice = primed(16, 16, {{8, 1, 1, 1, 10, 8, 2, 2, 2, 10, 255}});
    ASSERT_EQ(next(twice.get()), 1);
    EXPECT_EQ(px(twice.get(), 0, 0), 0x020202u);
    EXPECT_EQ(twice->prev[at(twice.get(), 0, 0)], 0x020202u);
    EXPECT_EQ(px(twice.get(), 13, 13), 0u);
}
