/*
 * Keeps a stale mark for each key and button: gate_close sets the marks, gate_pass hides whatever
 * is still marked, and a release or a new event clears the mark.
 */
#include "game/key_gate.h"

namespace zv {

void gate_close(KeyGate& g, const uint8_t* keys, int nkeys, const PadState pads[2]) {
    for (int s = 0; s < GATE_KEYS; ++s) g.key[s] = s < nkeys && keys[s] ? 1 : 0;
    for (int p = 0; p < 2; ++p)
        for (int b = 0; b < PAD_BUTTONS; ++b) g.button[p][b] = pads[p].open && pads[p].button[b] ? 1 : 0;
}

// Needed because a release and new press between two gate_pass calls would look like one unbroken
// hold and stay hidden.
void gate_key_event(KeyGate& g, int sc) {
    if (sc > 0 && sc < GATE_KEYS) g.key[sc] = 0;
}

void gate_button_event(KeyGate& g, int slot, int button) {
    if (slot >= 0 && slot < 2 && button >= 0 && button < PAD_BUTTONS) g.button[slot][button] = 0;
}

void gate_pass(KeyGate& g, const uint8_t* keys, int nkeys, uint8_t* out, PadState pads[2]) {
    for (int s = 0; s < GATE_KEYS; ++s) {
        const uint8_t down = s < nkeys ? keys[s] : 0;
        if (!down) g.key[s] = 0;
        out[s] = g.key[s] ? 0 : down;
    }
    for (int p = 0; p < 2; ++p)
        for (int b = 0; b < PAD_BUTTONS; ++b) {
            uint8_t& down = pads[p].button[b];
            if (!down) g.button[p][b] = 0;
            if (g.button[p][b]) down = 0;
        }
}

} // namespace zv
