// Pictures: CMP run-length decoding, pixelmap chunk files, palettes and the DOS edition's pictures.
#pragma once

#include "core/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

constexpr uint32_t CMP_MAX_SIZE = 16777216;

struct Pixmap {
    char name[64] = {};
    int type = 0; // 3: 8-bit indexed, the only type returned
    int width = 0;
    int height = 0;
    int row_bytes = 0;
    std::vector<uint8_t> pixels; // the pixel block as stored; rows are row_bytes apart
    int has_pal = 0;
    Rgb pal[256] = {};
};

// Decodes a CMP file; the result holds max(D, 1) bytes of which D are reported. Null on bad input.
std::unique_ptr<uint8_t[]> cmp_decode(const uint8_t* src, size_t n, size_t* out_size);
struct Pac;
// Decodes a CMP file of the archive; empty when it is missing or broken.
std::vector<uint8_t> cmp_load(const Pac* pac, const char* name);
int pal_load_pixelmap(const uint8_t* d, size_t n, Rgb pal[256]);
// Returns a pointer to the first pixel inside u, or null when u is not a valid DOS picture.
const uint8_t* dos_pic_split(const uint8_t* u, size_t usz, Rgb pal[256], size_t* npix);
int pix_load_all(const uint8_t* d, size_t n, Pixmap* out, int max);
void pix_free(Pixmap* p);

} // namespace zv
