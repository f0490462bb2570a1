// The configuration menu: five items over the menu picture, the current one blinking; it opens the pages and
// goes back to the title.
#include "audio/mixer.h"
#include "dosfe/config.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"
#include "dosfe/text.h"

#include <cstring>

namespace zv {

namespace {

// Turns keys into actions in cfg_menu_key, which touches only the item index, while config_menu
// plays the sound and opens the page chosen. menu_open fills the work page with the picture, and
// menu_draw copies it from there on each redraw before adding the text. An opened page returns
// here with the item unchanged.
constexpr const char* MENU_PICTURE = "revur/front/configmn.cmp";
constexpr int ITEM_X = 95, ITEM_Y = 50, ITEM_DY = 13;

void menu_open(DosMenus& menus) {
    cfg_picture(menus, MENU_PICTURE);
    any_key(menus);
    ed_prime(menus);
}

void menu_draw(DosMenus& menus, int item, uint32_t now) {
    memcpy(menus.pages.drawing, menus.pages.work + PIC_PIXELS, SCR_SIZE);
    ctext(menus, 95, 4, "CONFIGURATION", 3);
    for (int i = 0; i < 5; ++i)
        ctext(menus, ITEM_X, ITEM_Y + ITEM_DY * i, CFG_ITEMS[i], i == item && cfg_blink_on(now) ? 1 : 0);
}

} // namespace

int cfg_menu_key(int* item, uint8_t key, int esc) {
    if (esc) return CM_MAIN;
    switch (key) {
    // Adding 4 modulo 5 steps back one without going negative: from item 0, (0 + 4) % 5 gives 4,
    // the last item.
    case SC_UP: *item = (*item + 4) % 5; return CMA_SOUND;
    case SC_DOWN: *item = (*item + 1) % 5; return CMA_SOUND;
    case SC_SPACE: return *item == CM_JOY ? CMA_SOUND : *item;
    default: return CMA_NONE;
    }
}

void config_menu(DosMenus& menus) {
    int item = CM_BOUT;
    const int never = 0; // the menu has no leave button
    menu_open(menus);
    auto input = [&] {
        const int esc = any_key(menus) == SC_ESC;
        const int act = cfg_menu_key(&item, menu_key(menus), esc);
        if (act != CMA_NONE) sfx_play(1, 1);
        if (act == CM_MAIN) return 1;
        if (act == CM_BOUT) cfg_page(menus, CPG_BOUT, &CPAGES[CPG_BOUT]);
        if (act == CM_DETAIL) cfg_page(menus, CPG_DETAIL, &CPAGES[CPG_DETAIL]);
        if (act == CM_KEYS) keys_page(menus);
        // The option pages load their own picture over the work page that menu_draw copies from,
        // so the menu's picture must be loaded again here.
        if (act >= 0) menu_open(menus);
        return 0;
    };
    cfg_frames(menus, never, input, [&](uint32_t now) { menu_draw(menus, item, now); });
}

} // namespace zv
