// The preferences folder and the settings put to work in the running program.
#include "platform/app.h"

#include "audio/mixer.h"
#include "core/switches.h"
#include "game/config.h"
#include "game/state.h"
#include "shell/settings.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace zv {

// A folder given by SW_PREFDIR wins and SDL is not asked. Otherwise SDL allocates the path, which
// is freed once pref_join has built the result. The two game modes get separate folders, so their
// options and high scores do not mix.
std::string pref_file(const char* name) {
    if (const char* dir = sw_value(SW_PREFDIR)) return pref_join(dir, nullptr, name);
    char* p = SDL_GetPrefPath("Zarvok", g_dos ? "DOS" : "Vektra");
    std::string out = pref_join(nullptr, p, name);
    SDL_free(p);
    return out;
}

void cfg_load() {
    cfg_load_file(pref_file("options.cfg").c_str());
}

namespace {

bool saved(bool ok, const std::string& path, const std::string& why) {
    if (!ok) fprintf(stderr, "cannot save %s: %s\n", path.c_str(), why.c_str());
    return ok;
}

} // namespace

bool cfg_save() {
    const std::string path = pref_file("options.cfg");
    std::string why;
    // why is passed by reference, so saved sees the text that cfg_save_file wrote, whatever order
    // the arguments are evaluated in.
    return saved(cfg_save_file(path.c_str(), &why), path, why);
}

bool hs_save() {
    const std::string path = pref_file("hiscores.dat");
    std::string why;
    return saved(hs_save_file(path.c_str(), &why), path, why);
}

void cfg_apply(Game& g) {
    if (g_win && !sw_on(SW_AUTOTEST)) {
        Uint32 fl = SDL_GetWindowFlags(g_win);
        int is_full = (fl & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
        // Switches the window only on a real difference, so applying unrelated settings does not
        // disturb it.
        if (is_full != (g_cfg.fullscreen != 0))
            SDL_SetWindowFullscreen(g_win, g_cfg.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    SDL_GL_SetSwapInterval(g_cfg.vsync ? 1 : 0);
    // Settings count in tenths: 7 becomes 0.7.
    music_set_volume(g_cfg.music / 10.0f);
    sfx_set_volume(g_cfg.sfx / 10.0f);
    cfg_apply_game(g);
}

} // namespace zv
