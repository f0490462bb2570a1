#include "dosfe/scores_file.h"

#include <cstdlib>
#include <cstring>

// "hiscores.dat" as the menus read it: whatever the bytes, the texts stay terminated, the shown time is in
// range of its fields, a whole table written back reads the same, and a run booked into it keeps 20 places.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::HiRec t[zv::HI_COUNT];
    memcpy(t, zv::HI_DEFAULT, sizeof t);
    if (!zv::hi_decode(data, size, t)) return 0;
    for (const zv::HiRec& r : t) {
        if (memchr(r.name, 0, sizeof r.name) == nullptr || memchr(r.chr, 0, sizeof r.chr) == nullptr) abort();
        if (zv::hi_seconds(r.time) < -59 || zv::hi_seconds(r.time) > 59) abort();
    }
    uint8_t out[zv::HI_FILE_BYTES];
    zv::hi_encode(t, out);
    zv::HiRec again[zv::HI_COUNT];
    if (!zv::hi_decode(out, sizeof out, again)) abort();
    for (int i = 0; i < zv::HI_COUNT; ++i)
        if (strcmp(again[i].name, t[i].name) || again[i].time != t[i].time || strcmp(again[i].chr, t[i].chr))
            abort();
    const int32_t run = size > zv::HI_FILE_BYTES ? int32_t(data[zv::HI_FILE_BYTES]) << 20 : 0;
    const int rank = zv::hi_book(t, run, t[zv::HI_COUNT - 1].chr);
    if (rank >= 0 && t[rank].time != run) abort();
    return 0;
}
