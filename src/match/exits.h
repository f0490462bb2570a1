// The match's ways out: back into either front end, on to the next ladder, versus or tournament bout, into
// the endurance rotation and result, a video, and the DOS menus' combo table. Each way out, and the clips and
// credits (clips.h, credits.h), counts what it was asked in g_exit, so tests can follow the match flow.
#pragma once

#include "dosfe/host.h"
#include "dosfe/scores.h"
#include "game/game.h"
#include "match/clips.h"
#include "match/credits.h"

#include <cstdint>

namespace zv {

// What the match flow asked of its ways out, counted for tests.
struct ExitLog {
    int fe_entries = 0; // fe_enter_entry calls
    int fe_entry = -1;  // the entry of the last one
    int vs_starts = 0;  // start_vs_revur calls
    int tour_results = 0;
    int tour_winner = -1;
    int ladder_advances = 0;
    int endu_rotations = 0;
    int endu_loser = -1;
    int endu_results = 0;
    int endu_winner = -1;
    int videos = 0;                        // play_videos calls
    int credits = 0;                       // credits_start calls
    const char* video = nullptr;           // the first clip of the last queue
    void (*video_done)(Game& g) = nullptr; // its completion callback
    int fe_g67_set = 0;                    // the front end's global 67 was given a value
    int32_t fe_g67 = 0;
};
extern ExitLog g_exit;

// Returns to the 3D front end at a script entry: 0 title, 3 selection for a continue, 4 two-player
// selection. With the DOS menus instead, the match is abandoned back to them.
void fe_enter_entry(Game& g, int entry);
void fe_enter(Game& g);
// Hands a finished or abandoned match back to the DOS menus and enters their state.
void dos_fe_return(Game& g, int result);
// The next ladder or versus bout: a new match.
void start_vs_revur(Game& g);
// Books a tournament bout won by side w and goes on to the next bout or the standings.
void tour_result(Game& g, int w);
// Player 1 beat the ladder's current opponent: the next bout, or the ladder is beaten.
void ladder_advance(Game& g);
// Side `loser` lost an endurance bout: 1 when its team's next member entered and the match goes on, 0 when
// the team has nobody left, -1 when the next member cannot be loaded and the match was given up.
int endurance_rotate(Game& g, int loser);
// The endurance match is over; shows its result in the front end.
void endurance_result(Game& g, int w);
// Sets a global of the front-end scripts.
void fe_global_set(Game& g, int index, int32_t value);
// Restarts the menus at an entry and shows them, the settings handed over; the mode records are left as they
// are (a tournament shows its next bout and its standings this way).
void fe_show_entry(Game& g, int entry);
// A match a front end's mode asked for cannot be set up or go on (a fighter or the arena missing or damaged,
// a ladder without opponents): the mode is given up and the menus show their title, never a screen still
// waiting for the fight. The reason is already on standard error.
void match_refused(Game& g);

} // namespace zv
