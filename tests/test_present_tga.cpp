// TGA files: our writer, the reader's accepted and refused forms, replacement and export through tex_indexed.
#include "assets/pac.h"
#include "fixtures.h"
#include "present/texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace zv;
using zvtest::TempDir;

namespace {

// Exercises the TGA writer and reader on byte buffers, then tex_indexed with real files in a
// temporary directory. An upload hook stores each finished image in this list in place of a
// graphics upload, so tests can inspect size, pixels and mipmap flag. Replacements are looked up
// under textures and exports go to textures_dump, both below g_pac_dir and named after the last
// path component. Tests that call tex_indexed create Hooks first, because it empties the list and
// restores the globals on exit.
std::vector<TexImage> g_uploads;
unsigned record(const TexImage& t) {
    g_uploads.push_back(t);
    // The handle is the new list length, so the first upload returns 1 and no handle is 0.
    return unsigned(g_uploads.size());
}

struct Hooks {
    Hooks() {
        g_uploads.clear();
        g_tex_upload = record;
    }
    // Runs also when an ASSERT or a skip leaves the test early, so the directory and switches do
    // not leak into the next test.
    ~Hooks() {
        g_tex_upload = nullptr;
        g_pac_dir.clear();
        g_tex_hd = 1;
        g_tex_dump = 0;
    }
};

void save(const std::string& p, const std::vector<uint8_t>& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

} // namespace

TEST(PresentTga, WrittenFileReadsBackTopDown) {
    Rgb pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    uint8_t idx[3 * 2] = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> b = tga_encode(idx, 3, 2, pal);
    // An 18-byte header, then 3 * 2 pixels of 4 bytes.
    ASSERT_EQ(b.size(), 18u + 24u);
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(b[16], 32);
    // 0x20 marks rows stored top to bottom and the low 8 is the number of alpha bits.
    EXPECT_EQ(b[17], 0x28);
    // TGA stores a pixel as blue, green, red, alpha, so blue is the first byte after the header.
    EXPECT_EQ(b[18], pal[1].b);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(tga_decode(b.data(), b.size(), &w, &h, &rgba));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rgba[i * 4], pal[idx[i]].r);
        EXPECT_EQ(rgba[i * 4 + 1], pal[idx[i]].g);
        EXPECT_EQ(rgba[i * 4 + 3], 255);
    }
}

TEST(PresentTga, BottomUpRunLengthAnd24BitFiles) {
    // 2 x 2, 24-bit, run-length, rows bottom to top: a run of two red, then two raw pixels.
    std::vector<uint8_t> b(18, 0);
    b[2] = 10, b[12] = 2, b[14] = 2, b[16] = 24;
    // A packet's low seven bits hold its count less one: 0x81 repeats one pixel twice, 0x01 is
    // followed by two raw pixels. In blue, green, red order these are red, then green and blue.
    b.insert(b.end(), {0x81, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0});
    int w, h;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(tga_decode(b.data(), b.size(), &w, &h, &rgba));
    // The stored first row (red) is the bottom one.
    EXPECT_EQ(rgba[8], 255);
    // After flipping, the top row is green and blue, and the red run starts at pixel 2, byte 8.
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[1], 255);
    EXPECT_EQ(rgba[6], 255); // blue, top right
    EXPECT_EQ(rgba[3], 255); // alpha of a 24-bit pixel
}

TEST(PresentTga, RefusesWhatItCannotRead) {
    std::vector<uint8_t> good(18, 0);
    // A 1 x 1 uncompressed 32-bit image. It must decode first, so that each refusal below can be
    // put down to the one thing changed.
    good[2] = 2, good[12] = 1, good[14] = 1, good[16] = 32;
    good.insert(good.end(), {1, 2, 3, 4});
    struct Case {
        const char* what;
        int at;
        int value;
    } cases[] = {{"16-bit", 16, 16},
                 {"colour map", 1, 1},
                 {"palette image", 2, 1},
                 {"zero width", 12, 0},
                 {"8193 high", 15, 0x20}};
    int w, h;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(tga_decode(good.data(), good.size(), &w, &h, &rgba));
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        b[size_t(c.at)] = uint8_t(c.value);
        // Height is little-endian in bytes 14 and 15: 0x20 * 256 + 1 = 8193.
        if (c.at == 15) b[14] = 1;
        EXPECT_FALSE(tga_decode(b.data(), b.size(), &w, &h, &rgba)) << c.what;
    }
    EXPECT_FALSE(tga_decode(good.data(), good.size() - 1, &w, &h, &rgba)) << "short pixels";
    EXPECT_FALSE(tga_decode(good.data(), 18, &w, &h, &rgba)) << "header only";
    std::vector<uint8_t> rle = good;
    rle[2] = 10;
    rle.resize(18);
    // 0x85 announces a run of 6 in a 1 x 1 image, and the data ends right there.
    rle.push_back(0x85); // a run with no pixel after it
    EXPECT_FALSE(tga_decode(rle.data(), rle.size(), &w, &h, &rgba));
}

