// Music tracks made by third-party encoders (sox, oggenc, lame), played through the mixer.
#include "audio/mixer.h"
#include "audio/music.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zv;
using namespace zvtest;

namespace {

// Writes a tone with the given rate and channel count as track NN in `ext` form ("ogg" or "mp3").
bool make_track(const TempDir& dir, int track, const std::string& ext, int rate, int channels,
                double secs = 0.2) {
    std::string n = (track < 10 ? "0" : "") + std::to_string(track);
    std::string wav = "tone" + n + ".wav", out = "track" + n + "." + ext;
    // lame takes the rate in kHz, and the integer division turns 44100 into 44 and 22050 into 22,
    // which it maps back to the standard rates. oggenc keeps the rate of the WAV.
    std::string encode =
        ext == "ogg" ? "oggenc -Q -o " + out + " " + wav
                     : "lame --quiet --resample " + std::to_string(rate / 1000) + " " + wav + " " + out;
    // The cd happens in the child shell, so the test process keeps its own working directory. The
    // && chain stops at the first failing step, which makes a missing tool show up as a false
    // result.
    std::string cmd = "cd '" + dir.str() + "' && sox -q -n -r " + std::to_string(rate) + " -c " +
                      std::to_string(channels) + " -b 16 " + wav + " synth " + std::to_string(secs) +
                      " sine 440 vol 0.5 && " + encode;
    return std::system(cmd.c_str()) == 0;
}

// Gives the audio globals the same starting values before each test, as the tests share them
// within one process.
class Music : public ::testing::Test {
  protected:
    void SetUp() override {
        g_dev = 1;
        g_track = -1;
        g_music_on = 1;
        g_mvol = 1.0f;
    }
    void TearDown() override {
        // This runs even when an assertion has ended the test early, so a track left playing is
        // closed.
        music_stop();
        g_dev = 0;
        g_dir.clear();
    }
    const char* dir_list[3] = {};
};

} // namespace

TEST_F(Music, TheFolderIsChosenByTrackThree) {
    TempDir only5, with3;
    ASSERT_TRUE(make_track(only5, 5, "ogg", 44100, 2));
    ASSERT_TRUE(make_track(with3, 3, "mp3", 44100, 2));
    std::string a = only5.str(), b = with3.str();
    // The null entry is skipped, and the first folder is passed over because it holds track 5 but
    // not track 3.
    const char* dirs[] = {nullptr, a.c_str(), b.c_str()};
    music_select_dir(dirs, 3);
    EXPECT_EQ(g_dir, b + "/");
    // With a count of 2 the matching folder is out of the list. The earlier choice is then
    // cleared, not kept.
    music_select_dir(dirs, 2);
    EXPECT_EQ(g_dir, "");
    EXPECT_EQ(music_available(), 0);
}

TEST_F(Music, OggIsPreferredAndUnsuitableTracksAreMissing) {
    TempDir dir;
    ASSERT_TRUE(make_track(dir, 3, "ogg", 44100, 2));
    ASSERT_TRUE(make_track(dir, 3, "mp3", 44100, 2));
    ASSERT_TRUE(make_track(dir, 4, "mp3", 44100, 2));
    ASSERT_TRUE(make_track(dir, 5, "ogg", 44100, 1));
    ASSERT_TRUE(make_track(dir, 6, "ogg", 22050, 2));
    ASSERT_TRUE(make_track(dir, 7, "mp3", 22050, 2));
    std::string d = dir.str();
    const char* dirs[] = {d.c_str()};
    music_select_dir(dirs, 1);
    struct Case {
        int track, open, ogg;
    } cases[] = {{3, 1, 1}, {4, 1, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}};
    for (const Case& c : cases) {
        // There is no stop between the requests, so asking for an unsuitable track must also close
        // the one before it. g_track takes the requested number even when nothing opens.
        music_play(c.track);
        EXPECT_EQ(g_mopen, c.open) << c.track;
        EXPECT_EQ(g_mogg, c.ogg) << c.track;
        EXPECT_EQ(g_track, c.track);
    }
}

TEST_F(Music, TracksLoopAndAreNotRestartedByTheSameRequest) {
    TempDir dir;
    ASSERT_TRUE(make_track(dir, 3, "ogg", 44100, 2, 0.05));
    ASSERT_TRUE(make_track(dir, 4, "mp3", 44100, 2, 0.05));
    std::string d = dir.str();
    const char* dirs[] = {d.c_str()};
    music_select_dir(dirs, 1);
    for (int track : {3, 4}) {
        music_play(track);
        ASSERT_EQ(g_mopen, 1) << track;
        // Ten callbacks are 0.9 s, far past the 0.05 s track: the music keeps sounding.
        std::vector<int16_t> buf(2 * 4096);
        for (int cb = 0; cb < 10; ++cb) {
            // The length is in bytes: 4096 frames of two 16-bit samples. The 0.05 s track has
            // about 2205 frames, so it has to wrap within a single callback.
            audio_mix(reinterpret_cast<uint8_t*>(buf.data()), 4 * 4096);
            int peak = 0;
            for (int16_t v : buf) peak = std::max(peak, std::abs(int(v)));
            ASSERT_GT(peak, 1000) << "track " << track << " callback " << cb;
        }
        // The same request again does not restart it; after a stop it starts from the beginning.
        g_track = track;
        music_play(track);
        EXPECT_EQ(g_mopen, 1);
        music_stop();
        EXPECT_EQ(g_track, -1);
        EXPECT_EQ(g_mopen, 0);
    }
}

TEST_F(Music, TestDecodeReportsFrames) {
    TempDir dir;
    ASSERT_TRUE(make_track(dir, 3, "ogg", 44100, 2, 1.0));
    std::string d = dir.str();
    EXPECT_EQ(music_test_decode(3, 1000), -1);
    const char* dirs[] = {d.c_str()};
    music_select_dir(dirs, 1);
    // The limit is five times the track's 44100 frames, yet the count stays near one length: this
    // decode ends with the track and does not loop as playback does.
    long frames = music_test_decode(3, 220500);
    EXPECT_GE(frames, 44000);
    EXPECT_LE(frames, 44100 + 4096);
    // A missing track gives -2, which differs from the -1 returned while no folder is selected.
    EXPECT_EQ(music_test_decode(9, 10), -2);
}
