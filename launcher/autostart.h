// The launcher's own setting, the auto-start delay (launcher.cfg), and the countdown that presses Play.
#pragma once

#include <string>
#include <string_view>

namespace zv {

constexpr int AUTOSTART_DEFAULT = 10;
constexpr int AUTOSTART_MAX = 600;
// The delays offered, in seconds; 0 is "Off".
constexpr int AUTOSTART_DELAYS[] = {0, 3, 5, 10, 15, 20, 30, 60};

// Every "autostart=N" line with N from 0 to AUTOSTART_MAX sets the delay, the last one winning; anything
// else leaves `delay` as it was.
int autostart_parse(std::string_view text, int delay);
std::string autostart_format(int delay);
// The delay in the file at path, or `delay` when there is none. Writing goes through a temporary file.
int autostart_load(const char* path, int delay);
bool autostart_save(const char* path, int delay);

// The countdown runs on a 100 ms tick.
constexpr int COUNTDOWN_TICK_MS = 100;
constexpr int COUNTDOWN_TICKS_PER_SEC = 10;
// Activity is a cursor that moved further than this from where it rested, or a key or button held.
constexpr int COUNTDOWN_SLACK = 4;

struct Countdown {
    int secs = 0;     // seconds left; 0 when not counting
    int ticks = 0;    // ticks since the countdown began
    int x = 0, y = 0; // where the cursor rested
};

enum class CountdownStep { Idle, Cancelled, Second, Play };

// Counts only with a delay and a game to start.
Countdown countdown_begin(int delay, bool play_enabled, int x, int y);
// One tick with the cursor at (x, y). In the first second the cursor's place is only noted, so that the
// hand that started the launcher has time to come to rest; after that activity cancels, unless `ignore_user`.
CountdownStep countdown_tick(Countdown* c, int x, int y, bool input_held, bool ignore_user);

} // namespace zv
