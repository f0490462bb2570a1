// The interim ladder step until the planet map lands: the default opponent, no map.
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/screens_next.h"

#include <algorithm>

namespace zv {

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

} // namespace zv
