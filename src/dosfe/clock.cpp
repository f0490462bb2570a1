// The menus' clock and frame pacing.
#include "dosfe/clock.h"

#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/testmode.h"

#include <algorithm>
#include <climits>

namespace zv {

uint32_t unit_for_speed(int speed) {
    return speed >= 0 && speed < 4 ? UNIT_BY_SPEED[speed] : UNIT_BY_SPEED[0];
}

uint32_t pit_from_counter(uint64_t c, uint64_t f) {
    if (f == 0) return 0;
    // Whole seconds and the rest apart, so the product cannot overflow for any counter value.
    return uint32_t((c / f) * PIT_HZ + ((c % f) * PIT_HZ) / f);
}

uint32_t fe_time(DosMenus& menus) {
    if (menus.test.on) return menus.test.vtime;
    if (!menus.host.counter || !menus.host.frequency) return 0;
    return pit_from_counter(menus.host.counter(), menus.host.frequency());
}

void wait_until(DosMenus& menus, uint32_t t) {
    if (menus.test.on) {
        if (int32_t(t - menus.test.vtime) > 0) menus.test.vtime = t;
        return;
    }
    // Without a clock the wait could never end.
    if (!menus.host.counter || !menus.host.frequency) return;
    while (!menus.flow.quit && int32_t(t - fe_time(menus)) > 0) {
        pump(menus);
        if (menus.host.sleep_ms) menus.host.sleep_ms(1);
    }
}

void frame_step(DosMenus& menus, uint32_t t0, uint32_t t1) {
    const int64_t unit = menus.clock.unit ? menus.clock.unit : UNIT_BY_SPEED[0];
    // A frame shorter than a step still takes one and leaves a debt: the remainder is signed.
    const int64_t span = int64_t(int32_t(t1 - t0)) + menus.clock.carry;
    const int64_t n = span / unit;
    menus.clock.steps = n > 1 ? uint32_t(n) : 1;
    const int64_t rest = span - unit * int64_t(menus.clock.steps);
    // The debt of a run of fast frames grows by each frame's shortfall; held inside 32 bits.
    menus.clock.carry = int32_t(std::clamp<int64_t>(rest, INT32_MIN, INT32_MAX));
}

uint32_t pace_frame(FramePacer& p, uint32_t now) {
    // The first frame, a frame later than its time and a frame on a clock that went back end now.
    if (!p.started || int32_t(now - p.next) > 0 || int32_t(p.next - now) > int32_t(VGA_FRAME_PIT))
        p.next = now;
    p.started = 1;
    const uint32_t end = p.next;
    p.next = end + VGA_FRAME_PIT;
    return end;
}

} // namespace zv
