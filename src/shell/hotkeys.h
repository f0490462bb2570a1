// The one dispatch of every key press outside the DOS menus: by state and situation a key skips a clip,
// ends a demo, lets a challenger in, is a player's tap or a latched menu key, or is a hotkey (volume, full
// screen, pause, effects, details, the DOS data's skin switches), and in a command-line fight a developer key
// (viewer, fighter and arena cycling, CPU control, ring-outs, the fixed camera). Pure: the program hands in
// the key and carries out what only it can do.
#pragma once

#include "game/game.h"

namespace zv {

// Key codes as the platform reports them: a printable key by its character, any other by its position code
// with bit 30 set.
constexpr int KC_POS = 1 << 30;
enum : int {
    KC_RETURN = '\r',
    KC_ESCAPE = 27,
    KC_SPACE = ' ',
    KC_PLUS = '+',
    KC_COMMA = ',',
    KC_MINUS = '-',
    KC_PERIOD = '.',
    KC_EQUALS = '=',
    KC_DELETE = 127,
    KC_F1 = KC_POS | 58,
    KC_F2 = KC_POS | 59,
    KC_F3 = KC_POS | 60,
    KC_F4 = KC_POS | 61,
    KC_F5 = KC_POS | 62,
    KC_F6 = KC_POS | 63,
    KC_F7 = KC_POS | 64,
    KC_F8 = KC_POS | 65,
    KC_F9 = KC_POS | 66,
    KC_F10 = KC_POS | 67,
    KC_F11 = KC_POS | 68,
    KC_F12 = KC_POS | 69,
    KC_PAUSE = KC_POS | 72,
    KC_INSERT = KC_POS | 73,
    KC_HOME = KC_POS | 74,
    KC_PAGEUP = KC_POS | 75,
    KC_PAGEDOWN = KC_POS | 78,
    KC_RIGHT = KC_POS | 79,
    KC_LEFT = KC_POS | 80,
    KC_DOWN = KC_POS | 81,
    KC_UP = KC_POS | 82,
    KC_KP_MINUS = KC_POS | 86,
    KC_KP_PLUS = KC_POS | 87,
    KC_LALT = KC_POS | 226,
    KC_RALT = KC_POS | 230,
};

// Modifier bits: either Shift, either Alt.
enum : int { KM_SHIFT = 0x0003, KM_ALT = 0x0300 };

// What the program must do after a key.
enum : unsigned {
    KEY_QUIT = 1,  // the program ends
    KEY_TITLE = 2, // a hotkey acted: the window title is set again
};

// A key-down event without its repeat flag: key code, scan code (0 for the controllers' synthetic keys) and
// modifiers. The first rule that takes the key ends its handling.
unsigned key_dispatch(Game& g, int key, int sc, int mod);

// The fixed camera's keys in a command-line fight view: 1 when the key was one of them and acted. fine
// (Shift) takes the small steps.
int fixed_view_key(Game& g, int key, int fine);

} // namespace zv
