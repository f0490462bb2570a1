// The DOS menus' screen pictures: information, scores, selection, versus, tournament and configuration, and
// the key-name table. Each is a 320 x 200 DOS picture whose extra sheets (from byte 64800) carry what the
// screen cuts from it:
//   playinfo   64800 + k x 4480: eight name plates 81 x 14; 100640: the terminal font (ink 32)
//   hiscore    64800: the menu font
//   statistx   64800: the terminal font (ink 32)
//   select1p   64800: the menu font; 73801: the doors 96 x 96; 73900: the strip frame 40 x 36
//   select2p   64800: the menu font; 73760: player 1's strip frame 40 x 35; 73801: the doors;
//              85280: player 2's strip frame 40 x 36
//   seltvs     64800: the menu font
//   register   64800: the terminal font; 72480: the configuration font
//   tree_fg, tourrank
//              80800 + (i / 4) x 10240 + (i % 4) x 40: portrait i (40 x 32), i = fighter - 1, 8 the unknown
//              player; 65000: the configuration font; 111520: the terminal font with clear cells
//   configmn, configsc
//              64800: the four buttons 48 x 24 (normal, selected 7680 on, pressed 15360 on), each drawn in
//              its columns 8 to 46 (the save button's last column is the reload button's first); 65000: the
//              configuration font
// The configuration font at 65000 starts 200 columns into its sheet, so its space glyph (9720 on) wraps to
// rows 31 to 40 of columns 0 to 7: nothing else may be drawn there.
// The selection pictures keep their face strip in rows 168 to 199: fighter k + 1 at x = 40 k.
#include "content.h"
#include "fighter_body.h"
#include "front_look.h"
#include "key_names.h"

#include <algorithm>
#include <cmath>

namespace zvforge {

namespace {

constexpr size_t ROW = SHEET_W;
// The canvas index of a byte offset into the decoded file.
constexpr size_t sheet(size_t ofs) {
    return ofs - PIXELS_AT;
}
int sheet_x(size_t ofs) {
    return int(sheet(ofs) % ROW);
}
int sheet_y(size_t ofs) {
    return int(sheet(ofs) / ROW);
}

std::string fighter_name(int n) {
    std::string s = LOOKS[size_t(n)].name;
    for (char& ch : s) ch = char(toupper(uint8_t(ch)));
    return s;
}

constexpr int STRIP_ROWS = 32;

const std::vector<uint8_t> GOLD_TEXT = {GOLD + 7, GOLD + 6, GOLD + 5, GOLD + 4, GOLD + 3};
const std::vector<uint8_t> ICE_TEXT = {23, 22, 21, 20, 19};

// A picture with room for its sheets: 200 rows of picture and `extra` rows below.
Canvas picture(int extra_rows) {
    return Canvas(SHEET_W, 200 + extra_rows);
}

// A window of a w x h picture area, framed in steel `frame` pixels wide, with a dark face.
void window(Canvas& c, int x, int y, int w, int h, uint8_t face = 0, int frame = 4) {
    for (int k = frame; k >= 1; --k)
        for (int j = y - k; j < y + h + k; ++j)
            for (int i = x - k; i < x + w + k; ++i) c.set(i, j, steel(k == frame ? 2 : k == 1 ? 13 : 8));
    inset(c, x, y, x + w, y + h, face);
}

// A title in the picture itself, in gold letters.
void caption(Canvas& c, const std::string& s, int cx, int y, int sy = 2) {
    shaded_text(c, s, cx - shaded_width(s, 1) / 2, y, 1, sy, GOLD_TEXT, steel(0));
}

void face_strip(Canvas& c) {
    for (int k = 0; k < 8; ++k) fighter_face(c, 40 * k, 168, k + 1);
}

// Sliding doors: the left one's leading edge is column 47, the right one's column 48; hazard stripes along
// both.
void doors_sprite(Canvas& c, int x0, int y0) {
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            int edge = x < 48 ? 47 - x : x - 48; // distance from the leading edge
            int s = 6 + int(noise(unsigned(x / 2), unsigned(y), 5) % 3);
            if (y % 24 == 0) s = 12;
            if (y % 24 == 23) s = 2;
            uint8_t v = steel(s);
            if (edge < 6) v = ((y + edge) / 4) % 2 ? uint8_t(GOLD + 6) : steel(1);
            if (edge == 0) v = steel(14);
            c.set(x0 + x, y0 + y, v);
        }
}

// The frame that marks the chosen face on the strip: a gold border round the strip's 32 rows, clear inside.
// The screens draw the sprite taller than the strip (36 rows from 4 rows above player 2's strip, 35 rows
// from player 1's); the ring sits on the strip from sprite row `ring_y` and the rows beyond it stay clear,
// so the frame never covers the names above a strip or the backdrop below one.
void strip_frame(Canvas& c, int x0, int y0, int ring_y) {
    for (int y = 0; y < STRIP_ROWS; ++y)
        for (int x = 0; x < 40; ++x) {
            int d = std::min(std::min(x, 39 - x), std::min(y, STRIP_ROWS - 1 - y));
            if (d < 3) c.set(x0 + x, y0 + ring_y + y, uint8_t(GOLD + 7 - 2 * d));
        }
}

void name_plate(Canvas& c, int x0, int y0, const std::string& name) {
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 81; ++x)
            c.set(x0 + x, y0 + y, x == 0 || y == 0 ? steel(13) : x == 80 || y == 13 ? steel(2) : steel(5));
    shaded_text(c, name, x0 + 41 - shaded_width(name, 1) / 2, y0 + 4, 1, 1, {GOLD + 7}, steel(1));
}

