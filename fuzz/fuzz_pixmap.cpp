/*
 * Loads up to six pixmaps from arbitrary bytes; each must be type 3 with pixels, and is freed
 * because the static array outlives the call.
 */
#include "assets/pixmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zv::Pixmap out[6];
    int n = zv::pix_load_all(data, size, out, 6);
    for (int i = 0; i < n; ++i) {
        if (out[i].type != 3 || out[i].pixels.empty()) __builtin_trap();
        zv::pix_free(&out[i]);
    }
    return 0;
}
