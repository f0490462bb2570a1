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

// The versus-mode champion: its side (-1 none), consecutive wins, and whether the next front-end entry keeps
// it.
extern int g_champ_side;
extern int g_champ_streak;
extern int g_champ_keep;

// The continue screen of the 3D front end's modes.
struct ContScreen {
    int on = 0;
    int side = 0;      // the player offered the continue
    int phase = 0;     // 0 the doors close, 1 the count runs
    int n_last = -1;   // the last second announced
    float x = 0;       // door travel in virtual pixels
    float v = 1.0f;    // door speed
    double left = 0;   // seconds left
    unsigned prev = 0; // the player's input bits at the previous tick
};
extern ContScreen g_cont;

// The DOS front end's continue prompt.
struct DosContPrompt {
    int on = 0;
    int player = 0;  // the loser
    int variant = 0; // camera drift 0..4
    double left = 0; // seconds
    double kick = 0; // seconds of kick cool-down
};
extern DosContPrompt g_dcont;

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
