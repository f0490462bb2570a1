// The menus' clock and frame pacing. Time runs in ticks of the PC timer (1193180 Hz), 32-bit and wrapping;
// animations advance by whole steps of menus.clock.unit ticks so they keep their speed at any frame rate.
#pragma once

#include "dosfe/host.h"

#include <cstdint>

namespace zv {

struct DosMenus;

constexpr uint32_t PIT_HZ = 1193180;
// One 70 Hz VGA frame: the DOS game drew its menus at the display's 70 Hz.
constexpr uint32_t VGA_FRAME_PIT = 17045;
// One animation step by game speed 0 to 3.
constexpr uint32_t UNIT_BY_SPEED[4] = {24800, 20800, 17500, 15500};

// The step length for a game speed (out-of-range speeds take the slowest).
uint32_t unit_for_speed(int speed);
// The clock: the performance counter in PIT ticks, or the virtual clock in test mode.
uint32_t fe_time(DosMenus& menus);
// Counter value c at frequency f in PIT ticks, kept to 32 bits.
uint32_t pit_from_counter(uint64_t c, uint64_t f);
// Waits until the clock reaches t, polling events; at once when menus.flow.quit is set. Test mode moves the
// virtual clock instead.
void wait_until(DosMenus& menus, uint32_t t);
// After presenting: t0 the clock at the frame's start, t1 after presenting; sets menus.clock.steps and
// menus.clock.carry.
void frame_step(DosMenus& menus, uint32_t t0, uint32_t t1);

// A frame presented at `now`: the time it ends, to be waited for. A frame late for its time (a slow display)
// ends at once and the count starts again from it, so the frames after it do not hurry.
uint32_t pace_frame(FramePacer& p, uint32_t now);

} // namespace zv
