// The audio device layer under SDL's file-writing and silent drivers: the mixer runs in the device's
// callback, and without a device everything degrades to silence with one message.
#include "assets/pac.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "dataset.h"
#include "fixtures.h"
#include "platform/sdl_audio.h"
#include "sound_asf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

using namespace zv;
using namespace zvtest;

namespace {

constexpr int TONE_N = 4416; // 0.2 s at 22050 Hz, a whole number of blocks
constexpr int TONE_PEAK = 10000;

// An archive with bank "generic" whose slot 1 is a 0.2 s tone at 22050 Hz.
void tone_archive(Pac* pac) {
    std::vector<int16_t> tone(TONE_N);
    for (int i = 0; i < TONE_N; ++i) tone[size_t(i)] = int16_t(std::lround(TONE_PEAK * std::sin(i * 0.2)));
    std::map<std::string, Bytes> files;
    files["revur/sound/generic.fxl"] = zvforge::fxl_file({"tone"});
    files["revur/sound/tone.asf"] = zvforge::asf_file(tone, 22050);
    Bytes image = zvforge::pac_image(files);
    auto data = std::make_unique<uint8_t[]>(image.size());
    memcpy(data.get(), image.data(), image.size());
    ASSERT_EQ(pac_open_image(pac, std::move(data), image.size()), 1);
}

struct Driver {
    explicit Driver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~Driver() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
};

size_t file_size(const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return f ? size_t(f.tellg()) : 0;
}

} // namespace

TEST(SoundDevice, TheDiskDriverRecordsWhatTheMixerPlays) {
    TempDir dir;
    std::string raw = dir.str() + "/out.raw";
    Driver driver("disk");
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    Pac pac;
    tone_archive(&pac);
    void (*idle_lock)() = audio_lock;
    g_svol = 0.9f;
    g_sfx_on = 1;
    ASSERT_EQ(audio_init(&pac, nullptr, 0), 1);
    EXPECT_NE(g_dev, 0u);
    EXPECT_NE(audio_lock, idle_lock);
    ASSERT_EQ(sfx_bank_load(0, "generic"), 1);
    size_t before = file_size(raw);
    sfx_play(0, 1);
    // Let the device write well past the tone's end (0.4 s of 44100 Hz stereo 16-bit frames).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (file_size(raw) < before + 2 * 44100 * 4 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    audio_shutdown();
    EXPECT_EQ(g_dev, 0u);
    EXPECT_EQ(audio_lock, idle_lock);
    EXPECT_EQ(g_nsamples, 0);

    std::ifstream f(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm;
    pcm.assign(bytes.size() / 2, 0);
    memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    size_t first = pcm.size(), last = 0;
    int peak = 0;
    bool same = true;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        same = same && pcm[i] == pcm[i + 1];
        if (pcm[i] != 0) first = std::min(first, i / 2), last = i / 2;
        peak = std::max(peak, std::abs(int(pcm[i])));
    }
    ASSERT_LT(first, pcm.size()) << "the tone never reached the device";
    EXPECT_TRUE(same) << "an effect plays alike on both channels";
    // The tone at gain 230/256, slightly off its peak by the sample code and the interpolation.
    EXPECT_NEAR(peak, TONE_PEAK * 230 / 256, 400);
    // N samples at half speed fill 2 x (N - 1) output frames (the last sample only ends the
    // interpolation); the tone starts at 0, so its first frame is silent.
    EXPECT_NEAR(double(last - first + 1), 2.0 * (TONE_N - 1) - 1, 2.0);
    pac_close(&pac);
}

TEST(SoundDevice, WithoutADeviceEverythingIsSilentAndSaysWhy) {
    Driver driver("no-such-driver");
    Pac pac;
    tone_archive(&pac);
    testing::internal::CaptureStdout();
    EXPECT_EQ(audio_init(&pac, nullptr, 0), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_dev, 0u);
    EXPECT_NE(out.find("audio: "), std::string::npos) << out;
    EXPECT_EQ(out.back(), '\n');
    // Banks still load; playing them does nothing.
    EXPECT_EQ(sfx_bank_load(0, "generic"), 1);
    sfx_play(0, 1);
    for (const Voice& v : g_voice) EXPECT_EQ(v.s, nullptr);
    music_play(3);
    EXPECT_EQ(g_mopen, 0);
    audio_shutdown();
    EXPECT_EQ(g_nsamples, 0);
    pac_close(&pac);
}

TEST(SoundDevice, TheDummyDriverOpensAndCloses) {
    Driver driver("dummy");
    ASSERT_EQ(audio_init(nullptr, nullptr, 0), 1);
    EXPECT_NE(g_dev, 0u);
    audio_shutdown();
    EXPECT_EQ(g_dev, 0u);
}
