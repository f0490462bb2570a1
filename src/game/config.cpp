#include "game/config.h"

#include "core/files.h"
#include "core/numbers.h"
#include "game/keymap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace zv {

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
HiScoreTable g_hs = HS_BUILTIN;

namespace {

enum class Rule { Flag, Clamp, Rounds, RoundTime, Handicap, Raw };

// One line of options.cfg. The table's order is the file's canonical order.
struct Setting {
    const char* key;
    Rule rule;
    int lo, hi;
    int* (*field)(Config&);
};

#define FIELD(expr) [](Config& c) -> int* { return &(expr); }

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
    case Rule::Rounds: f = (v == 1 || v == 3 || v == 5 || v == 7) ? v : 3; break;
    case Rule::RoundTime: f = (v == 30 || v == 60 || v == 90 || v == 99 || v == -1) ? v : 60; break;
    case Rule::Handicap: f = v <= 0 ? 0 : v <= 8 ? v - 1 : 7; break;
    case Rule::Raw: f = v; break;
    }
}

void store_key(int slot, int v) {
    if (v >= 1 && v <= 255 && sdl_scan(v) != 0) g_keys[slot] = uint8_t(v);
}

// The key of a player's key setting, "key1" to "key12", as a slot 0..11; -1 for any other name. Like the
// game, only the plain decimal spelling counts: "key01" and "key13" are not keys.
int key_slot(std::string_view name) {
    if (name.size() < 4 || name.size() > 5 || !name.starts_with("key") || name[3] < '1' || name[3] > '9')
        return -1;
    int n = name[3] - '0';
    if (name.size() == 5) {
        if (name[4] < '0' || name[4] > '9') return -1;
        n = n * 10 + (name[4] - '0');
    }
    return n <= 12 ? n - 1 : -1;
}

void store_pair(std::string_view name, int value, Config* cfg) {
    if (int slot = key_slot(name); slot >= 0) {
        store_key(slot, value);
        return;
    }
    for (const Setting& s : SETTINGS)
        if (name == s.key) store(s, *cfg, value);
}

// Finds the next pair the way the game's " %63[^=]=%d" did: white space, a name of 1 to 63 characters
// running up to "=", the "=", then a decimal number (white space allowed before it). Returns where the number
// ended, or nullptr when no whole pair is there, which ends the reading.
const char* next_pair(const char* p, const char* end, std::string_view* name, int* value) {
    while (p < end && is_c_space(*p)) ++p;
    const char* start = p;
    while (p < end && *p != '=' && p - start < 63) ++p;
    if (p == start || p == end || *p != '=') return nullptr;
    *name = std::string_view(start, size_t(p - start));
    ++p;
    size_t used = scan_int_saturated(p, size_t(end - p), value);
    return used ? p + used : nullptr;
}

// A file that goes on past the cap is cut back to its last whole line, so a pair the cap splits ("music=10"
// read as "music=1") is not read at all.
void cut_to_cap(std::vector<uint8_t>* bytes) {
    if (bytes->size() <= CFG_FILE_MAX) return;
    bytes->resize(CFG_FILE_MAX);
    auto nl = std::find(bytes->rbegin(), bytes->rend(), uint8_t('\n'));
    bytes->resize(size_t(bytes->rend() - nl));
}

} // namespace

void cfg_parse(const char* text, Config* cfg) {
    // One pass over the text: scanning it again from each pair (as sscanf measures the whole rest of its
    // input every call) made a large file take minutes.
    const char* end = text + strlen(text);
    std::string_view name;
    int value = 0;
    for (const char* p = text; (p = next_pair(p, end, &name, &value));) store_pair(name, value, cfg);
}

std::string cfg_format(const Config& cfg_in) {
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

void cfg_load_file(const char* path) {
    std::vector<uint8_t> bytes;
    // One byte more than the cap tells a file that goes on past it.
    if (!read_file_capped(path, CFG_FILE_MAX + 1, &bytes)) return;
    cut_to_cap(&bytes);
    bytes.push_back(0); // the text ends at the first NUL, as the game's string functions saw it
    cfg_parse(reinterpret_cast<const char*>(bytes.data()), &g_cfg);
}

bool cfg_save_file(const char* path, std::string* why) {
    std::string text = cfg_format(g_cfg);
    return replace_file(path, text.data(), text.size(), why);
}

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
        for (int k = 0; k < 4; ++k) r[4 + k] = uint8_t(h.time >> (8 * k));
    }
}

void hs_load_file(const char* path) {
    std::vector<uint8_t> bytes;
    if (read_file_capped(path, HS_BYTES, &bytes)) hs_decode(bytes.data(), bytes.size(), &g_hs);
}

bool hs_save_file(const char* path, std::string* why) {
    uint8_t bytes[HS_BYTES];
    hs_encode(g_hs, bytes);
    return replace_file(path, bytes, sizeof bytes, why);
}

} // namespace zv
