// Headless fights of the fight engine alone: two fighters and an arena loaded from an archive as every fight
// loads them, then the engine run for a number of ticks with no display, printing each decided round. For
// tests and benchmarks of the engine; the game's own headless runs go through its fight step.
#pragma once

#include "assets/ani.h"
#include "assets/pac.h"
#include "present/fighter.h"
#include "revur/revur.h"

#include <cstdint>
#include <cstdio>

namespace zv {

struct SimSetup {
    int fighter[2] = {1, 2};
    int arena = 1;
    int ticks = 0;
    unsigned seed = 1234;
    int cpu[2] = {1, 1};
    int ai_level = 7;
    int dos = 0;
    int ringouts = 1;
    int round_secs = 60;
};

struct SimResult {
    int rounds = 0;
    int wins[2] = {};
    int reasons[3] = {}; // knock-outs, ring-outs, time-outs
    uint64_t checksum = 0;
};

// Everything a headless fight holds; the Revur points into it, so it stays where it was made.
struct SimFight {
    Fighter fighter[2];
    Arena arena;
    AniSet generic;
    Revur f{};

    ~SimFight();

    SimFight() = default;
    SimFight(const SimFight&) = delete;
    SimFight& operator=(const SimFight&) = delete;
};

// Loads the fight and starts its first round. Returns 0 (with a message on err) when the arena, a fighter or
// the generic animations cannot be loaded.
int sim_setup(SimFight* sf, const Pac* pac, const SimSetup& s, FILE* err);
// Runs ticks, printing "round %d: P%d wins by %s at tick %d, health %d:%d\n" for every decided round and
// a closing "ticks %d rounds %d wins %d:%d checksum %016llx\n" when out is given.
void sim_run(SimFight* sf, int ticks, FILE* out, SimResult* res);
// Both in one: 1 on success.
int revur_simulate(const Pac* pac, const SimSetup& s, FILE* out, SimResult* res);

// The game's own fight, headless: the command-line match the program starts for these fighters, arena and
// seed on the open archive (g_pac, with g_dos set to match), with the settings as they stand, advanced by the
// game's fight step. Prints as sim_run does; the checksum is the whole game's. 0 when the fight cannot be set
// up. Only fighter, arena, ticks, seed and cpu are taken from s.
int game_simulate(const SimSetup& s, FILE* out, SimResult* res);

} // namespace zv
