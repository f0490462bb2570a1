// The DOS title: the door sheet, the menu barrel and the publisher's still picture.
//
// The door sheet "doors.cmp" (a 320 x 200 picture; offsets in pixels of the sheet, x, y, w x h):
//   (0, 0) 160 x 100      the top-left door quarter; the other three are its mirrors
//   (160, 0) 160 x 44     the upper frame band, left side (the right side is its mirror)
//   (160, 44) 80 x 56     the frame piece toward the centre, left side
//   (240, 44) 80 x 56     the clamp that drops in from above, left side
//   (0, 100) 48 x 100     the pillar beside the barrel, left side
//   (48, 100) 46 x 56     the sill below the barrel, left half
//   (96, 120) 220 x 36    the menu plate (sheet byte 38496)
//   (112, 156) 176 x 44   the emblem (sheet byte 50032)
// Index 0 is transparent in every piece but the door quarter.
#include "content.h"
#include "front_look.h"

#include <algorithm>
#include <cmath>

namespace zvforge {

namespace {

constexpr int MENU_COLOURS = 112, BARREL_RAMP = 118, BARREL_TOP = 128;
constexpr int DOOR = 129; // 24 entries of the door's blued steel, dark to light
constexpr int FIRE = 160; // 16 entries of the emblem's fire, dark red to white

Palette title_palette() {
    Palette p = menu_palette({6, 4, 18}, {60, 40, 110});
    for (int i = 0; i < 6; ++i) p[size_t(MENU_COLOURS + i)] = {255, 255, 255};
    ramp(p, BARREL_RAMP, BARREL_TOP - BARREL_RAMP + 1, {0, 0, 0}, {255, 226, 150});
    ramp(p, DOOR, 24, {8, 14, 26}, {150, 190, 220});
    ramp(p, FIRE, 8, {90, 0, 0}, {255, 140, 0});
    ramp(p, FIRE + 8, 8, {255, 160, 20}, {255, 255, 230});
    return p;
}

uint8_t door(int s) {
    return uint8_t(DOOR + std::clamp(s, 0, 23));
}

// The top-left quarter of the closed blast door; its bottom-right corner is the door's centre.
void door_quarter(Canvas& c) {
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x) {
            int s = 9 + int(noise(unsigned(x), unsigned(y / 2), 3) % 3);
            // Plates of 40 x 25 with a bevel.
            int px = x % 40, py = y % 25;
            if (px == 0 || py == 0) s = 17;
            if (px == 39 || py == 24) s = 3;
            // Rivets along the plates' edges.
            if ((px == 4 || px == 35) && (py == 4 || py == 20)) s = 20;
            // Hazard chevrons along the seams of the door (its centre lines).
            if (x >= 146 && ((x + y) / 6) % 2 == 0) s = 1;
            if (y >= 88 && ((x + y) / 6) % 2 == 0) s = 1;
            // The lock ring around the centre.
            float d = std::hypot(float(160 - x), float(100 - y));
            if (d < 46) s = 6 + int(d) % 5;
            if (d >= 46 && d < 52) s = 21 - int(d - 46);
            if (d >= 52 && d < 54) s = 2;
            if (d < 30) s = 14 - int(d / 4);
            // Bolts on the ring.
            for (int k = 0; k < 4; ++k) {
                float a = 3.14159265f * (1.0f + float(k) / 6.f + 1.f / 12.f);
                float bx = 160 + 38 * std::cos(a), by = 100 + 38 * std::sin(a);
                if (std::hypot(float(x) - bx, float(y) - by) < 3.5f) s = 22;
            }
            c.set(x, y, door(s));
        }
}

// A bevelled steel girder over a rectangle of the sheet, with rivets every 16 pixels.
void girder(Canvas& c, int x0, int y0, int x1, int y1) {
    steel_panel(c, x0, y0, x1, y1);
    for (int x = x0 + 6; x < x1 - 3; x += 16)
        for (int y : {y0 + 4, y1 - 6}) {
            c.set(x, y, steel(15));
            c.set(x + 1, y, steel(12));
            c.set(x, y + 1, steel(9));
            c.set(x + 1, y + 1, steel(3));
        }
}

void frame_pieces(Canvas& c) {
    // The upper band: a girder along the top, teeth hanging below it toward the centre.
    girder(c, 160, 0, 320, 30);
    for (int x = 160; x < 320; ++x)
        for (int y = 30; y < 44; ++y)
            if ((x - 160) % 20 < 12 && y - 30 < 14 - (x - 160) % 20)
                c.set(x, y, steel(5 + (x - 160) % 20 / 2));
    // The piece toward the centre: a bracket with a sloped inner edge.
    for (int y = 44; y < 100; ++y)
        for (int x = 160; x < 240; ++x)
            if (x - 160 < 80 - (y - 44) / 2 && y - 44 < 40 + (x - 160) / 5)
                c.set(x, y, door(6 + (x + y) % 4));
    girder(c, 160, 44, 240, 56);
    // The clamp: a gold jaw on a rod.
    c.rect(274, 44, 286, 80, steel(8));
    for (int y = 80; y < 100; ++y)
        for (int x = 244; x < 316; ++x)
            if (std::abs(x - 280) < 36 - (y - 80)) c.set(x, y, uint8_t(GOLD + 7 - (y - 80) / 3));
    // The pillar beside the barrel: its inner edge follows the barrel's curve.
    for (int y = 100; y < 200; ++y) {
        float t = float(y - 100) / 100.f;
        int inner = 48 - int(10 * std::sin(t * 3.14159265f));
        for (int x = 0; x < inner; ++x) c.set(x, y, x >= inner - 3 ? uint8_t(GOLD + 6) : door(8 + x % 8));
    }
    // The sill.
    girder(c, 48, 100, 94, 116);
    for (int y = 116; y < 156; ++y)
        for (int x = 48; x < 94; ++x)
            if (x - 48 > (y - 116)) c.set(x, y, door(4 + (y % 6)));
}

void menu_plate(Canvas& c) {
    const int x0 = 96, y0 = 120;
    girder(c, x0, y0, x0 + 220, y0 + 36);
    inset(c, x0 + 14, y0 + 8, x0 + 206, y0 + 28, steel(1));
    const std::string t = "SELECT GAME MODE";
    shaded_text(c, t, x0 + 110 - shaded_width(t, 1) / 2, y0 + 11, 1, 2,
                {GOLD + 7, GOLD + 6, GOLD + 5, GOLD + 4, GOLD + 3}, GOLD);
}

void emblem(Canvas& c) {
    const int x0 = 112, y0 = 156;
    // A blade behind the name, then the name in fire.
    for (int x = 0; x < 176; ++x) {
        int half = 5 - std::abs(x - 88) / 18;
        for (int y = 22 - half; y <= 22 + half; ++y) c.set(x0 + x, y0 + y, steel(8 + half));
    }
    const std::string name = "ZARVOK";
    std::vector<uint8_t> fire;
    for (int i = 15; i >= 2; --i) fire.push_back(uint8_t(FIRE + i));
    // Centred with room for the shadow inside the 176 columns.
    shaded_text(c, name, x0 + (175 - shaded_width(name, 5)) / 2, y0 + 5, 5, 5, fire, steel(0));
}

// The barrel: 112 x 128, sixteen rows a face; face k's label is centred on its row 16 k + 9, in menu colour
// 112 + k, so that only the selected item lights. Faces 5 to 7 are blank.
Canvas barrel() {
    constexpr const char* ITEMS[5] = {"ONE PLAYER", "TWO PLAYERS", "TOURNAMENT", "CONFIGURATION", "QUIT"};
    Canvas c(112, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 112; ++x) {
            int r = y % 16;
            int s = 6 + int(noise(unsigned(x / 4), unsigned(y), 11) % 3);
            if (x < 6 || x >= 106) s = 3 + (x == 2 || x == 109);
            if (r == 1 || r == 2) s = 1; // the groove between faces
            if (r == 3) s = 9;
            if ((x == 3 || x == 108) && r == 9) s = 10; // rivets in the rims
            c.set(x, y, uint8_t(BARREL_RAMP + s));
        }
    for (int k = 0; k < 5; ++k) {
        const std::string t = ITEMS[k];
        const uint8_t lit = uint8_t(MENU_COLOURS + k);
        shaded_text(c, t, 56 - shaded_width(t, 1) / 2, 16 * k + 6, 1, 1, {lit}, BARREL_RAMP + 2);
    }
    // Blank faces get a row of studs.
    for (int k = 5; k < 8; ++k)
        for (int x = 14; x < 100; x += 12)
            c.set(x, 16 * k + 9, BARREL_TOP), c.set(x + 1, 16 * k + 10, BARREL_RAMP + 3);
    return c;
}

// The publisher's still: a four-pointed star over the name, on black.
void publisher(DataSet& ds) {
    Palette p{};
    ramp(p, 1, 32, {10, 6, 30}, {255, 255, 255});
    ramp(p, 40, 16, {40, 30, 60}, {200, 190, 230});
    Canvas c(SHEET_W, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < SHEET_W; ++x) {
            float dx = float(x - 160), dy = float(y - 70);
            float r = std::hypot(dx, dy);
            float arm = std::min(std::abs(dx), std::abs(dy)) * 6 + r * 0.6f;
            int v = int(32 - arm / 3);
            if (r < 9) v = 32;
            if (v > 0) c.set(x, y, uint8_t(std::min(v, 32)));
        }
    std::vector<uint8_t> white;
    for (int i = 32; i >= 18; --i) white.push_back(uint8_t(i));
    shaded_text(c, "VORLIX", 160 - shaded_width("VORLIX", 5) / 2, 112, 5, 4, white, 41);
    const std::string line = "(C) 1996 VORLIX  ALL RIGHTS RESERVED";
    shaded_text(c, line, 160 - shaded_width(line, 1) / 2, 176, 1, 1, {50}, 0);
    ds.add("revur/front/qelcopy.cmp", front_file(p, c), DOS);
}

} // namespace

void forge_front_title(DataSet& ds) {
    const Palette pal = title_palette();
    Canvas sheet(SHEET_W, 200);
    door_quarter(sheet);
    frame_pieces(sheet);
    menu_plate(sheet);
    emblem(sheet);
    ds.add("revur/front/doors.cmp", front_file(pal, sheet), DOS);
    Canvas b = barrel();
    ds.add("revur/front/barrel.cmp", cmp_encode(dos_picture(b.w, b.h, pal, b.px), true), DOS);
    publisher(ds);
}

} // namespace zvforge
