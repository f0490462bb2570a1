// The demo strats: a root that takes the focus and shows a turning ship, enough for the machine to run.
// The menus proper are written against the host interface.
#include "exe_image.h"

namespace zvforge {

const char* const FE_DEMO_STRATS = R"(
.strat 0
root:       focus
            spawn 0, 0, -1000, 0, 0, 0, 256, 1, 3, 0, 0   ; the ship, strat 1, model type 3
            spawn 0, -300, -1200, 0, 0, 0, 256, 2, 5, 0, 0 ; its stand, strat 2
            idle

.strat 1
ship:       setflag 0x2000                                 ; bank into the turn
            setrz 30
ship_turn:  addry 20
            wobble 3
            yield ship_turn

.strat 2
stand:      trig 8, stand_pulse
            idle
stand_pulse:
            addry 90
            ret
)";

} // namespace zvforge
