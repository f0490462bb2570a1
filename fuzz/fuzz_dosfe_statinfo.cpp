#include "dosfe/scores_file.h"

#include <cstdlib>
#include <cstring>

// "statinfo.dat" as the menus read it: the whole records before a short one are taken, and a whole file
// written back is the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::stats_clear();
    const int read = zv::stats_decode(data, size);
    if (read != int(size / zv::STAT_REC_BYTES < 18 ? size / zv::STAT_REC_BYTES : 18)) abort();
    uint8_t out[zv::STAT_FILE_BYTES];
    zv::stats_encode(out);
    if (size >= size_t(zv::STAT_FILE_BYTES) && memcmp(out, data, sizeof out) != 0) abort();
    const int fighters[2] = {size > 0 ? data[0] : 0, size > 1 ? data[1] : 0};
    zv::stats_book(size & 1, fighters);
    return 0;
}
