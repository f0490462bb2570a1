// The clip queue: the folders in their order, clips missing or damaged, frames paced against the clock with
// late ones caught up, the last picture held 70 ms, and the keys that end a clip or the whole queue.
#include "clip_fixture.h"
#include "game/config.h"
#include "game/state.h"
#include "match/clips.h"
#include "match/exits.h"
#include "shell/hotkeys.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zv;
using cliptest::clip_file;
using cliptest::ClipDirs;
using cliptest::frame_colour;

namespace {

// Counts how often a queue reported its end. It is a global because the callback receives nothing
// but the Game.
int g_done = 0;
void count_done(Game&) {
    g_done += 1;
}

class MatchClips : public ::testing::Test {
  protected:
    std::unique_ptr<Game> game = std::make_unique<Game>();
    // Must be declared after game, since members are initialised in the order of their
    // declaration.
    Game& g = *game;
    ClipDirs dirs;
    void SetUp() override {
        // These globals outlive a single test, so each test starts by clearing them. Starting in
        // ST_FE3D makes it visible whether a queue switched the state to ST_VIDEO.
        g_done = 0;
        g_fe_ok = 0;
        g_dos_fe = 0;
        g_exit = ExitLog{};
        g.flow.state = ST_FE3D;
    }
    void play(std::initializer_list<const char*> names) {
        // This array is gone when play returns, while the queue may still have names to reach. The
        // names themselves are string literals and stay valid.
        std::vector<const char*> v(names);
        play_videos(g, v.data(), int(v.size()), count_done);
    }
    // The colour of the picture the queue shows now (its first pixel).
    uint32_t shown() const {
        const std::vector<uint8_t>& f = g.clips.frame;
        // Packs the pixel as 0xRRGGBB. The value for an empty frame has its top byte set, so it
        // can never equal a real colour.
        return f.size() < 3 ? 0xffffffffu : uint32_t(f[0]) << 16 | uint32_t(f[1]) << 8 | f[2];
    }
};

TEST_F(MatchClips, TheFoldersAreSearchedInOrderAndAClipFoundNowhereIsSkipped) {
    dirs.put(4, "first", clip_file(48, 16, {0}));
    dirs.put(1, "first", clip_file(16, 16, {0}));
    dirs.put(3, "third", clip_file(32, 8, {0}));
    play({"first", "nowhere", "third"});
    ASSERT_EQ(g.flow.state, ST_VIDEO);
    EXPECT_EQ(g.clips.frame_w, 16) << "the second folder comes before the fifth";
    // vq_i is the entry to try next, not the one playing: it is 1 while entry 0 is on screen.
    EXPECT_EQ(g.clips.vq_i, 1);
    // Ending a clip opens the next playable one within the same call, without waiting for a
    // video_update.
    video_key(g, 'x');
    ASSERT_EQ(g.flow.state, ST_VIDEO);
    EXPECT_EQ(g.clips.frame_w, 32) << "the missing clip was passed over";
    EXPECT_EQ(g.clips.frame_h, 8);
    EXPECT_EQ(g_done, 0);
    video_key(g, 'x');
    EXPECT_EQ(g_done, 1);
    EXPECT_FALSE(g.clips.vid.p);
    EXPECT_EQ(g.clips.vq_n, 0);
    EXPECT_EQ(g.clips.vq_done, nullptr);
}

TEST_F(MatchClips, AQueueWithNothingPlayableEndsAtOnce) {
    cliptest::write(zv::g_vid_dirs[0] + "junk.kvp", {'K', 'V', 'P', 'P', 1, 0});
    cliptest::write(zv::g_vid_dirs[2] + "empty.kvp", {});
    play({"junk", "empty", "absent"});
    // No video_update has run, so the callback came from inside play_videos itself.
    EXPECT_EQ(g_done, 1);
    EXPECT_EQ(g.flow.state, ST_FE3D) << "the queue never took the screen";
    EXPECT_EQ(g_exit.videos, 1);
    EXPECT_STREQ(g_exit.video, "junk");
}

TEST_F(MatchClips, TheLastPictureStaysUp70msAfterTheDataEnds) {
    dirs.put(0, "a", clip_file(16, 16, {0, 100, 200}));
    play({"a"});
    video_update(g, 0);
    EXPECT_EQ(shown(), frame_colour(0));
    video_update(g, 0.099);
    EXPECT_EQ(shown(), frame_colour(0)) << "the second frame is not due yet";
    // The clock now stands at 0.099 + 0.101 = 0.2 s, so the frames at 100 and 200 ms are both due
    // and the later one is shown. The data ends there, and the hold is counted from 0.2.
    video_update(g, 0.101);
    EXPECT_EQ(shown(), frame_colour(2));
    EXPECT_EQ(g.clips.vid_eof, 1);
    EXPECT_DOUBLE_EQ(g.clips.vid_end, 0.2);
    video_update(g, 0.069);
    EXPECT_TRUE(g.clips.vid.p) << "still held at 69 ms";
    EXPECT_EQ(g_done, 0);
    // 0.2 + 0.069 + 0.002 = 0.271 s, just past the end of the hold at 0.27.
    video_update(g, 0.002);
    EXPECT_FALSE(g.clips.vid.p);
    EXPECT_EQ(g_done, 1);
}

TEST_F(MatchClips, AfterAStallEveryOverdueFrameIsDecodedInOneStepAndTheLatestShown) {
    std::vector<uint32_t> ts;
    for (int k = 0; k < 10; ++k) ts.push_back(uint32_t(50 * k));
    dirs.put(0, "a", clip_file(16, 16, ts));
    play({"a"});
    video_update(g, 0);
    const uint32_t before = g.clips.frame_serial;
    video_update(g, 0.4);
    EXPECT_EQ(g.clips.frame_serial - before, 8u) << "frames at 50 .. 400 ms";
    EXPECT_EQ(shown(), frame_colour(8));
    // The tenth frame, at 450 ms, has been read but is not due at 400 ms, so it waits and the clip
    // has not reached its end.
    EXPECT_EQ(g.clips.vid_pending, 1);
    EXPECT_EQ(g.clips.vid_ts, 450u);
    EXPECT_EQ(g.clips.vid_eof, 0);
}

TEST_F(MatchClips, ADamagedClipEndsWhereItsDataBreaks) {
    zvforge::Bytes whole = clip_file(16, 16, {0, 100, 200, 300});
    zvforge::Bytes cut(whole.begin(), whole.end() - 40);
    dirs.put(0, "cut", cut);
    dirs.put(0, "next", clip_file(24, 16, {0}));
    play({"cut", "next"});
    ASSERT_EQ(g.clips.frame_w, 16);
    // The two clips differ in width, so frame_w tells which one is on. The limit of ten steps
    // makes a clip that never ends fail the test instead of hanging it, and stopping at the change
    // leaves the second clip playing.
    for (int k = 0; k < 10 && g.clips.frame_w == 16; ++k) video_update(g, 0.1);
    EXPECT_EQ(g.clips.frame_w, 24) << "the cut clip ended and the queue went on";
    EXPECT_EQ(g_done, 0);
}

TEST_F(MatchClips, EscapeEndsTheQueueAnotherKeyTheClipAndF11NeitherOfThem) {
    // The second frame at 1000 ms keeps each clip running well past the 10 ms update, so only a
    // key can end it.
    for (const char* n : {"a", "b", "c"}) dirs.put(0, n, clip_file(16, 16, {0, 1000}));
    struct Case {
        int key;
        int ret;  // video_key's answer
        int next; // the queue entry to try next afterwards
        int done, esc;
        bool playing;
    };
    const Case cases[] = {
        {VK_F11, 1, 1, 0, 0, true},
        {' ', 0, 2, 0, 0, true},
        {VK_ESCAPE, 0, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        g_done = 0;
        g.flow.state = ST_FE3D;
        play({"a", "b", "c"});
        video_update(g, 0.01);
        EXPECT_EQ(video_key(g, c.key), c.ret);
        EXPECT_EQ(bool(g.clips.vid.p), c.playing);
        EXPECT_EQ(g.clips.vq_i, c.next);
        EXPECT_EQ(g_done, c.done);
        EXPECT_EQ(g.clips.vid_esc, c.esc);
        // Closes a queue that still plays, so the next case starts without one and the callback
        // has run exactly once in every case.
        if (g.clips.vid.p) video_key(g, VK_ESCAPE);
        EXPECT_EQ(g_done, 1) << "Escape always ends the queue with its callback";
    }
}

// Full screen by Alt+Enter as by F11, pressed as a player presses it: Alt goes down first, and is no key of
// its own that would end the clip.
TEST_F(MatchClips, AltEnterSwitchesFullScreenWithoutEndingTheClip) {
    dirs.put(0, "a", clip_file(16, 16, {0, 1000}));
    dirs.put(0, "b", clip_file(16, 16, {0, 1000}));
    struct Press {
        int key, sc, mod;
    };
    const struct Case {
        const char* what;
        std::vector<Press> presses;
    } cases[] = {
        {"left Alt, Enter", {{KC_LALT, 226, 0x0100}, {KC_RETURN, 40, 0x0100}}},
        {"right Alt, Enter", {{KC_RALT, 230, 0x0200}, {KC_RETURN, 40, 0x0200}}},
        {"F11", {{KC_F11, 68, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must start windowed, because the keys toggle the setting and 1 is expected
        // afterwards.
        g_cfg.fullscreen = 0;
        g.flow.state = ST_FE3D;
        play({"a", "b"});
        video_update(g, 0.01);
        for (const Press& p : c.presses) key_dispatch(g, p.key, p.sc, p.mod);
        EXPECT_EQ(g_cfg.fullscreen, 1);
        EXPECT_EQ(g.flow.state, ST_VIDEO);
        EXPECT_TRUE(g.clips.vid.p);
        // Had Alt or Enter ended the clip, the second one would be playing and vq_i would be 2.
        EXPECT_EQ(g.clips.vq_i, 1) << "the first clip still plays";
        key_dispatch(g, KC_ESCAPE, 41, 0);
    }
    // SetUp does not reset g_cfg, so the switched setting would otherwise carry over into later
    // tests.
    g_cfg = Config{};
}

TEST_F(MatchClips, ANewQueueReplacesAPlayingOne) {
    dirs.put(0, "a", clip_file(16, 16, {0, 1000}));
    dirs.put(0, "b", clip_file(32, 16, {0, 1000}));
    play({"a"});
    video_update(g, 0.1);
    play({"b"});
    EXPECT_EQ(g.clips.frame_w, 32);
    EXPECT_EQ(g.clips.vq_n, 1);
    video_key(g, ' ');
    EXPECT_FALSE(g.clips.vid.p);
    // The count covers both queues: the replaced one is dropped without its callback, and the
    // single call comes from the second.
    EXPECT_EQ(g_done, 1) << "only the queue that was playing at the end calls back";
}

TEST_F(MatchClips, TheLoseClipLeadsToTheTitle) {
    dirs.put(2, "lose", clip_file(16, 16, {0}));
    const char* lose[] = {"lose"};
    // Called directly, because play always passes count_done and this test needs the real
    // callback.
    play_videos(g, lose, 1, after_lose_video);
    EXPECT_EQ(g.flow.state, ST_VIDEO);
    EXPECT_EQ(g_exit.video_done, &after_lose_video);
    video_key(g, ' ');
    EXPECT_EQ(g_exit.fe_entries, 1);
    EXPECT_EQ(g_exit.fe_entry, 0);
}

TEST_F(MatchClips, VideosAreAllowedUnlessAnAutomatedRunOrTheSwitchSaysNo) {
    using zvtest::EnvVar;
    EXPECT_TRUE(videos_allowed());
    {
        EnvVar a("ZV_AUTOTEST");
        EXPECT_FALSE(videos_allowed());
        EnvVar v("ZV_VIDEOTEST");
        EXPECT_TRUE(videos_allowed());
        // The variables add up inside this block: ZV_VIDEOTEST overrides ZV_AUTOTEST, and
        // ZV_NOVIDEO overrides both.
        EnvVar n("ZV_NOVIDEO");
        EXPECT_FALSE(videos_allowed());
    }
    EnvVar n("ZV_NOVIDEO");
    EXPECT_FALSE(videos_allowed());
}

TEST_F(MatchClips, ACopyOfTheGameTakesItsOwnCopyOfTheClip) {
    dirs.put(0, "a", clip_file(16, 16, {0, 100, 200}));
    play({"a"});
    video_update(g, 0.05);
    auto copy = std::make_unique<Game>(g);
    EXPECT_EQ(game_checksum(*copy), game_checksum(g));
    ASSERT_TRUE(copy->clips.vid.p);
    // The copy has a clip object of its own, yet the checksums above agree, so the checksum does
    // not depend on where that object lies.
    EXPECT_NE(copy->clips.vid.p.get(), g.clips.vid.p.get());
    video_update(g, 0.1);
    video_update(*copy, 0.1);
    // At 0.15 s both games show the frame of 100 ms. With a shared reading position, one game's
    // update would have moved the other's clip on.
    EXPECT_EQ(shown(), frame_colour(1));
    EXPECT_EQ(game_checksum(*copy), game_checksum(g)) << "both run on alike";
    // Only g moves on, to 0.25 s and the frame of 200 ms, so the two must now differ.
    video_update(g, 0.1);
    EXPECT_NE(game_checksum(*copy), game_checksum(g));
}

} // namespace
