// Binary PPM (P6) pictures, the developers' screenshot format: a header "P6\n%d %d\n255\n" and the rows from
// top to bottom, 3 bytes a pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

// The whole file for a w x h picture held as RGB rows; when bottom_up, the first row held is the picture's
// bottom row, as OpenGL reads a frame back.
std::vector<uint8_t> ppm_bytes(int w, int h, const uint8_t* rgb, bool bottom_up);

} // namespace zv
