// zvforge OUT: writes the original demo data set, OUT/vektra and OUT/dos.
#include "content.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: zvforge OUT\n");
        return 2;
    }
    zvforge::DataSet ds;
    zvforge::forge_all(ds);
    if (!ds.write(argv[1])) {
        fprintf(stderr, "zvforge: cannot write the data set under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