void info_screen(DataSet& ds) {
    Palette pal = menu_palette({4, 16, 20}, {40, 110, 120});
    Canvas c = picture(136);
    backdrop(c, 0, 200, 1);
    window(c, 64, 16, 80, 96);              // the portrait
    window(c, 167, 18, 81, 14);             // the name plate
    window(c, 102, 121, 168, 40, steel(1)); // the description
    caption(c, "FIGHTER PROFILE", 207, 50);
    caption(c, "PRESS FIRE", 207, 80, 1);
    for (int k = 0; k < 8; ++k) name_plate(c, 0, 200 + 14 * k, fighter_name(k + 1));
    term_font(c, sheet(100640), TERM_GREEN, steel(1));
    ds.add("revur/front/playinfo.cmp", front_file(pal, c), DOS);
}

void score_screens(DataSet& ds) {
    {
        Palette pal = menu_palette({10, 2, 24}, {80, 30, 120});
        Canvas c = picture(28);
        backdrop(c, 0, 200, 2);
        for (int y = 36; y < 184; y += 16) c.rect(0, y, 320, y + 1, back(1)); // faint ruling under the rows
        menu_font(c, sheet(EXTRA_AT));
        ds.add("revur/front/hiscore.cmp", front_file(pal, c), DOS);
    }
    {
        Palette pal = menu_palette({2, 8, 6}, {20, 60, 40});
        Canvas c = picture(24);
        backdrop(c, 0, 200, 3);
        window(c, 8, 8, 304, 184, steel(1));
        term_font(c, sheet(EXTRA_AT), TERM_GREEN, steel(1));
        ds.add("revur/front/statistx.cmp", front_file(pal, c), DOS);
    }
}

void selection_screens(DataSet& ds) {
    const Palette pal = menu_palette({16, 4, 4}, {120, 50, 30});
    {
        Canvas c = picture(124);
        backdrop(c, 0, 168, 4);
        window(c, 80, 25, 96, 96);
        c.rect(40, 0, 216, 18, back(0)); // behind the fighter's name
        window(c, 240, 28, 38, 18);      // the countdown
        caption(c, "TIME", 259, 50, 1);
        caption(c, "CHOOSE", 259, 80);
        caption(c, "YOUR", 259, 98);
        caption(c, "FIGHTER", 259, 116);
        face_strip(c);
        menu_font(c, sheet(EXTRA_AT));
        doors_sprite(c, sheet_x(73801), sheet_y(73801));
        strip_frame(c, sheet_x(73900), sheet_y(73900), 4);
        ds.add("revur/front/select1p.cmp", front_file(pal, c), DOS);
    }
    {
        // Rows 0 to 126 show from screen row 34: the screen's row y is picture row y - 34.
        Canvas c = picture(124);
        backdrop(c, 0, 127, 5);
        c.rect(0, 127, 320, 168, 0);
        // Thin frames: the names go two rows under the portraits, on a dark band down to player 2's strip.
        for (int p = 0; p < 2; ++p) window(c, p ? 212 : 12, 16, 96, 96, 0, 2);
        c.rect(0, 114, 320, 127, back(0));
        window(c, 142, 16, 36, 18); // the countdown
        caption(c, "HANDICAP", 160, 48, 1);
        window(c, 132, 60, 52, 18); // both handicaps
        caption(c, "VERSUS", 160, 96);
        face_strip(c);
        menu_font(c, sheet(EXTRA_AT));
        strip_frame(c, sheet_x(73760), sheet_y(73760), 0);
        doors_sprite(c, sheet_x(73801), sheet_y(73801));
        strip_frame(c, sheet_x(85280), sheet_y(85280), 4);
        ds.add("revur/front/select2p.cmp", front_file(pal, c), DOS);
    }
    {
        Canvas c = picture(28);
        backdrop(c, 0, 200, 6);
        for (int p = 0; p < 2; ++p) window(c, p ? 186 : 54, 40, 80, 96);
        c.rect(40, 14, 280, 34, back(0)); // behind the names
        shaded_text(c, "VS", 160 - shaded_width("VS", 3) / 2, 150, 3, 4, {31, 30, 29, 28, 27, 26}, steel(0));
        menu_font(c, sheet(EXTRA_AT));
        ds.add("revur/front/seltvs.cmp", front_file(pal, c), DOS);
    }
}

