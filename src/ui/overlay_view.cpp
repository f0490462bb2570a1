// The overlay's view of the running match, gathered from the program's globals.
#include "present/fighter.h"
#include "shell/state.h"
#include "ui/layout.h"

namespace zv {

OverlayView overlay_view_now() {
    OverlayView v;
    v.f = &g_revur;
    v.fighter[0] = g_f[0].id;
    v.fighter[1] = g_f[1].id;
    v.round = g_round;
    v.need = rounds_to_win();
    v.paused = g_revur_paused;
    v.dos = g_dos;
    v.cont = g_cont.on ? &g_cont : nullptr;
    v.dcont = g_dcont.on ? &g_dcont : nullptr;
    v.versus = g_fe_mode == 2;
    v.champ_side = g_champ_side;
    v.champ_streak = g_champ_streak;
    return v;
}

} // namespace zv
