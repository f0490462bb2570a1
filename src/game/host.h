// What the game asks of the program around it: the players' input, the settings file and the window's and
// the sound's share of applying settings. The program fills this in at start-up; a headless run or a test
// leaves what it does not need empty, and an empty entry does nothing.
#pragma once

#include "game/game.h"
#include "game/input.h"

#include <cstdint>

namespace zv {

struct GameHost {
    void (*read_input)(Game& g) = nullptr;   // the human fighters' input bits for this tick
    unsigned (*menu_input)(int p) = nullptr; // a player's DOS menu bits
    void (*fe_input)(Game& g) = nullptr;     // the 3D menus' input for this tick
    void (*cfg_load)() = nullptr;            // reads options.cfg
    bool (*cfg_save)() = nullptr;            // writes options.cfg; false (reported) when it could not
    void (*cfg_apply)(Game& g) = nullptr;    // applies the settings to the window, the sound and the fight
    bool (*hs_save)() = nullptr;             // writes hiscores.dat, the same way
    int (*key_scan)(int key) = nullptr;      // the scan code of a key code on the keyboard in use
    // The keyboard (by SDL scan code, *nkeys entries) and both controllers as they are now.
    void (*held)(const uint8_t** keys, int* nkeys, PadState pads[2]) = nullptr;
};

extern GameHost g_host;

} // namespace zv
