#include "dosfe/names.h"

#include "assets/pac.h"
#include "assets/pixmap.h"
#include "dosfe/host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zv {

char g_names[NAME_COUNT][NAME_LEN] = {};

namespace {
int g_names_ok = 0;
} // namespace

void names_load() {
    if (g_names_ok) return;
    g_names_ok = 1;
    for (int f = 0; f < NAME_COUNT; ++f) {
        char file[32];
        snprintf(file, sizeof file, "revur/fighters/fi%d.cmp", f);
        std::vector<uint8_t> d = H.pac ? cmp_load(H.pac, file) : std::vector<uint8_t>();
        // The record's name field: 15 bytes, every byte stored plus one unless the decoder took it off.
        const size_t n = std::min<size_t>(d.size(), 15);
        for (size_t k = 0; k < n; ++k) g_names[f][k] = char(cmp_dos_bias ? d[k] : uint8_t(d[k] - 1));
        g_names[f][n] = 0;
    }
}

const char* fighter_name(int fighter) {
    return fighter >= 0 && fighter < NAME_COUNT ? g_names[fighter] : "";
}

} // namespace zv
