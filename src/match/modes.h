// The competitive modes around single matches: the arcade ladder with its clock, versus with the champion,
// endurance teams that replace each beaten fighter, and the four- or eight-entrant tournament that ranks
// everybody. Matches are run by the match flow; the 3D menus pick the mode and the fighters and are shown the
// results through their script registers.
#pragma once

#include "game/game.h"

#include <cstdint>

namespace zv {

// The ladders: for player 1's fighter (row; the boss uses row 0) four variants of ten opponents in order.
extern const uint8_t LADDER[11][4][10];

// The tournament tree, indexed by node (only 0 to 11 are used): the node played after this one, the two
// contestant slots, and whether they hold winners (1) or losers (0) of earlier nodes.
extern const int8_t TN_NEXT[20];
extern const int8_t TN_A[20];
extern const int8_t TN_B[20];
extern const int8_t TN_WIN[20];

// Steps id by dir (+1 or -1), wrapping 0 and below to 13 and 14 and above to 1, until the fighter exists or
// 20 steps were taken; the last id tried.
int next_fighter(int id, int dir);
// A random existing fighter of the regular cast 1 to 11; 1 when there is none.
int random_fighter();

void build_ladder(Game& g, int player);
// Mode 1: the arcade ladder for player 1's fighter, or its continuation after a continue.
void ladder_start(Game& g, int p1);
// Mode 2: versus between the two picks.
void versus_start(Game& g, int p1, int p2, int arena);
// Mode 3: the teams described by the menus' p1 and p2.
void endurance_start(Game& g);
// Mode 4: 1 when the menus' p1 and p2 describe four or eight entrants and the tournament started.
int tour_start(Game& g);
void tour_play(Game& g);
void tour_revur(Game& g);

} // namespace zv
