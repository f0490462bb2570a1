#include "dosfe/menus.h"
#include "dosfe/scores_file.h"

#include <cstdlib>
#include <cstring>
#include <memory>

// "statinfo.dat" as the menus read it: the whole records before a short one are taken, and a whole file
// written back is the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    zv::stats_clear(menus);
    const int read = zv::stats_decode(menus, data, size);
    if (read != int(size / zv::STAT_REC_BYTES < 18 ? size / zv::STAT_REC_BYTES : 18)) abort();
    uint8_t out[zv::STAT_FILE_BYTES];
    zv::stats_encode(menus, out);
    if (size >= size_t(zv::STAT_FILE_BYTES) && memcmp(out, data, sizeof out) != 0) abort();
    const int fighters[2] = {size > 0 ? data[0] : 0, size > 1 ? data[1] : 0};
    zv::stats_book(menus, size & 1, fighters);
    return 0;
}
