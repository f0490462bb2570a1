// The DOS menus' clips and the fighter information screen in the real game, headless on the forge's DOS
// data: the boot's publisher clip on screen, and the information screen of a fighter with its portrait clip,
// name plate and typed description.
#include "fixtures.h"
#include "game_run.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

struct DosClipsRun : ::testing::Test {
    zvtest::TempDir tmp;
    std::string shot = tmp.str() + "/shot.ppm";
    void SetUp() override {
        if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    Picture after(const std::string& env, int frames) {
        std::string out;
        Picture p = dos_menus_picture(zvtest::demo_dir() + "/dos", env, frames, shot, &out);
        EXPECT_EQ(p.w, 320) << out;
        return p;
    }
    static bool same(const Picture& a, const Picture& b, int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (a.rgb(x, y) != b.rgb(x, y)) return false;
        return true;
    }
    static int lit(const Picture& p, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += !p.black(x, y);
        return n;
    }
};

// The boot opens with the publisher's clip, its emblem in the middle of the screen; with ZV_NOVIDEO the
// first frame is black.
TEST_F(DosClipsRun, BootShowsThePublisherClip) {
    Picture clip = after("ZV_DOSFE_STATE=9", 10);
    ASSERT_EQ(clip.h, 200);
    EXPECT_GT(lit(clip, 140, 80, 40, 40), 40 * 40 / 2);
    Picture none = after("ZV_NOVIDEO=1 ZV_DOSFE_STATE=9", 1);
    ASSERT_EQ(none.h, 200);
    EXPECT_EQ(lit(none, 0, 0, 320, 200), 0);
}

// Fighter 3's information screen, long enough for the description to be typing: the portrait window, the
// name plate, and the description typing and the portrait moving between an early and a later frame.
TEST_F(DosClipsRun, InformationScreenOfAFighter) {
    Picture p = after("ZV_DOSFE_STATE=36 ZV_DOSFE_FIGHTER=3", 60);
    ASSERT_EQ(p.h, 200);
    EXPECT_GT(lit(p, 64, 16, 80, 96), 80 * 96 * 9 / 10) << "the portrait fills its window";
    EXPECT_GT(lit(p, 167, 18, 81, 14), 81 * 14 / 2) << "the name plate";
    Picture early = after("ZV_DOSFE_STATE=36 ZV_DOSFE_FIGHTER=3", 2);
    EXPECT_FALSE(same(p, early, 102, 121, 168, 40)) << "the description is being typed";
    EXPECT_FALSE(same(p, early, 64, 16, 80, 96)) << "the portrait moves";
}

} // namespace
