// PC keyboard scan codes (set 1, the codes of the DOS data and menus) against SDL scan codes, and the
// players' key bindings in both forms.
#pragma once

#include <cstdint>

namespace zv {

constexpr int SDL_SCANCODES = 512;

// The players' keys as PC codes, six per player in stored order: toward the opponent from the starting side,
// away from it, up, down, punch, kick.
extern uint8_t g_keys[12];
// The same keys as SDL scan codes in screen order: left, right, up, down, punch, kick; 0 is unbound.
extern int g_key_sc[2][6];

constexpr uint8_t KEYS_VEKTRA[12] = {32, 30, 17, 31, 33, 34, 203, 205, 200, 208, 37, 38};
constexpr uint8_t KEYS_DOS[12] = {46, 45, 30, 44, 47, 16, 49, 50, 38, 51, 48, 25};

// PC code of an SDL scan code (keys sent with an E0 prefix are 128 + code); 0 when there is none.
int di_scan(int s);
// The lowest SDL scan code 1..511 whose PC code is di, else 0.
int sdl_scan(int di);
// Rebuilds g_key_sc from g_keys.
void keys_apply();

} // namespace zv
