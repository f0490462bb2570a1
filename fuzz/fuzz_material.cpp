/*
 * Loads up to eight materials from arbitrary bytes and traps when a loaded name or colour map name
 * exceeds 31 characters.
 */
#include "assets/model.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Material m[8];
    int n = zv::material_load_all(data, size, m, 8);
    for (int i = 0; i < n; ++i)
        if (strlen(m[i].name) > 31 || strlen(m[i].colour_map) > 31) __builtin_trap();
    zv::material_find(m, n, "bank1");
    return 0;
}
