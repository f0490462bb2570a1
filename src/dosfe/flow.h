// The menus' flow: the state machine behind dosfe_run, the mode records that live across fights, and the
// decisions it takes after each fight, kept apart from the screens so they can be checked on their own.
#pragma once

#include <cstdint>

namespace zv {

struct DosFeRevur;

// The flow's states.
enum : int {
    FS_BOOT = 9,
    FS_INTRO = 11,
    FS_TITLE_FIRST = 12,
    FS_TITLE = 13,
    FS_ATTRACT = 14,
    FS_CONFIG = 15,
    FS_ONE = 20,
    FS_TWO = 21,
    FS_TOUR = 22,
    FS_LADDER_WON = 32,
    FS_INTRO_AGAIN = 33,
    FS_TEST_HISCORE = 34,
    FS_TEST_NAME = 35,
    FS_TEST_INFO = 36,
    FS_TEST_REGISTER = 37,
    FS_TEST_PICTURE = 38,
    FS_TEST_TOURNAMENT = 39,
    FS_TEST_STATS = 40,
};

// g_phase: what the current mode waits for.
enum : int { PHASE_ENTER = 0, PHASE_FIGHT = 1, PHASE_BETWEEN = 2 };

extern int g_phase;
extern int g_fighter[2]; // side 1 and side 2 as last chosen, 1 to 9
extern int g_humans;     // bit 0 side 1 human, bit 1 side 2
extern int g_demo_p1;    // the fighter of the last attract demo, less one
extern int intro_n;      // where the attract clips go on
extern int g_ladder[9];  // the ladder's opponents in order
extern int g_lad_pos, g_lad_wins;
extern unsigned g_beaten; // bit f - 1 for every fighter beaten in this run, the player's own included
extern int g_credits[2];  // continues left per side
extern int g_champ_reset; // the versus streak is cleared on the next entry into versus
extern int g_vid_sfx;     // the next clip starts slot 1 of bank 1 as its sound track

// The order a one-player run meets its opponents; 9 is the final one.
constexpr int LADDER_START[9] = {7, 6, 2, 5, 3, 8, 4, 1, 9};
// The clips the attract mode shows between demonstrations, each "revur/video/%s.kvp".
constexpr const char* ATTRACT_CLIPS[10] = {"intro1", "intro2", "intro3", "intro4",  "intro5",
                                           "intro6", "intro7", "intro8", "credits", "holvane"};

// A fight result as the flow reads it: the outcome, and whether the loser took the continue.
struct FightResult {
    int res = 0;
    int cont = 0;
};
// Splits the host's result code. An abandoned fight (negative) carries no continue flag: its code already
// has bit 8 set, and reading that as a continue would send an abandoned demo on to the high scores.
FightResult outcome_split(int result);

// The attract clip after clip n: after "holvane" the list goes on at "intro3".
int attract_next(int n);
// The demonstration after fighter g_demo_p1's information screen, from two random numbers.
void attract_request(DosFeRevur* out, int p1, unsigned r1, unsigned r2);

// What a one-player run does with a fight's outcome (after ladder_book has booked it).
enum LadderStep : int { LAD_AGAIN, LAD_TITLE, LAD_LOST, LAD_LOST_LATE, LAD_NEXT, LAD_WON };
// Starts a run: the ladder, the position, the wins, the beaten set with the player's own fighter.
void ladder_begin(int own);
LadderStep ladder_book(FightResult o);
// The first ladder position from pos on whose fighter is not yet beaten, at most 8.
int ladder_skip(int pos);

// A computer entrant's fighter: the random one, from the second entrant on moved past every fighter an
// earlier entrant already has (8 wraps to 1).
int tour_cpu_fighter(int i, unsigned r, const int* taken);

// Runs the menus until a fight is requested or the player quits.
int dosfe_run(int result, DosFeRevur* out);

// The mode states, each returning DOSFE_REVUR with the request filled, or 0 with g_state set to what
// follows.
int run_ladder(FightResult o, DosFeRevur* out);
int run_versus(FightResult o, DosFeRevur* out);
int run_tournament(FightResult o, DosFeRevur* out);
void run_ladder_won();
// The developer's states 34 to 40.
void run_test_state(int s);
// Plays the clip "revur/video/%s.kvp" full screen.
void play_clip(const char* base, int skippable, int min_secs);

} // namespace zv
