// The menus' input.
#include "dosfe/input.h"

#include "core/types.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/testmode.h"

#include <cstring>

namespace zv {

EdgeSlot g_ed[4];
unsigned g_deb[2];

namespace {

// By DOS scan code: KEY_HELD while down, KEY_FRESH for a press not yet taken. A press is fresh only while
// both are set, so a key pressed and released between two polls is not seen.
enum : uint8_t { KEY_HELD = 1, KEY_FRESH = 16 };
uint8_t g_keys[256];

constexpr unsigned DIRS = IN_FWD | IN_BACK | IN_DOWN | IN_UP, FIRE = IN_PUNCH | IN_KICK;

void key_set(int sc, int down) {
    if (sc <= 0 || sc > 255) return;
    if (down)
        g_keys[sc] = KEY_HELD | KEY_FRESH;
    else
        g_keys[sc] &= uint8_t(~KEY_HELD);
}

} // namespace

void input_reset() {
    memset(g_keys, 0, sizeof g_keys);
    for (EdgeSlot& e : g_ed) e = EdgeSlot{};
    g_deb[0] = g_deb[1] = 0;
}

void keys_forget() {
    memset(g_keys, 0, sizeof g_keys);
}

void key_event(const DosFeEvent& e) {
    if (e.kind == DOSFE_EV_QUIT) {
        g_quit = 1;
    } else if (e.kind == DOSFE_EV_KEY) {
        if (e.down && e.repeat) return;
        if (H.scan) key_set(H.scan(e.code), e.down);
    } else if (e.kind == DOSFE_EV_BUTTON && (e.code == DOSFE_BTN_B || e.code == DOSFE_BTN_BACK)) {
        key_set(SC_ESC, e.down);
    }
}

void key_script(int sc, int down) {
    key_set(sc, down);
}

void pump() {
    if (!H.poll) return;
    DosFeEvent e;
    while (H.poll(&e)) {
        key_event(e);
        if (H.event) H.event(e);
    }
}

int any_key() {
    if (g_test.on && g_test.esc) {
        g_test.esc = 0;
        return SC_ESC;
    }
    int top = 0;
    for (int sc = 1; sc < 256; ++sc) {
        if ((g_keys[sc] & (KEY_HELD | KEY_FRESH)) != (KEY_HELD | KEY_FRESH)) continue;
        g_keys[sc] &= uint8_t(~KEY_FRESH);
        top = sc;
    }
    return top;
}

int key_take(int sc) {
    if (sc == SC_ESC && g_test.on && g_test.esc) {
        g_test.esc = 0;
        return 1;
    }
    if (sc <= 0 || sc > 255 || (g_keys[sc] & (KEY_HELD | KEY_FRESH)) != (KEY_HELD | KEY_FRESH)) return 0;
    g_keys[sc] &= uint8_t(~KEY_FRESH);
    return 1;
}

int key_held(int sc) {
    return sc > 0 && sc < 256 && (g_keys[sc] & KEY_HELD);
}

unsigned player_input(int p) {
    if (g_test.on) return g_test.bits[p & 1];
    return H.input ? H.input(p & 1) : 0;
}

unsigned fe_edge(int slot, unsigned in, int prime) {
    EdgeSlot& s = g_ed[slot & 3];
    const uint32_t now = fe_time();
    const unsigned fresh = in & ~s.prev;
    unsigned out = prime ? 0 : fresh;
    for (int d = 0; d < 4; ++d) {
        const unsigned bit = 1u << d;
        if (fresh & bit) {
            s.due[d] = now + REPEAT_FIRST;
        } else if ((in & s.prev & bit) && int32_t(now - s.due[d]) >= 0) {
            out |= bit;
            s.due[d] = now + REPEAT_NEXT;
        }
    }
    s.prev = in;
    return out;
}

void ed_prime() {
    for (uint8_t& k : g_keys) k &= uint8_t(~KEY_FRESH);
    if (H.screen_open) H.screen_open();
    fe_edge(0, player_input(0), 1);
    fe_edge(1, player_input(1), 1);
    fe_edge(2, merged_input(), 1);
    fe_edge(3, player_input(1), 1);
}

unsigned merged_input() {
    unsigned p2 = player_input(1);
    const unsigned fb = p2 & (IN_FWD | IN_BACK);
    // Player 2 faces left: his forward is player 1's back. Holding both says nothing.
    p2 &= ~(IN_FWD | IN_BACK);
    if (fb == IN_FWD) p2 |= IN_BACK;
    if (fb == IN_BACK) p2 |= IN_FWD;
    return player_input(0) | p2;
}

uint8_t menu_key() {
    uint8_t k = 0;
    for (int p = 0; p < 2; ++p) {
        unsigned e = fe_edge(p, player_input(p), 0);
        const unsigned fire = e & FIRE;
        e = (e & DIRS) | (fire & ~g_deb[p]);
        g_deb[p] = fire;
        if (e & IN_UP) k |= SC_UP;
        if (e & IN_DOWN) k |= SC_DOWN;
        if (e & FIRE) k |= SC_SPACE;
        if (e & IN_BACK) k |= p == 0 ? SC_LEFT : SC_RIGHT;
        if (e & IN_FWD) k |= p == 0 ? SC_RIGHT : SC_LEFT;
    }
    return k;
}

} // namespace zv
