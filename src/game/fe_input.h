// The 3D menus' input: each front-end tick the keyboard (with short presses latched between ticks), the
// controllers and, for automated runs, a scripted list of presses become the two players' menu bits, the
// raw keys and the Escape flag of the menus' script machine.
#pragma once

#include "fe3d/fe_vm.h"
#include "game/input.h"

#include <cstdint>

namespace zv {

constexpr int FE_LATCH_KEYS = 512;

// Set by a key-down event while the menus run, cleared after each front-end tick (indexed by SDL scan code).
extern uint8_t g_fe_latch[FE_LATCH_KEYS];
// The menu bits of this and the previous front-end tick, and those the script produced.
extern unsigned g_fe_bits[2];
extern unsigned g_fe_prev[2];
extern unsigned g_script_bits[2];

// Menu bits: 1 right, 2 left, 4 down, 8 up, 16 punch, 32 kick.
enum : unsigned { FE_RIGHT = 1, FE_LEFT = 2, FE_DOWN = 4, FE_UP = 8, FE_PUNCH = 16, FE_KICK = 32 };

// One front-end tick's input into the machine, from a keyboard snapshot (indexed by SDL scan code) and both
// controllers; with a script (ZV_FE_INPUT) the scripted presses replace the bits and the Escape flag.
// Returns the Escape flag handed to the machine.
bool fe_read_input(FeVm* vm, const uint8_t* keys, int nkeys, const PadState pads[2], const char* script,
                   int tick);

// Scripted presses, "T:ACTION" events separated by spaces, each active on ticks T to T+2: "P1UP" .. "P2KICK",
// "ESC", "RAWhh" (a PC scan code in hex, released on tick T+3). Passes the bits and Escape to the machine and
// keeps the bits in g_script_bits. A null script passes nothing pressed. Returns the Escape flag.
bool fe_script_input(FeVm* vm, const char* script, int tick);

} // namespace zv
