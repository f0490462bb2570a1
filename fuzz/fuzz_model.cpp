/*
 * Parses arbitrary bytes as models and traps if the count leaves 0 to 4.
 */
#include "assets/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Model m[4];
    int n = zv::model_load_all(data, size, m, 4);
    if (n < 0 || n > 4) __builtin_trap();
    return 0;
}
