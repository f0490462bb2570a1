/*
 * Turns the ladder, combo and two-player records into file bytes and back, and books new results
 * into them. The loaders first put defaults or zeros into menus.scores and then decode over them,
 * so a file that cannot be used leaves a valid table; the savers encode into a local buffer and
 * hand it to replace_file. Because loading the statistics clears the tallies, stats_merge_file
 * copies them aside before it loads and adds them back afterwards. The combo table is only booked
 * into here, with no path to a file.
 */
#include "dosfe/scores_file.h"
#include "dosfe/menus.h"

#include "core/bytes.h"
#include "core/files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zv {

const HiRec HI_DEFAULT[HI_COUNT] = {
    {"ACE", HI_TIME_NONE, "VORTAN"},  {"BEX", HI_TIME_NONE, "KAIRA"},  {"CYN", HI_TIME_NONE, "DRESK"},
    {"DAX", HI_TIME_NONE, "MOLOCH"},  {"EMO", HI_TIME_NONE, "SYLPHA"}, {"FYR", HI_TIME_NONE, "GRONK"},
    {"GUS", HI_TIME_NONE, "TALIS"},   {"HEX", HI_TIME_NONE, "ZEPHRA"}, {"ION", HI_TIME_NONE, "BRAKKUS"},
    {"JAX", HI_TIME_NONE, "ORVEN"},   {"KOR", HI_TIME_NONE, "VORTAN"}, {"LUX", HI_TIME_NONE, "KAIRA"},
    {"MAZ", HI_TIME_NONE, "DRESK"},   {"NYX", HI_TIME_NONE, "MOLOCH"}, {"ORB", HI_TIME_NONE, "SYLPHA"},
    {"PIX", HI_TIME_NONE, "GRONK"},   {"QUE", HI_TIME_NONE, "TALIS"},  {"REX", HI_TIME_NONE, "ZEPHRA"},
    {"SOL", HI_TIME_NONE, "BRAKKUS"}, {"TYR", HI_TIME_NONE, "ORVEN"},
};

namespace {

// A text field of the file: always terminated, whatever the file holds.
void take_text(char* out, const uint8_t* d) {
    memcpy(out, d, 12);
    out[11] = 0;
}

// Zero-fills the field first, so no stray bytes reach the file, and copies at most 11 characters,
// which leaves the twelfth byte as the terminator.
void put_text(uint8_t* out, const char* s) {
    memset(out, 0, 12);
    memcpy(out, s, strnlen(s, 11));
}

} // namespace

bool hi_decode(const uint8_t* d, size_t n, HiRec table[HI_COUNT]) {
    if (!d || n < size_t(HI_FILE_BYTES)) return false;
    for (int i = 0; i < HI_COUNT; ++i) {
        const uint8_t* r = d + i * HI_REC_BYTES;
        take_text(table[i].name, r);
        table[i].time = rd32le_s(r, HI_REC_BYTES, 12);
        take_text(table[i].chr, r + 16);
    }
    return true;
}

void hi_encode(const HiRec table[HI_COUNT], uint8_t out[HI_FILE_BYTES]) {
    for (int i = 0; i < HI_COUNT; ++i) {
        uint8_t* r = out + i * HI_REC_BYTES;
        put_text(r, table[i].name);
        // Shifting the unsigned value gives the low byte first on every host: one minute, 72000000
        // or 0x044AA200, is stored as 00 A2 4A 04.
        for (int k = 0; k < 4; ++k) r[12 + k] = uint8_t(uint32_t(table[i].time) >> (8 * k));
        put_text(r + 16, table[i].chr);
    }
}

bool hi_load_file(DosMenus& menus, const char* path) {
    memcpy(menus.scores.table, HI_DEFAULT, sizeof menus.scores.table);
    std::vector<uint8_t> bytes;
    // hi_decode checks the length before it writes, so a failed read or a short file leaves the
    // defaults just copied in place.
    const bool taken = read_file_capped(path, HI_FILE_BYTES, &bytes) &&
                       hi_decode(bytes.data(), bytes.size(), menus.scores.table);
    menus.scores.table_loaded = 1;
    return taken;
}

