// The developer's states: single screens reached straight from ZV_DOSFE_STATE, and a tournament whose
// matches are booked without being played.
#include "assets/pixmap.h"
#include "core/switches.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

// A switch as a number, or the default when it is not set.
long long sw_number(Switch s, long long dflt) {
    const char* v = sw_value(s);
    return v ? strtoll(v, nullptr, 10) : dflt;
}

// Shows any DOS picture with its palette: its top-left 320 x 200 pixels.
void show_picture(DosMenus& menus, const char* name) {
    load_into(menus, menus.pages.work, WORK_PIC, name);
    Rgb pal[256];
    size_t npix = 0;
    const uint8_t* px = dos_pic_split(menus.pages.work, WORK_PIC, pal, &npix);
    memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    if (px) {
        const int w = (menus.pages.work[8] << 8) | menus.pages.work[9],
                  h = (menus.pages.work[10] << 8) | menus.pages.work[11];
        for (int i = 0; i < 256; ++i) {
            menus.pages.palette_next[i * 3] = pal[i].r;
            menus.pages.palette_next[i * 3 + 1] = pal[i].g;
            menus.pages.palette_next[i * 3 + 2] = pal[i].b;
        }
        pal_apply(menus);
        for (int y = 0; y < std::min(h, SCR_H); ++y)
            memcpy(menus.pages.drawing + y * SCR_W, px + size_t(y) * w, std::min(w, SCR_W));
    }
    flip(menus);
    flip(menus);
}

// Eight or four players, PLAYER1 and PLAYER2 human, the rest computer players, each with the fighter of its
// number; the k-th match goes to side 2 when k is a multiple of 3.
void simulated_tournament(DosMenus& menus) {
    const int n = sw_number(SW_DOSFE_TOURN, 8) == 4 ? 4 : 8;
    for (int i = 0; i < 8; ++i) {
        TPlayer& p = menus.tournament.players[i];
        p = TPlayer{};
        snprintf(p.name, sizeof p.name, i < 2 ? "PLAYER%d" : "CPU %d", i + 1);
        p.fighter = uint8_t(i + 1);
        p.human = i < 2;
    }
    tour_setup(menus, n);
    menus.tournament.swapped = 0;
    for (int k = 0; k < tour_total(n) && !menus.flow.quit; ++k) {
        const int ia = tour_next_idx(menus);
        if (ia < 0) break;
        menus.tally.wins[0] = 2;
        menus.tally.wins[1] = k & 1;
        tour_report(menus, k % 3 == 0 ? 1 : 0, ia);
    }
    tour_result(menus);
}

} // namespace

void run_test_state(DosMenus& menus, int s) {
    switch (s) {
    case FS_TEST_HISCORE:
        hiscore_screen(menus);
        if (sw_on(SW_DOSFE_HI)) hiscore_screen(menus);
        break;
    case FS_TEST_NAME: hi_name_entry(menus, 3, sw_number(SW_DOSFE_TIME, 100) * 1193182); break;
    case FS_TEST_INFO: info_screen(menus, int(sw_number(SW_DOSFE_FIGHTER, 1))); break;
    case FS_TEST_REGISTER: tour_register(menus); break;
    case FS_TEST_PICTURE: {
        const char* pic = sw_value(SW_DOSFE_PIC);
        show_picture(menus, pic ? pic : "revur/front/tree.cmp");
        break;
    }
    case FS_TEST_TOURNAMENT: simulated_tournament(menus); break;
    default: break;
    }
}

} // namespace zv
