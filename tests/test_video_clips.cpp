// The forge's demo clips read back by the clip decoder. Every clip is coded once for the whole suite.
// Pictures: each pixel within the encoder's tolerance of the painted frame, and a PSNR floor of 38 dB for
// every clip as a whole and 34 dB for its worst frame. Sound: exactly the samples the encoder predicted, and
// within 18 dB SNR of the synthesised track (4-bit ADPCM loses the most on square waves and noise).
#include "video_clip.h"
#include "video_clips.h"

#include "core/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace zv;
using namespace zvtest;

namespace {

// A PSNR of 38 dB means a mean squared error of about 10.3 per channel sample, roughly 3.2 levels;
// 34 dB allows about 25.9, or 5.1 levels.
constexpr double CLIP_PSNR_FLOOR = 38.0;
constexpr double FRAME_PSNR_FLOOR = 34.0;

// The count is of channel samples, three per pixel, not of pixels. An exact match returns 99
// instead of dividing by zero, so a sum over no frames at all also gives 99.
double psnr(double sq_sum, double count) {
    return sq_sum == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * count / sq_sum);
}

// One clip per test, so that each codes only its own clip.
class DemoClips : public ::testing::TestWithParam<size_t> {
  protected:
    const zvforge::DemoClip& clip() const { return zvforge::demo_clips()[GetParam()]; }
};

// GoogleTest appends this to the test's name, so clip names must be unique and hold only letters,
// digits and underscores.
std::string clip_name(const ::testing::TestParamInfo<size_t>& info) {
    return zvforge::demo_clips()[info.param].name;
}

} // namespace

TEST_P(DemoClips, DecodeWithinToleranceAboveThePsnrFloorAndWithTheEncodedSound) {
    const zvforge::CodedClip c = zvforge::code_clip(clip());
    const char* name = clip().name;
    auto v = open_clip(c.file);
    ASSERT_TRUE(v) << name;
    ASSERT_EQ(video_width(v.get()), zvforge::CLIP_W);
    ASSERT_EQ(video_height(v.get()), zvforge::CLIP_H);
    double clip_sum = 0, worst_frame = 99;
    int worst_pixel = 0, frames = 0;
    uint32_t ts = 0;
    while (video_next(v.get(), &ts)) {
        // Stops the test before a surplus decoded frame would index past the painted sources.
        ASSERT_LT(size_t(frames), c.sources.size()) << name;
        // Timestamps are whole milliseconds, rounded down from the frame number and not
        // accumulated: at 15 frames a second, frame 2 would be due at 133.
        EXPECT_EQ(ts, uint32_t(frames * 1000 / zvforge::CLIP_FPS));
        const zvforge::Picture& src = c.sources[size_t(frames)];
        const uint8_t* rgb = video_rgb(v.get());
        double sum = 0;
        for (size_t i = 0; i < src.size(); ++i)
            for (int ch = 0; ch < 3; ++ch) {
                // Source pixels are packed as 0xRRGGBB while the decoder gives separate R, G, B
                // bytes, so channels 0, 1 and 2 shift by 16, 8 and 0.
                int d = int(src[i] >> (16 - 8 * ch) & 255) - rgb[3 * i + size_t(ch)];
                sum += double(d) * d;
                worst_pixel = std::max(worst_pixel, std::abs(d));
            }
        clip_sum += sum;
        worst_frame = std::min(worst_frame, psnr(sum, double(src.size() * 3)));
        ++frames;
    }
    // The loop also ends when a frame fails to decode, so this count is what catches a clip that
    // stops early; with no frames, both PSNR floors would pass at 99.
    EXPECT_EQ(frames, clip().frames) << name;
    // Computed from the pooled squared error, not by averaging the frames' decibels, so exact
    // frames at 99 cannot hide poor ones.
    double whole = psnr(clip_sum, double(frames) * zvforge::CLIP_W * zvforge::CLIP_H * 3);
    printf("clip %-8s %3d frames %7zu bytes  PSNR %.2f dB, worst frame %.2f dB, worst pixel error %d\n", name,
           frames, c.file.size(), whole, worst_frame, worst_pixel);
    EXPECT_LE(worst_pixel, zvforge::CLIP_TOLERANCE) << name;
    EXPECT_GE(whole, CLIP_PSNR_FLOOR) << name;
    EXPECT_GE(worst_frame, FRAME_PSNR_FLOOR) << name;

    size_t pcm_frames = 0;
    int rate = 0;
    const int16_t* pcm = video_audio(v.get(), &pcm_frames, &rate);
    ASSERT_NE(pcm, nullptr) << name;
    EXPECT_EQ(rate, zvforge::CLIP_RATE);
    // A frame here is a left and right pair, hence the doubling. The sizes must agree before the
    // loop below indexes the expected samples.
    ASSERT_EQ(pcm_frames * 2, c.pcm_expected.size()) << name;
    // The encoder pads the track to whole blocks of 32 frames, so 1000 source frames come back as
    // 1024.
    EXPECT_GE(pcm_frames * 2, c.pcm_source.size());
    size_t mismatches = 0;
    double signal = 0, noise = 0;
    for (size_t i = 0; i < pcm_frames * 2; ++i) {
        mismatches += pcm[i] != c.pcm_expected[i];
        // Past the end of the source the reference is silence, so whatever the padding decodes to
        // counts as noise.
        double s = i < c.pcm_source.size() ? c.pcm_source[i] : 0;
        signal += s * s;
        noise += (s - pcm[i]) * (s - pcm[i]);
    }
    EXPECT_EQ(mismatches, 0u) << name;
    // The lower bound of 1 on the noise avoids dividing by zero when the track is reproduced
    // exactly. The 18 dB floor asks for signal energy about 63 times that of the noise.
    double snr = 10 * std::log10(signal / std::max(noise, 1.0));
    printf("clip %-8s sound %zu frames at %d Hz, SNR %.1f dB against the synthesised track\n", name,
           pcm_frames, rate, snr);
    EXPECT_GE(snr, 18.0) << name;
}