void hi_default_characters(HiRec table[HI_COUNT], const char* const names[8]) {
    for (int i = 0; i < HI_COUNT; ++i) {
        // Eight names serve twenty places, so places 0, 8 and 16 all take names[0]; a null or
        // empty name keeps the text the place had.
        const char* name = names[i % 8];
        if (!name || !*name) continue;
        memset(table[i].chr, 0, sizeof table[i].chr);
        memcpy(table[i].chr, name, strnlen(name, sizeof table[i].chr - 1));
    }
}

bool hi_save_file(DosMenus& menus, const char* path) {
    uint8_t bytes[HI_FILE_BYTES];
    hi_encode(menus.scores.table, bytes);
    std::string why;
    return replace_file(path, bytes, sizeof bytes, &why);
}

int32_t hi_run_time(int64_t total) {
    // Compared in 64 bits before narrowing, so a huge total cannot wrap to a fast time: 3000000000
    // becomes 2147483646.
    return total >= HI_TIME_NONE ? HI_TIME_NONE - 1 : int32_t(total);
}

int hi_book(HiRec table[HI_COUNT], int32_t time, const char* chr) {
    int rank = 0;
    while (rank < HI_COUNT && table[rank].time < time) ++rank;
    if (rank == HI_COUNT) return -1;
    // The ranges overlap, hence memmove. At rank 19 the count is 0 and the last entry is simply
    // overwritten.
    memmove(&table[rank + 1], &table[rank], sizeof(HiRec) * size_t(HI_COUNT - 1 - rank));
    HiRec& e = table[rank];
    // The new entry's name stays empty; the caller fills it in at the returned place.
    memset(&e, 0, sizeof e);
    e.time = time;
    if (chr) memcpy(e.chr, chr, strnlen(chr, sizeof e.chr - 1));
    return rank;
}

int hi_minutes(int32_t time) {
    return time / HI_UNITS_MIN;
}

int hi_seconds(int32_t time) {
    // Whole seconds less the whole minutes: 108000000 units are 90 seconds and 1 minute, so 30 is
    // shown.
    return time / HI_UNITS_SEC - 60 * hi_minutes(time);
}

// An entry stores best + 1 as its hits. With the starting table, a best of 2 passes the 3 at place
// 0, beats the 2 at place 1 and goes in there as 3, so an equal count ranks below the older entry.
// A best of 0 finds no place there, as every starting entry has at least 1.
int combo_book(ComboTable* table, const int best[2], const int fighter[2]) {
    ComboTable& t = *table;
    for (int i = 0; i < COMBO_COUNT; ++i) {
        const int hits = t[size_t(i)] & 255;
        for (int side = 0; side < 2; ++side) {
            if (hits > best[side]) continue;
            // Copies from the end because the ranges overlap; the last entry drops out.
            std::copy_backward(t.begin() + i, t.end() - 1, t.end());
            t[size_t(i)] = uint16_t(((best[side] + 1) & 255) | (fighter[side] & 255) << 8);
            return i;
        }
    }
    return -1;
}

// Champion and streak stay as they are, unlike in stats_reset, which clears those but keeps the
// extra bytes.
void stats_clear(DosMenus& menus) {
    memset(menus.scores.wins, 0, sizeof menus.scores.wins);
    memset(menus.scores.losses, 0, sizeof menus.scores.losses);
    memset(menus.scores.stat_rest, 0, sizeof menus.scores.stat_rest);
}

int stats_decode(DosMenus& menus, const uint8_t* d, size_t n) {
    int read = 0;
    for (int side = 0; side < 2; ++side)
        for (int f = 0; f < STAT_SAVED; ++f, ++read) {
            if (!d || !fits(n, uint64_t(read) * STAT_REC_BYTES, STAT_REC_BYTES)) return read;
            uint8_t b[STAT_REC_BYTES];
            // The subtraction works modulo 256 in both directions: a plain 2 is stored as 0xB5,
            // and 0xB7 - 0xB5 gives 2 again.
            for (int k = 0; k < STAT_REC_BYTES; ++k) b[k] = uint8_t(STAT_KEY - d[read * STAT_REC_BYTES + k]);
            menus.scores.wins[side][f] = int16_t(rd16le(b, sizeof b, 0));
            menus.scores.losses[side][f] = int16_t(rd16le(b, sizeof b, 2));
            memcpy(menus.scores.stat_rest[side][f], b + 4, STAT_REST);
        }
    return read;
}

