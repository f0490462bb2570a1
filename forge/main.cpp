// zvforge OUT: writes the original demo data set, OUT/vektra and OUT/dos.
#include "content.h"

#include <cstdio>
#include <cstring>

namespace {

void usage(FILE* to) {
    fprintf(to,
            "usage: zvforge OUT\n"
            "Writes the demo data set: OUT/vektra (REVUR.PAC, REVUR.EXE, music, video) and OUT/dos (a DOS\n"
            "installation folder). The files of an earlier run are replaced only once the new set is\n"
            "complete; other files in OUT are left alone. A folder whose name begins with \"-\" is given\n"
            "as ./-name.\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        usage(stdout);
        return 0;
    }
    // A word that looks like an option is one: never a folder to write a data set into.
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == 0) {
        if (argc == 2 && argv[1][0] == '-') fprintf(stderr, "zvforge: unknown option %s\n", argv[1]);
        usage(stderr);
        return 2;
    }
    zvforge::DataSet ds;
    zvforge::forge_all(ds);
    std::string why;
    if (!ds.write(argv[1], &why)) {
        fprintf(stderr, "zvforge: cannot write the data set under %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    return 0;
}
