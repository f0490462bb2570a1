/*
 * Translates key codes between the PC and SDL numberings through one table built at compile time,
 * and uses it to turn the stored bindings into the screen-ordered ones that input code reads.
 * keys_apply must run again after g_keys changes, and until its first run every binding is 0.
 */
#include "game/keymap.h"

#include <array>

namespace zv {

uint8_t g_keys[12] = {32, 30, 17, 31, 33, 34, 203, 205, 200, 208, 37, 38};
int g_key_sc[2][6] = {};

namespace {

// SDL scan codes are USB usage numbers: letters from 4, digits 1..9 and 0 from 30, F1..F10 from 58.
constexpr int SDL_A = 4, SDL_1 = 30, SDL_F1 = 58;

struct Pair {
    int sdl, pc;
};

constexpr Pair OTHER_KEYS[] = {
    {41, 1},   {45, 12},  {46, 13},   {42, 14},  {43, 15},   {47, 26},  {48, 27},  {40, 28},  {224, 29},
    {51, 39},  {52, 40},  {53, 41},   {225, 42}, {49, 43},   {54, 51},  {55, 52},  {56, 53},  {229, 54},
    {85, 55},  {226, 56}, {44, 57},   {57, 58},  {95, 71},   {96, 72},  {97, 73},  {86, 74},  {92, 75},
    {93, 76},  {94, 77},  {87, 78},   {89, 79},  {90, 80},   {91, 81},  {98, 82},  {99, 83},  {68, 87},
    {69, 88},  {88, 156}, {228, 157}, {84, 181}, {230, 184}, {74, 199}, {82, 200}, {75, 201}, {80, 203},
    {79, 205}, {77, 207}, {81, 208},  {78, 209}, {73, 210},  {76, 211},
};

// Letters are placed by their keyboard row, since PC codes follow the rows while SDL codes follow
// the alphabet: 'd' is SDL 7 and third in the row starting at 30, so its PC code is 32.
constexpr std::array<uint8_t, SDL_SCANCODES> build_di_table() {
    std::array<uint8_t, SDL_SCANCODES> t{};
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int first[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) t[SDL_A + rows[r][i] - 'a'] = uint8_t(first[r] + i);
    for (int i = 0; i < 10; ++i) t[SDL_1 + i] = uint8_t(2 + i); // "1".."9", "0"
    for (int i = 0; i < 10; ++i) t[SDL_F1 + i] = uint8_t(59 + i);
    for (const Pair& p : OTHER_KEYS) t[p.sdl] = uint8_t(p.pc);
    return t;
}

constexpr auto DI_TABLE = build_di_table();

} // namespace

int di_scan(int s) {
    return s >= 0 && s < SDL_SCANCODES ? DI_TABLE[s] : 0;
}

int sdl_scan(int di) {
    // Table entries without a PC code are 0, so a search for 0 would wrongly find the first of
    // them.
    if (di <= 0) return 0;
    for (int s = 1; s < SDL_SCANCODES; ++s)
        if (DI_TABLE[s] == di) return s;
    return 0;
}

// With the initial g_keys, player 1 stores 32 then 30, which become right = 7 ('d') and left = 4
// ('a').
void keys_apply() {
    for (int p = 0; p < 2; ++p) {
        const uint8_t* k = g_keys + 6 * p;
        // Player 1 stores right before left, player 2 left before right: both become left, right.
        g_key_sc[p][0] = sdl_scan(p == 0 ? k[1] : k[0]);
        g_key_sc[p][1] = sdl_scan(p == 0 ? k[0] : k[1]);
        for (int j = 2; j < 6; ++j) g_key_sc[p][j] = sdl_scan(k[j]);
    }
}

} // namespace zv