void stats_encode(DosMenus& menus, uint8_t out[STAT_FILE_BYTES]) {
    uint8_t* r = out;
    for (int side = 0; side < 2; ++side)
        for (int f = 0; f < STAT_SAVED; ++f, r += STAT_REC_BYTES) {
            const uint16_t w = uint16_t(menus.scores.wins[side][f]),
                           l = uint16_t(menus.scores.losses[side][f]);
            const uint8_t plain[4] = {uint8_t(w), uint8_t(w >> 8), uint8_t(l), uint8_t(l >> 8)};
            memcpy(r, plain, 4);
            memcpy(r + 4, menus.scores.stat_rest[side][f], STAT_REST);
            // Runs over the finished record, so the extra bytes are converted too, just as
            // stats_decode converts them back.
            for (int k = 0; k < STAT_REC_BYTES; ++k) r[k] = uint8_t(STAT_KEY - r[k]);
        }
}

bool stats_load_file(DosMenus& menus, const char* path) {
    stats_clear(menus);
    std::vector<uint8_t> bytes;
    std::string why;
    const WholeRead r = read_file_whole(path, STAT_FILE_CAP, &bytes, &why);
    // A file that was read but is too short still counts as success, with just its whole records
    // taken.
    if (r == WholeRead::Read) stats_decode(menus, bytes.data(), bytes.size());
    return r != WholeRead::Failed;
}

// Call it once per run: after a success the tallies already include the file, and a second call
// would add its numbers again.
bool stats_merge_file(DosMenus& menus, const char* path) {
    int16_t w[2][STAT_FIGHTERS], l[2][STAT_FIGHTERS];
    uint8_t rest[2][STAT_SAVED][STAT_REST];
    memcpy(w, menus.scores.wins, sizeof w);
    memcpy(l, menus.scores.losses, sizeof l);
    memcpy(rest, menus.scores.stat_rest, sizeof rest);
    if (!stats_load_file(menus, path)) {
        memcpy(menus.scores.wins, w, sizeof w);
        memcpy(menus.scores.losses, l, sizeof l);
        memcpy(menus.scores.stat_rest, rest, sizeof rest);
        return false;
    }
    auto add = [](int16_t& to, int16_t more) { to = int16_t(std::clamp(to + more, -32768, 32767)); };
    for (int side = 0; side < 2; ++side)
        for (int f = 0; f < STAT_FIGHTERS; ++f) {
            // Fighter 9 is not in the file, so its loaded tally is 0 and the sum gives back this
            // run's count.
            add(menus.scores.wins[side][f], w[side][f]);
            add(menus.scores.losses[side][f], l[side][f]);
        }
    return true;
}

bool stats_save_file(DosMenus& menus, const char* path) {
    uint8_t bytes[STAT_FILE_BYTES];
    stats_encode(menus, bytes);
    std::string why;
    return replace_file(path, bytes, sizeof bytes, &why);
}

void stats_book(DosMenus& menus, int winner, const int fighter[2]) {
    // The mask and the modulo keep both indices inside the tables whatever the caller passes.
    const int w = winner & 1, l = w ^ 1;
    menus.scores.wins[w][unsigned(fighter[w]) % STAT_FIGHTERS] += 1;
    menus.scores.losses[l][unsigned(fighter[l]) % STAT_FIGHTERS] += 1;
    // The streak belongs to a side, not a fighter: if side 0 has won three in a row and side 1
    // wins, side 1 becomes champion with a streak of 1.
    if (menus.scores.champ == w) {
        menus.scores.streak += 1;
    } else {
        menus.scores.champ = w;
        menus.scores.streak = 1;
    }
}

void stats_reset(DosMenus& menus) {
    memset(menus.scores.wins, 0, sizeof menus.scores.wins);
    memset(menus.scores.losses, 0, sizeof menus.scores.losses);
    // No side matches -1, so the next booked win starts a new streak at 1.
    menus.scores.champ = -1;
    menus.scores.streak = 0;
}

} // namespace zv