TEST(PresentTga, ImageMagickReplacementIsScaledToPowersOfTwo) {
    Hooks hooks;
    TempDir dir;
    g_pac_dir = dir.str() + "/";
    std::filesystem::create_directory(dir.path / "textures");
    const std::string tga = (dir.path / "textures" / "f3.tga").string();
    // A picture of one colour could otherwise be stored with a palette or as grey, which the
    // reader does not take; TrueColor asks for the form it accepts.
    std::string cmd =
        "convert -size 300x300 xc:'rgb(10,200,30)' -depth 8 -type TrueColor '" + tga + "' 2>/dev/null";
    if (system(cmd.c_str()) != 0) GTEST_SKIP() << "ImageMagick is not installed";
    Rgb pal[256] = {};
    // The game's picture is black throughout, so a green value of 200 can only come from the
    // replacement.
    std::vector<uint8_t> px(256 * 256, 7);
    testing::internal::CaptureStdout();
    EXPECT_EQ(tex_indexed("revur/fighters/f3.cmp", px.data(), 256, 256, pal), 1u);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(g_uploads.size(), 1u);
    EXPECT_EQ(g_uploads[0].w, 512);
    EXPECT_EQ(g_uploads[0].h, 512);
    EXPECT_EQ(g_uploads[0].mipmaps, 1);
    EXPECT_EQ(g_uploads[0].rgba[1], 200);
    EXPECT_NE(out.find("texture replaced: " + tga + " (300x300)"), std::string::npos) << out;

    // A 256 x 256 replacement stays 256 x 256; with tex_hd off the game's picture is used.
    cmd = "convert -size 256x256 xc:white -depth 8 -type TrueColor '" + tga + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    testing::internal::CaptureStdout();
    // The file is read anew on each call, so the smaller picture written just now is the one
    // uploaded, and the name matches without its directories too.
    tex_indexed("f3.cmp", px.data(), 256, 256, pal);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_uploads.back().w, 256);
    g_tex_hd = 0;
    tex_indexed("f3.cmp", px.data(), 256, 256, pal);
    // The file on disk is white, so 0 shows that the black game picture was used, and that one
    // goes up without mipmaps.
    EXPECT_EQ(g_uploads.back().rgba[0], 0);
    EXPECT_EQ(g_uploads.back().mipmaps, 0);
}

TEST(PresentTga, SixteenBitReplacementIsRefusedWithTheMessage) {
    Hooks hooks;
    TempDir dir;
    g_pac_dir = dir.str() + "/";
    std::filesystem::create_directory(dir.path / "textures");
    std::vector<uint8_t> b(18, 0);
    b[2] = 2, b[12] = 1, b[14] = 1, b[16] = 16;
    b.insert(b.end(), {0, 0});
    const std::string tga = (dir.path / "textures" / "pic4.tga").string();
    save(tga, b);
    Rgb pal[256] = {};
    pal[3] = {9, 8, 7};
    uint8_t px[300 * 2];
    std::fill(px, px + 600, 3);
    testing::internal::CaptureStderr();
    tex_indexed("revur/bgrounds/pic4.cmp", px, 300, 2, pal);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(tga + ": unsupported TGA (only 24/32-bit truecolour)"), std::string::npos) << err;
    ASSERT_EQ(g_uploads.size(), 1u);
    // The refused file does not stop the upload: the game's own picture is used, its width raised
    // from 300 to 512 while 2 is already a power of two.
    EXPECT_EQ(g_uploads[0].w, 512);
    EXPECT_EQ(g_uploads[0].h, 2);
    EXPECT_EQ(g_uploads[0].rgba[0], 9);
}

TEST(PresentTga, ExportWritesOnceAndNeverOverwrites) {
    Hooks hooks;
    TempDir dir;
    g_pac_dir = dir.str() + "/";
    g_tex_dump = 1;
    Rgb pal[256] = {};
    uint8_t px[4] = {1, 1, 1, 1};
    testing::internal::CaptureStdout();
    tex_indexed("a/b/floor_h1.cmp", px, 2, 2, pal);
    std::string out = testing::internal::GetCapturedStdout();
    // The test does not create textures_dump; the export has to make it.
    const auto path = dir.path / "textures_dump" / "floor_h1.tga";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(out.find("texture dumped: "), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(path), 18u + 16u);
    // Three bytes stand in for a file edited by the user. The second call must leave them alone
    // and print nothing.
    save(path.string(), {1, 2, 3});
    testing::internal::CaptureStdout();
    tex_indexed("a/b/floor_h1.cmp", px, 2, 2, pal);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
}

TEST(PresentTga, HugeHeaderOnShortFileIsRefusedUpFront) {
    for (int type : {2, 10}) {
        std::vector<uint8_t> b(18, 0);
        // Bytes 13 and 15 are the high halves of width and height: 0x20 * 256 = 8192.
        b[2] = uint8_t(type), b[12] = 0x00, b[13] = 0x20, b[14] = 0x00, b[15] = 0x20,
        b[16] = 32; // 8192 x 8192
        // Raw pixels would need 8192 * 8192 * 4 = 268435456 bytes. For type 10 each 0xFF starts a
        // valid run of 128, but 64 bytes hold only twelve whole packets, 1536 pixels.
        b.insert(b.end(), 64, 0xFF);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        EXPECT_FALSE(zv::tga_decode(b.data(), b.size(), &w, &h, &rgba)) << type;
        // An untouched output shows that the size was checked before any room for the pixels was
        // set aside.
        EXPECT_TRUE(rgba.empty());
    }
}
