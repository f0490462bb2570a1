/*
 * Tests the mixer, the ASF decoder and the loading of sound banks, all of which work on global
 * state. The Mixer fixture resets that state and pretends a device is open; its tests then fill
 * samples, request them with sfx_play and pull frames through mix, so playback moves on only when
 * a test asks for output. The decoder and bank tests do not use the fixture and must set and
 * restore cmp_dos_bias and g_audio_pac themselves. Expected samples are worked out by hand from
 * short constant or rising sounds.
 */
#include "assets/pac.h"
#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "dataset.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace zv;
using namespace zvtest;

namespace {

// An ASF file: header with the given block layout and rate, then the blocks as given.
Bytes asf(uint32_t blocks, uint32_t per_block, uint16_t rate, const Bytes& body) {
    ByteWriter w;
    w.bytes("ASF", 3);
    // Zeros pad the header so that the block count lands at byte 24, the samples per block at 28,
    // the rate at 36 and the body at 44. The body is not checked against the counts, so a test can
    // cut it short.
    w.b.resize(24, 0);
    w.u32le(blocks).u32le(per_block).u32le(0).u16le(rate);
    w.b.resize(44, 0);
    return cat({w.b, body});
}

// A sample of a constant level, or a ramp when step is given.
void set_sample(int k, int n, int16_t level, int rate, int16_t step = 0) {
    // Replaces the sample and frees its old data, so a voice still playing it must be cleared or
    // restarted before the next mix. g_nsamples is left to the test.
    Sample& s = g_samples[k];
    s = Sample{};
    s.pcm = std::make_unique<int16_t[]>(size_t(n));
    for (int i = 0; i < n; ++i) s.pcm[i] = int16_t(level + step * i);
    s.n = n;
    s.rate = rate;
    snprintf(s.name, sizeof s.name, "s%d", k);
    s.key = s.name;
}

// A fresh mixer with a pretend device, bank 0 slot k + 1 = sample k (speech where flagged).
class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        audio_free_samples();
        for (Voice& v : g_voice) v = Voice{};
        g_speech_head = g_speech_n = 0;
        g_age = 0;
        g_vs = nullptr;
        // Drops the music callbacks an earlier test installed; otherwise they would be mixed into
        // this test's output.
        g_music = {};
        g_mvol = 0.6f;
        g_svol = 1.0f;
        g_sfx_on = g_music_on = 1;
        g_dev = 1;
        for (int s = 0; s < BANK_SLOTS; ++s) {
            g_bank[0][s] = s;
            g_bank_speech[0][s] = 0;
        }
        g_bank_n[0] = BANK_SLOTS;
    }
    void TearDown() override {
        g_dev = 0;
        audio_free_samples();
        // Voices point into g_samples, so they are cleared along with the samples; nothing may mix
        // in between.
        for (Voice& v : g_voice) v = Voice{};
        g_bank_n[0] = 0;
    }
    std::vector<int16_t> mix(int frames) {
        // Filled with 1234 so that a frame the mixer leaves unwritten cannot pass for silence. A
        // frame is two 16-bit channels, hence 4 bytes, and frame f's left sample is out[2 * f].
        std::vector<int16_t> out(size_t(frames) * 2, 1234);
        audio_mix(reinterpret_cast<uint8_t*>(out.data()), frames * 4);
        return out;
    }
};

} // namespace

TEST_F(Mixer, TheOldestEffectIsStolen) {
    for (int k = 0; k < 26; ++k) set_sample(k, 1000, 1, 22050);
    g_nsamples = 26;
    // Takes all 24 effect voices, with ages 1 to 24, so the next request has to steal one.
    for (int k = 0; k < 24; ++k) sfx_play(0, k + 1);
    g_voice[5].age = g_voice[9].age = 0; // two voices tie for oldest
    sfx_play(0, 25);
    // On a tie the lower voice goes first. Its new age of 25 makes it the youngest, which leaves
    // voice 9 as the oldest for the next request.
    EXPECT_EQ(g_voice[5].s, &g_samples[24]);
    EXPECT_EQ(g_voice[9].s, &g_samples[9]);
    EXPECT_EQ(g_voice[5].age, 25u);
    sfx_play(0, 26);
    EXPECT_EQ(g_voice[9].s, &g_samples[25]);
}

