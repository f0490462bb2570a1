/*
 * Splits the input as a picture and reads every returned pixel; the volatile sink keeps those
 * reads from being optimised away.
 */
#include "assets/pixmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Rgb pal[256];
    size_t npix = 0;
    const uint8_t* px = zv::dos_pic_split(data, size, pal, &npix);
    if (px) {
        unsigned sum = 0;
        for (size_t i = 0; i < npix; ++i) sum += px[i];
        volatile unsigned sink = sum;
        (void)sink;
    }
    return 0;
}
