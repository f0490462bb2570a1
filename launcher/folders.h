// Where the launcher finds things: its own folder (which holds the game) and the game's preferences folder
// for the DOS data set.
#pragma once

#include <string>

namespace zv {

// The launcher's own folder, ending in "/"; empty when it cannot be found.
std::string program_folder();

// The game's DOS preferences folder, ending in "/": `prefdir` (ZV_PREFDIR) when given and shorter than 260
// characters, else the per-user data folder (XDG_DATA_HOME, else HOME + "/.local/share") + "/Zarvok/DOS/",
// the same folder the game uses. Empty when neither is known.
std::string pref_folder_for(const char* prefdir, const char* xdg_data_home, const char* home);
// The folder for this user, created with its parents when missing.
std::string pref_folder();

// The game: the program beside the launcher, the DOS program file and the data folder in the game's folder,
// which is the launcher's own unless the command line names another (an installed launcher lives apart
// from the user's data).
struct GameFiles {
    bool ok;
    std::string status; // the status line; when files are missing it names those, in the order checked
};
constexpr const char* GAME_PROGRAM = "zarvok";
GameFiles game_files_check(const std::string& program_folder, const std::string& game_folder);
// A folder named on the command line as an absolute path ending in "/"; empty when it is not a folder.
std::string game_folder_arg(const char* arg);

} // namespace zv
