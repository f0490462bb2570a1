// What the menus show of the fighter parameter files: the fighters' names, taken once, and their
// descriptions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

struct DosMenus;

constexpr int NAME_COUNT = 10, NAME_LEN = 17;
// Index = fighter number 0 to 9; an unreadable file leaves its name empty.

// The description: the text from byte DESC_AT of the record, at most DESC_MAX characters.
constexpr size_t DESC_AT = 326, DESC_MAX = 511;

// The decoded "revur/fighters/fi%d.cmp" of a fighter number with every byte as meant: the data stores each
// plus one, which the decoder takes off only for data from a folder. Empty when the file is missing.
std::vector<uint8_t> fighter_record(DosMenus& menus, int fighter);
// Fills menus.names.list from the fighter records the first time it is called after dosfe_init.
void names_load(DosMenus& menus);
// Drops the names read, so the next names_load reads those of the archive in use.
void names_forget(DosMenus& menus);
// The name of a fighter number, empty for a number outside 0 to 9.
const char* fighter_name(DosMenus& menus, int fighter);
// The description of a fighter into out (DESC_MAX + 1 bytes); empty when the record has none.
void fighter_description(DosMenus& menus, int fighter, char* out);

} // namespace zv
