// The host record and the start of the menus.
#include "dosfe/host.h"

#include "core/switches.h"
#include "dosfe/clock.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/names.h"
#include "dosfe/screen.h"
#include "dosfe/testmode.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zv {

DosMenusOwner::DosMenusOwner() = default;
DosMenusOwner::~DosMenusOwner() = default;
// The source is ignored on purpose: the copy starts without a record and tests false until make is
// called on it.
DosMenusOwner::DosMenusOwner(const DosMenusOwner&) {}

DosMenusOwner& DosMenusOwner::operator=(const DosMenusOwner& other) {
    // Assignment drops the target's own record; the self check keeps an object assigned to itself
    // from losing its menus.
    if (this != &other) record.reset();
    return *this;
}

// Needs a record from make; there is no check for an empty owner.
DosFightTally& DosMenusOwner::tally() const {
    return record->tally;
}

DosMenus& DosMenusOwner::make() {
    // A second call destroys the earlier record, and references to it with it.
    record = std::make_unique<DosMenus>(); // value-initialised: every page and table zeroed
    return *record;
}

void dosfe_init(DosMenus& menus, const DosFeHost& host) {
    menus.host = host;
    if (!menus.host.root) menus.host.root = "";
    // A fresh start shows nothing of an earlier one.
    memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    memset(menus.pages.front, 0, sizeof menus.pages.front);
    input_reset(menus);
    names_forget(menus);
    testmode_init(menus);
    // Base 0 takes decimal, 0x hex or leading-0 octal; text without a number gives state 0.
    if (const char* s = sw_value(SW_DOSFE_STATE)) menus.flow.state = int(strtol(s, nullptr, 0));
    if (menus.host.config) {
        DosFeCfg c;
        menus.host.config(&c, DOSFE_CFG_GET);
        // Without a config callback the clock keeps its default unit.
        menus.clock.unit = unit_for_speed(c.speed);
    }
}

int dosfe_quitting(const DosMenus& menus) {
    return menus.flow.quit;
}

int dosfe_testing(DosMenus& menus) {
    return menus.test.on;
}

} // namespace zv
