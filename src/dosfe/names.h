// The fighters' names as the menus show them, taken once from the fighter parameter files.
#pragma once

namespace zv {

constexpr int NAME_COUNT = 10, NAME_LEN = 17;
// Index = fighter number 0 to 9; an unreadable file leaves its name empty.
extern char g_names[NAME_COUNT][NAME_LEN];

// Fills g_names from "revur/fighters/fi%d.cmp" the first time it is called.
void names_load();
// The name of a fighter number, empty for a number outside 0 to 9.
const char* fighter_name(int fighter);

} // namespace zv
