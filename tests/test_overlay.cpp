/*
 * Checks the overlay's plain calculations by direct calls with no shared state: fitting the
 * virtual screen into a window, finding digit cells in a strip, and turning palette pixels into
 * padded RGBA.
 */
#include "ui/overlay_core.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(Overlay, VirtualScreenPlacement) {
    // The smaller ratio sets the scale: 720 / 480 = 1.5, so 640 becomes 960 and (1280 - 960) / 2 =
    // 160 is left on each side.
    OverlaySpace wide = overlay_space(1280, 720);
    EXPECT_FLOAT_EQ(wide.sc, 1.5f);
    EXPECT_FLOAT_EQ(wide.ox, 160);
    EXPECT_FLOAT_EQ(wide.oy, 0);
    OverlaySpace tall = overlay_space(640, 960);
    EXPECT_FLOAT_EQ(tall.sc, 1);
    EXPECT_FLOAT_EQ(tall.ox, 0);
    EXPECT_FLOAT_EQ(tall.oy, 240);
}

TEST(Overlay, DigitStrips) {
    int a = -1, b = -1;
    // The timer strip has an eleventh cell after the digits, so 10 is valid here but not for the
    // round strip.
    EXPECT_EQ(ui_timer_digit_x(10, &a, &b), 1);
    EXPECT_EQ(a, 240);
    EXPECT_EQ(b, 264);
    EXPECT_EQ(ui_timer_digit_x(11, &a, &b), 0);
    EXPECT_EQ(ui_round_digit_x(1, &a, &b), 1);
    EXPECT_EQ(a, 30);
    EXPECT_EQ(b, 44);
    EXPECT_EQ(ui_round_digit_x(10, &a, &b), 0);
    EXPECT_EQ(ui_round_digit_x(-1, &a, &b), 0);
}

TEST(Overlay, SpritePixelsKeysAndPadding) {
    Rgb pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(255 - i), 7};
    const uint8_t px[2 * 3] = {0, 1, 2, 5, 0, 9}; // 3 wide, 2 high
    struct Case {
        int key;
        int opaque; // how many of the six pixels stay visible
    } cases[] = {{KEY_NONE, 6}, {KEY_LOW, 3}, {0, 4}, {9, 5}};
    for (const Case& c : cases) {
        SpritePixels s = make_sprite_pixels(px, 3, 2, 3, pal, c.key);
        EXPECT_EQ(s.tw, 4);
        EXPECT_EQ(s.th, 2);
        // Width 3 is padded to 4, so the picture ends at u = 3 / 4.
        EXPECT_FLOAT_EQ(s.u1, 0.75f);
        EXPECT_FLOAT_EQ(s.v1, 1.0f);
        int visible = 0;
        for (size_t i = 3; i < s.rgba.size(); i += 4) visible += s.rgba[i] == 255;
        EXPECT_EQ(visible, c.opaque) << c.key;
        EXPECT_EQ(s.rgba[3 * 4 + 3], 0) << "padding column";
    }
    SpritePixels s = make_sprite_pixels(px, 3, 2, 3, pal, KEY_NONE);
    EXPECT_EQ(s.rgba[(1 * 4 + 2) * 4 + 0], 9); // row 1, column 2 takes palette entry 9
    EXPECT_EQ(s.rgba[(1 * 4 + 2) * 4 + 1], 246);
}