// The tournament's sheets: portraits, the configuration font, the clear terminal font.
void tournament_sheet(Canvas& c) {
    for (int i = 0; i < 9; ++i) {
        int x = (i % 4) * 40, y = sheet_y(80800) + (i / 4) * 32;
        if (i < 8)
            fighter_face(c, x, y, i + 1);
        else
            blank_face(c, x, y);
    }
    config_font(c, sheet(65000));
    term_font(c, sheet(111520), 23, 0);
}

constexpr int BRACKET_X[12] = {30, 110, 78, 182, 262, 214, 342, 422, 390, 494, 574, 526};
constexpr int BRACKET_Y[3] = {110, 110, 42};
constexpr int LINE_COLOURS = 128; // three per shown match: both branches, then the winner's line and frame
constexpr int HALL_FADE = 56;     // columns over which the hall's ends fade to black

Palette tournament_palette() {
    Palette pal = menu_palette({6, 6, 20}, {50, 60, 110});
    ramp(pal, LINE_COLOURS, 12, {130, 150, 190}, {130, 150, 190});
    return pal;
}

void tournament_screens(DataSet& ds) {
    const Palette pal = tournament_palette();
    {
        // The panorama: a hall of banners, the bracket's lines for the four matches of a round. The screen
        // centres the first and the last match of a round, which shows up to 51 columns of nothing beyond
        // either end; the hall fades into that dark, so the margin looks like the hall's end, not a gap.
        Canvas c(640, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 640; ++x) {
                int s = 2 + y / 28 + (x % 80 < 40 && y < 30 ? 4 : 0);
                if (x % 80 == 0) s += 3;
                if (y > 176) s = 12 - (y - 176) / 4 + ((x + y) / 12) % 2; // the stage floor
                // Toward either end the hall darkens, and ever more of it is the plain black beyond.
                const int edge = std::min(x, 639 - x);
                bool dark = false;
                if (edge < HALL_FADE) {
                    s = s * edge / HALL_FADE;
                    dark = int(noise(unsigned(x), unsigned(y), 9) % unsigned(HALL_FADE)) >= edge;
                }
                c.set(x, y, dark ? 0 : back(s));
            }
        // Pennants of the fighters' colours on poles between the matches.
        for (int k = 1; k < 4; ++k) {
            const int px = 10 + 154 * k;
            c.rect(px, 8, px + 2, 176, steel(10));
            for (int y = 0; y < 36; ++y)
                for (int x = 0; x < 18 - y / 2; ++x)
                    c.set(px + 2 + x, 12 + y, uint8_t(FCOL + 4 * ((2 * k) % 9) + (y < 18 ? 2 : 1)));
        }
        for (int k = 0; k < 4; ++k) {
            const int jx = BRACKET_X[3 * k + 2] + 20; // under the winner's node
            for (int j = 0; j < 2; ++j) {
                const int nx = BRACKET_X[3 * k + j] + 20;
                const uint8_t col = uint8_t(LINE_COLOURS + 3 * k + j);
                c.rect(nx - 1, 102, nx + 1, 110, col);
                c.rect(std::min(nx, jx) - 1, 102, std::max(nx, jx) + 1, 104, col);
            }
            // The line up to the winner's node, which its frame continues.
            const int wx = BRACKET_X[3 * k + 2], wy = BRACKET_Y[2];
            const uint8_t col = uint8_t(LINE_COLOURS + 3 * k + 2);
            c.rect(jx - 1, wy + 35, jx + 1, 102, col);
            c.rect(wx - 3, wy - 3, wx + 43, wy + 35, col);
            c.rect(wx, wy, wx + 40, wy + 32, back(0));
        }
        ds.add("revur/front/tree.cmp", cmp_encode(dos_picture(640, 200, pal, c.px), true), DOS);
    }
    {
        Canvas c = picture(170);
        steel_panel(c, 0, 0, 320, 200);
        c.rect(15, 19, 305, 168, 0); // the window onto the panorama
        caption(c, "TOURNAMENT", 160, 184, 1);
        tournament_sheet(c);
        ds.add("revur/front/tree_fg.cmp", front_file(pal, c), DOS);
    }
    {
        Canvas c = picture(170);
        // Forty rows that repeat down the screen without a seam.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < SHEET_W; ++x) {
                int r = y % 40;
                int s = 3 + int(4 * std::sin(float(r) * 3.14159265f / 40.f)) + (x / 8 + r / 8) % 2;
                c.set(x, y, back(s));
            }
        tournament_sheet(c);
        ds.add("revur/front/tourrank.cmp", front_file(pal, c), DOS);
    }
}

