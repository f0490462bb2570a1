// Starting the game: the program by its path, with no arguments, in its own folder, without a shell in
// between, so no character of the path can turn into a command.
#pragma once

#include <string>

namespace zv {

// True when the program is running; it is not waited for.
bool start_program(const std::string& path, const std::string& folder);

} // namespace zv
