// Interim forms of the screens whose modules have not landed yet. Each does only what the flow needs to go
// on: a selection is cancelled (the mode returns to the title), a clip or score screen ends
// at once as if it had run its course, and the versus screen shows nothing. Each goes when its
// module arrives.
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/screens_next.h"

#include <algorithm>

namespace zv {

int g_hc[2] = {3, 3};

int select_1p() {
    return 1;
}

int select_2p() {
    return 1;
}

void vs_screen() {}

// The ladder's step without its planet map: the default opponent.
void ladder_next(DosFeRevur* out) {
    if (g_ladder[g_lad_pos] == g_fighter[0]) g_lad_pos = std::min(8, g_lad_pos + 1);
    g_fighter[1] = g_ladder[g_lad_pos];
    *out = DosFeRevur{};
    out->p1 = g_fighter[0];
    out->p2 = out->arena = g_fighter[1];
    out->cpu2 = 1;
    out->cont = g_credits[0] > 0 ? 1 : 0;
    g_humans = 1;
    g_phase = PHASE_FIGHT;
}

void config_menu() {}

} // namespace zv
