// What the shell decides once at start-up (the data set, the front end), the watchdog words, and the tick
// length of each game speed. The game's changing state is the Game record.
#pragma once

#include "assets/ani.h"
#include "game/game.h"

#include <cstdint>
#include <string>

namespace zv {

// Decided once at start-up: the DOS data set, and which front end loaded.
extern int g_dos;
extern int g_fe_ok;
extern int g_dos_fe;
// The watchdog's view of the loop: a heartbeat, whether it is armed, and the stage running.
extern volatile int g_wd_beat;
extern volatile int g_wd_on;
extern const char* volatile g_wd_stage;

// The folders clips are looked for in, in order (filled at start-up).
constexpr int VIDEO_DIRS = 5;
extern std::string g_vid_dirs[VIDEO_DIRS];

// The generic animations every fighter shares.
extern AniSet g_generic;

constexpr double TICK_PIT_HZ = 1193182.0; // the rate of the timer the fight's tick lengths count in
constexpr int VEKTRA_SPEED[4] = {24850, 24850, 19880, 17890};
constexpr int DOS_SPEED[4] = {24800, 20800, 17500, 15500};

// PIT counts of one fight tick at game speed sp, for the data set in use.
int speed_pit(int sp);
// One fight tick in seconds at the current speed setting.
double tick_secs();

// ZV_SPEED's factor on the frame time: a number from 0 to SPEED_MAX (larger values are cut to it, so a frame
// never asks for more ticks than a frame can run); 1 when the value is absent or not a number.
constexpr double SPEED_MAX = 64;
double speed_factor(const char* value);

} // namespace zv

namespace zv {

// Enters a top-level state. The menus, clips and credits get the front-end sound bank and music. The keys
// and buttons held as it is entered do not act on it until released (close_key_gate).
void set_state(Game& g, int s);
// A screen is entered: every key and button held now reads as up to it until released.
void close_key_gate(Game& g);
// The keyboard and controllers from the host as the running screen sees them: without what was held as it
// was entered. Nothing is held without a host.
void screen_input(Game& g, ScreenInput* in);

} // namespace zv
