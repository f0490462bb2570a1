/*
 * Takes a match back to the running front end. fe_enter_entry drops the mode records, hands over
 * settings and high scores and restarts the 3D menus; without those it goes through dos_fe_return,
 * which books the result and enters the DOS menus' state. Script globals meant for the menus have
 * to be written before the call.
 */
#include "match/exits.h"

#include "audio/mixer.h"
#include "core/switches.h"
#include "game/config.h"
#include "game/fe_input.h"
#include "game/state.h"
#include "match/fe_bridge.h"
#include "match/match.h"
#include "sprfx/sprfx.h"

#include <cstdio>
#include <cstring>

namespace zv {

ExitLog g_exit;

void fe_enter_entry(Game& g, int entry) {
    g_exit.fe_entries += 1;
    g_exit.fe_entry = entry;
    if (g_fe_ok) {
        g.flow.fe_mode = -1;
        // end_of_match tests these flags before fe_mode, so one left set would send a later ladder
        // or versus bout down the wrong way out.
        g.endurance.endu = 0;
        g.tournament.tour = 0;
        g.tournament.tour_vs = 0;
        g.flow.game = 1;
        g.flow.debug_revur = 0;
        g.flow.revur_paused = 0;
        port_to_fecfg(&g.vm);
        g.cont.on = 0;
        music_set_volume(g_cfg.music / 10.0f);
        hs_to_opt(&g.vm);
        if (sw_on(SW_AUTOTEST)) {
            const int32_t* G = g.vm.G;
            printf("fe3d entry %d G59 %x G60 %x G61 %x G62 %x\n", entry, unsigned(G[59]), unsigned(G[60]),
                   unsigned(G[61]), unsigned(G[62]));
            fflush(stdout);
        }
        g.fe.morvath[0] = g.fe.morvath[1] = 0;
        fe_show_entry(g, entry);
    } else if (g_dos_fe) {
        dos_fe_return(g, DOSFE_RES_ABORT);
    }
}

void fe_enter(Game& g) {
    fe_enter_entry(g, 0);
}

void match_refused(Game& g) {
    fe_enter_entry(g, 0);
}

void dos_fe_return(Game& g, int result) {
    Revur& f = g.revur;
    g.match.dos_result = result;
    if (g.dos_menus) {
        DosMenus& menus = *g.dos_menus;
        g.dos_menus.tally().wins[0] = f.p[0].wins;
        g.dos_menus.tally().wins[1] = f.p[1].wins;
        // An abandoned match still updates the wins above but adds nothing to the combo table.
        if (result != DOSFE_RES_ABORT) dosfe_combo_record(menus, f.best_combo);
    }
    g.dcont.on = 0;
    g.flow.revur_paused = 0;
    sprfx_clear();
    set_state(g, ST_DOSFE);
}

void fe_global_set(Game& g, int index, int32_t value) {
    if (index == 67) {
        g_exit.fe_g67_set = 1;
        g_exit.fe_g67 = value;
    }
    if (index >= 0 && index < 256) g.vm.G[index] = value;
}

} // namespace zv
