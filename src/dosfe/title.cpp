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
#include "dosfe/menus.h"
#include "dosfe/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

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

uint8_t* backdrop(DosMenus& menus) {
    return menus.pages.work;
}

// Draws a piece of the sheet, mirrored left-right and/or top-bottom.
void sheet_draw(DosMenus& menus, const SheetPiece& p, int x, int y, bool mx, bool my) {
    piece(menus, x, y, menus.title.doors + p.y * SCR_W + p.x, p.w, p.h, mx ? -1 : 1, my ? -SCR_W : SCR_W);
}

void both_sides(DosMenus& menus, const SheetPiece& p, int x, int y) {
    sheet_draw(menus, p, x, y, false, false);
    sheet_draw(menus, p, SCR_W - x - p.w, y, true, false);
}

void keep(DosMenus& menus) {
    memcpy(backdrop(menus), menus.pages.drawing, SCR_SIZE);
}

void load_barrel(DosMenus& menus) {
    menus.title.barrel.assign(size_t(BARREL_W) * BARREL_H, 0);
    const std::vector<uint8_t> tex = cmp_load(menus.host.pac, "revur/front/barrel.cmp");
    if (tex.empty()) fprintf(stderr, "dosfe: missing %s\n", "revur/front/barrel.cmp");
    // The texture comes as a DOS picture or as bare pixels.
    size_t n = tex.size();
    const uint8_t* px = dos_pic_split(tex.data(), tex.size(), nullptr, &n);
    if (!px) px = tex.data(), n = tex.size();
    std::copy_n(px, std::min(n, menus.title.barrel.size()), menus.title.barrel.begin());
}

void begin(DosMenus& menus, Title& s) {
    sfx_stop_all();
    sfx_bank_load(1, "title");
    sfx_bank_load(2, "title");
    menus.flow.humans = 0;
    menus.title.idle = fe_time(menus);
    load_into(menus, menus.pages.work + DOORS_IN_WORK, DOORS_MAX, "revur/front/doors.cmp");
    menus.title.doors = menus.pages.work + DOORS_IN_WORK + PIC_PIXELS;
    memcpy(s.pal, menus.pages.work + DOORS_IN_WORK + PIC_PAL, sizeof s.pal);
    memcpy(menus.pages.palette_next, s.pal, sizeof menus.pages.palette_next);
    pal_apply(menus);
    load_barrel(menus);
    memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    flip(menus);
    flip(menus);
    ed_prime(menus);
    menus.title.top = BARREL_LOW;
    menus.clock.steps = 1;
    title_colours(menus);
}

// Every palette component raised by v, clamped.
void flash(DosMenus& menus, const Title& s) {
    constexpr int UP[] = {0, 20, 40, 60, 80, 100, 120, 140, 160, 180};
    auto frame = [&](int v) {
        for (int i = 0; i < 768; ++i) menus.pages.palette_next[i] = uint8_t(std::min(255, s.pal[i] + v));
        pal_apply(menus);
        flip(menus);
    };
    for (int v : UP) frame(v);
    for (int v = 200; v >= 10 && !menus.flow.quit; v -= 10) frame(v);
    memcpy(menus.pages.palette_next, s.pal, sizeof menus.pages.palette_next);
    pal_apply(menus);
}

