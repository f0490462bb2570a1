// The title's barrel: a 112 x 128 texture wrapped on a cylinder seen from the front, 48 rows high, and its
// turning from face to face.
#include "dosfe/screen.h"
#include "dosfe/title.h"

#include <algorithm>

namespace zv {

int g_sel = 0;
int g_ang = 0;
int g_by = BARREL_LOW;

void barrel_draw(uint8_t* page, const uint8_t* tex, int by, int ang) {
    const int rows = std::min(BARREL_ROWS, SCR_H - by);
    for (int j = std::max(0, -by); j < rows; ++j) {
        const uint8_t* src = tex + ((BARREL_ROW[j] + ang - 35) & (BARREL_H - 1)) * BARREL_W;
        uint8_t* dst = page + (by + j) * SCR_W + BARREL_X;
        const int dark = j < 16 ? (16 - j) / 3 : j > 32 ? (j - 32) / 3 : 0;
        if (dark == 0) {
            std::copy(src, src + BARREL_W, dst);
            continue;
        }
        for (int x = 0; x < BARREL_W; ++x) {
            const int v = src[x];
            dst[x] = uint8_t(v >= SHADE_LO && v <= SHADE_HI ? std::max<int>(SHADE_LO, v - dark) : v);
        }
    }
}

int barrel_dir(int ang, int sel) {
    const int d = ((sel & 7) * 16 - ang) & 127;
    return d == 0 ? 0 : d < 64 ? 1 : -1;
}

void barrel_step(int steps) {
    g_by = std::max(BARREL_TOP, g_by - steps);
    int dir = barrel_dir(g_ang, g_sel);
    // An empty face is passed in the direction of the turn.
    if ((g_sel & 7) > FACE_QUIT) g_sel = (g_sel + (dir != 0 ? dir : 1)) & 7;
    dir = barrel_dir(g_ang, g_sel);
    for (int i = 0; i < steps && dir != 0; ++i) {
        g_ang = (g_ang + dir) & 127;
        dir = barrel_dir(g_ang, g_sel);
    }
}

void title_colours() {
    std::fill(g_palbuf + LABEL_COLOUR * 3, g_palbuf + (LABEL_COLOUR + 7) * 3, 0);
    const int s = g_sel & 7;
    if (s <= 5) std::fill(g_palbuf + (LABEL_COLOUR + s) * 3, g_palbuf + (LABEL_COLOUR + s + 1) * 3, 255);
    pal_apply();
}

} // namespace zv
