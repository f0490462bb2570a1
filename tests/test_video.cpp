// The clip container: opening, stream headers, the chunk walk and the sound track.
#include "video_clip.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zv;
using namespace zvtest;

namespace {

// Builds clips in memory from stream headers and chunks, opens them and checks the decoder's
// results and some of its own fields. Opening reads the headers, where the last video and the last
// sound header count, and sets up the picture buffers and offset tables. After that video_next
// walks the chunks from one frame to the next, while video_audio can be asked for the whole sound
// track without decoding a single frame. Sound comes back as interleaved 16-bit pairs, left before
// right. The frame defined here is the shortest valid one, just the closing code 255.
const Bytes END_FRAME = {255};

} // namespace

TEST(VideoOpen, BuildsBuffersAndOffsetTables) {
    auto v = open_clip(clip_file({bvid(100, 50)}, {}));
    ASSERT_TRUE(v);
    EXPECT_EQ(video_width(v.get()), 100);
    EXPECT_EQ(video_height(v.get()), 50);
    // The buffer has 64 rows more than the picture: 50 + 64 = 114.
    EXPECT_EQ(v->nbuf, 100u * 114u);
    EXPECT_EQ(v->buf.size(), v->nbuf);
    EXPECT_EQ(v->prev.size(), v->nbuf);
    // Table A is 16 columns by 8 rows of pixel offsets: entry i is (i / 16 − 4) × width + i % 16 −
    // 14. Entry 78 is row 4, column 14, and so gives 0.
    EXPECT_EQ(v->tabA[0], -4 * 100 - 14);
    EXPECT_EQ(v->tabA[16 * 4 + 14], 0);
    EXPECT_EQ(v->tabA[127], 3 * 100 + 1);
    // Table B is 4 by 4 in steps of two: entry i is (2 × (i / 4) − 5) × width + 2 × (i % 4) − 5.
    // Entry 6 is row 1, column 2, which gives −301.
    EXPECT_EQ(v->tabB[0], -5 * 100 - 5);
    EXPECT_EQ(v->tabB[6], (2 * 1 - 5) * 100 + (2 * 2 - 5));
    EXPECT_EQ(v->tabB[15], 1 * 100 + 1);
    // Both start at 9 to show that a clip without sound sets them to 0 rather than leaving them
    // alone.
    size_t frames = 9;
    int rate = 9;
    EXPECT_EQ(video_audio(v.get(), &frames, &rate), nullptr);
    EXPECT_EQ(frames, 0u);
    EXPECT_EQ(rate, 0);
}

TEST(VideoOpen, RefusesWhatIsNotAPlayableClip) {
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes wrong_magic = clip_file({bvid(8, 8)}, {});
    wrong_magic[0] = 'X';
    Bytes short_file = clip_file({bvid(8, 8)}, {});
    // The file header takes 12 bytes and a stream header 20, so 31 bytes are one short of holding
    // both.
    short_file.resize(31);
    Bytes cut_extra = clip_file({bvid(8, 8)}, {});
    cut_extra.resize(35); // the header's bits per pixel lies past the end
    const Case cases[] = {
        {"wrong magic", wrong_magic},
        {"31 bytes", short_file},
        {"16 bits per pixel", clip_file({bvid(8, 8, 16)}, {})},
        {"8 bits per pixel", clip_file({bvid(8, 8, 8)}, {})},
        {"width 0", clip_file({bvid(0, 8)}, {})},
        {"height 1025", clip_file({bvid(8, 1025)}, {})},
        {"negative width", clip_file({bvid(-8, 8)}, {})},
        {"no video stream", clip_file({basf()}, {end_chunk(), end_chunk()})},
        {"video extra data under 16", clip_file({{"BVID", 0, Bytes(12)}}, {end_chunk(), end_chunk()})},
        {"header cut short", cut_extra},
        {"a later 16-bit stream disables the video", clip_file({bvid(8, 8), bvid(8, 8, 16)}, {})},
        {"no headers declared", clip_file({bvid(8, 8)}, {end_chunk()}, 0)},
    };
    for (const Case& c : cases) EXPECT_FALSE(open_clip(c.file)) << c.what;
    // Also shows that a width of 1024 and a height of 1 are still in range.
    EXPECT_TRUE(open_clip(clip_file({bvid(8, 8, 16), bvid(1024, 1)}, {}))) << "the last video header wins";
    EXPECT_FALSE(video_open("/nonexistent/zv/clip.kvp"));
}

