// A second player joining a one-player ladder bout: allowed only while a fight of the ladder runs with a
// human against the CPU; joining abandons the ladder for the front end's two-player selection.
#include "match/exits.h"
#include "match/match.h"
#include "present/fighter.h"
#include "shell/config.h"
#include "shell/keymap.h"
#include "shell/state.h"

#include <cstdio>

namespace zv {

int challenger_ok() {
    const Revur& f = g_revur;
    const bool autotest = env_set("ZV_AUTOTEST");
    return g_cfg.challenger && g_fe_mode == 1 && !g_dos && g_state == ST_REVUR && !g_tour && !g_endu &&
           !g_cont.on && f.p[1].cpu && (!f.p[0].cpu || autotest) && g_match_over_t == 0;
}

namespace {

// A player's keys are kept as left, right, up, down, punch, kick.
constexpr int KEY_PUNCH = 4;

} // namespace

int challenger_key(int sc) {
    if (sc == 0 || sc != g_key_sc[1][KEY_PUNCH] || !challenger_ok()) return 0;
    challenger_join();
    return 1;
}

void challenger_join() {
    if (env_set("ZV_AUTOTEST")) {
        printf("challenger joins: ladder %d fighter %d\n", g_ladder_pos, g_f[0].id);
        fflush(stdout);
    }
    g_lad_resume = 0;
    g_champ_keep = 0;
    fe_global_set(67, 0);
    fe_enter_entry(4);
}

} // namespace zv
