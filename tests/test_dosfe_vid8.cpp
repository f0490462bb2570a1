// The DOS menus' 8-bit clip reader: opening, palette chunks at a palette base, the three frame codes
// updating one picture in place, clips that break off, and the forge's clips decoded to their end.
#include "dosfe/menus.h"
#include "dosfe/vid8.h"
#include "video_clip.h"
#include "video_clips.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace zv;
using namespace zvtest;

namespace {

Bytes pal_chunk(unsigned first, unsigned count, const Bytes& rgb, int32_t stream = 0) {
    ByteWriter w;
    w.u16le(first).u16le(count).bytes(rgb);
    return frame_chunk(0, w.b, "PAL8", stream);
}

Bytes clip8(int w, int h, const std::vector<Bytes>& chunks) {
    std::vector<Bytes> all = chunks;
    all.push_back(end_chunk());
    return clip_file({bvid(w, h, 8)}, all);
}

// A vector-quantised frame: codebook entry i is (i, i + 1, i + 2, i + 3); then the mask (masked frames)
// and the block indices.
Bytes vq_chunk(const char* tag, const Bytes& mask, const Bytes& indices) {
    ByteWriter w;
    for (int i = 0; i < 256; ++i)
        w.u8(unsigned(i)).u8(unsigned(i + 1) & 255).u8(unsigned(i + 2) & 255).u8(unsigned(i + 3) & 255);
    w.bytes(mask).bytes(indices);
    return frame_chunk(0, w.b, tag);
}

struct Opened {
    Vid8 v;
    uint8_t pal[768] = {};
    explicit Opened(const Bytes& file) { EXPECT_EQ(vid_open_image(v, file), 1); }
    int frame(int palbase = 0) { return vid_frame_pal(v, palbase, pal); }
};

} // namespace

TEST(Vid8Open, TakesTheLastEightBitStreamAndRefusesTheRest) {
    Bytes two = clip_file({bvid(8, 8, 8, 3), bvid(4, 2, 8, 5)}, {end_chunk()});
    Vid8 v;
    ASSERT_EQ(vid_open_image(v, two), 1);
    EXPECT_EQ(v.idx, 5);
    EXPECT_EQ(v.w, 4);
    EXPECT_EQ(v.h, 2);
    EXPECT_EQ(v.pix, Bytes(8, 0));
    EXPECT_EQ(v.pos, v.start);
    EXPECT_EQ(vid_open_image(v, clip8(640, 480, {})), 1);

    Bytes wrong_magic = clip8(8, 8, {});
    wrong_magic[3] = 'X';
    Bytes cut = clip8(8, 8, {});
    cut.resize(35); // bits per pixel lies past the end
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"wrong magic", wrong_magic},
        {"header cut short", cut},
        {"31 bytes", Bytes(wrong_magic.begin(), wrong_magic.begin() + 31)},
        {"24 bits per pixel", clip_file({bvid(8, 8, 24)}, {end_chunk()})},
        {"width 641", clip8(641, 8, {})},
        {"height 481", clip8(8, 481, {})},
        {"width 0", clip8(0, 8, {})},
        {"negative height", clip8(8, -1, {})},
        {"no video stream", clip_file({basf()}, {end_chunk(), end_chunk()})},
        {"extra data under 16", clip_file({{"BVID", 0, Bytes(12)}}, {end_chunk(), end_chunk()})},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(vid_open_image(v, clip8(8, 8, {})), 1);
        EXPECT_EQ(vid_open_image(v, c.file), 0) << c.what;
        EXPECT_TRUE(v.file.empty() && v.pix.empty()) << c.what << ": the old clip is freed";
        EXPECT_EQ(vid_frame_pal(v, 0, nullptr), 0) << c.what;
    }
}

