/*
 * Advances the fight in g.revur by one tick, then lets the sounds, the match, the camera and the
 * effects react to the state it left.
 */
#include "match/step.h"

#include "audio/mixer.h"
#include "game/state.h"
#include "game/watchdog.h"
#include "match/match.h"

namespace zv {

void fight_step(Game& g, const FightHooks& h, int kind) {
    Revur& f = g.revur;
    const bool behind = kind == STEP_BEHIND;
    if (h.on_tick) h.on_tick();
    g_wd_stage = "revur_tick";
    if (behind) {
        // No input is read in this case, so bits left from the match would keep acting.
        f.p[0].in = 0;
        f.p[1].in = 0;
    } else if (h.read_input) {
        h.read_input(g);
    }
    revur_tick(&f);
    g_wd_stage = "hang, meccs, kamera";
    if (!behind) {
        // The DOS menus' statistics count the fight time of undecided rounds.
        if (g_dos_fe && g.dos_menus && f.winner < 0)
            g.dos_menus.tally().run_pit += int64_t(f.tick_pit ? f.tick_pit : REVUR_TICK_PIT);
        if (h.rumble) h.rumble(g);
    }
    for (int i = 0; i < f.nsnd && i < MAX_SOUNDS; ++i) sfx_play(f.snd[i].bank, f.snd[i].index);
    // Entries past MAX_SOUNDS are dropped unplayed with the rest.
    f.nsnd = 0;
    if (!behind) match_tick(g);
    camera_step(g.cam, &f, 0, camera_env(g));
    fx_tick(g);
    if (!behind) wd_logic_check(g);
}

} // namespace zv