TEST_F(Mixer, SpeechQueuesAndFollowsTheFrameAfter) {
    set_sample(0, 3, 100, 44100);
    set_sample(1, 3, 200, 44100);
    g_nsamples = 2;
    g_bank_speech[0][0] = g_bank_speech[0][1] = 1;
    sfx_play(0, 1);
    for (int i = 0; i < 11; ++i) sfx_play(0, 2);
    EXPECT_EQ(g_speech_n, 10); // the 11th waiting request is lost
    auto out = mix(5);
    // Sample 0 plays two intervals, the frame where it ends is silent, then sample 1 begins.
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[2], 100);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[6], 200);
    // Starting sample 1 took one of the ten waiting requests.
    EXPECT_EQ(g_speech_n, 9);
    sfx_stop_all();
    EXPECT_EQ(g_speech_n, 0);
    EXPECT_EQ(g_voice[SPEECH_VOICE].s, nullptr);
}

TEST_F(Mixer, PitchGainAndClipping) {
    EXPECT_EQ(audio_step(22050), 32768u);
    EXPECT_EQ(audio_step(44100), 65536u);
    EXPECT_EQ(audio_gain(0.9f), 230);
    // 0.6 * 256 is 153.6: the gain is cut off, not rounded.
    EXPECT_EQ(audio_gain(0.6f), 153);
    set_sample(0, 3, 0, 22050, 1000); // 0, 1000, 2000
    g_nsamples = 1;
    sfx_play(0, 1);
    auto out = mix(6);
    // Half speed: 2 x (n - 1) frames, interpolated, and both channels equal.
    const int16_t expect[] = {0, 500, 1000, 1500, 0, 0};
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(out[2 * f], expect[f]) << f;
        EXPECT_EQ(out[2 * f + 1], expect[f]) << f;
    }
    set_sample(0, 10, 30000, 44100);
    sfx_play(0, 1);
    sfx_play(0, 1);
    // Two voices of 30000 add up to 60000, which is held at the 16-bit maximum.
    EXPECT_EQ(mix(2)[0], 32767);
    g_svol = 0.0f;
    sfx_play(0, 1);
    // The two earlier voices are still playing and fall silent too, so the volume is applied while
    // mixing, not when a sound starts.
    EXPECT_EQ(mix(2)[0], 0);
    g_svol = 0.5f;
    set_sample(0, 10, -301, 44100);
    // The voices from above still point at the sample just replaced; left alone they would add to
    // the expected value.
    for (Voice& v : g_voice) v.s = nullptr;
    sfx_play(0, 1);
    EXPECT_EQ(mix(1)[0], -151); // (-301 x 128) >> 8 floors
}

TEST_F(Mixer, EffectsSwitchFreezesVoicesButNotTheClipSound) {
    set_sample(0, 100, 0, 44100, 10);
    g_nsamples = 1;
    sfx_play(0, 1);
    mix(3);
    g_sfx_on = 0;
    const int16_t clip[] = {50, -50, 50, -50, 50, -50, 50, -50};
    // Eight values are four stereo frames. They come out at full level, untouched by the music
    // volume of 0.6.
    audio_stream_play(clip, 4, 44100);
    auto out = mix(2);
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[1], -50);
    // The position has 16 fraction bits; it still stands at frame 3, where the switch went off.
    EXPECT_EQ(g_voice[0].pos >> 16, 3u);
    g_sfx_on = 1;
    // Removes the clip, which has two frames left, so only the voice is heard: frame 3 of the ramp
    // is 3 * 10.
    g_vs = nullptr;
    EXPECT_EQ(mix(1)[0], 30); // resumes where it stopped
}

