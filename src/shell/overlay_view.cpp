// The overlay's view of the running match, read from the game.
#include "shell/overlay_view.h"

#include "game/state.h"
#include "match/match.h"
#include "present/fighter.h"

namespace zv {

// The view points at g.revur and copies the rest, so it must not outlive g, and it should be built
// anew for each picture. g.assets must be set.
OverlayView overlay_view_now(const Game& g) {
    OverlayView v;
    v.f = &g.revur;
    v.fighter[0] = g.assets->fighter[0].id;
    v.fighter[1] = g.assets->fighter[1].id;
    v.round = g.match.round;
    v.need = rounds_to_win(g);
    v.paused = g.flow.revur_paused;
    v.dos = g_dos;
    const ContScreen& c = g.cont;
    v.cont = {c.on, c.side, c.phase, c.n_last, c.x};
    v.dcont = {g.dcont.on, g.dcont.left};
    if (g.tournament.tour) {
        const Tournament& t = g.tournament;
        // The mask keeps the index within 0 to 7; an entrant whose tour_h entry is 0 is passed as
        // -1.
        v.entrant[0] = t.tour_h[t.tour_a & 7] ? t.tour_a : -1;
        v.entrant[1] = t.tour_h[t.tour_b & 7] ? t.tour_b : -1;
    }
    v.versus = g.flow.fe_mode == 2;
    v.champ_side = g.versus.champ_side;
    v.champ_streak = g.versus.champ_streak;
    return v;
}

} // namespace zv
