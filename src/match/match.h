// A match on top of the fight engine: setting it up from two fighter ids and an arena, restarting the fight
// for each round, counting rounds and wins, the end-of-match pause and the way out by game mode; the two
// continue offers and a second player joining a ladder bout. A command-line fight repeats its match forever.
#pragma once

#include "game/game.h"
#include "present/fighter.h"

namespace zv {

constexpr int MATCH_OVER_TICKS = 144;
constexpr int START_DELAY_TICKS = 105;

// Loads the fighters and the arena and starts the match; 0 (with the reason on standard error) when they
// cannot be set up, and nothing is changed then but the loaded assets.
int begin_match(Game& g, int p1, int p2, int arena, int cpu1, int cpu2);
// A command-line fight's new fighters or arena, loaded and restarted in place: the match, the CPU flags and
// the view stay. 0 when they cannot be set up; the previous set is then loaded again.
int reload_match(Game& g, int p1, int p2, int arena);
void restart_revur(Game& g);
void match_tick(Game& g);
// Clears the teleport-in flags when their time is up and runs the fight's queued sprite effects.
void fx_tick(Game& g);
// The camera's view of the match, and a snap of the camera to the start of a round.
CamEnv camera_env(const Game& g);
void camera_snap(Game& g);
// Wins a match needs with the rounds setting in the current mode.
int rounds_to_win(const Game& g);

// The continue screen of the 3D front end's modes: offered to `side`, one step per fight tick while it is up,
// and its end: 0 declined or timed out, 1 continue through the selection screen, 2 the same bout again.
void cont_start(Game& g, int side);
void cont_tick(Game& g);
void cont_finish(Game& g, int r);

// The DOS menus' continue prompt, offered to the loser while the fight goes on behind it; yes or no.
void dcont_start(Game& g, int loser);
void dcont_tick(Game& g);
void dcont_finish(Game& g, int yes);

// The main loop's ticks while a continue offer is up, in its place of the fight step: runs whole ticks out of
// *acc and empties it when the offer ends. False when no offer is up.
bool offer_ticks(Game& g, double* acc);

// A second player may join the ladder bout now; joining abandons the ladder for the two-player selection.
int challenger_ok(const Game& g);
void challenger_join(Game& g);
// The key dispatch's rule for a scan code: player 2's punch key lets the challenger join. 1 when it did.
int challenger_key(Game& g, int sc);

} // namespace zv

namespace zv {

// The archive holds the fighter's meshes, animations, moves and (on Vektra data) its sheet.
int fighter_exists(int id);
// The next existing fighter after id, stepping 13 to 1, at most 20 steps; the last id tried otherwise.
int next_existing_fighter(int id);
// Where and how a match loads its fighters: the program's archive, the data set, the detail settings.
LoadOpts match_load_opts();

} // namespace zv