// The range is half open, giving indexes 0 to size - 1; the cast gives both bounds the same type,
// as Range requires.
INSTANTIATE_TEST_SUITE_P(Forge, DemoClips, ::testing::Range(size_t(0), zvforge::demo_clips().size()),
                         clip_name);

TEST(DemoClipTools, TheIntroFightUsesEveryToolOfTheCode) {
    const zvforge::DemoClip* intro = nullptr;
    for (const zvforge::DemoClip& c : zvforge::demo_clips())
        if (std::string(c.name) == "zvintro") intro = &c;
    ASSERT_NE(intro, nullptr);
    const zvforge::Mad1Stats s = zvforge::code_clip(*intro).stats;
    for (int code : {7, 8, 10, 11, 12, 13, 255}) EXPECT_GT(s.codes[size_t(code)], 0) << "code " << code;
    EXPECT_GT(s.codes[8], 1) << "the cut starts a new key frame";
    const std::pair<const char*, long> tools[] = {
        {"block moves", s.moves},
        {"motion from the last frame", s.motion_prev},
        {"motion within the frame", s.motion_self},
        {"flat blocks", s.flat_blocks},
        {"relative vectors", s.relative_vectors},
        {"absolute vectors", s.absolute_vectors},
        {"copy left", s.copy_left},
        {"copy above", s.copy_above},
        {"nibble references", s.nibble_refs},
        {"byte references", s.byte_refs},
        {"literal colours", s.literals},
        {"saved patterns", s.saved_patterns},
    };
    for (const auto& [what, n] : tools) EXPECT_GT(n, 0) << what;
}

