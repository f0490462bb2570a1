// The screens the flow calls that live in modules of their own: selection and versus, the tournament and
// ladder screens, the configuration menu, the clip player. The tournament's bracket (who meets whom,
// booking) is here too.
#pragma once

#include "dosfe/scores.h"
#include "dosfe/scores_file.h"
#include "dosfe/select.h"

#include <cstdint>

namespace zv {

struct DosFeRevur;

// Selection and versus: select_1p, select_2p, vs_screen and the handicaps g_hc.

// The ladder's step: planet map, versus screen and the fight request.
void ladder_next(DosFeRevur* out);

// The configuration menu; back to the title when it ends.
void config_menu();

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
extern TPlayer g_tp[8];
extern TMatch g_tm[12];
extern int g_tslot[9]; // 8 seats (-1 empty), then the player count
extern int g_tcec;     // matches played
extern int g_tswap;    // the coming match's entrants were exchanged so a human plays as side 1
extern int g_tia;      // the coming match's position in the play order
extern TRound g_trec[8][3];

constexpr int T_ORDER8[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int T_ORDER4[6] = {6, 7, 8, 9, 10, 11};
// The match at a position of the play order for the current player count.
int tour_match(int ia);
// Matches a tournament of n players has.
int tour_total(int n);

// The registration screen: 4 or 8 players, 0 when cancelled.
int tour_register();
void tour_setup(int n);
int tour_part(int m, int side);
int tour_next_idx();
void tour_report(int winner_side, int ia);
// The bracket screen before match g_tia: 0 to go on, -1 when Escape abandons the tournament.
int tour_bracket();
void tour_result();

// Clips and the fighter information screen.
void play_video(const char* name, int skippable, int min_secs);
int info_screen(int fighter);

} // namespace zv
