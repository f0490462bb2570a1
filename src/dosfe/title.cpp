// The title menu's sequence and input. The doors picture is a sprite sheet, 320 wide:
//   (0, 0)     160 x 100  a door quarter, drawn as is and mirrored for the other three
//   (160, 0)   160 x 44   the upper frame's band, sliding in from the left (mirrored from the right)
//   (160, 44)  80 x 56    the upper frame's inner piece, beside the band's inner end
//   (240, 44)  80 x 56    a clamp, dropping in from above at either edge
//   (0, 100)   48 x 100   a pillar beside the barrel, either side
//   (48, 100)  46 x 56    the sill under the barrel, its left half
//   (96, 120)  220 x 36   the menu plate
//   (112, 156) 176 x 44   the emblem
// Whatever has come to rest is kept in a backdrop, so each frame draws only what moves.
#include "dosfe/title.h"

#include "assets/pixmap.h"
#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "core/switches.h"
#include "dosfe/clock.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

uint32_t g_idle = 0;
std::vector<uint8_t> g_barrel;
const uint8_t* g_doors = nullptr;

namespace {

struct SheetPiece {
    int x, y, w, h;
};
constexpr SheetPiece DOOR = {0, 0, 160, 100}, BAND = {160, 0, 160, 44}, INNER = {160, 44, 80, 56},
                     CLAMP = {240, 44, 80, 56}, PILLAR = {0, 100, 48, 100}, SILL = {48, 100, 46, 56};
constexpr size_t PLATE_AT = 38496, EMBLEM_AT = 50032;
constexpr int PLATE_W = 220, PLATE_H = 36, EMBLEM_W = 176, EMBLEM_H = 44;
// The doors picture goes 64000 bytes into the scratch block, after the backdrop.
constexpr size_t DOORS_IN_WORK = SCR_SIZE, DOORS_MAX = 64800;

struct Title {
    int phase = 0;
    int t = 0;
    int held = 0; // a pick made on an empty face, taken once the barrel has moved on
    uint8_t pal[768] = {};
};

uint8_t* backdrop() {
    return g_work;
}

// Draws a piece of the sheet, mirrored left-right and/or top-bottom.
void sheet_draw(const SheetPiece& p, int x, int y, bool mx, bool my) {
    piece(x, y, g_doors + p.y * SCR_W + p.x, p.w, p.h, mx ? -1 : 1, my ? -SCR_W : SCR_W);
}

void both_sides(const SheetPiece& p, int x, int y) {
    sheet_draw(p, x, y, false, false);
    sheet_draw(p, SCR_W - x - p.w, y, true, false);
}

void keep() {
    memcpy(backdrop(), g_screen, SCR_SIZE);
}

void load_barrel() {
    g_barrel.assign(size_t(BARREL_W) * BARREL_H, 0);
    const std::vector<uint8_t> tex = cmp_load(H.pac, "revur/front/barrel.cmp");
    if (tex.empty()) fprintf(stderr, "dosfe: missing %s\n", "revur/front/barrel.cmp");
    // The texture comes as a DOS picture or as bare pixels.
    size_t n = tex.size();
    const uint8_t* px = dos_pic_split(tex.data(), tex.size(), nullptr, &n);
    if (!px) px = tex.data(), n = tex.size();
    std::copy_n(px, std::min(n, g_barrel.size()), g_barrel.begin());
}

void begin(Title& s) {
    sfx_stop_all();
    sfx_bank_load(1, "title");
    sfx_bank_load(2, "title");
    g_humans = 0;
    g_idle = fe_time();
    load_into(g_work + DOORS_IN_WORK, DOORS_MAX, "revur/front/doors.cmp");
    g_doors = g_work + DOORS_IN_WORK + PIC_PIXELS;
    memcpy(s.pal, g_work + DOORS_IN_WORK + PIC_PAL, sizeof s.pal);
    memcpy(g_palbuf, s.pal, sizeof g_palbuf);
    pal_apply();
    load_barrel();
    memset(g_screen, 0, sizeof g_screen);
    flip();
    flip();
    ed_prime();
    g_by = BARREL_LOW;
    g_step = 1;
    title_colours();
}

// Every palette component raised by v, clamped.
void flash(const Title& s) {
    constexpr int UP[] = {0, 20, 40, 60, 80, 100, 120, 140, 160, 180};
    auto frame = [&](int v) {
        for (int i = 0; i < 768; ++i) g_palbuf[i] = uint8_t(std::min(255, s.pal[i] + v));
        pal_apply();
        flip();
    };
    for (int v : UP) frame(v);
    for (int v = 200; v >= 10 && !g_quit; v -= 10) frame(v);
    memcpy(g_palbuf, s.pal, sizeof g_palbuf);
    pal_apply();
}

// One frame of the sequence by phase; draws the drawing page.
void animate(Title& s, uint32_t now) {
    const int n = int(g_step);
    switch (s.phase) {
    case 0:
        memset(g_screen, 0, sizeof g_screen);
        s.t = 159;
        s.phase = 1;
        return;
    case 1:
        s.t = std::max(0, s.t - 3 * n);
        memset(g_screen, 0, sizeof g_screen);
        sheet_draw(DOOR, -s.t, -s.t, false, false);
        sheet_draw(DOOR, 160 + s.t, -s.t, true, false);
        sheet_draw(DOOR, -s.t, 100 + s.t, false, true);
        sheet_draw(DOOR, 160 + s.t, 100 + s.t, true, true);
        if (s.t == 0) {
            keep();
            sfx_play(1, 6);
            sfx_play(2, 5);
            s.phase = 2;
        }
        return;
    case 2:
        s.t = std::min(160, s.t + 3 * n);
        memcpy(g_screen, backdrop(), SCR_SIZE);
        both_sides(BAND, s.t - 160, 0);
        both_sides(INNER, s.t - 80, BAND.h);
        if (s.t == 160) {
            keep();
            sfx_play(1, 6);
            sfx_play(2, 5);
            s.t = 0;
            s.phase = 3;
        }
        return;
    case 3:
        s.t = std::min(97, s.t + 2 * n);
        memcpy(g_screen, backdrop(), SCR_SIZE);
        both_sides(CLAMP, 0, BAND.h + s.t - 97);
        if (s.t == 97) {
            keep();
            sfx_play(1, 6);
            s.t = 0;
            s.phase = 4;
        }
        return;
    case 4:
        flash(s);
        piece(64, 58, g_doors + EMBLEM_AT, EMBLEM_W, EMBLEM_H, 1, SCR_W);
        keep();
        sfx_play(1, 3);
        s.phase = 5;
        return;
    case 5:
        s.t += n;
        if (s.t >= 55) s.phase = 6;
        return;
    case 6:
        piece(48, 104, g_doors + PLATE_AT, PLATE_W, PLATE_H, 1, SCR_W);
        keep();
        g_ang = (g_sel & 7) * 16;
        g_idle = now;
        sfx_play(1, 3);
        sfx_play(2, 4);
        title_colours();
        s.phase = 7;
        return;
    default:
        barrel_step(n);
        title_colours();
        memcpy(g_screen, backdrop(), SCR_SIZE);
        barrel_draw(g_screen, g_barrel.data(), g_by, g_ang);
        both_sides(PILLAR, BARREL_X - PILLAR.w, g_by);
        both_sides(SILL, SCR_W / 2 - SILL.w, g_by + BARREL_ROWS);
        return;
    }
}

// The mode a face stands for: 0 with g_state set, -1 to quit.
int pick(int face) {
    switch (face) {
    case FACE_ONE:
        g_humans = 1;
        g_state = FS_ONE;
        return 0;
    case FACE_TWO:
        g_humans = 3;
        g_state = FS_TWO;
        g_champ_reset = 1;
        return 0;
    case FACE_TOUR: g_state = FS_TOUR; return 0;
    case FACE_CONFIG: g_state = FS_CONFIG; return 0;
    default: return -1;
    }
}

// Takes one frame's menu input.
void menu_input(Title& s, uint32_t now) {
    const uint8_t k = menu_key();
    if (k == SC_UP || k == SC_DOWN) {
        g_sel = (g_sel + (k == SC_UP ? -1 : 1)) & 7;
        sfx_play(1, 1);
        g_idle = now;
    } else if (k == SC_SPACE) {
        sfx_play(1, 2);
        s.held = 1;
    }
    if (any_key() == SC_ESC) {
        g_sel = FACE_QUIT;
        g_idle = now;
    }
}

} // namespace

int title_menu() {
    Title s;
    begin(s);
    int r = -1;
    while (!g_quit) {
        const uint32_t t0 = fe_time();
        menu_input(s, t0);
        animate(s, t0);
        if (s.held && (g_sel & 7) <= FACE_QUIT) {
            r = pick(g_sel & 7);
            break;
        }
        flip();
        frame_step(t0, fe_time());
        const uint32_t idle = t0 - g_idle;
        if (idle > TITLE_IDLE) {
            if (sw_on(SW_AUTOTEST)) {
                printf("dosfe: title idle -> demo (%u ms)\n", idle / 1193);
                fflush(stdout);
            }
            g_state = FS_ATTRACT;
            r = 0;
            break;
        }
    }
    memset(g_screen, 0, sizeof g_screen);
    flip();
    g_barrel.clear();
    g_barrel.shrink_to_fit();
    return r;
}

} // namespace zv
