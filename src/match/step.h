// One fight tick in the game's order: the players' input, the fight engine, its sounds, the match, the
// camera and the sprite effects. The window loop, headless runs, screenshot runs, the DOS continue prompt and
// the tests all advance a fight through here.
#pragma once

#include "game/game.h"

namespace zv {

// The platform's share of a tick. A hook left null is skipped: a headless run has no keyboard and no
// controller.
struct FightHooks {
    void (*read_input)(Game& g) = nullptr;   // the human players' input bits for this tick
    void (*rumble)(const Game& g) = nullptr; // controller rumble for this tick's hits
    void (*on_tick)() = nullptr;             // developer timing, before the tick
};

enum FightStepKind : int {
    STEP_FIGHT = 0,  // a running match
    STEP_BEHIND = 1, // the finished fight behind the DOS continue prompt: nobody's input, no match flow
};

void fight_step(Game& g, const FightHooks& h, int kind = STEP_FIGHT);

} // namespace zv
