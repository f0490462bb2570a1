// Clips written by the forge's encoder, read back by the clip decoder: the pictures a player gets must be
// exactly the encoder's model of them and close to the source frames, and the sound exactly what the
// encoder predicted.
#include "video_clip.h"
#include "video_codec.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;
using namespace zvtest;
using zvforge::Picture;

namespace {

double psnr(const Picture& a, const uint8_t* rgb) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            double d = double(a[i] >> (16 - 8 * c) & 255) - rgb[3 * i + size_t(c)];
            sum += d * d;
        }
    double mse = sum / double(a.size() * 3);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A small scene: a sky gradient, a striped floor and a square that slides and changes colour.
Picture scene(int w, int h, int f) {
    Picture p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = y < h / 2 ? uint32_t(40 + y * 3) << 16 | uint32_t(60 + y) << 8 | 200
                                   : ((x / 4 + y / 4) & 1 ? 0x806040u : 0x403020u);
            int sx = 4 + 3 * f, sy = 10 + f;
            if (x >= sx && x < sx + 14 && y >= sy && y < sy + 12) c = 0xF0C000u + uint32_t(f * 9);
            p[size_t(y) * w + x] = c;
        }
    return p;
}

struct Coded {
    Bytes file;
    std::vector<Picture> sources, models;
    zvforge::Mad1Stats stats;
};

Coded code_scene(int w, int h, int frames, int tolerance, const Bytes& sound) {
    Coded out;
    zvforge::Mad1Encoder enc(w, h, tolerance);
    std::vector<zvforge::KvpFrame> coded;
    for (int f = 0; f < frames; ++f) {
        out.sources.push_back(scene(w, h, f));
        coded.push_back({uint32_t(f * 66), enc.encode(out.sources.back(), f == 0)});
        out.models.push_back(enc.decoded());
    }
    out.stats = enc.stats;
    out.file = zvforge::kvp_file(w, h, coded, sound, 22050);
    return out;
}

} // namespace

TEST(VideoRoundTrip, DecodesToTheEncodersPictureWithinTolerance) {
    // Sizes on and off the 4, 8, 12 and 16 pixel grids of the code's blocks, down to a single pixel.
    const std::pair<int, int> sizes[] = {{64, 48}, {70, 48}, {13, 7}, {1, 1}, {17, 30}};
    for (auto [w, h] : sizes) {
        Coded c = code_scene(w, h, 12, 6, {});
        auto v = open_clip(c.file);
        ASSERT_TRUE(v) << w;
        for (size_t f = 0; f < c.sources.size(); ++f) {
            uint32_t ts = 0;
            ASSERT_EQ(video_next(v.get(), &ts), 1) << w << " frame " << f;
            EXPECT_EQ(ts, f * 66);
            const uint8_t* rgb = video_rgb(v.get());
            for (size_t i = 0; i < c.models[f].size(); ++i) {
                uint32_t got = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
                ASSERT_EQ(got, c.models[f][i]) << w << " frame " << f << " pixel " << i;
                for (int s = 0; s < 24; s += 8)
                    ASSERT_LE(std::abs(int(got >> s & 255) - int(c.sources[f][i] >> s & 255)), 6);
            }
            EXPECT_GT(psnr(c.sources[f], rgb), 35.0) << w << "x" << h << " frame " << f;
        }
        uint32_t ts;
        EXPECT_EQ(video_next(v.get(), &ts), 0);
    }
}

TEST(VideoRoundTrip, SoundTrackDecodesToTheEncodersSamples) {
    // 1000 frames (not a whole number of blocks): a full-scale square wave on the left, a quiet sine on the
    // right. Loud edges must not wrap round the 16-bit range.
    std::vector<int16_t> pcm(2000);
    for (size_t i = 0; i < 1000; ++i) {
        pcm[2 * i] = int16_t((i / 20) % 2 ? 32000 : -32000);
        pcm[2 * i + 1] = int16_t(300 * std::sin(double(i) * 0.05));
    }
    std::vector<int16_t> expected;
    Bytes blocks = zvforge::adpcm_encode_stereo(pcm, &expected);
    ASSERT_EQ(blocks.size(), 32u * 34u);
    ASSERT_EQ(expected.size(), 32u * 32u * 2u);
    Coded c = code_scene(16, 16, 2, 6, blocks);
    auto v = open_clip(c.file);
    ASSERT_TRUE(v);
    size_t frames = 0;
    int rate = 0;
    const int16_t* got = video_audio(v.get(), &frames, &rate);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(rate, 22050);
    ASSERT_EQ(frames, 1024u);
    for (size_t i = 0; i < frames * 2; ++i) ASSERT_EQ(got[i], expected[i]) << i;
    for (size_t i = 0; i < 1000; ++i) {
        if (i % 20 > 2) {
            EXPECT_EQ(got[2 * i] > 0, pcm[2 * i] > 0) << "wrapped at " << i;
        }
        EXPECT_LE(std::abs(got[2 * i + 1] - pcm[2 * i + 1]), 40) << i;
    }
    for (size_t i = 1000; i < 1024; ++i)
        EXPECT_LE(std::abs(got[2 * i]), 2000) << "the padding fades to silence";
}