// The DOS menus' clips are read by their own 8-bit player; here each file is walked by hand: an 8-bit
// video stream, the palette chunk first, run-length frames that cover the picture exactly, or vector-
// quantised frames whose lengths match their block masks. The first frame always sets every pixel, since a
// looping clip returns to it over its last picture.
TEST(DosClips, AreWholeEightBitClips) {
    auto files = zvforge::dos_video_files();
    std::vector<std::string> names;
    for (const auto& [path, f] : files) {
        names.push_back(path);
        // Adds the path to each failure message below. A failed ASSERT still leaves the whole
        // test, so later files are then not examined.
        SCOPED_TRACE(path);
        ASSERT_GE(f.size(), 32u);
        ASSERT_EQ(memcmp(f.data(), "KVPP", 4), 0);
        ASSERT_EQ(memcmp(f.data() + 12, "BVID", 4), 0);
        const int w = rd32le_s(f.data(), f.size(), 36), h = rd32le_s(f.data(), f.size(), 40);
        EXPECT_EQ(rd32le_s(f.data(), f.size(), 44), 8);
        EXPECT_TRUE((w == 320 && h == 200) || (w == 80 && h == 96)) << w << "x" << h;
        // Chunks start after a 12-byte file header, a 20-byte stream header and 16 bytes of
        // picture format.
        size_t pos = 48;
        // Stays -1 until a palette is read, which exposes both a second palette and a frame that
        // comes before the first.
        int colours = -1, frames = 0;
        for (;;) {
            ASSERT_TRUE(fits(f.size(), pos, 12));
            int32_t stream = rd32le_s(f.data(), f.size(), pos);
            uint32_t len = rd32le(f.data(), f.size(), pos + 8);
            // The walk ends only at this end chunk; a file without one fails the bounds check
            // above.
            if (stream == -1) break;
            ASSERT_TRUE(fits(f.size(), pos + 12, len));
            const uint8_t* d = f.data() + pos + 12;
            pos += 12 + len;
            if (memcmp(d, "PAL8", 4) == 0) {
                EXPECT_EQ(colours, -1);
                colours = rd16le(d, len, 6);
                EXPECT_EQ(rd16le(d, len, 4), 0);
                EXPECT_EQ(len, 8u + 3u * unsigned(colours));
                continue;
            }
            ASSERT_GT(colours, 0) << "palette before the first frame";
            if (memcmp(d, "AVCF", 4) == 0 || memcmp(d, "ALCD", 4) == 0) {
                const bool all = memcmp(d, "AVCF", 4) == 0;
                EXPECT_EQ(all, frames == 0) << "only the first frame sets every block";
                ASSERT_GE(len, 1028u);
                for (size_t i = 4; i < 1028; ++i) ASSERT_LT(d[i], colours);
                // Blocks are 2 x 2 pixels with one mask bit each, so a 320 x 200 picture has 16000
                // blocks and a 2000-byte mask.
                size_t blocks = size_t(w / 2) * size_t(h / 2), mask = all ? 0 : size_t(w * h + 31) / 32,
                       marked = 0;
                for (size_t i = 0; i < mask; ++i) marked += size_t(std::popcount(unsigned(d[1028 + i])));
                // After the tag and 1024 bytes of pattern colours comes one byte per coded block:
                // at 320 x 200 a first frame takes 17028 bytes, and a later one with nothing
                // marked 3028.
                EXPECT_EQ(len, 1028 + mask + (all ? blocks : marked)) << "frame " << frames;
                ++frames;
                continue;
            }
            ASSERT_EQ(memcmp(d, "RLED", 4), 0);
            size_t pixels = 0;
            // Each pair is a run length and a colour; a zero length instead skips as many pixels
            // as the second byte says.
            for (size_t i = 4; i + 1 < len; i += 2) {
                if (d[i] == 0) {
                    EXPECT_NE(frames, 0) << "the first frame skips nothing";
                    pixels += d[i + 1];
                } else {
                    EXPECT_LT(d[i + 1], colours);
                    pixels += d[i];
                }
            }
            // The loop ignores an unpaired last byte, so an odd length has to be caught here.
            EXPECT_EQ(len % 2, 0u);
            EXPECT_EQ(pixels, size_t(w) * size_t(h)) << "frame " << frames;
            ++frames;
        }
        EXPECT_GE(frames, 16);
        if (w == 80) {
            EXPECT_LE(colours, 64) << "two portraits share the upper half of the palette";
        }
    }
    for (const char* want : {"QEL", "HOLVANE", "GA_1", "CUTS", "CREDITS", "INTRO1", "INTRO8", "WIN", "LOSE",
                             "PXAN", "PX1", "PX9", "F1", "F8"})
        EXPECT_NE(std::find(names.begin(), names.end(), std::string("REVUR/VIDEO/") + want + ".KVP"),
                  names.end())
            << want;
}

TEST(DemoClipTools, TheClipsCoverEveryNameTheGamePlays) {
    std::vector<std::string> names;
    for (const zvforge::DemoClip& c : zvforge::demo_clips()) names.push_back(c.name);
    for (const char* want : {"hollogo", "vorlix", "zvlogo", "zvintro", "win", "lose", "credits"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
}
