// The fighter information screen: backdrop, name plate, portrait and the typed description.
#include "dosfe/info.h"

#include "audio/music.h"
#include "dosfe/clips8.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/names.h"
#include "dosfe/screen.h"
#include "dosfe/text.h"

#include <cstdio>
#include <cstring>

namespace zv {

namespace {

constexpr const char* INFO_PIC = "revur/front/playinfo.cmp";
constexpr int BACKDROP_ROWS = 199;
constexpr int PLATE_W = 81, PLATE_H = 14, PLATE_X = 167, PLATE_Y = 18;
constexpr size_t PLATE_STRIDE = 4480; // one plate a band of 14 rows of the 320-wide sheet
constexpr size_t TERM_FONT = 100640;  // the 8 x 8 terminal font inside the picture
constexpr int PORTRAIT_X = 64, PORTRAIT_Y = 16, PORTRAIT_BASE = 128;
constexpr int TERM_COLS = 21, TERM_ROWS = 4, TERM_X = 102, TERM_Y = 121, TERM_GLOW = 32;
constexpr uint32_t TERM_DELAY = 4969;
constexpr uint32_t INFO_LINGER = 3578265; // 3 s once the description is typed

} // namespace

int info_screen(DosMenus& menus, int fighter) {
    // The mask folds fighter 9 onto slot 0, so he gets the plate and clip of fighter 1, while the
    // description is still asked for by his own number.
    const int slot = (fighter - 1) & 7;
    load_into(menus, menus.pages.work, WORK_PIC, INFO_PIC);
    memcpy(menus.pages.palette_next, menus.pages.work + PIC_PAL, sizeof menus.pages.palette_next);
    pal_apply(menus);
    const uint8_t* backdrop = menus.pages.work + PIC_PIXELS;
    const uint8_t* plate = menus.pages.work + PIC_EXTRA + size_t(slot) * PLATE_STRIDE;
    const uint8_t* font = menus.pages.work + TERM_FONT;
    music_play(0);

    auto& desc = menus.info.description;
    fighter_description(menus, fighter, desc);
    char clip[40];
    snprintf(clip, sizeof clip, "revur/video/f%d.kvp", slot + 1);
    Vid8 v;
    vid_open(menus, v, clip);

    // The terminal types into a page of its own, laid over the screen each frame.
    auto& term = menus.info.terminal_page;
    // The page is as wide as the screen, so piece can read it with the same stride as a picture
    // sheet. It has one text row more than TERM_ROWS; changing that constant means resizing the
    // member too.
    static_assert(sizeof term == SCR_W * (TERM_ROWS + 1) * TFONT_CELL);
    memset(term, 0, sizeof term);
    uint32_t now = fe_time(menus);
    term_init(menus, TERM_COLS, TERM_ROWS, now, TERM_DELAY);
    term_goto(menus, term, font, 0, 0, desc);

    memset(menus.pages.drawing, 0, SCR_SIZE);
    ed_prime(menus);
    // -1 stands for every way out except the linger running out, closing the window included.
    int result = -1;
    bool typed = false;
    uint32_t typed_at = 0, due = now;
    while (!menus.flow.quit) {
        now = fe_time(menus);
        const int done = term_type(menus, font, term, now);
        // The time is taken only on the first finished frame; setting it on later ones would keep
        // pushing the end of the linger away.
        if (done && !typed) typed = true, typed_at = now;
        vid_loop(menus, v, PORTRAIT_BASE);
        // The backdrop wipes the last frame, so plate, portrait and terminal are laid down again
        // over it each time.
        memcpy(menus.pages.drawing, backdrop, size_t(SCR_W) * BACKDROP_ROWS);
        piece(menus, PLATE_X, PLATE_Y, plate, PLATE_W, PLATE_H, 1, 1);
        // With no decoded frame the portrait is left out and the rest of the screen still runs.
        if (!v.pix.empty()) rect_copy(menus, PORTRAIT_X, PORTRAIT_Y, v.pix.data(), v.w, v.h);
        piece(menus, TERM_X, TERM_Y, term, TERM_COLS * TFONT_CELL, (TERM_ROWS + 1) * TFONT_CELL, 1, 1);
        // Works on the pixels already in the drawing page, so it has to follow the terminal's copy
        // and come before flip.
        term_glow(menus, menus.pages.drawing + TERM_Y * SCR_W + TERM_X, done, TERM_GLOW);
        flip(menus);
        // The deadline moves on from the last deadline, not from the current time, so one late
        // frame does not slow the clip for good.
        due += PORTRAIT_FRAME_TICKS;
        wait_until(menus, due);
        if (menu_key(menus) || any_key(menus)) break;
        if (typed && fe_time(menus) - typed_at >= INFO_LINGER) {
            result = 0;
            break;
        }
    }
    memset(menus.pages.drawing, 0, SCR_SIZE);
    vid_close(v);
    return result;
}

} // namespace zv
