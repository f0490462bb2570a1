// The fight's input: the players' keys and controllers turned into each human fighter's input bits for the
// coming tick, with taps that keep a short press alive for one tick, the screen-direction rule for left and
// right, the menu steps of a held stick, and the rumble of a hit. Works on snapshots of the keyboard and
// controllers so that it runs without a display.
#pragma once

#include "revur/revur.h"

#include <cstdint>

namespace zv {

// Controller buttons, numbered as the platform's game-controller interface numbers them.
enum : int {
    PAD_A = 0,
    PAD_B = 1,
    PAD_X = 2,
    PAD_Y = 3,
    PAD_BACK = 4,
    PAD_START = 6,
    PAD_LSHOULDER = 9,
    PAD_RSHOULDER = 10,
    PAD_UP = 11,
    PAD_DOWN = 12,
    PAD_LEFT = 13,
    PAD_RIGHT = 14,
    PAD_BUTTONS = 15,
};

// One controller's state at the moment of reading.
struct PadState {
    int open = 0;
    uint8_t button[PAD_BUTTONS] = {};
    int lx = 0, ly = 0;             // left stick
    int ltrigger = 0, rtrigger = 0; // 0 to 32767
};

constexpr int STICK_FIGHT = 14000;
constexpr int STICK_MENU = 20000;
constexpr int TRIGGER_PRESS = 16000;

extern uint32_t g_tap[2];
extern int g_pad_dir[2][2];
extern int g_last_health[2];

// The fighters' line points leftward on the screen seen from view_yaw.
bool screen_mirrored(const Revur* f, float view_yaw);
// Writes the in bits of every human player; CPU players' taps are dropped. keys is indexed by SDL scan code.
void read_input_state(Revur* f, const uint8_t* keys, int nkeys, const PadState pads[2], float view_yaw);

// The DOS menus' bits of player p (0 or 1): 8 up, 4 down, 16 select, 32 the second button, and 1 / 2 for the
// direction toward / away from the opponent's starting side.
unsigned dos_menu_bits(int p, const uint8_t* keys, int nkeys, const PadState& pad);

// The key dispatch's questions about a scan code.
int key_bound(const Revur* f, int sc);
void tap_key(int sc);
int key_any(int sc);
// A fight's key that belongs to a player and goes no further, before any hotkey: a key bound to a human
// player in the fight view (its tap is recorded), and on DOS data any bound key, a CPU player's too. 1 when
// the key was taken.
int player_key(const Revur* f, int sc, int fight_view, int dos);

// The slot (0 player 1, 1 player 2) a newly attached controller takes, given the instance ids the slots hold
// (-1 empty): the lower free one; -1 when it is already held or both slots are taken.
int pad_free_slot(const int held[2], int instance);

// The tap slot of a controller button during a fight (0 left .. 5 kick), -1 for none.
int pad_tap_slot(int button);
// A stick axis outside a fight: the D-pad button of a new menu step, or -1.
int pad_axis_step(int slot, int axis, int value);
// Strength (both motors) and duration of the rumble for a health drop.
void rumble_for_drop(int drop, int* strength, int* ms);

} // namespace zv
