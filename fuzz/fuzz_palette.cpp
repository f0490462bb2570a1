/*
 * Feeds arbitrary bytes to the palette loader, with 256 colours to fill.
 */
#include "assets/pixmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Rgb pal[256];
    zv::pal_load_pixelmap(data, size, pal);
    return 0;
}
