// A match on top of the fight engine: setting it up from two fighter ids and an arena, restarting the fight
// for each round, counting rounds and wins, and the end-of-match pause. A command-line fight repeats its
// match forever; the front ends' modes route elsewhere once they exist.
#pragma once

#include "present/camera.h"

namespace zv {

extern int g_round;
extern int g_match_over_t;
extern int g_ringouts;
extern int g_bank0_front;
extern int g_ladder_pos;
extern int g_tele;
extern int g_hidden[2];

constexpr int MATCH_OVER_TICKS = 144;
constexpr int START_DELAY_TICKS = 105;

void begin_match(int p1, int p2, int arena, int cpu1, int cpu2);
void restart_revur();
void match_tick();
// Clears the teleport-in flags when their time is up and runs the fight's queued sprite effects.
void fx_tick();
// The camera's view of the match, and a snap of the camera to the start of a round.
CamEnv camera_env();
void camera_snap();
// Wins a match needs with the rounds setting in the current mode.
int rounds_to_win();

} // namespace zv

namespace zv {

// The archive holds the fighter's meshes, animations, moves and (on Vektra data) its sheet.
int fighter_exists(int id);
// The next existing fighter after id, stepping 13 to 1, at most 20 steps; the last id tried otherwise.
int next_existing_fighter(int id);

} // namespace zv
