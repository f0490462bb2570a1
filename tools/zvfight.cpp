// zvfight ARCHIVE [P1 P2 ARENA TICKS [SEED]]: a CPU-against-CPU command-line match without a window, set up
// and stepped exactly as the game runs it, printing every decided round and a checksum of the whole game
// state at the end. For trying fighters and movesets, and for comparing with the game's own screenshot runs.
#include "assets/pac.h"
#include "game/state.h"
#include "shell/sim.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6 && argc != 7) {
        fprintf(stderr, "usage: zvfight ARCHIVE [P1 P2 ARENA TICKS [SEED]]\n");
        return 2;
    }
    if (!zv::pac_open(&zv::g_pac, argv[1])) {
        fprintf(stderr, "zvfight: %s is neither an archive file nor a data folder\n", argv[1]);
        return 1;
    }
    // The data set decides the rules, as it does in the game.
    zv::g_dos = zv::pac_get(&zv::g_pac, "revur/boutgfx/material.mat") ? 0 : 1;
    zv::SimSetup s;
    s.fighter[0] = 3, s.fighter[1] = 5, s.arena = 5, s.ticks = 48 * 120;
    if (argc >= 6) {
        s.fighter[0] = atoi(argv[2]), s.fighter[1] = atoi(argv[3]), s.arena = atoi(argv[4]),
        s.ticks = atoi(argv[5]);
        if (argc == 7) s.seed = unsigned(strtoul(argv[6], nullptr, 10));
    }
    const int ok = zv::game_simulate(s, stdout, nullptr);
    zv::pac_close(&zv::g_pac);
    return ok ? 0 : 1;
}