TEST(Vid8Palette, LandsAtTheBaseAndWrapsAt256) {
    Bytes rgb;
    for (int i = 0; i < 10; ++i) rgb.insert(rgb.end(), {uint8_t(i), uint8_t(100 + i), uint8_t(200 + i)});
    Opened o(clip8(2, 2, {pal_chunk(250, 10, rgb), frame_chunk(0, {}, "RLED")}));
    ASSERT_EQ(o.frame(0), 1) << "a palette chunk is not a frame: the walk goes on to the next chunk";
    for (int k = 0; k < 10; ++k) {
        int e = (250 + k) & 255;
        EXPECT_EQ(o.pal[e * 3], k) << e;
        EXPECT_EQ(o.pal[e * 3 + 1], 100 + k) << e;
        EXPECT_EQ(o.pal[e * 3 + 2], 200 + k) << e;
    }
    EXPECT_EQ(o.pal[4 * 3 + 1], 0) << "entry 4 is past the chunk";

    // At base 128, with a count larger than the data: only whole triplets present are written.
    Opened b(clip8(2, 2, {pal_chunk(2, 5, {1, 2, 3, 4, 5, 6, 7}), frame_chunk(0, {}, "RLED")}));
    ASSERT_EQ(b.frame(128), 1);
    EXPECT_EQ(b.pal[130 * 3], 1);
    EXPECT_EQ(b.pal[131 * 3 + 2], 6);
    EXPECT_EQ(b.pal[132 * 3], 0);
    EXPECT_EQ(b.pal[2 * 3], 0);
}

TEST(Vid8Frames, RunLengthUpdatesThePictureInPlace) {
    Opened o(clip8(4, 2,
                   {
                       frame_chunk(0, {3, 1, 5, 2}, "RLED"),    // 3 x 1 then 5 x 2 (cut at the end)
                       frame_chunk(0, {0, 2, 2, 9, 7}, "RLEF"), // skip 2, 2 x 9, a lone trailing byte
                       frame_chunk(0, {0, 255, 1, 4}, "RLED"),  // a skip past the end ends the frame
                   }));
    ASSERT_EQ(o.frame(16), 1);
    EXPECT_EQ(o.v.pix, (Bytes{17, 17, 17, 18, 18, 18, 18, 18}));
    ASSERT_EQ(o.frame(16), 1);
    EXPECT_EQ(o.v.pix, (Bytes{17, 17, 25, 25, 18, 18, 18, 18}));
    ASSERT_EQ(o.frame(16), 1);
    EXPECT_EQ(o.v.pix, (Bytes{17, 17, 25, 25, 18, 18, 18, 18}));
    EXPECT_EQ(o.frame(16), 0);
}

TEST(Vid8Frames, VectorQuantisedBlocksWithAndWithoutMask) {
    // 5 x 4: two block columns (the fifth pixel column is never touched), two block rows; 1 mask byte.
    Opened o(clip8(5, 4,
                   {
                       vq_chunk("AVCF", {}, {10, 20, 30, 40}),
                       vq_chunk("ALCD", {0x00}, {99, 99}), // empty mask: nothing changes
                       vq_chunk("ALCD", {0x40}, {50}),     // block 1 only (MSB first)
                       vq_chunk("ALCD", {0xF0}, {60, 61}), // index data runs out after two blocks
                       vq_chunk("ALCD", {}, {}),           // no mask at all: nothing changes
                   }));
    std::memset(o.v.pix.data(), 7, o.v.pix.size());
    ASSERT_EQ(o.frame(100), 1);
    const Bytes key = {110, 111, 120, 121, 7, 112, 113, 122, 123, 7,
                       130, 131, 140, 141, 7, 132, 133, 142, 143, 7};
    EXPECT_EQ(o.v.pix, key);
    ASSERT_EQ(o.frame(100), 1);
    EXPECT_EQ(o.v.pix, key);
    ASSERT_EQ(o.frame(0), 1);
    Bytes one = key;
    one[2] = 50, one[3] = 51, one[7] = 52, one[8] = 53;
    EXPECT_EQ(o.v.pix, one);
    ASSERT_EQ(o.frame(0), 1);
    Bytes two = one;
    two[0] = 60, two[1] = 61, two[5] = 62, two[6] = 63;
    two[2] = 61, two[3] = 62, two[7] = 63, two[8] = 64;
    EXPECT_EQ(o.v.pix, two);
    ASSERT_EQ(o.frame(0), 1);
    EXPECT_EQ(o.v.pix, two);
    EXPECT_EQ(o.frame(0), 0);
}

TEST(Vid8Frames, OtherTagsAndShortCodebooksDrawNothing) {
    ByteWriter short_book;
    short_book.bytes(Bytes(1023, 9)); // 4 + 1023 bytes: one short of a codebook
    Opened o(clip8(2, 2, {frame_chunk(0, {1, 1, 1, 1}, "XXXX"), frame_chunk(0, short_book.b, "AVCF")}));
    ASSERT_EQ(o.frame(), 1);
    ASSERT_EQ(o.frame(), 1);
    EXPECT_EQ(o.v.pix, Bytes(4, 0));
    EXPECT_EQ(o.frame(), 0);
}

