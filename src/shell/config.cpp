/*
 * Keeps the settings, the key bindings and the best-times table in files and brings them back. One
 * table, SETTINGS, drives both directions: cfg_parse looks each name up in it and passes the
 * number through store, which forces it into range, while cfg_format walks it to write the text
 * again. The pause key and the twelve bindings live in globals outside Config, so parsing or
 * formatting any Config also touches them. Both savers go through write_file_atomic, and both
 * loaders leave the values in memory alone when the file cannot be opened.
 */
#include "shell/config.h"

#include "shell/keymap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace zv {

// cfg_load_file changes only the settings named in the file, so the others keep what they hold
// here.
Config g_cfg;
int g_pause_key = PAUSE_KEY_DEFAULT;

// Best times from 10:20 to 15:32; the initials are our own.
const HiScoreTable HS_BUILTIN = {{
    {{'A', 'R', 'K'}, 6, 739508100},
    {{'B', 'E', 'L'}, 7, 852819825},
    {{'C', 'O', 'R'}, 8, 879060435},
    {{'D', 'A', 'N'}, 3, 881445945},
    {{'E', 'V', 'A'}, 1, 910072065},
    {{'F', 'E', 'Z'}, 9, 932734410},
    {{'G', 'I', 'L'}, 2, 955396755},
    {{'H', 'A', 'L'}, 4, 998335935},
    {{'I', 'V', 'O'}, 5, 1032925830},
    {{'J', 'O', 'E'}, 1, 1111647660},
}};
// Starts as a copy of the built-in table and stays so when the file is missing or too short.
HiScoreTable g_hs = HS_BUILTIN;