TEST_F(Mixer, StreamArgumentsAndOversizedBuffers) {
    const int16_t clip[4] = {1, 1, 1, 1};
    // A single frame, a null pointer and a rate of 0 are each refused.
    for (auto [ptr, frames, rate] : {std::tuple{clip, 1, 44100}, {nullptr, 2, 44100}, {clip, 2, 0}}) {
        audio_stream_play(ptr, uint64_t(frames), rate);
        EXPECT_EQ(g_vs, nullptr);
    }
    set_sample(0, 9000, 7, 44100);
    g_nsamples = 1;
    sfx_play(0, 1);
    auto out = mix(8192);
    // One call mixes at most 4096 frames and zeroes the rest of the buffer. The sample is 9000
    // long, so the silence is not its end.
    EXPECT_EQ(out[2 * 4095], 7);
    EXPECT_EQ(out[2 * 4096], 0);
    EXPECT_EQ(out[2 * 8191 + 1], 0);
    g_dev = 0; // no device: requests do nothing
    for (Voice& v : g_voice) v.s = nullptr;
    sfx_play(0, 1);
    EXPECT_EQ(g_voice[0].s, nullptr);
}

TEST_F(Mixer, MusicLoopsAndIsScaled) {
    // The lambdas capture nothing, so the counters are static and are set back by hand in case the
    // test runs again in the same process.
    static int served = 0, rewinds = 0;
    served = rewinds = 0;
    g_music.read = [](int16_t* pcm, int frames) {
        // The track is 3 frames long; a short or zero count tells the mixer it has ended.
        int n = std::min(frames, 3 - served);
        for (int i = 0; i < 2 * n; ++i) pcm[i] = 1000;
        served += n;
        return n;
    };
    g_music.rewind = [] {
        served = 0;
        ++rewinds;
        return true;
    };
    auto out = mix(8);
    // Eight frames are filled as 3 + 3 + 2, with a rewind before the second and third part.
    EXPECT_EQ(rewinds, 2);
    EXPECT_EQ(out[15], (1000 * 153) >> 8);
    g_music_on = 0;
    EXPECT_EQ(mix(2)[0], 0);
}

TEST(Asf, Decoding) {
    cmp_dos_bias = 0; // a DOS archive opened by an earlier test leaves it set
    std::unique_ptr<int16_t[]> pcm;
    int rate = 0;
    // Shift 0, first order, data 0x11 repeated: 1, 2, 3, 4, ...
    Bytes ramp = asf(2, 32, 11025, cat({{0x00}, Bytes(16, 0x11), {0x00}, Bytes(16, 0x11)}));
    ASSERT_EQ(asf_decode(ramp.data(), ramp.size(), &pcm, &rate), 64);
    EXPECT_EQ(rate, 11025);
    // The second block goes on from 32 to 33, so the predictor's history carries over between
    // blocks.
    for (int i = 0; i < 64; ++i) ASSERT_EQ(pcm[i], i + 1) << i;

    // Second order with shift 15 wraps instead of clipping.
    Bytes wrap = asf(1, 4, 3000, {0xF4, 0x10, 0x00});
    ASSERT_EQ(asf_decode(wrap.data(), wrap.size(), &pcm, &rate), 4);
    // The rate 3000 is not accepted and is replaced by 22050, while 11025 above is kept.
    EXPECT_EQ(rate, 22050);
    // 1 << 15 keeps its low 16 bits, -32768; then 2 x p1 - p2 = -65536 wraps to 0, and so on.
    const int16_t wrapped[] = {-32768, 0, -32768, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pcm[i], wrapped[i]) << i;

    Bytes cut = asf(3, 32, 22050, {0x00, 0x11}); // first block cut short, zero nibbles after it
    // Three blocks are claimed, but only the one that has begun counts. Its two nibbles give 1 and
    // 2, and the zeros after them repeat the 2.
    ASSERT_EQ(asf_decode(cut.data(), cut.size(), &pcm, &rate), 32);
    EXPECT_EQ(pcm[1], 2);
    EXPECT_EQ(pcm[31], 2);

    Bytes one = asf(5, 1, 22050, Bytes(10, 0x11));
    EXPECT_EQ(asf_decode(one.data(), one.size(), &pcm, &rate), 0);
    Bytes bad = asf(1, 257, 22050, Bytes(200, 0));
    EXPECT_EQ(asf_decode(bad.data(), bad.size(), &pcm, &rate), 0);
    // The earlier decodes had filled pcm, so failure must clear it as well as return 0.
    EXPECT_EQ(pcm, nullptr);
    bad[0] = 'X';
    EXPECT_EQ(asf_decode(bad.data(), bad.size(), &pcm, &rate), 0);
}

