// The menus' clock and frame pacing.
#include "dosfe/clock.h"

#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/testmode.h"

#include <algorithm>
#include <climits>

namespace zv {

uint32_t g_unit = UNIT_BY_SPEED[0];
uint32_t g_step = 1;
int32_t g_acc;

uint32_t unit_for_speed(int speed) {
    return speed >= 0 && speed < 4 ? UNIT_BY_SPEED[speed] : UNIT_BY_SPEED[0];
}

uint32_t pit_from_counter(uint64_t c, uint64_t f) {
    if (f == 0) return 0;
    // Whole seconds and the rest apart, so the product cannot overflow for any counter value.
    return uint32_t((c / f) * PIT_HZ + ((c % f) * PIT_HZ) / f);
}

uint32_t fe_time() {
    if (g_test.on) return g_test.vtime;
    if (!H.counter || !H.frequency) return 0;
    return pit_from_counter(H.counter(), H.frequency());
}

void wait_until(uint32_t t) {
    if (g_test.on) {
        if (int32_t(t - g_test.vtime) > 0) g_test.vtime = t;
        return;
    }
    // Without a clock the wait could never end.
    if (!H.counter || !H.frequency) return;
    while (!g_quit && int32_t(t - fe_time()) > 0) {
        pump();
        if (H.sleep_ms) H.sleep_ms(1);
    }
}

void frame_step(uint32_t t0, uint32_t t1) {
    const int64_t unit = g_unit ? g_unit : UNIT_BY_SPEED[0];
    // A frame shorter than a step still takes one and leaves a debt: the remainder is signed.
    const int64_t span = int64_t(int32_t(t1 - t0)) + g_acc;
    const int64_t n = span / unit;
    g_step = n > 1 ? uint32_t(n) : 1;
    const int64_t rest = span - unit * int64_t(g_step);
    // The debt of a run of fast frames grows by each frame's shortfall; held inside 32 bits.
    g_acc = int32_t(std::clamp<int64_t>(rest, INT32_MIN, INT32_MAX));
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
