// The keyboard page: each player's six controls and the pause key, chosen by pressing the key itself.
#include "audio/mixer.h"
#include "dosfe/config.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/text.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

constexpr const char* KEY_TABLE = "revur/front/keytable.cmp";

constexpr CRec KEY_LAB[] = {
    {"KEYBOARD CONTROL", 83, 4, 3}, {"PLAYER 1", 36, 28, 2}, {"PLAYER 2", 205, 28, 2}, {"ATTACK", 130, 42, 2},
    {"RETREAT", 125, 55, 2},        {"JUMP", 139, 68, 2},    {"DUCK", 139, 81, 2},     {"PUNCH", 133, 94, 2},
    {"KICK", 139, 107, 2},          {"PAUSE", 114, 123, 2},
};
// Indexed by control, in the order of DosFeCfg's key rows; the labels above use the same heights.
constexpr int KEY_Y[6] = {42, 55, 68, 81, 94, 107};
// Player 1's names end at P1_RIGHT, player 2's start at P2_X; the pause key's name stands at PAUSE_AT.
constexpr int P1_RIGHT = 114, P2_X = 205, PAUSE_X = 175, PAUSE_Y = 123;
constexpr CRec PRESS = {"PRESS CHOSEN KEY", 81, 142, 2};
// Keys that cannot be chosen: F1 to F8 and code 170.
constexpr int SC_F1 = 59, SC_F8 = 66, SC_REFUSED = 170;

// The highest scan code held, 0 for none.
int held_top(DosMenus& menus) {
    // Code 0 is left out because 0 means no key. With several keys held, the highest code hides
    // the others.
    for (int sc = 255; sc > 0; --sc)
        if (key_held(menus, sc)) return sc;
    return 0;
}

// Redraws the whole page each frame from the picture kept in the work block, so old names and the
// prompt need no erasing.
void keys_draw(DosMenus& menus, const KeyPage& s, uint32_t now) {
    memcpy(menus.pages.drawing, menus.pages.work + PIC_PIXELS, SCR_SIZE);
    for (const CRec& r : KEY_LAB) ctext(menus, r.x, r.y, r.t, r.col);
    const bool on = cfg_blink_on(now);
    // The pause key is shared by both players, so its row blinks whichever side is selected.
    auto col = [&](int row, int side) { return s.row == row && (row == KROW_PAUSE || s.side == side) && on; };
    char name[KEYNAME_LEN + 1];
    for (int j = 0; j < 6; ++j) {
        key_name(menus.config.key_names, s.cfg.key[0][j], name);
        // Player 1's names are right-aligned: one 40 pixels wide starts at x = 74.
        ctext(menus, P1_RIGHT - ctext_width(name), KEY_Y[j], name, col(j, 0));
        key_name(menus.config.key_names, s.cfg.key[1][j], name);
        ctext(menus, P2_X, KEY_Y[j], name, col(j, 1));
    }
    key_name(menus.config.key_names, s.cfg.pause, name);
    ctext(menus, PAUSE_X, PAUSE_Y, name, col(KROW_PAUSE, 0));
    cfg_buttons(menus, s.row == KROW_BUTTONS ? s.btn : -1);
    if (s.mode == KM_RELEASE || s.mode == KM_CHOOSE) ctext(menus, PRESS.x, PRESS.y, PRESS.t, PRESS.col);
}

} // namespace

int key_allowed(int sc) {
    return sc >= 2 && sc <= 255 && !(sc >= SC_F1 && sc <= SC_F8) && sc != SC_REFUSED;
}

// A refused key or row returns before anything changes, so the old assignment stays.
int key_assign(DosFeCfg* c, int row, int side, int sc) {
    if (!key_allowed(sc) || row < 0 || row > KROW_PAUSE) return 0;
    // A key does one thing: whatever control had it loses it.
    for (auto& player : c->key)
        for (uint8_t& k : player)
            if (k == sc) k = 0;
    // All clearing comes before the assignment below; done afterwards it would wipe the new entry
    // too. If player 1's JUMP key is given to player 2's KICK, JUMP is left at 0, without a key.
    if (c->pause == sc) c->pause = 0;
    if (row == KROW_PAUSE)
        c->pause = sc;
    else
        c->key[side & 1][row] = uint8_t(sc);
    return 1;
}

