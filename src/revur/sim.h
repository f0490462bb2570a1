// Headless fights: loads two fighters and an arena's parameters from an archive and runs the fight engine
// for a number of ticks with no display, printing each decided round. Tests, benchmarks and the shell's
// screenshot runs use it.
#pragma once

#include "assets/ani.h"
#include "assets/model.h"
#include "assets/pac.h"
#include "revur/moveset.h"
#include "revur/revur.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace zv {

// What the fight engine needs of one fighter, owned.
struct SimFighter {
    int id = 0;
    MoveSet ms;
    AniSet anim;
    FighterInfo fi;
    int have_fi = 0;
    std::vector<Model> parts;
};

// Reads "revur/moves/f%d.hdr" and ".ste", "revur/fighters/f%d.ani", "revur/fighters/fi%d.cmp" and the part
// meshes "revur/fighters/fm%d.dat". Returns 0 when the fighter has no moves or no valid animations.
int sim_load_fighter(const Pac* pac, int id, SimFighter* out);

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
    SimFighter fighter[2];
    AniSet generic;
    FighterInfo arena;
    int have_arena = 0;
    Revur f{};

    SimFight() = default;
    SimFight(const SimFight&) = delete;
    SimFight& operator=(const SimFight&) = delete;
};

// Loads the fight and starts its first round. Returns 0 (with a message on err) when a fighter or the
// generic animations cannot be loaded.
int sim_setup(SimFight* sf, const Pac* pac, const SimSetup& s, FILE* err);
// Runs ticks, printing "round %d: P%d wins by %s at tick %d, health %d:%d\n" for every decided round and
// a closing "ticks %d rounds %d wins %d:%d checksum %016llx\n" when out is given.
void sim_run(SimFight* sf, int ticks, FILE* out, SimResult* res);
// Both in one: 1 on success.
int revur_simulate(const Pac* pac, const SimSetup& s, FILE* out, SimResult* res);

} // namespace zv
