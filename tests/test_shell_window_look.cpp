// The window's first size on desktops of every size, its icon, and both in the real program.
#include "game_run.h"
#include "shell/window_look.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <string>

using namespace zv;

TEST(WindowLook, TheWindowKeeps4By3WithinTheUsableArea) {
    const struct {
        int uw, uh, w, h;
    } cases[] = {
        {0, 0, 1280, 960},                     // unknown area
        {1920, 1040, 1280, 960},               // room to spare
        {1366, 728, 968, 726},                 // a laptop with a panel: the height decides
        {1024, 1000, 1024, 768},               // a tall screen: the width decides
        {800, 600, 800, 600},    {2, 2, 4, 3}, // never nothing
    };
    for (const auto& c : cases) {
        const WindowSize s = initial_window_size(c.uw, c.uh);
        EXPECT_EQ(s.w, c.w) << c.uw << "x" << c.uh;
        EXPECT_EQ(s.h, c.h) << c.uw << "x" << c.uh;
    }
}

TEST(WindowLook, TheIconIsAZInARingOnADarkDisc) {
    static uint8_t px[ICON_SIZE * ICON_SIZE * 4];
    game_icon_rgba(px);
    auto at = [](int x, int y) { return px + (y * ICON_SIZE + x) * 4; };
    EXPECT_EQ(at(0, 0)[3], 0) << "corners are transparent";
    EXPECT_EQ(at(63, 63)[3], 0);
    const struct {
        int x, y, r, g, b;
    } opaque[] = {{32, 20, 240, 236, 226}, {32, 32, 240, 236, 226}, {32, 44, 240, 236, 226}, // the strokes
                  {32, 5, 226, 120, 24},   {5, 32, 226, 120, 24},                            // the ring
                  {10, 32, 24, 20, 40},    {32, 26, 24, 20, 40}};                            // the disc
    for (const auto& o : opaque) {
        const uint8_t* p = at(o.x, o.y);
        EXPECT_EQ(p[3], 255) << o.x << "," << o.y;
        EXPECT_EQ(p[0], o.r) << o.x << "," << o.y;
        EXPECT_EQ(p[1], o.g) << o.x << "," << o.y;
        EXPECT_EQ(p[2], o.b) << o.x << "," << o.y;
    }
}

#ifdef ZARVOK_BIN
// On an 800 x 600 desktop the window opens at 800 x 600 rather than 1280 x 960.
TEST(WindowLook, TheRealWindowFitsASmallDesktop) {
    if (!gametest::have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    gametest::Outcome r =
        gametest::run("env ZV_AUTOTEST=1 xvfb-run -a -s '-screen 0 800x600x24' " ZARVOK_BIN " '" + pac +
                      "' --p1 3 --p2 5 --bench-frames 2");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("frames 2 at 800x600: "), std::string::npos) << r.out;
}
#endif
