// Interim forms of the screens whose modules have not landed yet. Each does only what the flow needs to go
// on: a registration is cancelled (the mode returns to the title), a clip or score screen ends at once as if
// it had run its course, and the bracket screen shows nothing. Each goes when its module arrives.
#include "core/switches.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/screens_next.h"

#include <algorithm>
#include <cstdio>

namespace zv {

void config_menu() {}

int tour_register() {
    return 0;
}

int tour_bracket() {
    return 0;
}

// The result screen's autotest line: winner and loser of the ranking matches.
void tour_result() {
    if (!sw_on(SW_AUTOTEST)) return;
    printf("tour: result");
    for (int m : {11, 10, 9, 8}) printf(" [%d %d]", g_tm[m].w, g_tm[m].l);
    printf("\n");
    fflush(stdout);
}

} // namespace zv
