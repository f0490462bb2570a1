// The versus screen: both fighters' portraits looping side by side under their names for three seconds.
#include "audio/music.h"
#include "dosfe/clips8.h"
#include "dosfe/clock.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/names.h"
#include "dosfe/screen.h"
#include "dosfe/select.h"
#include "dosfe/text.h"

#include <cstring>

namespace zv {

namespace {

constexpr const char* VS_PICTURE = "revur/front/seltvs.cmp";
constexpr int VS_ROWS = 199, VS_NAME_Y = 17;
constexpr int VS_NAME_X[2] = {95, 223}, VS_VIDEO_X[2] = {54, 186}, VS_VIDEO_Y = 40,
              VS_PALBASE[2] = {128, 192};

// The portrait slot of a fighter; the final opponent (9) has none of his own and shows the first.
int vs_slot(int f) {
    return ((f - 1) % 9) & 7;
}

} // namespace

void vs_screen(DosMenus& menus) {
    load_into(menus, menus.pages.work, WORK_PIC, VS_PICTURE);
    menus.fonts.menu = menus.pages.work + PIC_EXTRA;
    memcpy(menus.pages.palette_next, menus.pages.work + PIC_PAL, sizeof menus.pages.palette_next);
    pal_apply(menus);
    names_load(menus);
    Vid8 v[2];
    for (int p = 0; p < 2; ++p) vid_open(menus, v[p], SEL_VIDEO[vs_slot(menus.flow.fighters[p])]);
    music_play(0);
    memset(menus.pages.drawing, 0, SCR_SIZE);
    memcpy(menus.pages.drawing, menus.pages.work + PIC_PIXELS, size_t(VS_ROWS) * SCR_W);
    for (int p = 0; p < 2; ++p) {
        const char* name = fighter_name(menus, menus.flow.fighters[p]);
        text_draw(menus, VS_NAME_X[p] - text_width(name) / 2, VS_NAME_Y, name, 0);
    }
    ed_prime(menus);
    const uint32_t start = fe_time(menus);
    uint32_t due = start;
    while (!menus.flow.quit) {
        for (int p = 0; p < 2; ++p) {
            if (v[p].pix.empty()) continue;
            vid_loop(menus, v[p], VS_PALBASE[p]);
            rect_copy(menus, VS_VIDEO_X[p], VS_VIDEO_Y, v[p].pix.data(), v[p].w, v[p].h);
        }
        flip(menus);
        due += PORTRAIT_FRAME_TICKS;
        wait_until(menus, due);
        if (fe_time(menus) - start >= VS_LENGTH) break;
        // Both are read so a key that ends the screen is used up here.
        const uint8_t action = menu_key(menus);
        if (any_key(menus) || action) break;
    }
    memset(menus.pages.drawing, 0, SCR_SIZE);
    for (Vid8& c : v) vid_close(c);
}

} // namespace zv
