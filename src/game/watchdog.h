// Hang diagnostics: a freeze of the main loop (noticed by a watchdog thread from the loop's heartbeat) and a
// stall of the fight (both fighters standing in the same frame for ten seconds of a running round) are
// appended to "hang.txt" in the preferences folder, in the Hungarian texts the original used. They only
// write: nothing is interrupted or repaired.
#pragma once

#include "game/game.h"

#include <string>

namespace zv {

constexpr int WD_CHECK_MS = 500;
// Consecutive silent checks after which the loop counts as frozen (more than 5: 3 s).
constexpr int WD_SILENT_CHECKS = 5;
// Ticks with both fighters unchanged before a stall is reported (10 s at the normal rate).
constexpr int WD_STALL_TICKS = 480;

extern std::string g_wd_path;

// The freeze detector's memory between two checks.
struct WdFreeze {
    int beat = 0;
    int silent = 0;
    int reported = 0;
};
// One check of the heartbeat; true when a freeze is to be reported now (once per freeze).
bool wd_freeze_check(WdFreeze* w, int beat, int armed);

// One fight step; true when a stall is to be reported now (once per stall).
bool wd_stall_check(WdStall* s, const Revur& f, int paused);

// The state report that follows the reason line.
std::string wd_report(const Game& g, const char* why);
// Appends the state report to g_wd_path; silent when the file cannot be opened.
void wd_dump(const Game& g, const char* why);
// The stall check of the running fight, once per fight step.
void wd_logic_check(Game& g);

} // namespace zv
