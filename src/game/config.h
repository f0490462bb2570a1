// The user's settings (options.cfg) and the 3D front end's best ladder times (hiscores.dat): the records,
// their defaults, and the text and byte forms they are stored in. Applying them to the running game and
// finding the preferences folder belong to the shell.
#pragma once

#include "core/files.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zv {

struct Config {
    int fullscreen = 0;
    int vsync = 1;
    int music = 6;
    int sfx = 9;
    int rounds = 3;
    int round_secs = 60;
    int ringouts = 1;
    int rumble = 1;
    int difficulty = 4;
    int hc[2] = {3, 3};
    int speed = 1;
    int ring_guard = 1;
    int input_buffer = 4;
    int det[7] = {1, 1, 1, 1, 2, 2, 1};
    int quick_cont = 0;
    int challenger = 1;
    int autosave = 0;
    int lod[2] = {1, 1};
    int wide = 0;
    int widefill = 1;
    int bankmatch = 1;
    int bankscale = 100;
    int banktex = 1;
    int texdump = 0;
    int texhd = 1;
};

extern Config g_cfg;
// The DOS front end's pause key, a PC scan code (F12).
extern int g_pause_key;
constexpr int PAUSE_KEY_DEFAULT = 88;

// Reads settings text: "name=value" pairs, stopping at the first malformed one. Unknown names are ignored and
// values out of range are brought into range by each setting's rule. Also sets g_pause_key and g_keys.
void cfg_parse(const char* text, Config* cfg);
// The whole settings file in its canonical order, one "key=value" line per setting.
std::string cfg_format(const Config& cfg);

// The most of options.cfg that is read. The game's own file is about 600 bytes; the cap only keeps a
// damaged file, or one that is a link to an endless device, from holding up the start for minutes.
constexpr size_t CFG_FILE_MAX = size_t(1) << 20;

// Reads and writes "options.cfg" at the given path. A missing file changes nothing; of a file longer than
// CFG_FILE_MAX only the whole lines within the cap are read. Saving replaces the file as replace_file does: a
// failed write never leaves a truncated file, a link's target is replaced and anything but a regular file is
// refused; `why` gets the reason of a failure.
void cfg_load_file(const char* path);
bool cfg_save_file(const char* path, std::string* why);

struct HiScore {
    char initials[3];
    uint8_t fighter;
    uint32_t time; // 1/65536 of the PC's 18.2 Hz timer tick
};
constexpr int HS_COUNT = 10;
constexpr int HS_BYTES = 80;

using HiScoreTable = std::array<HiScore, HS_COUNT>;
extern const HiScoreTable HS_BUILTIN;
// The table in use: the built-in one until a complete file replaces it.
extern HiScoreTable g_hs;

// Replaces the table from a file's bytes only when all 80 are there.
bool hs_decode(const uint8_t* d, size_t n, HiScoreTable* out);
void hs_encode(const HiScoreTable& in, uint8_t out[HS_BYTES]);
void hs_load_file(const char* path);
bool hs_save_file(const char* path, std::string* why);

} // namespace zv
