// The launcher's view of options.cfg: the file's lines as they were read, with the name and value pairs
// found in them, so that the keys it shows are edited and everything else in the file (the player keys,
// detail switches, the pause key, comments, even damaged lines) is written back byte for byte.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The most of a file that is read; a longer one is refused whole rather than cut. The game writes about 600
// bytes.
constexpr size_t KV_FILE_MAX = size_t(16) << 20;
// The line of a name the file lacked: it is written after the file's own lines.
constexpr size_t KV_NEW_LINE = ~size_t(0);

struct KvEntry {
    std::string name;
    int value = 0;
    size_t line = KV_NEW_LINE; // the line the value comes from (the last one with this name)
    bool changed = false;      // that line is written anew as "name=value"
};

// A line of the file: where it starts in the text and how long it is, its line end included.
struct KvLine {
    size_t at = 0, len = 0;
};

struct KvStore {
    std::string text;                                // the file as read
    std::vector<KvLine> lines;                       // every line of it in order
    std::vector<KvEntry> entries;                    // each name once, in the order it first came
    std::map<std::string, size_t, std::less<>> find; // a name's place in entries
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

// A new value for a name: the line it was read from is rewritten as "name=value" (keeping its line end), a
// name the file lacks gets a line of its own at the end. Setting the value a name already has changes
// nothing.
void kv_set(KvStore* s, std::string_view name, int value);
// The stored value, or null.
const int* kv_find(const KvStore& s, std::string_view name);
// What a control shows: the stored value, else the built-in default, else 0.
int kv_setting(const KvStore& s, std::string_view name);
// Stores every built-in default.
void kv_set_defaults(KvStore* s);

// Takes the text as the file's. A line holding "=" gives a pair: the text before the first "=" and the number
// after it, read like atoi (saturated at the ends of the int range); when a name comes again, its last line
// counts, as it does for the game.
void kv_parse(std::string_view text, KvStore* s);
// The lines in order: the file as read, with the changed ones rewritten and the new ones appended.
std::string kv_format(const KvStore& s);

// Reads the file whole. A missing file leaves an empty store; a file that cannot be read whole (not a regular
// file, a read error, longer than KV_FILE_MAX) also leaves it empty, and gives Failed with the reason.
enum class KvLoad { Read, Missing, Failed };
KvLoad kv_load(const char* path, KvStore* s, std::string* why);
// Replaces the file (replace_file: a link's target, regular files only); false with the reason.
bool kv_save(const char* path, const KvStore& s, std::string* why);

} // namespace zv