TEST(VideoOpen, ReadsAtMostSixteenHeaders) {
    std::vector<StreamHeader> headers(16, StreamHeader{"JUNK", 5, Bytes(3)});
    headers[0] = bvid(8, 8);
    // If this header were read, its 16 bits per pixel would replace the good first one and the
    // clip would be refused.
    headers.push_back(bvid(8, 8, 16)); // a seventeenth header is chunk data, not a header
    auto v = open_clip(clip_file(headers, {}, 17));
    ASSERT_TRUE(v);
    // 12 bytes of file header, 20 + 16 for the video header and 15 × (20 + 3) for the others make
    // 393, which is where the seventeenth header starts.
    EXPECT_EQ(v->pos, 12u + 20 + 16 + 15 * 23);
}

TEST(VideoOpen, ReadsAClipFile) {
    TempDir dir;
    std::string path = dir.str() + "/clip.kvp";
    // Code 8 takes a three-byte colour, and the checks below find it in the first pixel and in the
    // very last byte of the picture.
    Bytes file = clip_file({bvid(12, 12)}, {frame_chunk(40, {8, 1, 2, 3, 255})});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before video_open reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    auto v = video_open(path.c_str());
    ASSERT_TRUE(v);
    uint32_t ts = 0;
    ASSERT_EQ(video_next(v.get(), &ts), 1);
    EXPECT_EQ(ts, 40u);
    const uint8_t* rgb = video_rgb(v.get());
    EXPECT_EQ(rgb[0], 1);
    EXPECT_EQ(rgb[1], 2);
    EXPECT_EQ(rgb[12 * 12 * 3 - 1], 3);
    // Closing also empties the caller's pointer, which is what makes the second call below
    // harmless.
    video_close(v);
    EXPECT_FALSE(v);
    video_close(v); // closing nothing is allowed
}

TEST(VideoNext, WalksChunksAndSkipsWhatIsNotAFrame) {
    Bytes file = clip_file({bvid(12, 12), basf(1)},
                           {raw_chunk(1, 5, Bytes(30)),           // another stream
                            raw_chunk(0, 6, {'M', 'A', 'D'}),     // too short to hold a tag
                            frame_chunk(7, {1, 0, 0, 0}, "PAL8"), // palettes are not for this decoder
                            frame_chunk(33, {8, 9, 9, 9, 255}),
                            frame_chunk(66, END_FRAME),         // a lone 255 changes nothing
                            frame_chunk(99, END_FRAME, "XXXX"), // unknown codec ends the clip
                            frame_chunk(132, END_FRAME)});
    auto v = open_clip(file);
    ASSERT_TRUE(v);
    uint32_t ts = 0;
    // One call passes over the first three chunks and stops at the frame stamped 33.
    ASSERT_EQ(video_next(v.get(), &ts), 1);
    EXPECT_EQ(ts, 33u);
    // A copy is needed because the next call decodes into the decoder's own picture.
    std::vector<uint8_t> first(video_rgb(v.get()), video_rgb(v.get()) + 12 * 12 * 3);
    // Rows are 12 × 3 = 36 bytes without padding, so this is the green byte of pixel 2 in row 5.
    EXPECT_EQ(first[5 * 36 + 7], 9);
    ASSERT_EQ(video_next(v.get(), &ts), 1);
    EXPECT_EQ(ts, 66u);
    EXPECT_EQ(std::vector<uint8_t>(video_rgb(v.get()), video_rgb(v.get()) + first.size()), first);
    // The good frame stamped 132 after the unknown codec is not reached.
    EXPECT_EQ(video_next(v.get(), &ts), 0);
}

