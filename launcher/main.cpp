// zarvok-launcher: the settings window for the DOS data set, which also starts the game.
#include "autostart.h"
#include "core/switches.h"
#include "folders.h"
#include "kv_store.h"
#include "window.h"

#include <cstdio>
#include <cstring>

using namespace zv;

namespace {

void usage(FILE* out) {
    fprintf(out, "Usage: zarvok-launcher [--check] [GAME_FOLDER]\n"
                 "  GAME_FOLDER  the DOS game's folder (REVUR.EXE and REVUR); default: the launcher's own\n"
                 "  --check      read options.cfg and launcher.cfg, write options.cfg back, exit 0 when it "
                 "was written and 1 otherwise\n"
                 "  --version    the program's version\n");
}

// --check: the settings file written back as it was read, or the reason it cannot be.
int check(const LauncherSetup& s, KvLoad loaded) {
    if (loaded == KvLoad::Failed) return 1; // said when it was read
    std::string why;
    // No value has been set at this point, so kv_format gives an existing file its own bytes back,
    // and a missing one is created empty.
    if (!kv_save(s.options_path.c_str(), s.store, &why)) {
        fprintf(stderr, "zarvok-launcher: cannot save %s: %s\n", s.options_path.c_str(), why.c_str());
        return 1;
    }
    if (loaded == KvLoad::Missing)
        printf("zarvok-launcher: %s did not exist: written empty\n", s.options_path.c_str());
    return 0;
}

} // namespace

// Options act as they are met: --version, --help or an unknown one ends the program before later
// arguments are looked at, and the last of several folders wins. The exit code is 2 for a bad
// command line, check()'s 0 or 1 with --check, else the window's.
int main(int argc, char** argv) {
    bool check_only = false;
    const char* game = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--version") == 0) {
            printf("zarvok-launcher %s\n", ZV_VERSION);
            return 0;
        }
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            usage(stdout);
            return 0;
        }
        if (strcmp(argv[i], "--check") == 0) {
            check_only = true;
        } else if (argv[i][0] == '-') {
            // An argument starting with "-" is never taken as a folder; one so named has to be
            // given as "./-name".
            fprintf(stderr, "zarvok-launcher: unknown option \"%s\"\n", argv[i]);
            usage(stderr);
            return 2;
        } else {
            game = argv[i];
        }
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
    // The file names are joined on directly, so this has to end in a separator.
    const std::string prefs = pref_folder();
    s.options_path = prefs + "options.cfg";
    s.autostart_path = prefs + "launcher.cfg";
    std::string why;
    const KvLoad loaded = kv_load(s.options_path.c_str(), &s.store, &why);
    if (loaded == KvLoad::Failed) {
        // Written back, the file would lose what could not be read: it is left alone.
        fprintf(stderr, "zarvok-launcher: cannot read %s: %s; it is not written\n", s.options_path.c_str(),
                why.c_str());
        // This reason is what makes save_options refuse to write. The window still opens, on an
        // empty store, and so shows the built-in defaults.
        s.unreadable = why;
    }
    // Loaded ahead of the --check return, so that mode reads launcher.cfg too, though the delay
    // has no say in its exit code.
    s.delay = autostart_load(s.autostart_path.c_str(), AUTOSTART_DEFAULT);
    if (check_only) return check(s, loaded);
    s.ignore_user = sw_on(SW_LAUNCHER_TEST);
    return launcher_window_run(std::move(s));
}
