/*
 * Turns snapshots of keys and controllers into the bits that fighters and DOS menus act on. A key
 * event goes through player_key, which decides whether the key is taken and records a tap in
 * g_tap; read_input_state later merges that tap with the held keys and clears it. Left and right
 * become forward and back according to the camera's view of the fighters' line and each fighter's
 * facing. pad_axis_step remembers the last stick direction in g_pad_dir, so a held stick gives a
 * single menu step.
 */
#include "game/input.h"

#include "game/keymap.h"

#include <cmath>

namespace zv {

uint32_t g_tap[2] = {};
int g_pad_dir[2][2] = {};
int g_last_health[2] = {};

namespace {

// The values are both the column in g_key_sc and the bit number in g_tap, so their order must stay
// that of the key bindings.
enum { SLOT_LEFT, SLOT_RIGHT, SLOT_UP, SLOT_DOWN, SLOT_PUNCH, SLOT_KICK };

} // namespace

bool screen_mirrored(const Revur* f, float view_yaw) {
    float ux = 0, uy = 0;
    revur_line_dir(f, &ux, &uy);
    // This is the horizontal part of the fighters' line after turning it by the view angle. At yaw
    // 0 it is simply ux, and half a turn flips its sign; exactly 0 counts as not mirrored.
    return std::cos(view_yaw) * ux - std::sin(view_yaw) * uy < 0;
}

void read_input_state(Revur* f, const uint8_t* keys, int nkeys, const PadState pads[2], float view_yaw) {
    const int m = screen_mirrored(f, view_yaw) ? -1 : 1;
    for (int p = 0; p < 2; ++p) {
        Player& P = f->p[p];
        const uint32_t tap = g_tap[p];
        // Cleared before the CPU test, so a tap made while the CPU plays this side cannot fire
        // later when a human takes over.
        g_tap[p] = 0;
        if (P.cpu) continue;
        bool down[6];
        for (int j = 0; j < 6; ++j) {
            int sc = g_key_sc[p][j];
            // The tap bit lets a key pressed and released between two ticks still count for one
            // tick.
            down[j] = (sc > 0 && sc < nkeys && keys[sc]) || (tap >> j & 1);
        }
        unsigned bits = 0;
        const int face = P.face < 0 ? -1 : 1;
        // Left and right together cancel to 0. Otherwise each reversal flips the sign: with right
        // held, a mirrored view (m = -1) and face 1, h is -1 and the fighter moves back; with face
        // -1 as well, h is 1 and he moves forward.
        int h = (int(down[SLOT_RIGHT]) - int(down[SLOT_LEFT])) * m * face;
        if (h > 0) bits |= IN_FWD;
        if (h < 0) bits |= IN_BACK;
        if (down[SLOT_UP]) bits |= IN_UP;
        if (down[SLOT_DOWN]) bits |= IN_DOWN;
        if (down[SLOT_PUNCH]) bits |= IN_PUNCH;
        if (down[SLOT_KICK]) bits |= IN_KICK;
        const PadState& c = pads[p];
        if (c.open) {
            int right = c.button[PAD_RIGHT] || c.lx > STICK_FIGHT;
            int left = c.button[PAD_LEFT] || c.lx < -STICK_FIGHT;
            int ph = (right - left) * m * face;
            if (ph > 0) bits |= IN_FWD;
            if (ph < 0) bits |= IN_BACK;
            if (c.button[PAD_UP] || c.ly < -STICK_FIGHT) bits |= IN_UP;
            if (c.button[PAD_DOWN] || c.ly > STICK_FIGHT) bits |= IN_DOWN;
            if (c.button[PAD_X] || c.button[PAD_Y] || c.button[PAD_LSHOULDER] || c.ltrigger > TRIGGER_PRESS)
                bits |= IN_PUNCH;
            if (c.button[PAD_A] || c.button[PAD_B] || c.button[PAD_RSHOULDER] || c.rtrigger > TRIGGER_PRESS)
                bits |= IN_KICK;
        }
        P.in = bits;
    }
}

unsigned dos_menu_bits(int p, const uint8_t* keys, int nkeys, const PadState& pad) {
    auto down = [&](int sc) { return sc > 0 && sc < nkeys && keys[sc] != 0; };
    // SDL scan codes of the keys player 1 may always use in the menus.
    enum {
        SC_RIGHT = 79,
        SC_LEFT = 80,
        SC_DOWN = 81,
        SC_UP = 82,
        SC_ENTER = 40,
        SC_SPACE = 44,
        SC_KP_ENTER = 88
    };
    const int* k = g_key_sc[p & 1];
    unsigned bits = 0;
    bool left = down(k[SLOT_LEFT]), right = down(k[SLOT_RIGHT]);
    if (down(k[SLOT_UP])) bits |= 8;
    if (down(k[SLOT_DOWN])) bits |= 4;
    if (down(k[SLOT_PUNCH])) bits |= 16;
    if (down(k[SLOT_KICK])) bits |= 32;
    if (p == 0) {
        if (down(SC_SPACE) || down(SC_ENTER) || down(SC_KP_ENTER)) bits |= 16;
        if (down(SC_UP)) bits |= 8;
        if (down(SC_DOWN)) bits |= 4;
        left = left || down(SC_LEFT);
        right = right || down(SC_RIGHT);
    }
    if (pad.open) {
        left = left || pad.button[PAD_LEFT] || pad.lx < -STICK_MENU;
        right = right || pad.button[PAD_RIGHT] || pad.lx > STICK_MENU;
        if (pad.button[PAD_UP] || pad.ly < -STICK_MENU) bits |= 8;
        if (pad.button[PAD_DOWN] || pad.ly > STICK_MENU) bits |= 4;
        if (pad.button[PAD_A] || pad.button[PAD_X] || pad.button[PAD_START]) bits |= 16;
        if (pad.button[PAD_Y]) bits |= 32;
    }
    // The low two bits depend on the player's side, so left and right are gathered from all
    // devices first: right gives 1 for player 1 but 2 for player 2.
    if (p == 0) {
        if (right) bits |= 1;
        if (left) bits |= 2;
    } else {
        if (left) bits |= 1;
        if (right) bits |= 2;
    }
    return bits;
}

int key_bound(const Revur* f, int sc) {
    // An unbound slot holds 0, so without this test scan code 0 would match it.
    if (sc == 0) return 0;
    for (int p = 0; p < 2; ++p)
        if (!f->p[p].cpu)
            for (int j = 0; j < 6; ++j)
                if (g_key_sc[p][j] == sc) return 1;
    return 0;
}

int player_key(const Revur* f, int sc, int fight_view, int dos) {
    const bool human = fight_view && key_bound(f, sc);
    if (human) tap_key(sc);
    return human || (dos && key_any(sc)) ? 1 : 0;
}

// Marks every slot bound to the key, CPU sides included. It does not test for 0, which would mark
// unbound slots; player_key calls it only after key_bound has matched.
void tap_key(int sc) {
    for (int p = 0; p < 2; ++p)
        for (int j = 0; j < 6; ++j)
            if (g_key_sc[p][j] == sc) g_tap[p] |= 1u << j;
}

int key_any(int sc) {
    if (sc == 0) return 0;
    for (int p = 0; p < 2; ++p)
        for (int j = 0; j < 6; ++j)
            if (g_key_sc[p][j] == sc) return 1;
    return 0;
}

int pad_free_slot(const int held[2], int instance) {
    // Tested before looking for room, so a controller that already has one slot is not given the
    // other as well.
    if (held[0] == instance || held[1] == instance) return -1;
    return held[0] < 0 ? 0 : held[1] < 0 ? 1 : -1;
}

int pad_tap_slot(int button) {
    switch (button) {
    case PAD_LEFT: return SLOT_LEFT;
    case PAD_RIGHT: return SLOT_RIGHT;
    case PAD_UP: return SLOT_UP;
    case PAD_DOWN: return SLOT_DOWN;
    case PAD_X:
    case PAD_Y:
    case PAD_LSHOULDER: return SLOT_PUNCH;
    case PAD_A:
    case PAD_B:
    case PAD_RSHOULDER: return SLOT_KICK;
    default: return -1;
    }
}

// Reports a step only when the stick enters a new direction; coming back within the threshold arms
// it again. On axis 0 the values 21000, 25000, 10000, 21000 give PAD_RIGHT, -1, -1, PAD_RIGHT, and
// a jump straight from one side to the other also counts as a step.
int pad_axis_step(int slot, int axis, int value) {
    if (slot < 0 || slot > 1 || axis < 0 || axis > 1) return -1;
    int& dir = g_pad_dir[slot][axis];
    if (value > STICK_MENU) {
        int was = dir;
        dir = 1;
        if (was != 1) return axis == 0 ? PAD_RIGHT : PAD_DOWN;
    } else if (value < -STICK_MENU) {
        int was = dir;
        dir = -1;
        if (was != -1) return axis == 0 ? PAD_LEFT : PAD_UP;
    } else {
        dir = 0;
    }
    return -1;
}

void rumble_for_drop(int drop, int* strength, int* ms) {
    if (drop > 20) {
        *strength = 65535, *ms = 320;
        return;
    }
    // A drop of 5 gives 32000. A drop of 20 would give 66560, so it is cut to 65535.
    int s = 20480 + 2304 * drop;
    *strength = s > 65535 ? 65535 : s;
    *ms = 160;
}

} // namespace zv
