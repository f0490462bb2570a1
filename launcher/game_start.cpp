#include "game_start.h"

#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace zv {

bool start_program(const std::string& path, const std::string& folder) {
    posix_spawn_file_actions_t acts;
    if (posix_spawn_file_actions_init(&acts) != 0) return false;
    pid_t pid = 0;
    int err = posix_spawn_file_actions_addchdir_np(&acts, folder.c_str());
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    // The C library reports a program that cannot be run here, not in a child that exits at once.
    if (err == 0) err = posix_spawn(&pid, path.c_str(), &acts, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acts);
    return err == 0;
}

} // namespace zv
