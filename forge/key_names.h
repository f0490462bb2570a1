// The names both editions' menus show for the players' keys, by PC scan code (set 1, with 128 added for the
// keys the PC sends after an E0 prefix): the DOS keyboard page's table and the 3D menus' key lines.
#pragma once

#include <string>

namespace zvforge {

// The longest name, in characters.
constexpr size_t KEY_NAME_MAX = 9;

// A key's name ("" for a code that is no key of the PC keyboard).
std::string key_name(int code);

} // namespace zvforge
