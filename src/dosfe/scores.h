// The DOS menus' high scores and statistics as the flow uses them: the files in the preferences folder, the
// booking of results, the name entry after a beaten ladder, the high-score screen of the attract mode and
// the statistics page after a two-player match.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

struct DosMenus;

// The path of a file in the preferences folder, the one the settings file is in; the bare name (the current
// folder) when the host knows of none.
std::string pref_path(DosMenus& menus, const char* name);

// The twenty fastest ladder runs: the defaults, then "hiscores.dat" if it is whole; menus.scores.table_loaded
// set.
void hi_load(DosMenus& menus);
// Writes "hiscores.dat"; a failed write is not reported.
void hi_save(DosMenus& menus);
// Once per run: clears the statistics and, with automatic saving on, reads "statinfo.dat".
void stats_load(DosMenus& menus, int autosave);
// Writes "statinfo.dat"; a failed write is not reported.
void stats_save(DosMenus& menus);
// With automatic saving on in the settings as they are now, writes the statistics, first adding the file's
// numbers when this run has not read them; a file that cannot be read whole is left as it is.
void stats_keep(DosMenus& menus);
// Books a two-player match won by side `winner` (0 player 1, 1 player 2) with the fighters
// menus.flow.fighters.
void stats_update(DosMenus& menus, int winner);
// The host's call after every finished fight with both sides' best combos.
void dosfe_combo_record(DosMenus& menus, const int* best);

// One of the two high-score pages, the combos first and then the times on successive calls: -1 when the
// player left it, 0 when it ran out.
int hiscore_screen(DosMenus& menus);
// Books a finished ladder run of `total` clock ticks for `fighter` and, when it made the table, lets the
// player enter initials; Escape drops the run.
void hi_name_entry(DosMenus& menus, int fighter, int64_t total);
// The typed two-player statistics; F1 resets them.
void stats_screen(DosMenus& menus);

// The name entry's wheel.
constexpr int HI_ITEMS = 32;
constexpr const char* HI_ITEM[HI_ITEMS] = {"A", "B", "C", "D", "E", "F", "G", "H",  "I", "J",  "K",
                                           "L", "M", "N", "O", "P", "Q", "R", "S",  "T", "U",  "V",
                                           "W", "X", "Y", "Z", "!", "-", "*", "SP", "<", "END"};
// The name being entered: up to three characters, the wheel's item in the middle, and the frames still to
// show once the name is complete.
struct NameEntry {
    char name[4] = {};
    int len = 0;
    int sel = 0;
    int done = 0;     // the entry is over
    int closing = -1; // frames left after the third character, -1 before it
};
constexpr int HI_NAME_LEN = 3;
constexpr int HI_NAME_HOLD = 100; // frames the complete name stays on screen
// One menu action (SC_LEFT, SC_RIGHT, SC_SPACE): 1 when it turned the wheel or used its item.
int name_entry_key(NameEntry* e, int key);
// Counts a frame; the entry is over 100 frames after its third character.
void name_entry_frame(NameEntry* e);

} // namespace zv
