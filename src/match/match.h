// A match on top of the fight engine: setting it up from two fighter ids and an arena, restarting the fight
// for each round, counting rounds and wins, the end-of-match pause and the way out by game mode; the two
// continue offers and a second player joining a ladder bout. A command-line fight repeats its match forever.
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

// Fight time over a whole ladder, in seconds.
extern double g_ladder_time;
// A continue is being taken through the selection screen, and the fighter used before it.
extern int g_lad_resume;
extern int g_lad_old;
// An endurance match or a tournament is running.
extern int g_endu;
extern int g_tour;
// From the DOS menus: bit i set lets player i + 1 be offered a continue. Back to them: the match's result.
extern int g_dos_cont;
extern int g_dos_result;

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

// The player input the continue offers read, which needs the platform: the game points these at its keyboard
// and controller readers (read_input, dos_menu_input). Without them nobody presses anything.
extern void (*g_match_read_input)();
extern unsigned (*g_match_menu_input)(int p);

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

// The continue screen of the 3D front end's modes: offered to `side`, one step per fight tick while it is up,
// and its end: 0 declined or timed out, 1 continue through the selection screen, 2 the same bout again.
void cont_start(int side);
void cont_tick();
void cont_finish(int r);

// The DOS menus' continue prompt, offered to the loser while the fight goes on behind it; yes or no.
void dcont_start(int loser);
void dcont_tick();
void dcont_finish(int yes);

// The main loop's ticks while a continue offer is up, in its place of the fight step: runs whole ticks out of
// *acc and empties it when the offer ends. False when no offer is up.
bool offer_ticks(double* acc);

// A second player may join the ladder bout now; joining abandons the ladder for the two-player selection.
int challenger_ok();
void challenger_join();
// The key dispatch's rule for a scan code: player 2's punch key lets the challenger join. 1 when it did.
int challenger_key(int sc);

} // namespace zv

namespace zv {

// The archive holds the fighter's meshes, animations, moves and (on Vektra data) its sheet.
int fighter_exists(int id);
// The next existing fighter after id, stepping 13 to 1, at most 20 steps; the last id tried otherwise.
int next_existing_fighter(int id);

} // namespace zv
