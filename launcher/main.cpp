// zarvok-launcher: the settings window for the DOS data set, which also starts the game.
#include "autostart.h"
#include "core/switches.h"
#include "folders.h"
#include "kv_store.h"
#include "window.h"

#include <cstdio>
#include <cstring>

using namespace zv;

int main(int argc, char** argv) {
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--version") == 0) {
            printf("zarvok-launcher %s\n", ZV_VERSION);
            return 0;
        }
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            printf("Usage: zarvok-launcher [--check]\n"
                   "  --check    read options.cfg and launcher.cfg, write options.cfg back, exit 0 when it "
                   "was written and 1 otherwise\n"
                   "  --version  the program's version\n");
            return 0;
        }
        check = check || strcmp(argv[i], "--check") == 0;
    }
    LauncherSetup s;
    s.program_folder = program_folder();
    const std::string prefs = pref_folder();
    s.options_path = prefs + "options.cfg";
    s.autostart_path = prefs + "launcher.cfg";
    kv_load(s.options_path.c_str(), &s.store);
    s.delay = autostart_load(s.autostart_path.c_str(), AUTOSTART_DEFAULT);
    if (check) return kv_save(s.options_path.c_str(), s.store) ? 0 : 1;
    s.ignore_user = sw_on(SW_LAUNCHER_TEST);
    return launcher_window_run(std::move(s));
}
