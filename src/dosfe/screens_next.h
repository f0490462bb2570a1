// The screens the flow calls that live in modules of their own: selection and versus, the tournament and
// ladder screens, the configuration menu, the clip player. The tournament's bracket (who meets whom,
// booking) is here too.
#pragma once

#include "dosfe/scores.h"
#include "dosfe/scores_file.h"
#include "dosfe/select.h"

#include <cstdint>

namespace zv {

struct DosMenus;

struct DosFeRevur;

// Selection and versus: select_1p, select_2p, vs_screen and the handicaps menus.selection.handicaps.

// The ladder's step: planet map, versus screen and the fight request.
void ladder_next(DosMenus& menus, DosFeRevur* out);

// The configuration menu; back to the title when it ends.
void config_menu(DosMenus& menus);

// Tournament entrants and bracket.
struct TPlayer {
    char name[10];
    uint8_t fighter; // 1 to 8
    uint8_t human;
};
struct TMatch {
    int32_t ch[2]; // the matches whose results feed this one
    int32_t wb;    // 1: their winners meet, 0: their losers
    int32_t leaf;  // an opening match of eight: the first of its two seats; else -1
    int32_t name8, name4;
    int32_t w, l; // winner and loser, -1 until played
};
struct TRound {
    int32_t opp, own, oppw, valid;
};

constexpr int T_ORDER8[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int T_ORDER4[6] = {6, 7, 8, 9, 10, 11};
// The match at a position of the play order for the current player count.
int tour_match(DosMenus& menus, int ia);
// Matches a tournament of n players has.
int tour_total(int n);

// The registration screen: 4 or 8 players, 0 when cancelled.
int tour_register(DosMenus& menus);
void tour_setup(DosMenus& menus, int n);
int tour_part(DosMenus& menus, int m, int side);
int tour_next_idx(DosMenus& menus);
void tour_report(DosMenus& menus, int winner_side, int ia);
// The bracket screen before match menus.tournament.next_match: 0 to go on, -1 when Escape abandons the
// tournament.
int tour_bracket(DosMenus& menus);
void tour_result(DosMenus& menus);

// Clips and the fighter information screen.
void play_video(DosMenus& menus, const char* name, int skippable, int min_secs);
int info_screen(DosMenus& menus, int fighter);

} // namespace zv