namespace {

// How store treats a number read from the file: Clamp takes the nearer bound, Rounds and RoundTime
// replace a number outside their lists with a default, and Handicap shifts by one.
enum class Rule { Flag, Clamp, Rounds, RoundTime, Handicap, Raw };

// One line of options.cfg. The table's order is the file's canonical order.
struct Setting {
    const char* key;
    Rule rule;
    // Read only under Rule::Clamp; the other rules carry their limits in store.
    int lo, hi;
    // Finds the setting's int inside a given Config; null means the value is g_pause_key, so test
    // it before calling.
    int* (*field)(Config&);
};

// The lambda captures nothing, which lets it convert to the plain function pointer in Setting;
// expr must name its Config c.
#define FIELD(expr) [](Config& c) -> int* { return &(expr); }

// A new line here is enough to have a setting both read and written. Reading goes by name, so a
// file in another order loads just as well.
const Setting SETTINGS[] = {
    {"fullscreen", Rule::Flag, 0, 1, FIELD(c.fullscreen)},
    {"vsync", Rule::Flag, 0, 1, FIELD(c.vsync)},
    {"music", Rule::Clamp, 0, 10, FIELD(c.music)},
    {"sfx", Rule::Clamp, 0, 10, FIELD(c.sfx)},
    {"rounds", Rule::Rounds, 0, 0, FIELD(c.rounds)},
    {"round_time", Rule::RoundTime, 0, 0, FIELD(c.round_secs)},
    {"ringouts", Rule::Flag, 0, 1, FIELD(c.ringouts)},
    {"rumble", Rule::Flag, 0, 1, FIELD(c.rumble)},
    {"difficulty", Rule::Clamp, 0, 7, FIELD(c.difficulty)},
    {"handicap1", Rule::Handicap, 0, 0, FIELD(c.hc[0])},
    {"handicap2", Rule::Handicap, 0, 0, FIELD(c.hc[1])},
    {"speed", Rule::Clamp, 0, 3, FIELD(c.speed)},
    {"ring_guard", Rule::Flag, 0, 1, FIELD(c.ring_guard)},
    {"input_buffer", Rule::Clamp, 0, 12, FIELD(c.input_buffer)},
    {"detail1", Rule::Clamp, 0, 2, FIELD(c.det[0])},
    {"detail2", Rule::Clamp, 0, 2, FIELD(c.det[1])},
    {"detail3", Rule::Clamp, 0, 2, FIELD(c.det[2])},
    {"detail4", Rule::Clamp, 0, 2, FIELD(c.det[3])},
    {"detail5", Rule::Clamp, 0, 2, FIELD(c.det[4])},
    {"detail6", Rule::Clamp, 0, 2, FIELD(c.det[5])},
    {"detail7", Rule::Clamp, 0, 2, FIELD(c.det[6])},
    {"quick_continue", Rule::Flag, 0, 1, FIELD(c.quick_cont)},
    {"challenger", Rule::Flag, 0, 1, FIELD(c.challenger)},
    {"pause_key", Rule::Raw, 0, 0, nullptr},
    {"autosave_stats", Rule::Flag, 0, 1, FIELD(c.autosave)},
    {"model_detail1", Rule::Flag, 0, 1, FIELD(c.lod[0])},
    {"model_detail2", Rule::Flag, 0, 1, FIELD(c.lod[1])},
    {"wide_screen", Rule::Flag, 0, 1, FIELD(c.wide)},
    {"wide_fill", Rule::Flag, 0, 1, FIELD(c.widefill)},
    {"bank_match", Rule::Flag, 0, 1, FIELD(c.bankmatch)},
    {"bank_scale", Rule::Clamp, 20, 150, FIELD(c.bankscale)},
    {"bank_tex", Rule::Flag, 0, 1, FIELD(c.banktex)},
    {"tex_dump", Rule::Flag, 0, 1, FIELD(c.texdump)},
    {"tex_hd", Rule::Flag, 0, 1, FIELD(c.texhd)},
};

#undef FIELD

// The stored value of a setting, as written to the file.
int stored_value(const Setting& s, Config& cfg) {
    if (!s.field) return g_pause_key;
    int v = *s.field(cfg);
    // The file counts handicaps from 1 and the game from 0: 4 in memory is written as 5, and store
    // turns 5 back into 4.
    return s.rule == Rule::Handicap ? v + 1 : v;
}

void store(const Setting& s, Config& cfg, int v) {
    if (!s.field) {
        g_pause_key = v; // taken as written
        return;
    }
    int& f = *s.field(cfg);
    switch (s.rule) {
    case Rule::Flag: f = v != 0; break;
    case Rule::Clamp: f = std::clamp(v, s.lo, s.hi); break;
    // An unlisted number falls back to the default, not to its neighbour: 6 gives 3, not 5 or 7.
    case Rule::Rounds: f = (v == 1 || v == 3 || v == 5 || v == 7) ? v : 3; break;
    case Rule::RoundTime: f = (v == 30 || v == 60 || v == 90 || v == 99 || v == -1) ? v : 60; break;
    // 1 to 8 in the file become 0 to 7; zero and below also give 0, and anything above 8 gives 7.
    case Rule::Handicap: f = v <= 0 ? 0 : v <= 8 ? v - 1 : 7; break;
    case Rule::Raw: f = v; break;
    }
}

// A number out of range, or one sdl_scan maps to 0, leaves the slot's earlier binding in place.
// The caller guarantees the slot, 0 to 11.
void store_key(int slot, int v) {
    if (v >= 1 && v <= 255 && sdl_scan(v) != 0) g_keys[slot] = uint8_t(v);
}

// Appends to out without clearing it and adds no terminating zero; an empty file still counts as
// read.
bool read_whole(const char* path, std::vector<char>* out) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + got);
    fclose(f);
    return true;
}

} // namespace

