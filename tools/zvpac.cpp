// zvpac ARCHIVE [NAME OUT]: lists what an archive (REVUR.PAC or a DOS installation folder) holds, or
// copies one file out of it. A tool for modders and for checking the demo data.
#include "assets/pac.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        fprintf(stderr, "usage: zvpac ARCHIVE [NAME OUT]\n");
        return 2;
    }
    zv::Pac pac;
    if (!zv::pac_open(&pac, argv[1])) {
        fprintf(stderr, "zvpac: %s is neither an archive file nor a data folder\n", argv[1]);
        return 1;
    }
    if (argc == 4) {
        size_t size = 0;
        const uint8_t* p = zv::pac_get(&pac, argv[2], &size);
        if (!p) {
            fprintf(stderr, "zvpac: %s not in %s\n", argv[2], argv[1]);
            return 1;
        }
        FILE* f = fopen(argv[3], "wb");
        if (!f || fwrite(p, 1, size, f) != size || fclose(f) != 0) {
            fprintf(stderr, "zvpac: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    printf("%s: %s, %d files, %zu bytes, %s data\n", argv[1], zv::cmp_dos_bias ? "folder" : "archive file",
           pac.count, pac.size, zv::pac_get(&pac, "revur/boutgfx/material.mat") ? "Vektra" : "DOS");
    for (const zv::PacEntry& e : pac.entries) printf("%10u  %s\n", e.size, e.name);
    return 0;
}
