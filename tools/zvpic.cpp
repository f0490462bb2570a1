// zvpic ARCHIVE NAME OUT.ppm [WIDTH] [PALETTE]: writes a picture of the archive as a PPM file, for looking at
// game and demo data. NAME is a pixelmap (.pix), a DOS picture or a raw CMP picture (give its WIDTH); the
// colours come from the picture's own palette, else from PALETTE (a palette file of the archive, by default
// the first arena's, "revur/bgrounds/picp0.cmp", or with DOS data its background's).
#include "assets/pac.h"
#include "assets/pixmap.h"
#include "core/files.h"
#include "core/ppm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace zv;

// The picture goes to a temporary file beside OUT and replaces it only once whole.
static int write_ppm(const char* path, const uint8_t* px, int w, int h, int stride, const Rgb* pal) {
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = pal[px[size_t(y) * size_t(stride) + size_t(x)]];
            uint8_t* d = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            d[0] = c.r, d[1] = c.g, d[2] = c.b;
        }
    const std::vector<uint8_t> file = ppm_bytes(w, h, rgb.data(), false);
    std::string why;
    if (write_file_atomic(path, file.data(), file.size(), &why)) return 0;
    fprintf(stderr, "zvpic: cannot write %s: %s\n", path, why.c_str());
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: zvpic ARCHIVE NAME OUT.ppm [WIDTH] [PALETTE]\n");
        return 2;
    }
    Pac pac;
    PacError err;
    if (!pac_open(&pac, argv[1], &err)) {
        fprintf(stderr, "zvpic: cannot open %s: %s\n", argv[1], err.text.c_str());
        return 1;
    }
    size_t n = 0;
    const uint8_t* d = pac_get(&pac, argv[2], &n);
    if (!d) {
        fprintf(stderr, "zvpic: %s not found\n", argv[2]);
        return 1;
    }
    Rgb pal[256] = {};
    const char* pal_name = argc > 5 ? argv[5] : "revur/bgrounds/picp0.cmp";
    size_t pn = 0;
    if (const uint8_t* p = pac_get(&pac, pal_name, &pn)) {
        pal_load_pixelmap(p, pn, pal);
    } else if (const uint8_t* bg = pac_get(&pac, "revur/bgrounds/pic0.cmp", &pn)) {
        // DOS data keeps its arena palettes in the backgrounds.
        size_t bsz = 0;
        if (auto u = cmp_decode(bg, pn, &bsz)) dos_pic_split(u.get(), bsz, pal, nullptr);
    }
    if (strstr(argv[2], ".pix") || strstr(argv[2], ".PIX")) {
        Pixmap pm[1];
        if (pix_load_all(d, n, pm, 1) < 1) return fprintf(stderr, "zvpic: no picture\n"), 1;
        if (pm[0].pixels.size() < size_t(pm[0].row_bytes) * size_t(pm[0].height) ||
            pm[0].row_bytes < pm[0].width)
            return fprintf(stderr, "zvpic: short pixel block\n"), 1;
        return write_ppm(argv[3], pm[0].pixels.data(), pm[0].width, pm[0].height, pm[0].row_bytes,
                         pm[0].has_pal ? pm[0].pal : pal);
    }
    size_t size = 0;
    auto u = cmp_decode(d, n, &size);
    if (!u) return fprintf(stderr, "zvpic: not a CMP file\n"), 1;
    size_t npix = 0;
    Rgb own[256];
    if (const uint8_t* px = dos_pic_split(u.get(), size, own, &npix)) {
        int w = (u[8] << 8) | u[9];
        return write_ppm(argv[3], px, w, int(npix / size_t(w ? w : 1)), w, own);
    }
    int w = argc > 4 ? atoi(argv[4]) : 256;
    if (w <= 0 || size < size_t(w)) return fprintf(stderr, "zvpic: bad width\n"), 1;
    return write_ppm(argv[3], u.get(), w, int(size / size_t(w)), w, pal);
}