TEST(Vid8Frames, ClipEndsWhereItsDataBreaks) {
    const Bytes frame = frame_chunk(0, {4, 1}, "RLED");
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
        int frames;
    };
    Bytes cut_last = clip8(2, 2, {frame, frame});
    cut_last.resize(cut_last.size() - 12 - 3); // the end marker and part of the second frame's data
    const Case cases[] = {
        {"other streams and chunks of 3 bytes are skipped",
         {raw_chunk(4, 0, {'R', 'L', 'E', 'D', 1, 1}), raw_chunk(0, 0, {'R', 'L', 'E'}), frame},
         1},
        {"the end marker", {frame, end_chunk(), frame}, 1},
    };
    for (const Case& c : cases) {
        Opened o(clip_file({bvid(2, 2, 8)}, c.chunks));
        int n = 0;
        while (o.frame() && n < 10) ++n;
        EXPECT_EQ(n, c.frames) << c.what;
    }
    Opened o(cut_last);
    ASSERT_EQ(o.frame(), 1);
    size_t at = o.v.pos;
    EXPECT_EQ(o.frame(), 0) << "a chunk running past the end ends the clip";
    EXPECT_EQ(o.v.pos, at);
    EXPECT_EQ(o.frame(), 0);
    vid_rewind(o.v);
    EXPECT_EQ(o.v.pos, o.v.start);
    EXPECT_EQ(o.frame(), 1) << "rewound, the clip plays again";
}

// The clip's name is looked up with every folder and file name in any letter case, as a DOS installation
// copied from a CD or a FAT disk may spell them.
TEST(Vid8Files, FindsTheNameInAnyLetterCaseAndRefusesMissingFiles) {
    const Bytes file = clip8(3, 2, {frame_chunk(0, {6, 1}, "RLED")});
    for (const char* spelled : {"REVUR/VIDEO/F1.KVP", "Revur/video/f1.kvp", "revur/Video/F1.kvp"}) {
        TempDir dir;
        const std::filesystem::path at = dir.path / spelled;
        std::filesystem::create_directories(at.parent_path());
        std::ofstream(at, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        const std::string root = dir.str() + "/";
        Vid8 v;
        ASSERT_EQ(vid_open_path(v, root.c_str(), "revur/video/f1.kvp"), 1) << spelled;
        EXPECT_EQ(v.w, 3);
        EXPECT_EQ(vid_open_path(v, root.c_str(), "revur/video/f2.kvp"), 0);
        EXPECT_TRUE(v.pix.empty());
        EXPECT_EQ(vid_open_path(v, root.c_str(), "revur/video"), 0) << "a folder is no clip";
    }
}

// Every clip the forge writes for the DOS menus opens as an 8-bit clip and decodes its frames to the end;
// the first frame sets every pixel, and no pixel leaves the clip's palette.
TEST(Vid8Forge, DecodesEveryDosClip) {
    int clips = 0;
    for (const auto& [name, file] : zvforge::dos_video_files()) {
        SCOPED_TRACE(name);
        Opened o(file);
        bool portrait = name.find("/F") != std::string::npos;
        EXPECT_EQ(o.v.w, portrait ? 80 : 320);
        EXPECT_EQ(o.v.h, portrait ? 96 : 200);
        std::memset(o.v.pix.data(), 255, o.v.pix.size());
        int frames = 0;
        while (o.frame(portrait ? 128 : 0)) {
            ++frames;
            uint8_t lo = 255, hi = 0;
            for (uint8_t p : o.v.pix) lo = std::min(lo, p), hi = std::max(hi, p);
            ASSERT_GE(lo, portrait ? 128 : 0) << "frame " << frames;
            ASSERT_LT(hi, portrait ? 128 + 64 : 252) << "frame " << frames;
        }
        EXPECT_GE(frames, 16);
        EXPECT_NE(o.pal[(portrait ? 128 + 63 : 251) * 3], 0) << "the palette's last colour is white";
        ++clips;
    }
    EXPECT_EQ(clips, 33);
}
