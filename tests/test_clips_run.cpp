// The clips and the credits in the real zarvok, headless under xvfb-run on the demo data: the intro's four
// clips before the menus, and the credits (started with ZV_CREDITS) with their clip, back into the menus.
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <string>

#ifdef ZARVOK_BIN

namespace {

using gametest::have_xvfb;
using gametest::in_order;
using gametest::Outcome;
using gametest::run;

Outcome run_demo(const std::string& env, int seconds) {
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    return gametest::run_for(seconds, "ZV_AUTOTEST=1 ZV_VIDEOTEST=1 ZV_SPEED=8 " + env, pac);
}

TEST(ClipsRun, TheIntroPlaysItsFourClipsThenTheMenus) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    Outcome r = run_demo("", 20);
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    EXPECT_NE(in_order(r.out, {"video hollogo 320x240\n", "video vorlix 320x240\n", "video zvlogo 320x240\n",
                               "video zvintro 320x240\n", "fe3d entry 0 "}),
              std::string::npos)
        << r.out;
}

TEST(ClipsRun, TheCreditsRunWithTheirClipAndEndInTheMenus) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    Outcome r = run_demo("ZV_CREDITS=1", 20);
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    EXPECT_EQ(r.out.find("video hollogo"), std::string::npos) << "no intro before the credits";
    EXPECT_NE(
        in_order(r.out, {"credits: start\n", "video credits 320x240\n", "credits: end\n", "fe3d entry 2 "}),
        std::string::npos)
        << r.out;
}

TEST(ClipsRun, WithoutTheVideoTestSwitchAnAutomatedRunSkipsIntroAndCredits) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    Outcome r = gametest::run_for(3, "ZV_AUTOTEST=1 ZV_CREDITS=1", pac);
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    EXPECT_EQ(r.out.find("credits: start"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("video "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fe3d entry 2 "), std::string::npos) << r.out;
}

// The developer's clip benchmark shows a new picture at every step of its clip.
TEST(ClipsRun, TheClipBenchmarkShowsANewPictureEveryStep) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    Outcome r =
        run("env ZV_AUTOTEST=1 xvfb-run -a " ZARVOK_BIN " '" + pac + "' --screen video --bench-frames 40");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("clip frames 40 of 320x240 at "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" times real time\n"), std::string::npos) << r.out;
}

} // namespace

#endif
