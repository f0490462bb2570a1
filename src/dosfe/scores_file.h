// The DOS menus' score records and the rules that book into them: the twenty fastest one-player ladder runs
// ("hiscores.dat"), the ten best combos of this run (never saved), and the two-player wins and losses per
// side and fighter ("statinfo.dat"). Only bytes and tables here; the files' folder and the screens that show
// the records are elsewhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zv {

struct DosMenus;

// One ladder run, also one 28-byte record of "hiscores.dat": name (12 bytes), time (signed 32-bit
// little-endian), chr (12 bytes), both texts NUL-terminated.
struct HiRec {
    char name[12];
    int32_t time; // 1200000 units per shown second
    char chr[12]; // the fighter's name in capitals
};

constexpr int HI_COUNT = 20;
constexpr int HI_REC_BYTES = 28;
constexpr int HI_FILE_BYTES = HI_COUNT * HI_REC_BYTES;
constexpr int32_t HI_TIME_NONE = 2147483647; // an empty place: slower than any run
constexpr int32_t HI_UNITS_SEC = 1200000;
constexpr int32_t HI_UNITS_MIN = 72000000;

// The built-in table, in force until a complete file replaces it.
extern const HiRec HI_DEFAULT[HI_COUNT];

// Takes all 20 records from a file's bytes; fewer than 560 bytes leave the table untouched (false).
bool hi_decode(const uint8_t* d, size_t n, HiRec table[HI_COUNT]);
void hi_encode(const HiRec table[HI_COUNT], uint8_t out[HI_FILE_BYTES]);
// The time booked for a run of `total` clock units: the slowest time is kept for empty places.
int32_t hi_run_time(int64_t total);
// Books a run: it takes the place of the first entry at least as slow (a tie goes above the older run), the
// rest move down and the last drops out. Returns the place 0 to 19, or -1 when the run is slower than all.
int hi_book(HiRec table[HI_COUNT], int32_t time, const char* chr);
// The defaults, then a complete file at path if there is one; menus.scores.table_loaded set either way. True
// when the file replaced the defaults.
bool hi_load_file(DosMenus& menus, const char* path);
// The built-in places name characters of no particular data set: place i takes the name of fighter
// (i % 8) + 1 of the data (names[0] is fighter 1's), where that fighter has one.
void hi_default_characters(HiRec table[HI_COUNT], const char* const names[8]);
// Writes the 20 records through a temporary file, so a failed write leaves the old file whole.
bool hi_save_file(DosMenus& menus, const char* path);
// The shown minutes and seconds of a time.
int hi_minutes(int32_t time);
int hi_seconds(int32_t time);

// The best combos: low byte the hits, high byte the fighter number, best first.
constexpr int COMBO_COUNT = 10;
using ComboTable = std::array<uint16_t, COMBO_COUNT>;
// (hits, fighter) of the table a run starts with.
constexpr ComboTable COMBO_INIT = {3 | 9 << 8, 2 | 4 << 8, 2 | 2 << 8, 2 | 3 << 8, 2 | 5 << 8,
                                   1 | 7 << 8, 1 | 4 << 8, 1 | 8 << 8, 1 | 6 << 8, 1 | 1 << 8};
// Offers both sides' best combos of a match (side 1 first at every place); at most one entry is added.
// Returns the place of the new entry, or -1.
int combo_book(ComboTable* table, const int best[2], const int fighter[2]);

// Two-player statistics, side 0 = player 1. Fighter 9 is counted but never saved.
constexpr int STAT_FIGHTERS = 10;
constexpr int STAT_SAVED = 9; // fighters 0 to 8 of each side are in the file
constexpr int STAT_REST = 20; // further bytes per record, kept as they were read
constexpr int STAT_REC_BYTES = 24;
constexpr int STAT_FILE_BYTES = 2 * STAT_SAVED * STAT_REC_BYTES;
// A longer file is read only when whole up to this size; one larger still counts as unreadable, so it is
// never written over.
constexpr size_t STAT_FILE_CAP = 64 * 1024;
// Every stored byte is this constant minus the plain byte, which undoes itself.
constexpr uint8_t STAT_KEY = 0xB7;

// Whether the tallies hold statinfo.dat's numbers: -1 before the menus' first run has set them up, 0 when
// they are this run's only (automatic saving was off, or the file could not be read), 1 when the file's
// numbers are in them. Only tallies that hold the file's numbers are ever written over it.

// Zero wins, losses and extra bytes.
void stats_clear(DosMenus& menus);
// Reads records in file order up to the first short one; what came before it stays, the rest stays zero.
// Returns the number of whole records read.
int stats_decode(DosMenus& menus, const uint8_t* d, size_t n);
void stats_encode(DosMenus& menus, uint8_t out[STAT_FILE_BYTES]);
// Clears the statistics, then reads what the file at path holds. False when a file is there but cannot be
// read whole (the statistics then stay cleared); a missing file reads as all zero.
bool stats_load_file(DosMenus& menus, const char* path);
// Adds the numbers of the file at path to the tallies so far, its extra bytes taken as they are; the champion
// stays. False, with the tallies as they were, when the file is there but cannot be read whole.
bool stats_merge_file(DosMenus& menus, const char* path);
// Writes all 18 records through a temporary file, as hi_save_file.
bool stats_save_file(DosMenus& menus, const char* path);
// A two-player match won by side `winner` (0 or 1) with these fighters: the tallies and the champion.
void stats_book(DosMenus& menus, int winner, const int fighter[2]);
// Clears wins, losses, champion and streak; the extra bytes stay.
void stats_reset(DosMenus& menus);

} // namespace zv
