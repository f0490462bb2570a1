// The host record and the start of the menus.
#include "dosfe/host.h"

#include "core/switches.h"
#include "dosfe/clock.h"
#include "dosfe/input.h"
#include "dosfe/names.h"
#include "dosfe/screen.h"
#include "dosfe/testmode.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zv {

DosFeHost H;
int32_t dosfe_wins[2];
int64_t dosfe_total_pit;
int g_quit;

namespace {
std::unique_ptr<uint8_t[]> g_work_block;
}

void dosfe_init(const DosFeHost& host) {
    H = host;
    if (!H.root) H.root = "";
    if (!g_work_block) {
        g_work_block = std::make_unique<uint8_t[]>(WORK_SIZE); // value-initialised: zeroed
        g_work = g_work_block.get();
    }
    // A fresh start shows nothing of an earlier one.
    memset(g_screen, 0, sizeof g_screen);
    memset(g_front, 0, sizeof g_front);
    input_reset();
    names_forget();
    testmode_init();
    if (const char* s = sw_value(SW_DOSFE_STATE)) g_state = int(strtol(s, nullptr, 0));
    if (H.config) {
        DosFeCfg c;
        H.config(&c, DOSFE_CFG_GET);
        g_unit = unit_for_speed(c.speed);
    }
}

int dosfe_testing() {
    return g_test.on;
}

} // namespace zv
