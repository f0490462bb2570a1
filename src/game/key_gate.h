// A key that ended one screen must not act again on the next. Entering a screen closes the gate: every key
// and controller button held at that moment is stale and reads as up until it is released or pressed anew,
// so a screen sees only the presses that began after it was entered. The sticks and triggers pass as they
// are.
#pragma once

#include "game/input.h"

#include <cstdint>

namespace zv {

constexpr int GATE_KEYS = 512; // SDL scan codes

struct KeyGate {
    uint8_t key[GATE_KEYS] = {};         // by SDL scan code: 1 while stale
    uint8_t button[2][PAD_BUTTONS] = {}; // each controller slot's buttons
};

// The keyboard (by SDL scan code) and the controllers as a screen sees them.
struct ScreenInput {
    uint8_t keys[GATE_KEYS] = {};
    PadState pads[2];
};

// A screen is entered: what is held now becomes stale.
void gate_close(KeyGate& g, const uint8_t* keys, int nkeys, const PadState pads[2]);
// A key or button went down or up after the screen was entered: from now on it is read as it is.
void gate_key_event(KeyGate& g, int sc);
void gate_button_event(KeyGate& g, int slot, int button);
// The keyboard (copied into out, GATE_KEYS entries) and the controllers (in place) as the screen sees them.
// A stale key or button found released is stale no longer.
void gate_pass(KeyGate& g, const uint8_t* keys, int nkeys, uint8_t* out, PadState pads[2]);

} // namespace zv
