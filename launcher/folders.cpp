#include "folders.h"

#include "core/files.h"
#include "core/switches.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

constexpr size_t PREFDIR_MAX = 260;

bool is_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates every missing folder on the way to `path`; the caller finds out by writing whether it worked.
void make_folders(const std::string& path) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0777);
    mkdir(path.c_str(), 0777);
}

} // namespace

std::string program_folder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0 || size_t(n) >= sizeof buf) return {};
    std::string_view self(buf, size_t(n));
    const size_t slash = self.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(self.substr(0, slash + 1));
}

std::string pref_folder_for(const char* prefdir, const char* xdg_data_home, const char* home) {
    std::string dir;
    if (prefdir && strlen(prefdir) < PREFDIR_MAX) {
        dir = prefdir;
    } else if (xdg_data_home || home) {
        // A base folder named with its trailing "/" gets no second one.
        std::string base = xdg_data_home ? xdg_data_home : home;
        if (!base.empty() && base.back() == '/') base.pop_back();
        dir = base + (xdg_data_home ? "" : "/.local/share") + "/Zarvok/DOS";
    }
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string pref_folder() {
    // The user's folders come from the system's environment; only the developer switch goes through the
    // switch table.
    std::string dir = pref_folder_for(sw_value(SW_PREFDIR), getenv("XDG_DATA_HOME"), getenv("HOME"));
    if (!dir.empty()) make_folders(dir);
    return dir;
}

GameFiles game_files_check(const std::string& program_folder, const std::string& game_folder) {
    // The data's names in any letter case, as the game finds them. The program and the data may lie in two
    // folders, so only what is missing is named: a list of all three would call present files missing.
    const struct {
        bool there;
        const char* name;
    } files[] = {{is_file(program_folder + GAME_PROGRAM), GAME_PROGRAM},
                 {is_file(path_any_case(game_folder + "REVUR.EXE")), "REVUR.EXE"},
                 {is_folder(path_any_case(game_folder + "REVUR")), "REVUR/"}};
    std::string missing;
    for (const auto& f : files)
        if (!f.there) missing += (missing.empty() ? "" : ", ") + std::string(f.name);
    if (missing.empty())
        return {true, game_folder == program_folder ? "Game found. The launcher is next to it."
                                                    : "Game found in the folder given to the launcher."};
    return {false, "Game files missing: " + missing};
}

std::string game_folder_arg(const char* arg) {
    char* real = realpath(arg, nullptr);
    if (!real) return {};
    std::string dir = real;
    free(real);
    if (!is_folder(dir)) return {};
    if (dir.back() != '/') dir += '/';
    return dir;
}

} // namespace zv