// One frame of the sequence by phase; draws the drawing page.
void animate(DosMenus& menus, Title& s, uint32_t now) {
    const int n = int(menus.clock.steps);
    switch (s.phase) {
    case 0:
        memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
        s.t = 159;
        s.phase = 1;
        return;
    case 1:
        s.t = std::max(0, s.t - 3 * n);
        memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
        sheet_draw(menus, DOOR, -s.t, -s.t, false, false);
        sheet_draw(menus, DOOR, 160 + s.t, -s.t, true, false);
        sheet_draw(menus, DOOR, -s.t, 100 + s.t, false, true);
        sheet_draw(menus, DOOR, 160 + s.t, 100 + s.t, true, true);
        if (s.t == 0) {
            keep(menus);
            sfx_play(1, 6);
            sfx_play(2, 5);
            s.phase = 2;
        }
        return;
    case 2:
        s.t = std::min(160, s.t + 3 * n);
        memcpy(menus.pages.drawing, backdrop(menus), SCR_SIZE);
        both_sides(menus, BAND, s.t - 160, 0);
        both_sides(menus, INNER, s.t - 80, BAND.h);
        if (s.t == 160) {
            keep(menus);
            sfx_play(1, 6);
            sfx_play(2, 5);
            s.t = 0;
            s.phase = 3;
        }
        return;
    case 3:
        s.t = std::min(97, s.t + 2 * n);
        memcpy(menus.pages.drawing, backdrop(menus), SCR_SIZE);
        both_sides(menus, CLAMP, 0, BAND.h + s.t - 97);
        if (s.t == 97) {
            keep(menus);
            sfx_play(1, 6);
            s.t = 0;
            s.phase = 4;
        }
        return;
    case 4:
        flash(menus, s);
        piece(menus, 64, 58, menus.title.doors + EMBLEM_AT, EMBLEM_W, EMBLEM_H, 1, SCR_W);
        keep(menus);
        sfx_play(1, 3);
        s.phase = 5;
        return;
    case 5:
        s.t += n;
        if (s.t >= 55) s.phase = 6;
        return;
    case 6:
        piece(menus, 48, 104, menus.title.doors + PLATE_AT, PLATE_W, PLATE_H, 1, SCR_W);
        keep(menus);
        menus.title.angle = (menus.title.face & 7) * 16;
        menus.title.idle = now;
        sfx_play(1, 3);
        sfx_play(2, 4);
        title_colours(menus);
        s.phase = 7;
        return;
    default:
        barrel_step(menus, n);
        title_colours(menus);
        memcpy(menus.pages.drawing, backdrop(menus), SCR_SIZE);
        barrel_draw(menus.pages.drawing, menus.title.barrel.data(), menus.title.top, menus.title.angle);
        both_sides(menus, PILLAR, BARREL_X - PILLAR.w, menus.title.top);
        both_sides(menus, SILL, SCR_W / 2 - SILL.w, menus.title.top + BARREL_ROWS);
        return;
    }
}

// The mode a face stands for: 0 with menus.flow.state set, -1 to quit.
int pick(DosMenus& menus, int face) {
    switch (face) {
    case FACE_ONE:
        menus.flow.humans = 1;
        menus.flow.state = FS_ONE;
        return 0;
    case FACE_TWO:
        menus.flow.humans = 3;
        menus.flow.state = FS_TWO;
        menus.flow.champ_reset = 1;
        return 0;
    case FACE_TOUR: menus.flow.state = FS_TOUR; return 0;
    case FACE_CONFIG: menus.flow.state = FS_CONFIG; return 0;
    default: return -1;
    }
}

// Takes one frame's menu input.
void menu_input(DosMenus& menus, Title& s, uint32_t now) {
    const uint8_t k = menu_key(menus);
    if (k == SC_UP || k == SC_DOWN) {
        menus.title.face = (menus.title.face + (k == SC_UP ? -1 : 1)) & 7;
        sfx_play(1, 1);
        menus.title.idle = now;
    } else if (k == SC_SPACE) {
        sfx_play(1, 2);
        s.held = 1;
    }
    if (any_key(menus) == SC_ESC) {
        menus.title.face = FACE_QUIT;
        menus.title.idle = now;
    }
}

} // namespace

int title_menu(DosMenus& menus) {
    Title s;
    begin(menus, s);
    int r = -1;
    while (!menus.flow.quit) {
        const uint32_t t0 = fe_time(menus);
        menu_input(menus, s, t0);
        animate(menus, s, t0);
        if (s.held && (menus.title.face & 7) <= FACE_QUIT) {
            r = pick(menus, menus.title.face & 7);
            break;
        }
        flip(menus);
        frame_step(menus, t0, fe_time(menus));
        const uint32_t idle = t0 - menus.title.idle;
        if (idle > TITLE_IDLE) {
            if (sw_on(SW_AUTOTEST)) {
                printf("dosfe: title idle -> demo (%u ms)\n", idle / 1193);
                fflush(stdout);
            }
            menus.flow.state = FS_ATTRACT;
            r = 0;
            break;
        }
    }
    memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    flip(menus);
    menus.title.barrel.clear();
    menus.title.barrel.shrink_to_fit();
    return r;
}

} // namespace zv