// Text must end in a zero byte. Parsing stops at the first piece that is not name=number, keeping
// what was stored before it; unknown names are passed over, and of a repeated name the last one
// counts.
void cfg_parse(const char* text, Config* cfg) {
    const char* p = text;
    for (;;) {
        char name[64];
        int value = 0, used = 0;
        // A name is everything up to "=", so text without "=" merges into the next name.
        if (sscanf(p, " %63[^=]=%d%n", name, &value, &used) != 2) return;
        // %n gave the length of this match, so the next round starts right behind the number; the
        // leading blank in the format then skips the line end.
        p += used;
        if (strncmp(name, "key", 3) == 0 && name[3] >= '1' && name[3] <= '9') {
            int n = atoi(name + 3);
            char check[8];
            // Rebuilding the name from the number rejects loose spellings: "key1x" reads as 1, but
            // "key1" differs from it, so nothing is stored.
            snprintf(check, sizeof check, "key%d", n);
            if (n >= 1 && n <= 12 && strcmp(check, name) == 0) store_key(n - 1, value);
            continue;
        }
        for (const Setting& s : SETTINGS)
            if (strcmp(s.key, name) == 0) store(s, *cfg, value);
    }
}

std::string cfg_format(const Config& cfg_in) {
    // The field accessors need a Config they may change, hence the copy of the const argument.
    Config cfg = cfg_in;
    std::string out;
    char line[96];
    for (const Setting& s : SETTINGS) {
        snprintf(line, sizeof line, "%s=%d\n", s.key, stored_value(s, cfg));
        out += line;
    }
    for (int k = 0; k < 12; ++k) {
        snprintf(line, sizeof line, "key%d=%d\n", k + 1, g_keys[k]);
        out += line;
    }
    return out;
}

// Writes beside the target and renames over it, so a failure before the rename leaves the old file
// whole. Being in the same folder keeps both names on one file system, which rename needs.
bool write_file_atomic(const char* path, const void* data, size_t n) {
    std::string tmp = std::string(path) + ".tmp";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data, 1, n, f) == n;
    // The call stands left of && so that it runs even after an earlier failure; otherwise fclose
    // could be skipped and the file left open.
    ok = fflush(f) == 0 && ok;
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (ok && rename(tmp.c_str(), path) == 0) return true;
    remove(tmp.c_str());
    return false;
}

void cfg_load_file(const char* path) {
    std::vector<char> text;
    if (!read_whole(path, &text)) return;
    // cfg_parse reads a C string, and read_whole adds no end to it.
    text.push_back(0);
    cfg_parse(text.data(), &g_cfg);
}

bool cfg_save_file(const char* path) {
    std::string text = cfg_format(g_cfg);
    return write_file_atomic(path, text.data(), text.size());
}

// Each record is 8 bytes: three initials, the fighter, then the time with its lowest byte first.
// Short input returns false before out is touched; bytes past HS_BYTES are ignored.
bool hs_decode(const uint8_t* d, size_t n, HiScoreTable* out) {
    if (!d || n < HS_BYTES) return false;
    for (int i = 0; i < HS_COUNT; ++i) {
        const uint8_t* r = d + 8 * i;
        HiScore& h = (*out)[size_t(i)];
        memcpy(h.initials, r, 3);
        h.fighter = r[3];
        h.time = uint32_t(r[4]) | uint32_t(r[5]) << 8 | uint32_t(r[6]) << 16 | uint32_t(r[7]) << 24;
    }
    return true;
}

void hs_encode(const HiScoreTable& in, uint8_t out[HS_BYTES]) {
    for (int i = 0; i < HS_COUNT; ++i) {
        uint8_t* r = out + 8 * i;
        const HiScore& h = in[size_t(i)];
        memcpy(r, h.initials, 3);
        r[3] = h.fighter;
        // Shifting makes the byte order independent of the machine: 0x01020304 is written as 04 03
        // 02 01, as hs_decode expects.
        for (int k = 0; k < 4; ++k) r[4 + k] = uint8_t(h.time >> (8 * k));
    }
}

void hs_load_file(const char* path) {
    std::vector<char> bytes;
    if (read_whole(path, &bytes))
        hs_decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &g_hs);
}

bool hs_save_file(const char* path) {
    uint8_t bytes[HS_BYTES];
    hs_encode(g_hs, bytes);
    return write_file_atomic(path, bytes, sizeof bytes);
}

} // namespace zv
