// The launcher finds the game's DOS preferences folder without SDL: the folder must be the one SDL gives the
// game, whichever of the user's folders the environment names.
#include "fixtures.h"
#include "folders.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string sdl_pref_path() {
    char* p = SDL_GetPrefPath("Zarvok", "DOS");
    std::string out = p ? p : "";
    SDL_free(p);
    return out;
}

// Sets or clears a variable of the system's environment for one test.
struct SysEnv {
    std::string name, old;
    bool had;
    SysEnv(const char* n, const char* value) : name(n), had(getenv(n) != nullptr) {
        if (had) old = getenv(n);
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~SysEnv() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

} // namespace

TEST(LauncherPrefs, SameFolderAsTheGame) {
    zvtest::TempDir dir;
    const std::string data = dir.str() + "/data", data_slash = data + "/", home = dir.str() + "/home";
    const struct {
        const char *xdg, *home;
    } cases[] = {{data.c_str(), home.c_str()}, {nullptr, home.c_str()}, {data_slash.c_str(), home.c_str()}};
    for (const auto& c : cases) {
        SysEnv x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        const std::string sdl = sdl_pref_path();
        ASSERT_FALSE(sdl.empty());
        EXPECT_EQ(zv::pref_folder(), sdl) << (c.xdg ? c.xdg : "no XDG_DATA_HOME");
    }
}