TEST(Asf, LooseFolderDataAlwaysPlaysAt22050) {
    std::unique_ptr<int16_t[]> pcm;
    int rate = 0;
    Bytes b = asf(1, 2, 11025, {0x00, 0x11});
    // The same rate of 11025 is kept when the bias is 0. It is put back right after the call, as
    // other tests depend on it.
    cmp_dos_bias = 1;
    asf_decode(b.data(), b.size(), &pcm, &rate);
    cmp_dos_bias = 0;
    EXPECT_EQ(rate, 22050);
}

TEST(BankList, LinesCommentsAndEnd) {
    const char text[] =
        "\tpunch\r\n\r\n; a comment\n*Round1  \n#ROUND1\t\n+round1\x1A  kick;x\nnull\nend\nlater\n";
    // Leaves out the terminator. Names are lowered, * and # mark speech and + does not; text
    // behind the name is dropped, as with kick. "null" still takes a line, and "end" stops the
    // reading before "later".
    auto lines = fxl_parse(text, sizeof text - 1);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].name, "punch");
    EXPECT_FALSE(lines[0].speech);
    EXPECT_EQ(lines[1].name, "round1");
    EXPECT_TRUE(lines[1].speech);
    EXPECT_EQ(lines[2].name, "round1");
    EXPECT_TRUE(lines[2].speech);
    EXPECT_EQ(lines[3].name, "round1");
    EXPECT_FALSE(lines[3].speech);
    EXPECT_EQ(lines[4].name, "null");

    std::string many;
    for (int i = 0; i < 70; ++i) many += "s" + std::to_string(i) + "\n";
    // Of the 70 names only the first 64 are kept.
    EXPECT_EQ(fxl_parse(many.data(), many.size()).size(), 64u);
}

TEST(BankList, SoundsAreDecodedOnceAcrossBanks) {
    std::map<std::string, Bytes> files;
    auto text = [](const char* s) { return Bytes(s, s + strlen(s)); };
    files["revur/sound/drubal.fxl"] = text("hit\n*win\nmissing\nnull\nshort\n");
    files["revur/sound/vessa.fxl"] = text("HIT\n");
    files["revur/sound/hit.asf"] = asf(1, 32, 22050, cat({{0x00}, Bytes(16, 0x11)}));
    files["revur/sound/win.asf"] = asf(1, 32, 22050, cat({{0x00}, Bytes(16, 0x22)}));
    files["revur/sound/short.asf"] = Bytes(20, 0);
    Bytes image = zvforge::pac_image(files);
    Pac pac;
    auto data = std::make_unique<uint8_t[]>(image.size());
    memcpy(data.get(), image.data(), image.size());
    ASSERT_EQ(pac_open_image(&pac, std::move(data), image.size()), 1);
    audio_free_samples();
    g_audio_pac = &pac;
    // The result counts the lines of the list, not the sounds loaded: a missing file, "null" and a
    // 20-byte file too short for its header keep their slots and hold -1.
    EXPECT_EQ(sfx_bank_load(1, "Drubal"), 5);
    EXPECT_EQ(sfx_bank_load(2, "VESSA"), 1);
    EXPECT_EQ(g_nsamples, 2);
    // "hit" and "HIT" share one sample, which is why three playable slots need only two.
    EXPECT_EQ(g_bank[1][0], g_bank[2][0]);
    EXPECT_EQ(g_bank_speech[1][1], 1);
    EXPECT_EQ(g_bank[1][2], -1);
    EXPECT_EQ(g_bank[1][3], -1);
    EXPECT_EQ(g_bank[1][4], -1);
    EXPECT_EQ(sfx_bank_load(4, "drubal"), 0);
    EXPECT_EQ(sfx_bank_load(2, "absent"), 0);
    // A list that cannot be found still empties the bank, so the entry loaded before is gone.
    EXPECT_EQ(g_bank_n[2], 0);
    EXPECT_EQ(g_bank[2][0], -1);
    // pac is local to this test, so the global pointer must not outlive it.
    g_audio_pac = nullptr;
    audio_free_samples();
}
