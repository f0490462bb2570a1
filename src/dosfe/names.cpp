/*
 * Reads the fighter records from the archive, keeps the ten names in the menu state behind a
 * loaded flag, and cuts a description out of a newly decoded record at each request.
 */
#include "dosfe/names.h"

#include "assets/pac.h"
#include "assets/pixmap.h"
#include "dosfe/host.h"
#include "dosfe/menus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

namespace {
constexpr size_t NAME_FIELD = 15;
} // namespace

std::vector<uint8_t> fighter_record(DosMenus& menus, int fighter) {
    char file[32];
    snprintf(file, sizeof file, "revur/fighters/fi%d.cmp", fighter);
    std::vector<uint8_t> d = menus.host.pac ? cmp_load(menus.host.pac, file) : std::vector<uint8_t>();
    if (!cmp_dos_bias)
        for (uint8_t& b : d) b = uint8_t(b - 1);
    return d;
}

void names_load(DosMenus& menus) {
    if (menus.names.loaded) return;
    // Set before any reading, so names that fail to load are not tried again until names_forget.
    menus.names.loaded = 1;
    for (int f = 0; f < NAME_COUNT; ++f) {
        const std::vector<uint8_t> d = fighter_record(menus, f);
        const size_t n = std::min(d.size(), NAME_FIELD);
        std::copy_n(d.begin(), n,
                    menus.names.list[f]); // a missing record has no bytes at all, not even an address
        menus.names.list[f][n] = 0;
    }
}

void names_forget(DosMenus& menus) {
    // Only the flag drops; fighter_name still returns the old texts until the next names_load.
    menus.names.loaded = 0;
}

const char* fighter_name(DosMenus& menus, int fighter) {
    return fighter >= 0 && fighter < NAME_COUNT ? menus.names.list[fighter] : "";
}

void fighter_description(DosMenus& menus, int fighter, char* out) {
    out[0] = 0;
    const std::vector<uint8_t> d = fighter_record(menus, fighter);
    if (d.size() <= DESC_AT) return;
    const uint8_t* text = d.data() + DESC_AT;
    // Text without a terminator stops at the record's end or at DESC_MAX: a 400-byte record yields
    // at most 400 - 326 = 74 characters.
    const size_t len = strnlen(reinterpret_cast<const char*>(text), std::min(d.size() - DESC_AT, DESC_MAX));
    memcpy(out, text, len);
    out[len] = 0;
}

} // namespace zv
