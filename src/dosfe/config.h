// The configuration menu and its pages: bout options, keyboard controls and detail levels. The pages never
// touch the settings file: they edit a DosFeCfg copy and tell the host, through its config callback, what to
// do with it (reload, save, defaults, apply), with a row of four buttons at the foot of each page.
#pragma once

#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/screen.h"

#include <cstdint>

namespace zv {

struct DosMenus;

// A text of a page: the configuration font at (x, y) in colour block `col`.
struct CRec {
    const char* t;
    int16_t x, y;
    uint8_t col;
};

// An option page. The values of row i follow those of row i - 1 in `val`; the first value of each row
// carries the row's text position. (cx, cy, cw, ch) is cleared before the values are drawn again.
struct CPage {
    int n;              // option rows; row n is the button row
    const uint8_t* cnt; // values per row
    const CRec* lab;
    int nlab;
    const CRec* val;
    int cx, cy, cw, ch;
};

// The pages' four buttons, left to right: sprite offsets (normal, selected, pressed) in the page picture's
// extra sheet, and where they stand.
struct CBtn {
    uint16_t n, s, p;
    int16_t x, y, w, h;
};
constexpr CBtn CBTN[4] = {{47, 7727, 15407, 48, 168, 48, 24},
                          {0, 7680, 15360, 104, 168, 48, 24},
                          {96, 7776, 15456, 168, 168, 48, 24},
                          {145, 7825, 15505, 224, 168, 47, 24}};
enum : int { CB_RELOAD = 0, CB_SAVE = 1, CB_DEFAULT = 2, CB_LEAVE = 3 };
// Frames the pressed look of a button lasts.
constexpr int CBTN_PRESS = 30;

// One animation step in ticks by game speed: the clock's own table.
inline constexpr const uint32_t (&SPEED)[4] = UNIT_BY_SPEED;

// The option pages: 0 bout options, 1 detail levels.
enum : int { CPG_BOUT = 0, CPG_DETAIL = 1 };
constexpr int CPAGE_ROWS = 9; // the most rows a page has
extern const CPage CPAGES[2];
// The bout options page's volume rows, previewed as they change.
constexpr int ROW_SFX = 5, ROW_CD = 6;

// The menu's items, top to bottom.
constexpr const char* CFG_ITEMS[5] = {"BOUT OPTIONS", "  KEYBOARD", "  JOYSTICK", "DETAIL LEVELS",
                                      "  MAIN MENU"};
enum : int { CM_BOUT = 0, CM_KEYS = 1, CM_JOY = 2, CM_DETAIL = 3, CM_MAIN = 4 };
// What a menu key did: nothing, moved or pressed in place (the sound only), or an item to open or leave.
enum : int { CMA_NONE = -2, CMA_SOUND = -1 };

// The keyboard page's rows: the six controls, the pause key and the buttons.
constexpr int KROW_PAUSE = 6, KROW_BUTTONS = 7;
// Its waits: 0 browsing, 1 until no key is held, 2 for the chosen key, 3 until no key is held.
enum : int { KM_BROWSE = 0, KM_RELEASE = 1, KM_CHOOSE = 2, KM_DONE = 3 };
// The key-name table: a NUL-terminated name in 10 bytes per DOS scan code.
constexpr int KEYNAME_LEN = 10, KEYNAME_BYTES = 256 * KEYNAME_LEN;

// The row values of a page from the record (each held inside its row's choices) and back, in the pages'
// row order.
void cfg_to_v(int page, const DosFeCfg& c, int* v);
void v_to_cfg(int page, const int* v, DosFeCfg* c);
// menus.clock.unit from the record's game speed.
void cfg_apply_speed(DosMenus& menus, const DosFeCfg& c);

// Loads a configuration picture into the scratch block (its buttons and font come from there), takes its
// palette and draws it.
void cfg_picture(DosMenus& menus, const char* name);

// The blink of the current entry: on for 15 of every 32 steps of 16384 ticks.
inline bool cfg_blink_on(uint32_t now) {
    return ((now >> 14) & 31) <= 14;
}

// Draws the four buttons, `sel` selected (pressed while menus.config.button_frames runs; -1 none), and counts
// menus.config.button_frames down.
void cfg_buttons(DosMenus& menus, int sel);
// Opens a page: its picture drawn, pending presses dropped, held inputs primed, no button pressed.
void cfg_page_open(DosMenus& menus);
// The frames of an open page until it closes: each frame `input()` takes the input (1: the page closes at
// once) and `draw(now)` draws it. Once `leaving` is set by the leave button, input stops and the page closes
// when the button's pressed look has run out. (Menus is DosMenus, whose definition comes after this header.)
template <class Menus, class Input, class Draw>
void cfg_frames(Menus& menus, const int& leaving, Input input, Draw draw) {
    while (!menus.flow.quit) {
        const uint32_t t0 = fe_time(menus);
        if (leaving) {
            if (menus.config.button_frames == 0) return;
        } else if (input()) {
            return;
        }
        draw(t0);
        flip(menus);
        frame_step(menus, t0, fe_time(menus));
    }
}
// A press of button `b` on the record: the pressed look starts and the host is told (nothing without a
// config callback); then menus.clock.unit follows the record's speed. 1 for the leave button.
int cfg_button(DosMenus& menus, int b, DosFeCfg* c);

// An option page being run.
struct OptPage {
    int page = 0;
    const CPage* pg = nullptr;
    int row = 0; // pg->n: the button row
    int btn = 0;
    int v[CPAGE_ROWS] = {};
    DosFeCfg cfg;
    int leaving = 0; // the leave button was pressed: the page closes when its look has run out
};
// Reads the settings into a page's rows.
void opt_open(DosMenus& menus, OptPage* s, int page, const CPage* pg);
// One menu key on an option page; 1 when it plays the selection sound.
int opt_key(DosMenus& menus, OptPage* s, uint8_t key);
// Escape: the settings read again, unsaved edits and a volume preview dropped.
void opt_escape(DosMenus& menus, OptPage* s);
// Runs an option page.
void cfg_page(DosMenus& menus, int page, const CPage* pg);

// The menu's reaction to one key (`esc` a fresh Escape): moves `item` with wrapping and returns CMA_SOUND,
// returns the item that fire opens (the joystick item only sounds), CM_MAIN for Escape, CMA_NONE for nothing.
int cfg_menu_key(int* item, uint8_t key, int esc);
// The configuration menu; back to the title when it ends.
void config_menu(DosMenus& menus);

// The keyboard page being run.
struct KeyPage {
    DosFeCfg cfg;
    int row = 0;  // 0 to 5 the controls, KROW_PAUSE, KROW_BUTTONS
    int side = 0; // player 1 or 2
    int btn = 0;
    int mode = KM_BROWSE;
    int leaving = 0;
};
// 1 when a key may be chosen for a control: not Escape, codes below 2, F1 to F8 or 170.
int key_allowed(int sc);
// Assigns key `sc` to control `row` of player `side` (or the pause key) and takes it from every other control
// of both players and from the pause key; 0 when the key is refused.
int key_assign(DosFeCfg* c, int row, int side, int sc);
// One menu key while browsing; 1 when it plays the selection sound.
int keys_key(DosMenus& menus, KeyPage* s, uint8_t key);
// The waits of modes 1 to 3 by the keys held now: all up, then the chosen key, then all up again. A fresh
// Escape (`esc` 1) leaves any of them for browsing, the control unchanged if none was taken yet; 1 then.
int keys_wait(DosMenus& menus, KeyPage* s, int esc = 0);
// A key's name from the table (empty when the table has none).
void key_name(const uint8_t* table, int sc, char out[KEYNAME_LEN + 1]);
// Runs the keyboard page.
void keys_page(DosMenus& menus);

} // namespace zv
