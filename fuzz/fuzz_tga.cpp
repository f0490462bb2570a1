/*
 * Decodes arbitrary bytes as a TGA image; success must leave exactly four bytes per pixel.
 */
#include "present/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (zv::tga_decode(data, size, &w, &h, &rgba) && size_t(w) * h * 4 != rgba.size()) __builtin_trap();
    return 0;
}