TEST(VideoNext, EndsAtMarkerEndOfDataOrBadFrame) {
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
        int frames;
    };
    Bytes past_end = frame_chunk(0, END_FRAME);
    // Byte 8 of a chunk is the low byte of its data size, which does not count the 12 header
    // bytes.
    past_end[8] = 200; // declares more data than the file holds
    // Where a good frame follows the stopping point it must stay uncounted, since decoding does
    // not pick up again after an end marker or a bad frame.
    const Case cases[] = {
        {"end marker", {frame_chunk(0, END_FRAME), end_chunk(), frame_chunk(0, END_FRAME)}, 1},
        {"chunk past the end", {frame_chunk(0, END_FRAME), past_end}, 1},
        {"frame without 255", {frame_chunk(0, {10}), frame_chunk(0, END_FRAME)}, 0},
        {"code below 7", {frame_chunk(0, {6, 255})}, 0},
        {"code 9", {frame_chunk(0, {9, 255})}, 0},
        {"code 14", {frame_chunk(0, {14, 255})}, 0},
        {"code 254", {frame_chunk(0, {254, 255})}, 0},
        {"empty frame", {frame_chunk(0, {})}, 0},
    };
    for (const Case& c : cases) {
        auto v = open_clip(clip_file({bvid(4, 4)}, c.chunks));
        ASSERT_TRUE(v) << c.what;
        // Counting stops at 10, so a decoder that never ends fails the test instead of hanging it.
        int frames = 0;
        uint32_t ts;
        while (video_next(v.get(), &ts) && frames < 10) ++frames;
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

TEST(VideoAudio, NibblesRunHighFirstAndPredictFirstOrder) {
    // Both headers 0, every data byte 0x11: each step adds 1, so both sides count 1, 2, 3, ...
    auto v = open_clip(clip_file({bvid(4, 4), basf()}, {audio_chunk({audio_block(0, 0x11, 0, 0x11)}, 0)}));
    ASSERT_TRUE(v);
    size_t frames = 0;
    int rate = 0;
    const int16_t* pcm = video_audio(v.get(), &frames, &rate);
    ASSERT_NE(pcm, nullptr);
    // A block holds 32 samples per side, one for each nibble of its data.
    ASSERT_EQ(frames, 32u);
    // The chunk gives its rate as 0, which stands for 22050.
    EXPECT_EQ(rate, 22050);
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(pcm[2 * k], k + 1);
        EXPECT_EQ(pcm[2 * k + 1], k + 1);
    }
}

TEST(VideoAudio, ShiftSecondOrderAndChannelsApart) {
    // Left: shift 2, first order, data 0x1F (n = 1 then -1): +4, -4, ... Right: second order, n = 1, shift 0:
    // y = 1 + 2 p1 - p2 gives 1, 3, 6, 10 (triangular numbers).
    auto v = open_clip(
        clip_file({bvid(4, 4), basf()}, {audio_chunk({audio_block(0x20, 0x1F, 0x04, 0x11)}, 11025)}));
    ASSERT_TRUE(v);
    size_t frames = 0;
    int rate = 0;
    const int16_t* pcm = video_audio(v.get(), &frames, &rate);
    ASSERT_EQ(frames, 32u);
    EXPECT_EQ(rate, 11025);
    // The high nibble comes first: 1 << 2 takes the left side to 4, then F, read as −1, takes it
    // back to 0. With the low nibble first the track would open with −4.
    EXPECT_EQ(pcm[0], 4);
    EXPECT_EQ(pcm[2], 0);
    EXPECT_EQ(pcm[4], 4);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(pcm[2 * k + 1], int16_t((k + 1) * (k + 2) / 2)) << k;
}

