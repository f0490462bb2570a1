// The menus' input.
#include "dosfe/input.h"

#include "core/types.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/menus.h"
#include "dosfe/testmode.h"

#include <cstring>

namespace zv {

namespace {

// By DOS scan code: KEY_HELD while down, KEY_FRESH for a press not yet taken. A press is fresh only while
// both are set, so a key pressed and released between two polls is not seen.
enum : uint8_t { KEY_HELD = 1, KEY_FRESH = 16 };

constexpr unsigned DIRS = IN_FWD | IN_BACK | IN_DOWN | IN_UP, FIRE = IN_PUNCH | IN_KICK;

void key_set(DosMenus& menus, int sc, int down) {
    // Codes outside 1 to 255 are dropped, which keeps the table index in range.
    if (sc <= 0 || sc > 255) return;
    if (down)
        menus.input.keys[sc] = KEY_HELD | KEY_FRESH;
    else
        menus.input.keys[sc] &= uint8_t(~KEY_HELD);
}

} // namespace

void input_reset(DosMenus& menus) {
    memset(menus.input.keys, 0, sizeof menus.input.keys);
    for (EdgeSlot& e : menus.input.edges) e = EdgeSlot{};
    menus.input.fire_reported[0] = menus.input.fire_reported[1] = 0;
}

void keys_forget(DosMenus& menus) {
    // Unlike input_reset this leaves the edge slots and the reported fire bits as they are.
    memset(menus.input.keys, 0, sizeof menus.input.keys);
}

void key_event(DosMenus& menus, const DosFeEvent& e) {
    if (e.kind == DOSFE_EV_QUIT) {
        menus.flow.quit = 1;
    } else if (e.kind == DOSFE_EV_KEY) {
        // An auto-repeat would set the fresh bit again and make one long press act many times.
        if (e.down && e.repeat) return;
        if (menus.host.scan) key_set(menus, menus.host.scan(e.code), e.down);
    } else if (e.kind == DOSFE_EV_BUTTON && (e.code == DOSFE_BTN_B || e.code == DOSFE_BTN_BACK)) {
        // Both buttons share Escape's entry in the key table, so they leave a screen just as the
        // key does.
        key_set(menus, SC_ESC, e.down);
    }
}

void key_script(DosMenus& menus, int sc, int down) {
    key_set(menus, sc, down);
}

void pump(DosMenus& menus) {
    if (!menus.host.poll) return;
    DosFeEvent e;
    while (menus.host.poll(&e)) {
        key_event(menus, e);
        if (menus.host.event) menus.host.event(e);
    }
}

int any_key(DosMenus& menus) {
    if (menus.test.on && menus.test.esc) {
        menus.test.esc = 0;
        return SC_ESC;
    }
    int top = 0;
    // The loop runs on after a hit so that no press is left over for the next call: with Space
    // (57) and Down (208) both fresh it takes both and returns 208.
    for (int sc = 1; sc < 256; ++sc) {
        if ((menus.input.keys[sc] & (KEY_HELD | KEY_FRESH)) != (KEY_HELD | KEY_FRESH)) continue;
        menus.input.keys[sc] &= uint8_t(~KEY_FRESH);
        top = sc;
    }
    return top;
}

int key_take(DosMenus& menus, int sc) {
    if (sc == SC_ESC && menus.test.on && menus.test.esc) {
        menus.test.esc = 0;
        return 1;
    }
    if (sc <= 0 || sc > 255 || (menus.input.keys[sc] & (KEY_HELD | KEY_FRESH)) != (KEY_HELD | KEY_FRESH))
        return 0;
    // Only this key's press is used up; presses of other keys keep waiting.
    menus.input.keys[sc] &= uint8_t(~KEY_FRESH);
    return 1;
}

int key_held(DosMenus& menus, int sc) {
    return sc > 0 && sc < 256 && (menus.input.keys[sc] & KEY_HELD);
}

unsigned player_input(DosMenus& menus, int p) {
    if (menus.test.on) return menus.test.bits[p & 1];
    return menus.host.input ? menus.host.input(p & 1) : 0;
}

// A slot serves one reader a frame, since a second call with the same bits finds nothing new. A
// held direction is reported at the press, after REPEAT_FIRST and then every REPEAT_NEXT; other
// bits never repeat. The four directions must be the lowest four bits.
unsigned fe_edge(DosMenus& menus, int slot, unsigned in, int prime) {
    EdgeSlot& s = menus.input.edges[slot & 3];
    const uint32_t now = fe_time(menus);
    const unsigned fresh = in & ~s.prev;
    unsigned out = prime ? 0 : fresh;
    for (int d = 0; d < 4; ++d) {
        const unsigned bit = 1u << d;
        if (fresh & bit) {
            // The deadline is compared by signed difference, so it holds across a wrap of the
            // counter: now 0xFFFFFFF0 against due 0x10 gives -32, not yet due.
            s.due[d] = now + REPEAT_FIRST;
        } else if ((in & s.prev & bit) && int32_t(now - s.due[d]) >= 0) {
            out |= bit;
            // Counted from now, so a long frame gives one repeat and not a burst.
            s.due[d] = now + REPEAT_NEXT;
        }
    }
    s.prev = in;
    return out;
}

void ed_prime(DosMenus& menus) {
    for (uint8_t& k : menus.input.keys) k &= uint8_t(~KEY_FRESH);
    // Has to come before the slots are primed, so that they remember the players' bits as the host
    // reports them from here on.
    if (menus.host.screen_open) menus.host.screen_open();
    fe_edge(menus, 0, player_input(menus, 0), 1);
    fe_edge(menus, 1, player_input(menus, 1), 1);
    fe_edge(menus, 2, merged_input(menus), 1);
    fe_edge(menus, 3, player_input(menus, 1), 1);
}

unsigned merged_input(DosMenus& menus) {
    unsigned p2 = player_input(menus, 1);
    const unsigned fb = p2 & (IN_FWD | IN_BACK);
    // Player 2 faces left: his forward is player 1's back. Holding both says nothing.
    p2 &= ~(IN_FWD | IN_BACK);
    if (fb == IN_FWD) p2 |= IN_BACK;
    if (fb == IN_BACK) p2 |= IN_FWD;
    return player_input(menus, 0) | p2;
}

uint8_t menu_key(DosMenus& menus) {
    uint8_t k = 0;
    for (int p = 0; p < 2; ++p) {
        unsigned e = fe_edge(menus, p, player_input(menus, p), 0);
        const unsigned fire = e & FIRE;
        // Fire bits reported by the previous call are masked out; directions pass unmasked, or
        // their repeats would be lost.
        e = (e & DIRS) | (fire & ~menus.input.fire_reported[p]);
        menus.input.fire_reported[p] = fire;
        if (e & IN_UP) k |= SC_UP;
        if (e & IN_DOWN) k |= SC_DOWN;
        if (e & FIRE) k |= SC_SPACE;
        // Player 2 faces left, so his back is the menu's right and his forward its left.
        if (e & IN_BACK) k |= p == 0 ? SC_LEFT : SC_RIGHT;
        if (e & IN_FWD) k |= p == 0 ? SC_RIGHT : SC_LEFT;
    }
    // The codes share bits, so a mixture is no set of flags: Up with Left is 200 | 203 = 203,
    // plain Left. Compare the result with whole codes.
    return k;
}

} // namespace zv
