/*
 * Puts the header and the pixel rows into one buffer, sized before anything is copied.
 */
#include "core/ppm.h"

#include <cstdio>
#include <cstring>

namespace zv {

std::vector<uint8_t> ppm_bytes(int w, int h, const uint8_t* rgb, bool bottom_up) {
    char header[48];
    const int len = snprintf(header, sizeof header, "P6\n%d %d\n255\n", w, h);
    const size_t row = size_t(w) * 3;
    std::vector<uint8_t> out(size_t(len) + row * size_t(h));
    memcpy(out.data(), header, size_t(len));
    uint8_t* dst = out.data() + len;
    // With h = 3 and bottom_up, source rows 2, 1, 0 are written in that order.
    for (int y = 0; y < h; ++y, dst += row) memcpy(dst, rgb + row * size_t(bottom_up ? h - 1 - y : y), row);
    return out;
}

} // namespace zv