TEST(VideoAudio, PredictorsCarryAcrossBlocksAndChunksAsSixteenBitSamples) {
    // Second order with shift 12 and n = 7 overflows 16 bits inside the first block: the samples wrap, the
    // prediction within the block runs on in 32 bits, and the next block starts from the last two samples.
    Bytes loud = audio_block(0xC4, 0x77, 0x00, 0x11);
    // Zero data with second order just carries on the line through the last two samples, so any
    // error in the carried state shows up.
    Bytes flat = audio_block(0x04, 0x00, 0x00, 0x11);
    auto v = open_clip(clip_file({bvid(4, 4), basf()}, {audio_chunk({loud}, 8000), frame_chunk(0, END_FRAME),
                                                        audio_chunk({flat}, 0)}));
    ASSERT_TRUE(v);
    size_t frames = 0;
    int rate = 0;
    const int16_t* pcm = video_audio(v.get(), &frames, &rate);
    ASSERT_EQ(frames, 64u);
    EXPECT_EQ(rate, 22050) << "the last chunk's rate of 0 stands for 22050";
    // Unsigned arithmetic lets the sums wrap without undefined behaviour.
    uint32_t p1 = 0, p2 = 0;
    int16_t expect[64];
    for (int k = 0; k < 32; ++k) {
        uint32_t y = (7u << 12) + 2 * p1 - p2;
        expect[k] = int16_t(uint16_t(y));
        // p2 takes the previous value cut to 16 bits and sign-extended, and has to do so before p1
        // is overwritten.
        p2 = uint32_t(int32_t(int16_t(uint16_t(p1))));
        p1 = y;
    }
    // At the block border both predictors are reloaded from the stored 16-bit samples, so p1 loses
    // its upper bits here.
    p1 = uint32_t(int32_t(expect[31]));
    p2 = uint32_t(int32_t(expect[30]));
    for (int k = 32; k < 64; ++k) {
        uint32_t y = 2 * p1 - p2;
        expect[k] = int16_t(uint16_t(y));
        p2 = uint32_t(int32_t(int16_t(uint16_t(p1))));
        p1 = y;
    }
    for (int k = 0; k < 64; ++k) EXPECT_EQ(pcm[2 * k], expect[k]) << k;
    EXPECT_EQ(pcm[2 * 63 + 1], 64) << "the right side counts on across the chunks";
}

TEST(VideoAudio, DecodesOnlyWholeDeclaredBlocksOfTheLastSoundStream) {
    Bytes one = audio_block(0, 0x11, 0, 0x11);
    Bytes cut_block = audio_chunk({one, one}, 0);
    cut_block.resize(cut_block.size() - 1);
    // The declared size follows the cut, so the chunk itself still fits the file and only the
    // block inside it is incomplete.
    cut_block[8] = uint8_t(cut_block.size() - 12); // the second block lacks its last byte
    auto v = open_clip(
        clip_file({bvid(4, 4), basf(2), basf(1)}, {audio_chunk({one, one}, 0, 1), // declares one block of two
                                                   audio_chunk({one}, 0, 1000), // declares more than it holds
                                                   cut_block,                   // one whole block
                                                   audio_chunk({one}, 0, -1, 2), // an earlier sound header's
                                                   raw_chunk(1, 0, Bytes(19, 0x11))})); // under 20 bytes
    ASSERT_TRUE(v);
    size_t frames = 0;
    ASSERT_NE(video_audio(v.get(), &frames, nullptr), nullptr);
    // Three blocks of 32 count, one from each of the first three sound chunks.
    EXPECT_EQ(frames, 96u);
    // Each step adds 1 without a restart, so the 96th left sample is 96.
    EXPECT_EQ(v->pcm[2 * 95], 96);

    // Five blocks are declared and none is stored.
    auto none = open_clip(clip_file({bvid(4, 4), basf(1)}, {audio_chunk({}, 0, 5)}));
    ASSERT_TRUE(none);
    EXPECT_EQ(video_audio(none.get(), &frames, nullptr), nullptr) << "an empty sound track is no sound track";
    EXPECT_EQ(frames, 0u);
}
