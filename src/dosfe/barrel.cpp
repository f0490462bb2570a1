// The title's barrel: a 112 x 128 texture wrapped on a cylinder seen from the front, 48 rows high, and its
// turning from face to face.
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/title.h"

#include <algorithm>

namespace zv {

// Clips the barrel at the page's top and bottom, so by may be negative while it slides in.
void barrel_draw(uint8_t* page, const uint8_t* tex, int by, int ang) {
    const int rows = std::min(BARREL_ROWS, SCR_H - by);
    for (int j = std::max(0, -by); j < rows; ++j) {
        // The mask wraps the row round the texture, also for a negative sum; this needs BARREL_H
        // to be a power of two.
        const uint8_t* src = tex + ((BARREL_ROW[j] + ang - 35) & (BARREL_H - 1)) * BARREL_W;
        uint8_t* dst = page + (by + j) * SCR_W + BARREL_X;
        // Rows 14 to 34 keep full brightness; towards the edges it falls to 5 steps darker at rows
        // 0 and 47.
        const int dark = j < 16 ? (16 - j) / 3 : j > 32 ? (j - 32) / 3 : 0;
        if (dark == 0) {
            std::copy(src, src + BARREL_W, dst);
            continue;
        }
        for (int x = 0; x < BARREL_W; ++x) {
            const int v = src[x];
            // Only colours of the shade ramp darken, and they stop at its low end.
            dst[x] = uint8_t(v >= SHADE_LO && v <= SHADE_HI ? std::max<int>(SHADE_LO, v - dark) : v);
        }
    }
}

// The shorter way round: angle 120 to face 0 gives d = 8, so +1 through 127. Half a turn goes
// backwards.
int barrel_dir(int ang, int sel) {
    const int d = ((sel & 7) * 16 - ang) & 127;
    return d == 0 ? 0 : d < 64 ? 1 : -1;
}

void barrel_step(DosMenus& menus, int steps) {
    menus.title.top = std::max(BARREL_TOP, menus.title.top - steps);
    int dir = barrel_dir(menus.title.angle, menus.title.face);
    // An empty face is passed in the direction of the turn.
    if ((menus.title.face & 7) > FACE_QUIT) menus.title.face = (menus.title.face + (dir != 0 ? dir : 1)) & 7;
    dir = barrel_dir(menus.title.angle, menus.title.face);
    // Testing the direction after each unit stops the turn exactly on the face.
    for (int i = 0; i < steps && dir != 0; ++i) {
        menus.title.angle = (menus.title.angle + dir) & 127;
        dir = barrel_dir(menus.title.angle, menus.title.face);
    }
}

void title_colours(DosMenus& menus) {
    std::fill(menus.pages.palette_next + LABEL_COLOUR * 3, menus.pages.palette_next + (LABEL_COLOUR + 7) * 3,
              0);
    const int s = menus.title.face & 7;
    // Faces 6 and 7 light no label.
    if (s <= 5)
        std::fill(menus.pages.palette_next + (LABEL_COLOUR + s) * 3,
                  menus.pages.palette_next + (LABEL_COLOUR + s + 1) * 3, 255);
    pal_apply(menus);
}

} // namespace zv
