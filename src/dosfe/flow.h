// The menus' flow: the state machine behind dosfe_run, the mode records that live across fights, and the
// decisions it takes after each fight, kept apart from the screens so they can be checked on their own.
#pragma once

#include <cstdint>

namespace zv {

struct DosMenus;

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

// menus.flow.phase: what the current mode waits for.
enum : int { PHASE_ENTER = 0, PHASE_FIGHT = 1, PHASE_BETWEEN = 2 };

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
// The demonstration after fighter menus.flow.demo_fighter's information screen, from two random numbers.
void attract_request(DosFeRevur* out, int p1, unsigned r1, unsigned r2);

// What a one-player run does with a fight's outcome (after ladder_book has booked it).
enum LadderStep : int { LAD_AGAIN, LAD_TITLE, LAD_LOST, LAD_LOST_LATE, LAD_NEXT, LAD_WON };
// Starts a run: the ladder, the position, the wins, the beaten set with the player's own fighter.
void ladder_begin(DosMenus& menus, int own);
LadderStep ladder_book(DosMenus& menus, FightResult o);
// The first ladder position from pos on whose fighter is not yet beaten, at most 8.
int ladder_skip(DosMenus& menus, int pos);

// A computer entrant's fighter: the random one, from the second entrant on moved past every fighter an
// earlier entrant already has (8 wraps to 1).
int tour_cpu_fighter(int i, unsigned r, const int* taken);

// Runs the menus until a fight is requested or the player quits.
int dosfe_run(DosMenus& menus, int result, DosFeRevur* out);

// The mode states, each returning DOSFE_REVUR with the request filled, or 0 with menus.flow.state set to what
// follows.
int run_ladder(DosMenus& menus, FightResult o, DosFeRevur* out);
int run_versus(DosMenus& menus, FightResult o, DosFeRevur* out);
int run_tournament(DosMenus& menus, FightResult o, DosFeRevur* out);
void run_ladder_won(DosMenus& menus);
// The developer's states 34 to 40.
void run_test_state(DosMenus& menus, int s);
// Plays the clip "revur/video/%s.kvp" full screen.
void play_clip(DosMenus& menus, const char* base, int skippable, int min_secs);

} // namespace zv
