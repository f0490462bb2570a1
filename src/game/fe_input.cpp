/*
 * Gathers one front-end tick of menu input and passes it to the FeVm. fe_read_input first reports
 * the raw keys, then either lets fe_script_input supply both players' bits and Escape, or merges
 * the keyboard with the controllers itself. Either way the bits end up in g_fe_bits and the Escape
 * flag is returned. Keyboard reads go through key_down, so g_fe_latch must still hold the tick's
 * presses when fe_read_input runs.
 */
#include "game/fe_input.h"

#include "game/keymap.h"

#include <cstdlib>
#include <cstring>

namespace zv {

uint8_t g_fe_latch[FE_LATCH_KEYS] = {};
unsigned g_fe_bits[2] = {};
unsigned g_fe_prev[2] = {};
unsigned g_script_bits[2] = {};

namespace {

// SDL scan codes the menus read directly.
enum : int { SC_ENTER = 40, SC_ESCAPE = 41, SC_BACKSPACE = 42, SC_SPACE = 44, SC_KP_ENTER = 88 };

// The bits of a player's key slots in screen order: left, right, up, down, punch, kick.
constexpr unsigned SLOT_BITS[6] = {FE_LEFT, FE_RIGHT, FE_UP, FE_DOWN, FE_PUNCH, FE_KICK};

struct ScriptName {
    const char* name;
    unsigned bit;
};
constexpr ScriptName SCRIPT_NAMES[] = {{"UP", FE_UP},       {"DOWN", FE_DOWN},   {"LEFT", FE_LEFT},
                                       {"RIGHT", FE_RIGHT}, {"PUNCH", FE_PUNCH}, {"KICK", FE_KICK}};

// Codes of 0 or less read as up, so a slot without a key is never pressed. The latch is tested
// besides the snapshot, so a press that began and ended between two ticks still counts.
bool key_down(const uint8_t* keys, int nkeys, int sc) {
    if (sc <= 0) return false;
    return (sc < nkeys && keys[sc]) || (sc < FE_LATCH_KEYS && g_fe_latch[sc]);
}

// Only ever sets *escape, never clears it, so an Escape from the keyboard or the other controller
// survives.
unsigned pad_bits(const PadState& c, bool* escape) {
    if (!c.open) return 0;
    unsigned bits = 0;
    if (c.button[PAD_LEFT] || c.lx < -STICK_MENU) bits |= FE_LEFT;
    if (c.button[PAD_RIGHT] || c.lx > STICK_MENU) bits |= FE_RIGHT;
    if (c.button[PAD_UP] || c.ly < -STICK_MENU) bits |= FE_UP;
    if (c.button[PAD_DOWN] || c.ly > STICK_MENU) bits |= FE_DOWN;
    if (c.button[PAD_A] || c.button[PAD_X] || c.button[PAD_START]) bits |= FE_PUNCH;
    if (c.button[PAD_Y]) bits |= FE_KICK;
    if (c.button[PAD_B] || c.button[PAD_BACK]) *escape = true;
    return bits;
}

} // namespace

bool fe_read_input(FeVm* vm, const uint8_t* keys, int nkeys, const PadState pads[2], const char* script,
                   int tick) {
    // Keys are reported whether down or up, so the machine also learns of releases; this runs with
    // a script too.
    for (int s = 1; s < FE_LATCH_KEYS; ++s) {
        const int d = di_scan(s);
        if (d >= 2) fe_vm_key_raw(vm, d, key_down(keys, nkeys, s));
    }
    // A script replaces the players' bits and Escape: each is handed to the machine once a tick, or a held
    // scripted press would be released and pressed again every tick.
    if (script) {
        const bool escape = fe_script_input(vm, script, tick);
        g_fe_bits[0] = g_script_bits[0];
        g_fe_bits[1] = g_script_bits[1];
        return escape;
    }
    bool escape = key_down(keys, nkeys, SC_ESCAPE) || key_down(keys, nkeys, SC_BACKSPACE);
    for (int p = 0; p < 2; ++p) {
        unsigned bits = 0;
        for (int j = 0; j < 6; ++j)
            if (key_down(keys, nkeys, g_key_sc[p][j])) bits |= SLOT_BITS[j];
        // These keys punch for player 1 whatever the key slots hold.
        if (p == 0 && (key_down(keys, nkeys, SC_SPACE) || key_down(keys, nkeys, SC_ENTER) ||
                       key_down(keys, nkeys, SC_KP_ENTER)))
            bits |= FE_PUNCH;
        bits |= pad_bits(pads[p], &escape);
        fe_vm_set_input(vm, p, bits);
        g_fe_bits[p] = bits;
    }
    fe_vm_key_esc(vm, escape);
    return escape;
}

bool fe_script_input(FeVm* vm, const char* script, int tick) {
    unsigned bits[2] = {};
    bool escape = false;
    for (const char* s = script; s && *s;) {
        while (*s == ' ') ++s;
        const char* end = s + strcspn(s, " ");
        const char* colon = static_cast<const char*>(memchr(s, ':', size_t(end - s)));
        // The search stops at the entry's end, so an entry without a colon can't borrow the next
        // one's; it ends the whole script, as do trailing spaces.
        if (!colon) break;
        const long t = strtol(s, nullptr, 10);
        const char* act = colon + 1;
        const size_t len = size_t(end - act);
        // Moves on before any skip below, or a short action would loop forever.
        s = end;
        if (len < 3) continue;
        const bool active = tick >= t && tick <= t + 2;
        if (act[0] == 'P' && (act[1] == '1' || act[1] == '2')) {
            // The length must match too: "P1DOWN" has 6 = 2 + 4 characters and sets FE_DOWN in
            // bits[0], while "P1DOWNX" sets nothing.
            for (const ScriptName& n : SCRIPT_NAMES)
                if (len == 2 + strlen(n.name) && strncmp(act + 2, n.name, len - 2) == 0 && active)
                    bits[act[1] - '1'] |= n.bit;
        } else if (len == 3 && strncmp(act, "ESC", 3) == 0) {
            escape = escape || active;
        } else if (strncmp(act, "RAW", 3) == 0) {
            // "10:RAW1C" gives code 28, down on ticks 10 to 12 and up on 13. The release is sent
            // on that tick alone, so ticks must not be skipped.
            const int code = int(strtol(act + 3, nullptr, 16));
            if (active)
                fe_vm_key_raw(vm, code, 1);
            else if (tick == t + 3)
                fe_vm_key_raw(vm, code, 0);
        }
    }
    fe_vm_set_input(vm, 0, bits[0]);
    fe_vm_set_input(vm, 1, bits[1]);
    fe_vm_key_esc(vm, escape);
    g_script_bits[0] = bits[0];
    g_script_bits[1] = bits[1];
    return escape;
}

} // namespace zv
