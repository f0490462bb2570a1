// The pages, the palette, presentation and picture loading.
#include "dosfe/screen.h"

#include "assets/pac.h"
#include "assets/pixmap.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/testmode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

namespace {}

void page_to_rgba(const uint8_t* page, const uint8_t* dac, uint8_t* rgba) {
    // One word per palette entry, so each pixel is a single store.
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) {
        const uint8_t px[4] = {dac[3 * i], dac[3 * i + 1], dac[3 * i + 2], 255};
        // Copying bytes rather than shifting keeps the order R, G, B, A in memory on any host.
        memcpy(&lut[i], px, 4);
    }
    for (int y = 0; y < SCR_H; ++y) {
        const uint8_t* s = page + y * SCR_W;
        // The texture's rows are 512 pixels wide, the page's 320; texels outside the page are not
        // written.
        uint8_t* d = rgba + size_t(y) * TEX_W * 4;
        for (int x = 0; x < SCR_W; ++x) memcpy(d + 4 * x, &lut[s[x]], 4);
    }
}

Area present_area(int dw, int dh) {
    // The smaller ratio fits both ways: 1920 x 1080 gives 2.25, so the area is 1440 x 1080 at x
    // 240.
    const double s = std::min(dw / 640.0, dh / 480.0);
    Area a;
    a.w = int(640 * s);
    a.h = int(480 * s);
    a.x = (dw - a.w) / 2;
    a.y = (dh - a.h) / 2;
    return a;
}

void show(DosMenus& menus, const uint8_t* page) {
    // Comes before the early returns, so it also runs in test mode and without a presenter.
    pump(menus);
    if (menus.test.on) {
        testmode_frame(menus, page);
        return;
    }
    if (!menus.host.present) return;
    page_to_rgba(page, menus.pages.palette, menus.pages.rgba);
    menus.host.present(menus.host.win, menus.pages.rgba);
    if (menus.host.pacer) wait_until(menus, pace_frame(*menus.host.pacer, fe_time(menus)));
}

void flip(DosMenus& menus) {
    // Presenting a copy lets the drawing page change while fades go on showing the finished
    // picture.
    memcpy(menus.pages.front, menus.pages.drawing, SCR_SIZE);
    show(menus, menus.pages.front);
}

void pal_apply(DosMenus& menus) {
    memcpy(menus.pages.palette, menus.pages.palette_next, sizeof menus.pages.palette);
}

void pal_level(DosMenus& menus, const uint8_t* src, int level) {
    level = std::clamp(level, 0, 255);
    // Level 255 falls just short of the source: a component of 252 becomes 251.
    for (int i = 0; i < 768; ++i) menus.pages.palette_next[i] = uint8_t(src[i] * level / 256);
    pal_apply(menus);
}

void pal_fade(DosMenus& menus, const uint8_t* src, const uint8_t* page, int from, int to, int step) {
    // Without a positive step the loop would never reach its end.
    if (step <= 0) return;
    const int dir = to >= from ? 1 : -1;
    // The end level is shown only if the steps land on it: 0 to 255 by 16 stops after 240. Equal
    // ends give one frame.
    for (int level = from; dir * (to - level) >= 0 && !menus.flow.quit; level += dir * step) {
        pal_level(menus, src, level);
        show(menus, page);
    }
}

void rect_copy(DosMenus& menus, int x, int y, const uint8_t* src, int w, int h) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, SCR_W);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, SCR_H);
    // A block wholly off to one side would make the width negative, and size_t would turn that
    // into a huge copy. An empty row range needs no test, as the loop does not run.
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row)
        memcpy(menus.pages.drawing + row * SCR_W + x0, src + size_t(row - y) * w + (x0 - x), size_t(x1 - x0));
}

void piece(DosMenus& menus, int x, int y, const uint8_t* src, int w, int h, int xdir, int ystep) {
    for (int j = 0; j < h; ++j) {
        const int sy = y + j;
        // Clipping is per row and per pixel, so mirrored blocks need no source offsets of their
        // own.
        if (sy < 0 || sy >= SCR_H) continue;
        // A negative step walks the sheet's rows from the bottom of the block up.
        const uint8_t* row = src + (ystep < 0 ? h - 1 - j : j) * SCR_W;
        uint8_t* d = menus.pages.drawing + sy * SCR_W;
        for (int i = 0; i < w; ++i) {
            const int sx = x + i;
            if (sx < 0 || sx >= SCR_W) continue;
            const uint8_t c = row[xdir < 0 ? w - 1 - i : i];
            if (c) d[sx] = c;
        }
    }
}

int load_into(DosMenus& menus, uint8_t* dst, size_t max, const char* name) {
    // Zeroed first, so a picture shorter than max leaves no remains of the previous one behind it.
    memset(dst, 0, max);
    size_t n = 0;
    const uint8_t* src = menus.host.pac ? pac_get(menus.host.pac, name, &n) : nullptr;
    size_t got = 0;
    std::unique_ptr<uint8_t[]> u = src ? cmp_decode(src, n, &got) : nullptr;
    if (!u) {
        fprintf(stderr, "dosfe: missing %s\n", name);
        return 0;
    }
    memcpy(dst, u.get(), std::min(got, max));
    return 1;
}

std::unique_ptr<uint8_t[]> load_cmp(DosMenus& menus, const char* name, size_t* size) {
    size_t n = 0, got = 0;
    const uint8_t* src = menus.host.pac ? pac_get(menus.host.pac, name, &n) : nullptr;
    std::unique_ptr<uint8_t[]> u = src ? cmp_decode(src, n, &got) : nullptr;
    if (!u) fprintf(stderr, "dosfe: missing %s\n", name);
    // Set on failure as well, so a caller can rely on 0 going with a null block.
    if (size) *size = u ? got : 0;
    return u;
}

} // namespace zv
