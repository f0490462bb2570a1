// Everything a running game changes from tick to tick, in one value: the fight, the top-level state and its
// flags, the match and its round, the records of the game modes, the continue offers, the camera and the DOS
// menus' record. The loop owns one and hands it down; a test starts from a fresh one. The loaded fighters and
// arena are set up once per match and only read while it runs: the game owns them beside its state, shared by
// its copies. The window is not in it.
#pragma once

#include "dosfe/host.h"
#include "fe3d/fe_vm.h"
#include "game/clip_state.h"
#include "game/key_gate.h"
#include "present/camera.h"
#include "present/fighter.h"
#include "revur/revur.h"

#include <cstdint>
#include <memory>

namespace zv {

enum : int { ST_REVUR = 0, ST_FE3D = 1, ST_VIDEO = 2, ST_CREDITS = 3, ST_DOSFE = 4 };

// The top-level state and the mode flags of the running game.
struct Flow {
    int state = ST_FE3D;
    int debug_revur = 0; // a fight or the viewer from the command line
    int game = 1;        // 1 fight view, 0 model viewer
    int fe_mode = -1; // -1 none or command-line fight, 0 demo, 1 ladder, 2 versus, 3 endurance, 4 tournament
    int two_players = 0;
    int paused = 0;       // the viewer's animation time is frozen
    int revur_paused = 0; // the fight's ticks are frozen
    int show_bg = 1;
    float fe_alpha = 0; // between the last two front-end ticks
    int quit = 0;       // the menus asked to end the program
};

constexpr int FLOOR_ANIMS = 18;

// One match: its round, the end-of-match pause, the fighters beaming in, and the DOS menus' result.
struct MatchRec {
    int round = 1;
    int match_over_t = 0;
    int ringouts = 1;
    int bank0_front = 0; // bank 0 holds the front end's sounds
    int tele = 3;        // bit i: fighter i beams in at the next restart
    int hidden[2] = {};
    int dos_cont = 0;   // bit i lets player i + 1 be offered a continue
    int dos_result = 0; // the result handed back to the DOS menus
    // The arena's animated floor parts.
    float fa_acc[FLOOR_ANIMS] = {};
    int fa_n[FLOOR_ANIMS] = {};
};

// The arcade ladder and versus: the picked fighters, the ladder's opponents and the bout reached, its clock,
// the versus arena, and a continue taken through the selection screen.
struct Ladder {
    int pick[2] = {};
    int ladder[16] = {};
    int nladder = 0;
    int ladder_pos = 0;
    double ladder_time = 0;
    int arena_sel = 0;
    int lad_resume = 0;
    int lad_old = 0; // the fighter used before the continue
};

// Versus: the champion's side (-1 none), consecutive wins, and whether the next front-end entry keeps it.
struct Versus {
    int champ_side = -1;
    int champ_streak = 0;
    int champ_keep = 0;
};

// Endurance: the two teams (fighter ids and human flags), their sizes and the member of each in the ring.
struct Endurance {
    int endu = 0; // an endurance match is running
    int endu_id[2][4] = {};
    int endu_human[2][4] = {};
    int endu_n[2] = {};
    int endu_pos[2] = {};
};

// The tournament: the entrants, the node being played and its two entrants, whether the next bout starts
// without a versus screen, whether the menus show that screen now, and the tree's slots (-1 empty).
struct Tournament {
    int tour = 0; // a tournament is running
    int tour_f[8] = {};
    int tour_h[8] = {};
    int tour_node = -1;
    int tour_a = 0, tour_b = 0;
    int tour_first = 0;
    int tour_vs = 0;
    int tn_win[20] = {};
    int tn_lose[20] = {};
};

// The 3D menus' side of the game between ticks: the boss flags (punch pressed while kick held), each
// player's menu bits of the previous tick, and the ticks since the menus were entered.
struct FrontEnd {
    int morvath[2] = {};
    unsigned prev_bits[2] = {};
    int ticks = 0;
};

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

// The DOS front end's continue prompt.
struct DosContPrompt {
    int on = 0;
    int player = 0;  // the loser
    int variant = 0; // camera drift 0..4
    double left = 0; // seconds
    double kick = 0; // seconds of kick cool-down
};

// The stall detector's memory between two fight steps.
struct WdStall {
    int move[2] = {}, sp[2] = {}, frame[2] = {};
    int count = 0;
    int reported = 0;
};

// The fighters and the arena the match was set up with. The fight's players point into them, so a copy of the
// game value shares them with the original.
struct MatchAssets {
    Fighter fighter[2];
    Arena arena;
};

struct Game {
    Revur revur;
    Flow flow;
    MatchRec match;
    Ladder ladder;
    Versus versus;
    Endurance endurance;
    Tournament tournament;
    ContScreen cont;
    DosContPrompt dcont;
    Camera cam;
    WdStall stall;
    FrontEnd fe;
    FeVm vm{}; // the 3D menus' script machine; empty (no assets) until the menus load
    Clips clips;
    Credits credits;
    KeyGate gate;            // the keys and buttons held when the running screen was entered
    DosMenusOwner dos_menus; // the DOS menus' record once they started; they book each fight's wins and time
    std::shared_ptr<MatchAssets> assets = std::make_shared<MatchAssets>();
};

// A checksum over the whole game state: the fight's own checksum and every other field, one by one.
uint64_t game_checksum(const Game& g);

} // namespace zv
