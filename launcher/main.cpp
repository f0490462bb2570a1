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
    const char* game = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--version") == 0) {
            printf("zarvok-launcher %s\n", ZV_VERSION);
            return 0;
        }
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            printf("Usage: zarvok-launcher [--check] [GAME_FOLDER]\n"
                   "  GAME_FOLDER  the DOS game's folder (REVUR.EXE and REVUR); default: the launcher's own\n"
                   "  --check      read options.cfg and launcher.cfg, write options.cfg back, exit 0 when it "
                   "was written and 1 otherwise\n"
                   "  --version    the program's version\n");
            return 0;
        }
        // Other options are passed over, as the DOS launcher did.
        if (strcmp(argv[i], "--check") == 0)
            check = true;
        else if (argv[i][0] != '-')
            game = argv[i];
    }
    LauncherSetup s;
    s.program_folder = program_folder();
    s.game_folder = s.program_folder;
    if (game) {
        s.game_folder = game_folder_arg(game);
        if (s.game_folder.empty()) {
            fprintf(stderr, "zarvok-launcher: \"%s\" is not a folder\n", game);
            return 2;
        }
    }
    const std::string prefs = pref_folder();
    s.options_path = prefs + "options.cfg";
    s.autostart_path = prefs + "launcher.cfg";
    kv_load(s.options_path.c_str(), &s.store);
    s.delay = autostart_load(s.autostart_path.c_str(), AUTOSTART_DEFAULT);
    if (check) return kv_save(s.options_path.c_str(), s.store) ? 0 : 1;
    s.ignore_user = sw_on(SW_LAUNCHER_TEST);
    return launcher_window_run(std::move(s));
}
