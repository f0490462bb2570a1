// The fighter information screen of the attract mode: the fighter's name plate, looping portrait clip and
// description typed out on a terminal.
#pragma once

#include <cstdint>

namespace zv {

struct DosMenus;

// -1 when the user left it (any menu action or fresh key), 0 when it ran out 3 s after the description
// was typed.
int info_screen(DosMenus& menus, int fighter);

} // namespace zv
