/*
 * Feeds small hand-built inputs to the picture decoders and checks the bytes, counts and colours
 * that come back. CMP data is a little-endian output size followed by run-length packets, DOS
 * pictures have a big-endian header and a palette before their pixels, and pixelmaps are chunk
 * sequences whose order decides which picture is finished and which palette joins it. Builders
 * assemble the inputs, so a test can misstate one size or drop one byte. CMP decoding also depends
 * on a global bias, which those tests pin with BiasReset.
 */
#include "assets/chunk.h"
#include "assets/pac.h"
#include "assets/pixmap.h"
#include "fixtures.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// Gives an empty result both for a failure and for a picture of size 0, and leaves size alone on
// failure. Tests that must tell the two apart call cmp_decode directly.
Bytes decode(const Bytes& in, size_t* size = nullptr) {
    size_t n = 0;
    auto out = cmp_decode(in.data(), in.size(), &n);
    if (!out) return {};
    if (size) *size = n;
    return Bytes(out.get(), out.get() + n);
}

// The size is what the header promises, whatever the packets really produce.
Bytes cmp(uint32_t size, Bytes packets) {
    ByteWriter w;
    w.u32le(size).bytes(packets);
    return w.b;
}

// Each test decodes from the bias's fresh value, whatever archive an earlier test in the process opened.
struct BiasReset {
    BiasReset() { cmp_dos_bias = 0; }
    ~BiasReset() { cmp_dos_bias = 0; }
};

} // namespace

