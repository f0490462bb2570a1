// A second player joining a one-player ladder bout: allowed only while a fight of the ladder runs with a
// human against the CPU; joining abandons the ladder for the front end's two-player selection.
#include "match/exits.h"

#include "core/switches.h"
#include "game/config.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/match.h"
#include "present/fighter.h"

#include <cstdio>

namespace zv {

int challenger_ok(const Game& g) {
    const Revur& f = g.revur;
    const bool autotest = sw_on(SW_AUTOTEST);
    return g_cfg.challenger && g.flow.fe_mode == 1 && !g_dos && g.flow.state == ST_REVUR &&
           !g.tournament.tour && !g.endurance.endu && !g.cont.on && f.p[1].cpu && (!f.p[0].cpu || autotest) &&
           g.match.match_over_t == 0;
}

namespace {

// A player's keys are kept as left, right, up, down, punch, kick.
constexpr int KEY_PUNCH = 4;

} // namespace

int challenger_key(Game& g, int sc) {
    if (sc == 0 || sc != g_key_sc[1][KEY_PUNCH] || !challenger_ok(g)) return 0;
    challenger_join(g);
    return 1;
}

void challenger_join(Game& g) {
    if (sw_on(SW_AUTOTEST)) {
        printf("challenger joins: ladder %d fighter %d\n", g.ladder.ladder_pos, g.assets->fighter[0].id);
        fflush(stdout);
    }
    g.ladder.lad_resume = 0;
    g.versus.champ_keep = 0;
    fe_global_set(g, 67, 0);
    fe_enter_entry(g, 4);
}

} // namespace zv
