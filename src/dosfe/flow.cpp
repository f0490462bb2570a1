// The menus' flow between their screens.
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/screen.h"

#include <cstring>

namespace zv {

int g_state = 9;

// Until the screens arrive: a black page shown until Escape or the window closes.
int dosfe_run(int result, DosFeRevur* out) {
    (void)result;
    (void)out;
    memset(g_screen, 0, sizeof g_screen);
    while (!g_quit) {
        flip();
        if (any_key() == SC_ESC) break;
    }
    return DOSFE_QUIT;
}

} // namespace zv
