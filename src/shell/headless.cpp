/*
 * Tells whether a video driver shows nothing, a null name counting as no such driver, and whether
 * the command line or a switch asks for a windowless run.
 */
#include "shell/headless.h"

#include "core/switches.h"

#include <cstring>

namespace zv {

bool video_driver_unseen(const char* driver) {
    return driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
}

bool run_is_headless(const CmdLine& c) {
    return c.screenshot || c.bench_frames > 0 || sw_on(SW_AUTOTEST) || sw_on(SW_DOSFE_SHOT) ||
           sw_on(SW_DCONT_SHOT) || sw_on(SW_MUSICTEST);
}

} // namespace zv