TEST(Cmp, PacketKinds) {
    BiasReset reset;
    struct Case {
        const char* what;
        Bytes packets;
        uint32_t size;
        Bytes expect_head; // first bytes of the output
        size_t produced;   // bytes written before the tail of zeroes
    };
    // Values 1 to 128 avoid zero, so a zero in the output can only belong to the unfilled tail.
    Bytes literal128(128);
    for (int i = 0; i < 128; ++i) literal128[i] = uint8_t(i + 1);
    Bytes lit_packet = cat({{0x80}, literal128});
    // A control byte from 0x80 up copies 256 - c bytes, so 0xFD wants 3; a lower one repeats the
    // next byte c + 2 times, so 0x7F gives 129. Input that ends early leaves zeroes, and output
    // never passes the promised size.
    const Case cases[] = {
        {"0x80 copies 128", lit_packet, 200, {1, 2, 3}, 128},
        {"0xFF copies 1", {0xFF, 9, 0xFF, 8}, 4, {9, 8}, 2},
        {"0x00 repeats 2", {0x00, 5}, 10, {5, 5, 0}, 2},
        {"0x7F repeats 129", {0x7F, 6}, 200, {6, 6}, 129},
        {"repeat without its byte", {0x00, 5, 0x03}, 10, {5, 5, 0}, 2},
        {"literal cut at input end", {0xFD, 1, 2}, 10, {1, 2, 0}, 2},
        {"runs cut at the size", {0x7F, 4, 0xFF, 9}, 3, {4, 4, 4}, 3},
    };
    for (const Case& c : cases) {
        size_t size = 0;
        Bytes out = decode(cmp(c.size, c.packets), &size);
        ASSERT_EQ(size, c.size) << c.what;
        for (size_t i = 0; i < c.expect_head.size(); ++i)
            EXPECT_EQ(out[i], c.expect_head[i]) << c.what << " @" << i;
        for (size_t i = c.produced; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << c.what << " tail @" << i;
        for (size_t i = 0; i < c.produced; ++i) ASSERT_NE(out[i], 0) << c.what << " body @" << i;
    }
}

TEST(Cmp, HeaderRules) {
    BiasReset reset;
    size_t size = 77;
    // A bare header is enough: the 5 promised bytes come back as zeroes.
    auto empty = cmp_decode(cmp(5, {}).data(), 4, &size);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(empty[i], 0);
    // Size 0 still returns a buffer, so null means failure and nothing else.
    EXPECT_NE(cmp_decode(cmp(0, {}).data(), 4, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(cmp_decode(cmp(0, {}).data(), 3, &size), nullptr);
    EXPECT_EQ(cmp_decode(nullptr, 10, &size), nullptr);
    // The limit itself is allowed; one byte more is refused.
    EXPECT_NE(cmp_decode(cmp(CMP_MAX_SIZE, {}).data(), 4, nullptr), nullptr);
    EXPECT_EQ(cmp_decode(cmp(CMP_MAX_SIZE + 1, {}).data(), 4, nullptr), nullptr);
}

TEST(Cmp, DosBiasAppliesOnlyToProducedBytes) {
    BiasReset reset;
    cmp_dos_bias = 1;
    // 0xFE copies 0 and 1, which drop by one to 255, by wrapping, and 0. The run of two 200s
    // becomes 199, and the two bytes never produced stay 0 instead of turning into 255.
    Bytes out = decode(cmp(6, {0xFE, 0, 1, 0x00, 200}));
    EXPECT_EQ(out, (Bytes{255, 0, 199, 199, 0, 0}));
}

TEST(Cmp, ForgeEncoderRoundTrips) {
    BiasReset reset;
    Bytes data;
    // Stretches of equal bytes broken at every seventh position give the encoder both runs and
    // literals.
    for (int i = 0; i < 3000; ++i) data.push_back(uint8_t(i % 7 == 0 ? i : (i / 50) * 3));
    EXPECT_EQ(decode(zvforge::cmp_encode(data)), data);
    cmp_dos_bias = 1;
    // The encoder's flag and the decoder's bias have to be switched on together for the data to
    // survive.
    EXPECT_EQ(decode(zvforge::cmp_encode(data, true)), data);
}

TEST(Cmp, TruncatedInputLeavesAZeroTailAfterLongRuns) {
    BiasReset reset;
    Bytes data;
    // Adding 1 keeps each byte between 1 and 250, so the first zero in the output marks where
    // decoding stopped.
    for (int i = 0; i < 5000; ++i) data.push_back(uint8_t(1 + (i % 13 == 0 ? i % 250 : (i / 97) % 250)));
    Bytes packed = zvforge::cmp_encode(data);
    packed.resize(packed.size() / 2);
    size_t size = 0;
    Bytes out = decode(packed, &size);
    ASSERT_EQ(size, data.size());
    size_t produced = 0;
    while (produced < out.size() && out[produced] != 0) ++produced;
    EXPECT_GT(produced, 1000u);
    EXPECT_LT(produced, data.size());
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + long(produced), data.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + long(produced), out.end(), [](uint8_t b) { return b == 0; }));
}

TEST(DosPic, PaletteSizeDecidesThePixelOffset) {
    // Pixels follow a 32-byte header and 3 bytes per colour: 32 + 16 * 3 = 80, or 32 + 256 * 3 =
    // 800. Counts of 0 and above 256 both mean 256.
    struct Case {
        uint16_t entries;
        size_t pixels_at;
        int black_from;
    } cases[] = {{0, 800, 256}, {300, 800, 256}, {16, 80, 16}};
    for (const Case& c : cases) {
        ByteWriter w;
        w.bytes("mhwanh", 6).u16be(0).u16be(3).u16be(2).u16be(c.entries);
        w.b.resize(32, 0);
        int listed = c.entries == 0 || c.entries > 256 ? 256 : c.entries;
        for (int i = 0; i < listed; ++i) w.u8(10).u8(20).u8(30);
        for (int i = 0; i < 6; ++i) w.u8(100 + i);
        Rgb pal[256];
        size_t npix = 0;
        const uint8_t* px = dos_pic_split(w.b.data(), w.size(), pal, &npix);
        ASSERT_NE(px, nullptr) << c.entries;
        EXPECT_EQ(size_t(px - w.b.data()), c.pixels_at);
        EXPECT_EQ(npix, 6u);
        EXPECT_EQ(px[5], 105);
        EXPECT_EQ(pal[0].g, 20);
        if (c.black_from < 256) {
            // Entries past the listed ones are black; the two channels are unsigned, so a sum of 0
            // means both are 0.
            EXPECT_EQ(pal[c.black_from].r + pal[255].b, 0);
        }
        // One byte less leaves only 5 of the 3 * 2 pixels.
        EXPECT_EQ(dos_pic_split(w.b.data(), w.size() - 1, nullptr, nullptr), nullptr) << "too short";
        w.b[0] = 'M';
        EXPECT_EQ(dos_pic_split(w.b.data(), w.size(), nullptr, nullptr), nullptr) << "bad magic";
    }
}

namespace {

// elem is the bytes per pixel. The pixel count is taken from the data, not from width * height, so
// the header and the pixels can be made to disagree.
Bytes picture(const std::string& name, int type, int width, int height, uint32_t elem, const Bytes& px) {
    ByteWriter head;
    head.u8(type).u16be(width * elem).u16be(width).u16be(height).u16be(0).u16be(0).cstr(name);
    ByteWriter pix;
    pix.u32be(uint32_t(px.size() / elem)).u32be(elem).bytes(px);
    return cat({chunk(FID_OLD_PIXELMAP, head.b), chunk(FID_PIXELS, pix.b)});
}

Bytes palette_pixels(int entries) {
    Bytes px;
    // The first byte of each entry is filler that must not reach the colour; red, green and blue
    // follow, so entry 3 reads 3, 252, 7.
    for (int i = 0; i < entries; ++i) px.insert(px.end(), {0xEE, uint8_t(i), uint8_t(255 - i), 7});
    return px;
}

const Bytes END = chunk(FID_END, {});
const Bytes ATTACH = chunk(FID_ATTACH_PALETTE, {});

} // namespace

TEST(Pixmaps, PicturesPalettesAndLimits) {
    Pixmap out[4];
    // Each picture is finished by its own END.
    Bytes two = cat({picture("one", 3, 2, 2, 1, {1, 2, 3, 4}), END, picture("two", 3, 1, 1, 1, {9}), END});
    ASSERT_EQ(pix_load_all(two.data(), two.size(), out, 4), 2);
    EXPECT_STREQ(out[0].name, "one");
    EXPECT_EQ(out[0].pixels, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(out[0].row_bytes, 2);
    EXPECT_STREQ(out[1].name, "two");
    EXPECT_EQ(out[1].has_pal, 0);

    // With room for one, loading stops after the first picture and reports 1.
    EXPECT_EQ(pix_load_all(two.data(), two.size(), out, 1), 1);
    EXPECT_STREQ(out[0].name, "one");

    // The palette is itself a picture; ATTACH joins it to the one before, so a single result comes
    // out.
    Bytes with_pal = cat(
        {picture("pic", 3, 1, 1, 1, {5}), picture("pal", 7, 1, 256, 4, palette_pixels(256)), ATTACH, END});
    ASSERT_EQ(pix_load_all(with_pal.data(), with_pal.size(), out, 4), 1);
    EXPECT_STREQ(out[0].name, "pic");
    EXPECT_EQ(out[0].has_pal, 1);
    EXPECT_EQ(out[0].pal[3].r, 3);
    EXPECT_EQ(out[0].pal[3].g, 252);

    Bytes short_pal = cat(
        {picture("pic", 3, 1, 1, 1, {5}), picture("pal", 3, 1, 255, 4, palette_pixels(255)), ATTACH, END});
    ASSERT_EQ(pix_load_all(short_pal.data(), short_pal.size(), out, 4), 1);
    EXPECT_EQ(out[0].has_pal, 0); // height 255 does not qualify, and the palette picture is dropped

    Bytes other_type = cat({picture("rgb", 4, 1, 1, 1, {5}), END});
    EXPECT_EQ(pix_load_all(other_type.data(), other_type.size(), out, 4), 0);
}

TEST(Pixmaps, TruncatedPixelsKeepCompletedPictures) {
    Pixmap out[4];
    Bytes b = cat({picture("done", 3, 1, 1, 1, {5}), END, picture("cut", 3, 4, 4, 1, Bytes(16, 1))});
    // The last three pixel bytes are missing, so "cut" is dropped, while "done" was finished by
    // its END before the damage.
    b.resize(b.size() - 3);
    ASSERT_EQ(pix_load_all(b.data(), b.size(), out, 4), 1);
    EXPECT_STREQ(out[0].name, "done");
}

TEST(Pixmaps, AFifthOpenPicturePushesOutTheFirst) {
    Pixmap out[8];
    Bytes b;
    for (int i = 0; i < 5; ++i)
        b = cat({b, picture(std::string(1, char('a' + i)), 3, 1, 1, 1, {uint8_t(i + 1)})});
    b = cat({b, END});
    // Only four pictures can be open at once, so "a" is lost when "e" arrives. The single END then
    // finishes the remaining four in the order they were opened.
    ASSERT_EQ(pix_load_all(b.data(), b.size(), out, 8), 4);
    EXPECT_STREQ(out[0].name, "b");
    EXPECT_STREQ(out[3].name, "e");
}

TEST(Palette, FirstPixelChunkMustHold256FourByteColours) {
    Rgb pal[256] = {};
    // The chunk in front holds no pixels and is passed over on the way to the palette.
    Bytes good = cat({chunk(FID_FILE_INFO, {1, 2}), picture("pal", 7, 1, 256, 4, palette_pixels(256)), END});
    ASSERT_EQ(pal_load_pixelmap(good.data(), good.size(), pal), 1);
    EXPECT_EQ(pal[200].r, 200);
    EXPECT_EQ(pal[200].g, 55);
    EXPECT_EQ(pal[200].b, 7);

    Rgb untouched[256];
    for (Rgb& c : untouched) c = {1, 2, 3};
    Bytes few = picture("pal", 7, 1, 255, 4, palette_pixels(255));
    Bytes wide = picture("pal", 7, 1, 256, 3, Bytes(768, 1));
    Bytes cut = good;
    // Removes END and the last pixel byte, leaving the colours one byte short.
    cut.resize(cut.size() - END.size() - 1);
    for (const Bytes* bad : {&few, &wide, &cut}) {
        // A refused palette must leave the caller's colours as they were.
        EXPECT_EQ(pal_load_pixelmap(bad->data(), bad->size(), untouched), 0);
        EXPECT_EQ(untouched[0].r, 1);
    }
    EXPECT_EQ(pal_load_pixelmap(END.data(), END.size(), untouched), 0);
}