void registration(DataSet& ds) {
    Palette pal = menu_palette({14, 10, 2}, {110, 80, 20});
    Canvas c = picture(74);
    backdrop(c, 0, 200, 8);
    window(c, 112, 48, 112, 80, steel(1));
    window(c, 32, 144, 256, 40, steel(1));
    term_font(c, sheet(EXTRA_AT), TERM_GREEN, steel(1));
    config_font(c, sheet(72480));
    ds.add("revur/front/register.cmp", front_file(pal, c), DOS);
}

// The four buttons: reload, save, defaults, leave; each normal, selected and pressed.
void buttons(Canvas& c) {
    struct Button {
        int x, w;
        const char* caption;
    };
    constexpr Button B[4] = {{47, 48, "LOAD"}, {0, 48, "SAVE"}, {96, 48, "RESET"}, {145, 47, "EXIT"}};
    for (const Button& b : B)
        for (int look = 0; look < 3; ++look) {
            const int y0 = 200 + 24 * look;
            for (int y = 0; y < 24; ++y)
                for (int x = 8; x < 47; ++x) {
                    bool outline = x == 8 || y == 0 || x == 46 || y == 23;
                    bool hi = x == 9 || y == 1, lo = x == 45 || y == 22;
                    if (look == 2) std::swap(hi, lo);
                    int s = outline ? 0 : hi ? 13 : lo ? 3 : look == 1 ? 9 : 7;
                    c.set(b.x + x, y0 + y, steel(s));
                }
            const int d = look == 2 ? 1 : 0;
            shaded_text(c, b.caption, b.x + 27 - shaded_width(b.caption, 1) / 2 + d, y0 + 9 + d, 1, 1,
                        {uint8_t(look == 1 ? GOLD + 7 : steel(14))}, steel(2));
        }
}

void configuration(DataSet& ds) {
    const Palette pal = menu_palette({4, 8, 18}, {40, 70, 120});
    {
        Canvas c = picture(72);
        backdrop(c, 0, 200, 9);
        window(c, 80, 40, 160, 80);
        buttons(c);
        config_font(c, sheet(65000));
        ds.add("revur/front/configmn.cmp", front_file(pal, c), DOS);
    }
    {
        Canvas c = picture(72);
        steel_panel(c, 0, 0, 320, 200);
        inset(c, 8, 18, 312, 162, 0);
        inset(c, 40, 166, 276, 194, steel(3)); // behind the buttons
        buttons(c);
        config_font(c, sheet(65000));
        ds.add("revur/front/configsc.cmp", front_file(pal, c), DOS);
    }
}

// The key names of the keyboard page: ten bytes (a NUL-terminated name) per DOS scan code.
Bytes key_table() {
    static_assert(KEY_NAME_MAX < 10, "a name and its NUL fit in ten bytes");
    Bytes t(256 * 10, 0);
    for (int code = 0; code < 256; ++code) {
        const std::string name = key_name(code);
        for (size_t i = 0; i < name.size(); ++i) t[size_t(code) * 10 + i] = uint8_t(name[i]);
    }
    return t;
}

} // namespace

void forge_front_screens(DataSet& ds) {
    info_screen(ds);
    score_screens(ds);
    selection_screens(ds);
    tournament_screens(ds);
    registration(ds);
    configuration(ds);
    ds.add("revur/front/keytable.cmp", cmp_encode(key_table(), true), DOS);
}

} // namespace zvforge
