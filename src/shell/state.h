// The shell's globals: the top-level state, the mode flags decided at start-up, the camera angles that the
// input and the viewer share, the watchdog words, and the tick length of each game speed.
#pragma once

#include "assets/ani.h"
#include "present/camera.h"
#include "revur/revur.h"

#include <cstdint>
#include <string>

namespace zv {

enum : int { ST_REVUR = 0, ST_FE3D = 1, ST_VIDEO = 2, ST_CREDITS = 3, ST_DOSFE = 4 };

extern int g_state;
extern int g_dos;
extern int g_debug_revur;
extern int g_game;
extern int g_fe_ok;
extern int g_dos_fe;
extern int g_fe_mode;
extern int g_two_players;
extern int g_paused;
extern int g_revur_paused;
extern int g_show_bg;
extern float g_fe_alpha;
extern volatile int g_wd_beat;
extern volatile int g_wd_on;
extern const char* volatile g_wd_stage;
extern uint64_t dosfe_total_pit;

// The folders clips are looked for in, in order (filled at start-up).
constexpr int VIDEO_DIRS = 5;
extern std::string g_vid_dirs[VIDEO_DIRS];

// The one fight and the generic animations every fighter shares.
extern Revur g_revur;
extern AniSet g_generic;

constexpr double PIT_HZ = 1193182.0;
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

// True when the environment variable is present, with any value.
bool env_set(const char* name);

} // namespace zv

namespace zv {

// Enters a top-level state. The menus, clips and credits get the front-end sound bank and music.
void set_state(int s);

} // namespace zv
