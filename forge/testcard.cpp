// A test card: one arena palette and a picture using it, the smallest data set that opens.
#include "content.h"
#include "formats.h"

namespace zvforge {

void forge_testcard(DataSet& ds) {
    Palette pal{};
    for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) & 255)};
    ds.add("revur/bgrounds/picp0.cmp", palette_file("picp0", pal));
    constexpr int W = 64, H = 64;
    Bytes pixels(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) pixels[y * W + x] = uint8_t(((x / 8 + y / 8) & 1) ? x * 4 : 255 - y * 4);
    ds.add("revur/boutgfx/testcard.pix", pixelmap_file("testcard", W, H, pixels, &pal), VEKTRA);
    ds.add("revur/boutgfx/testcard.cmp", cmp_encode(pixels, false), VEKTRA);
    ds.add("revur/boutgfx/testcard.cmp", cmp_encode(pixels, true), DOS);
}

} // namespace zvforge
