// The launcher's view of options.cfg: a plain list of name and value pairs in file order, so that the keys
// it shows are edited and every other key the game wrote (player keys, detail switches, the pause key)
// comes back untouched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

constexpr int KV_MAX = 160;                     // names beyond this many are dropped
constexpr int KV_NAME_MAX = 47;                 // longer names are cut to this length
constexpr size_t KV_LINE = 255;                 // a line is read in pieces of at most this many bytes
constexpr size_t KV_FILE_MAX = size_t(1) << 20; // the most of a file that is read: 160 lines fit many times

struct KvEntry {
    std::string name;
    int value = 0;
};

struct KvStore {
    std::vector<KvEntry> entries; // file order
};

struct KvDefault {
    const char* name;
    int value;
};

// The game's own defaults for the settings the launcher shows, handicaps stored plus 1, in this order.
constexpr KvDefault LAUNCHER_DEFAULTS[] = {
    {"fullscreen", 0},     {"vsync", 1},          {"music", 6},         {"sfx", 9},
    {"ringouts", 1},       {"rumble", 1},         {"difficulty", 4},    {"handicap1", 4},
    {"handicap2", 4},      {"speed", 1},          {"ring_guard", 1},    {"challenger", 1},
    {"quick_continue", 0}, {"autosave_stats", 0}, {"model_detail1", 1}, {"model_detail2", 1},
    {"wide_screen", 0},    {"wide_fill", 1},      {"bank_match", 1},    {"bank_tex", 1},
    {"tex_dump", 0},       {"tex_hd", 1},
};

// Replaces the value of a stored name, else appends the name (cut to KV_NAME_MAX) while there is room.
void kv_set(KvStore* s, std::string_view name, int value);
// The stored value, or null.
const int* kv_find(const KvStore& s, std::string_view name);
// What a control shows: the stored value, else the built-in default, else 0.
int kv_setting(const KvStore& s, std::string_view name);
// Stores every built-in default.
void kv_set_defaults(KvStore* s);

// Every line holding "=" gives a pair: the text before the first "=" and the number after it, read like
// atoi (saturated at the ends of the int range). Lines without "=" are skipped; text ends at a NUL byte.
void kv_parse(std::string_view text, KvStore* s);
// One "name=value" line per entry, in store order.
std::string kv_format(const KvStore& s);

// A missing or unreadable file leaves the store empty. Saving writes a temporary file and renames it.
void kv_load(const char* path, KvStore* s);
bool kv_save(const char* path, const KvStore& s);

} // namespace zv