void key_name(const uint8_t* table, int sc, char out[KEYNAME_LEN + 1]) {
    out[0] = 0;
    if (!table || sc <= 0 || sc > 255) return;
    const char* at = reinterpret_cast<const char*>(table + sc * KEYNAME_LEN);
    // A name may fill all 10 bytes with no NUL, so the length is bounded here and the terminator
    // goes into the extra byte of out.
    const size_t n = strnlen(at, KEYNAME_LEN);
    memcpy(out, at, n);
    out[n] = 0;
}

// Rows and buttons stop at their ends instead of wrapping. The side is kept while moving between
// rows, also across the pause row.
int keys_key(DosMenus& menus, KeyPage* s, uint8_t key) {
    switch (key) {
    case SC_UP: s->row = std::max(0, s->row - 1); return 0;
    case SC_DOWN: s->row = std::min(int(KROW_BUTTONS), s->row + 1); return 0;
    case SC_LEFT:
    case SC_RIGHT: {
        const int d = key == SC_LEFT ? -1 : 1;
        if (s->row == KROW_BUTTONS)
            s->btn = std::clamp(s->btn + d, 0, 3);
        else
            s->side = d < 0 ? 0 : 1;
        return 0;
    }
    case SC_SPACE:
        if (s->row == KROW_BUTTONS)
            s->leaving = cfg_button(menus, s->btn, &s->cfg);
        else
            s->mode = KM_RELEASE;
        // Fire sounds in both cases; on a control it only starts the wait, and keys_wait does the
        // assignment in a later frame.
        return 1;
    default: return 0;
    }
}

// Makes at most one change of mode per call, so a choice takes several frames. The first release
// matters because the fire key that began the wait is still down and would otherwise be chosen
// itself.
int keys_wait(DosMenus& menus, KeyPage* s, int esc) {
    if (esc) {
        s->mode = KM_BROWSE;
        ed_prime(menus);
        return 1;
    }
    const int top = held_top(menus);
    if (s->mode == KM_RELEASE && !top) {
        s->mode = KM_CHOOSE;
    } else if (s->mode == KM_CHOOSE && top && key_assign(&s->cfg, s->row, s->side, top)) {
        s->mode = KM_DONE;
    } else if (s->mode == KM_DONE && !top) {
        s->mode = KM_BROWSE;
        // The inputs are primed again so that browsing starts from the current key state, not from
        // presses made during the wait.
        ed_prime(menus);
    }
    return 0;
}

void keys_page(DosMenus& menus) {
    KeyPage s;
    // Without a config callback the page edits DosFeCfg's default values.
    if (menus.host.config) menus.host.config(&s.cfg, DOSFE_CFG_GET);
    load_into(menus, menus.config.key_names, sizeof menus.config.key_names, KEY_TABLE);
    cfg_page_open(menus);
    auto input = [&] {
        // While a choice is pending the menu keys are not read, so pressing an arrow key assigns
        // it without also moving the selection.
        if (s.mode != KM_BROWSE) {
            if (keys_wait(menus, &s, key_take(menus, SC_ESC))) sfx_play(1, 1);
        } else if (any_key(menus) == SC_ESC) {
            if (menus.host.config) menus.host.config(&s.cfg, DOSFE_CFG_GET);
            return 1;
        } else if (keys_key(menus, &s, menu_key(menus))) {
            sfx_play(1, 1);
        }
        return 0;
    };
    // s.leaving is passed by reference: the leave button sets it inside input, and the frame loop
    // sees it on the next frame.
    cfg_frames(menus, s.leaving, input, [&](uint32_t now) { keys_draw(menus, s, now); });
}

} // namespace zv
