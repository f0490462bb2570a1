// zvfight ARCHIVE [P1 P2 ARENA TICKS [SEED]]: a CPU-against-CPU fight without a window, printing every
// decided round and a checksum of the final state. For trying fighters and movesets.
#include "assets/pac.h"
#include "revur/sim.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6 && argc != 7) {
        fprintf(stderr, "usage: zvfight ARCHIVE [P1 P2 ARENA TICKS [SEED]]\n");
        return 2;
    }
    zv::Pac pac;
    if (!zv::pac_open(&pac, argv[1])) {
        fprintf(stderr, "zvfight: %s is neither an archive file nor a data folder\n", argv[1]);
        return 1;
    }
    zv::SimSetup s;
    s.fighter[0] = 3, s.fighter[1] = 5, s.arena = 5, s.ticks = 48 * 120;
    if (argc >= 6) {
        s.fighter[0] = atoi(argv[2]), s.fighter[1] = atoi(argv[3]), s.arena = atoi(argv[4]),
        s.ticks = atoi(argv[5]);
        if (argc == 7) s.seed = unsigned(strtoul(argv[6], nullptr, 10));
    }
    s.dos = zv::cmp_dos_bias;
    zv::SimResult res;
    return zv::revur_simulate(&pac, s, stdout, &res) ? 0 : 1;
}
