#include "dosfe/names.h"

#include "assets/pac.h"
#include "assets/pixmap.h"
#include "dosfe/host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

char g_names[NAME_COUNT][NAME_LEN] = {};

namespace {
int g_names_ok = 0;
constexpr size_t NAME_FIELD = 15;
} // namespace

std::vector<uint8_t> fighter_record(int fighter) {
    char file[32];
    snprintf(file, sizeof file, "revur/fighters/fi%d.cmp", fighter);
    std::vector<uint8_t> d = H.pac ? cmp_load(H.pac, file) : std::vector<uint8_t>();
    if (!cmp_dos_bias)
        for (uint8_t& b : d) b = uint8_t(b - 1);
    return d;
}

void names_load() {
    if (g_names_ok) return;
    g_names_ok = 1;
    for (int f = 0; f < NAME_COUNT; ++f) {
        const std::vector<uint8_t> d = fighter_record(f);
        const size_t n = std::min(d.size(), NAME_FIELD);
        std::copy_n(d.begin(), n, g_names[f]); // a missing record has no bytes at all, not even an address
        g_names[f][n] = 0;
    }
}

void names_forget() {
    g_names_ok = 0;
}

const char* fighter_name(int fighter) {
    return fighter >= 0 && fighter < NAME_COUNT ? g_names[fighter] : "";
}

void fighter_description(int fighter, char* out) {
    out[0] = 0;
    const std::vector<uint8_t> d = fighter_record(fighter);
    if (d.size() <= DESC_AT) return;
    const uint8_t* text = d.data() + DESC_AT;
    const size_t len = strnlen(reinterpret_cast<const char*>(text), std::min(d.size() - DESC_AT, DESC_MAX));
    memcpy(out, text, len);
    out[len] = 0;
}

} // namespace zv
