// The DOS menus' score files and booking: "hiscores.dat" and the scrambled "statinfo.dat" read from bytes
// laid out by hand, the default table, ladder runs, combos and two-player results booked into the tables.
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/scores.h"
#include "dosfe/scores_file.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <memory>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace zv;
using zvtest::TempDir;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

void write_all(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// 20 records of 28 bytes: record i is "N<i>" with time 1000000 + i (little-endian) and "CHR<i>"; the last
// one's texts fill all 12 bytes with no terminator.
Bytes hiscores_fixture() {
    Bytes b(HI_FILE_BYTES, 0);
    for (int i = 0; i < HI_COUNT; ++i) {
        uint8_t* r = b.data() + 28 * i;
        r[0] = 'N';
        r[1] = uint8_t('A' + i);
        const uint32_t t = 1000000u + uint32_t(i); // 0x000F4240 + i
        r[12] = uint8_t(t), r[13] = uint8_t(t >> 8), r[14] = uint8_t(t >> 16), r[15] = uint8_t(t >> 24);
        memcpy(r + 16, "CHR", 3);
        r[19] = uint8_t('A' + i);
    }
    memset(b.data() + 28 * 19, 'X', 12);
    memset(b.data() + 28 * 19 + 16, 'Y', 12);
    return b;
}

HiRec rec(const char* name, int32_t time, const char* chr) {
    HiRec r{};
    strncpy(r.name, name, sizeof r.name - 1);
    r.time = time;
    strncpy(r.chr, chr, sizeof r.chr - 1);
    return r;
}

} // namespace

TEST(DosFeHiScores, TheFileIsTwentyRecordsOfNameTimeAndCharacter) {
    HiRec t[HI_COUNT];
    memcpy(t, HI_DEFAULT, sizeof t);
    const Bytes fx = hiscores_fixture();
    ASSERT_TRUE(hi_decode(fx.data(), fx.size(), t));
    EXPECT_STREQ(t[0].name, "NA");
    EXPECT_EQ(t[0].time, 1000000);
    EXPECT_STREQ(t[0].chr, "CHRA");
    EXPECT_STREQ(t[7].name, "NH");
    EXPECT_EQ(t[7].time, 1000007);
    // Texts that fill their field are cut to eleven characters, never read past it.
    EXPECT_STREQ(t[19].name, "XXXXXXXXXXX");
    EXPECT_STREQ(t[19].chr, "YYYYYYYYYYY");

    // Written back, the records are the same bytes (the unterminated texts come back terminated).
    uint8_t out[HI_FILE_BYTES];
    hi_encode(t, out);
    Bytes expect = fx;
    expect[28 * 19 + 11] = 0;
    expect[28 * 19 + 16 + 11] = 0;
    EXPECT_EQ(Bytes(out, out + HI_FILE_BYTES), expect);
}

TEST(DosFeHiScores, AShortOrMissingFileLeavesTheDefaults) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    TempDir dir;
    const std::string path = dir.str() + "/hiscores.dat";
    Bytes fx = hiscores_fixture();
    fx.pop_back();
    write_all(path, fx);
    menus.scores.table[0].time = 5;
    menus.scores.table_loaded = 0;
    hi_load_file(menus, path.c_str());
    EXPECT_EQ(menus.scores.table_loaded, 1);
    EXPECT_EQ(memcmp(menus.scores.table, HI_DEFAULT, sizeof menus.scores.table), 0);

    hi_load_file(menus, (dir.str() + "/none.dat").c_str());
    EXPECT_EQ(memcmp(menus.scores.table, HI_DEFAULT, sizeof menus.scores.table), 0);

    fx.push_back(0);
    write_all(path, fx);
    hi_load_file(menus, path.c_str());
    EXPECT_STREQ(menus.scores.table[3].name, "ND");
}

TEST(DosFeHiScores, TheDefaultTableHasTwentyEmptyPlacesShownAs29m49s) {
    for (const HiRec& r : HI_DEFAULT) {
        EXPECT_EQ(strlen(r.name), 3u) << r.name;
        EXPECT_EQ(r.time, 2147483647);
        EXPECT_GT(strlen(r.chr), 0u);
        EXPECT_LE(strlen(r.chr), 11u);
    }
    EXPECT_EQ(hi_minutes(HI_DEFAULT[0].time), 29);
    EXPECT_EQ(hi_seconds(HI_DEFAULT[0].time), 49);
    EXPECT_EQ(hi_minutes(72000000 * 2 + 1200000 * 5 + 1199999), 2);
    EXPECT_EQ(hi_seconds(72000000 * 2 + 1200000 * 5 + 1199999), 5);
}

TEST(DosFeHiScores, TheBuiltInPlacesTakeTheDatasFighterNames) {
    HiRec t[HI_COUNT];
    memcpy(t, HI_DEFAULT, sizeof t);
    // Fighter 3 has no name in this data; fighter 8's is longer than the field.
    const char* const names[8] = {"DRUBAL", "VESSA",   "",       "TAMROW",
                                  "NIMSA",  "QUELLIN", "BARRAD", "TORVEXANDERSON"};
    hi_default_characters(t, names);
    EXPECT_STREQ(t[0].chr, "DRUBAL");
    EXPECT_STREQ(t[9].chr, "VESSA");
    EXPECT_STREQ(t[2].chr, HI_DEFAULT[2].chr) << "no name: the built-in one stays";
    EXPECT_STREQ(t[7].chr, "TORVEXANDER") << "eleven characters at most";
    EXPECT_STREQ(t[19].chr, "TAMROW");
    EXPECT_STREQ(t[19].name, HI_DEFAULT[19].name);
    EXPECT_EQ(t[19].time, HI_TIME_NONE);
}

TEST(DosFeHiScores, SavingGoesThroughATemporaryFileAndKeepsTheOldOneOnFailure) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    TempDir dir;
    const std::string path = dir.str() + "/hiscores.dat";
    memcpy(menus.scores.table, HI_DEFAULT, sizeof menus.scores.table);
    menus.scores.table[2] = rec("BOB", 123456, "KAIRA");
    ASSERT_TRUE(hi_save_file(menus, path.c_str()));
    const Bytes saved = read_all(path);
    ASSERT_EQ(saved.size(), size_t(HI_FILE_BYTES));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    memset(menus.scores.table, 0, sizeof menus.scores.table);
    hi_load_file(menus, path.c_str());
    EXPECT_STREQ(menus.scores.table[2].name, "BOB");
    EXPECT_EQ(menus.scores.table[2].time, 123456);
    EXPECT_STREQ(menus.scores.table[2].chr, "KAIRA");

    // When the new file cannot be written, the old one stays whole.
    std::filesystem::create_directory(path + ".tmp");
    menus.scores.table[2].time = 1;
    EXPECT_FALSE(hi_save_file(menus, path.c_str()));
    EXPECT_EQ(read_all(path), saved);
}

TEST(DosFeHiScores, ARunTakesThePlaceOfTheFirstEntryAtLeastAsSlow) {
    struct Case {
        int32_t time;
        int rank;
    };
    // Entries at 10, 20, ..., 200.
    for (Case c : {Case{5, 0}, Case{50, 4}, Case{51, 5}, Case{195, 19}, Case{200, 19}, Case{201, -1}}) {
        HiRec t[HI_COUNT];
        for (int i = 0; i < HI_COUNT; ++i) t[i] = rec("OLD", 10 * (i + 1), "X");
        t[19].chr[0] = 'L';
        HiRec before[HI_COUNT];
        memcpy(before, t, sizeof t);
        EXPECT_EQ(hi_book(t, c.time, "KAIRA"), c.rank) << c.time;
        if (c.rank < 0) {
            EXPECT_EQ(memcmp(t, before, sizeof t), 0);
            continue;
        }
        EXPECT_STREQ(t[c.rank].name, "");
        EXPECT_EQ(t[c.rank].time, c.time);
        EXPECT_STREQ(t[c.rank].chr, "KAIRA");
        // Those above stay, those from the place on move down one, the twentieth drops out.
        EXPECT_EQ(memcmp(t, before, sizeof(HiRec) * size_t(c.rank)), 0);
        EXPECT_EQ(memcmp(t + c.rank + 1, before + c.rank, sizeof(HiRec) * size_t(HI_COUNT - 1 - c.rank)), 0);
    }
}

TEST(DosFeHiScores, ARunOfNoTimeIsKeptJustFasterThanAnEmptyPlace) {
    EXPECT_EQ(hi_run_time(119318200), 119318200);
    EXPECT_EQ(hi_run_time(2147483646), 2147483646);
    EXPECT_EQ(hi_run_time(2147483647), 2147483646);
    EXPECT_EQ(hi_run_time(int64_t(1) << 40), 2147483646);
    HiRec t[HI_COUNT];
    memcpy(t, HI_DEFAULT, sizeof t);
    EXPECT_EQ(hi_book(t, hi_run_time(int64_t(1) << 40), "A FIGHTER WITH A LONG NAME"), 0);
    EXPECT_STREQ(t[0].chr, "A FIGHTER W");
    EXPECT_STREQ(t[1].name, HI_DEFAULT[0].name);
}

TEST(DosFeCombos, TheTableStartsWithTheGamesTenCombos) {
    const int hits[10] = {3, 2, 2, 2, 2, 1, 1, 1, 1, 1}, fighters[10] = {9, 4, 2, 3, 5, 7, 4, 8, 6, 1};
    for (int i = 0; i < COMBO_COUNT; ++i) {
        EXPECT_EQ(COMBO_INIT[size_t(i)] & 255, hits[i]);
        EXPECT_EQ(COMBO_INIT[size_t(i)] >> 8, fighters[i]);
    }
}

TEST(DosFeCombos, TheBestComboOfAMatchIsBookedOneHitHigher) {
    struct Case {
        int best[2];
        int place;
        uint16_t entry; // hits | fighter << 8
    };
    const int fighters[2] = {5, 6};
    const Case cases[] = {
        {{2, 0}, 1, 3 | 5 << 8},   // above the first entry of at most 2 hits, stored as 3: below the old 3
        {{0, 2}, 1, 3 | 6 << 8},   // side 2 where side 1 does not reach
        {{2, 2}, 1, 3 | 5 << 8},   // both reach the same place: side 1 takes it, side 2 adds nothing
        {{1, 3}, 0, 4 | 6 << 8},   // side 2 reaches a better place first
        {{1, 0}, 5, 2 | 5 << 8},   // a one-hit best goes above the first one-hit entry
        {{0, 0}, -1, 0},           // neither reaches the tenth entry
        {{255, 0}, 0, 0 | 5 << 8}, // the hits are kept to a byte
    };
    for (const Case& c : cases) {
        ComboTable t = COMBO_INIT;
        EXPECT_EQ(combo_book(&t, c.best, fighters), c.place) << c.best[0] << " " << c.best[1];
        if (c.place < 0) {
            EXPECT_EQ(t, COMBO_INIT);
            continue;
        }
        EXPECT_EQ(t[size_t(c.place)], c.entry);
        for (int i = 0; i < COMBO_COUNT; ++i) {
            if (i != c.place) EXPECT_EQ(t[size_t(i)], COMBO_INIT[size_t(i < c.place ? i : i - 1)]) << i;
        }
    }
}

namespace {

constexpr uint8_t K = STAT_KEY;

// Record r of "statinfo.dat" stored as K - b: wins w, losses l, then the bytes 100 + r + k.
void stat_record(Bytes* b, int r, uint16_t w, uint16_t l) {
    uint8_t* p = b->data() + 24 * r;
    p[0] = uint8_t(K - uint8_t(w)), p[1] = uint8_t(K - uint8_t(w >> 8));
    p[2] = uint8_t(K - uint8_t(l)), p[3] = uint8_t(K - uint8_t(l >> 8));
    for (int k = 0; k < 20; ++k) p[4 + k] = uint8_t(K - uint8_t(100 + r + k));
}

Bytes stats_fixture() {
    Bytes b(STAT_FILE_BYTES);
    for (int r = 0; r < 18; ++r) stat_record(&b, r, uint16_t(r + 1), uint16_t(300 + r));
    stat_record(&b, 3, 0xFFFF, 0x0102); // side 0, fighter 3: -1 wins, 258 losses
    return b;
}

} // namespace

TEST(DosFeStats, TheFileIsEighteenScrambledRecordsSideBySide) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    const Bytes fx = stats_fixture();
    menus.scores.wins[0][9] = menus.scores.losses[1][9] = 7;
    ASSERT_EQ(stats_decode(menus, fx.data(), fx.size()), 18);
    EXPECT_EQ(menus.scores.wins[0][0], 1);
    EXPECT_EQ(menus.scores.losses[0][0], 300);
    EXPECT_EQ(menus.scores.wins[0][3], -1);
    EXPECT_EQ(menus.scores.losses[0][3], 258);
    EXPECT_EQ(menus.scores.wins[1][0], 10); // record 9: side 1, fighter 0
    EXPECT_EQ(menus.scores.losses[1][8], 317);
    EXPECT_EQ(menus.scores.stat_rest[0][0][0], 100);
    EXPECT_EQ(menus.scores.stat_rest[1][8][19], 100 + 17 + 19);
    EXPECT_EQ(menus.scores.wins[0][9], 7); // fighter 9 is not in the file
    uint8_t out[STAT_FILE_BYTES];
    stats_encode(menus, out);
    EXPECT_EQ(Bytes(out, out + STAT_FILE_BYTES), fx);
}

TEST(DosFeStats, ReadingStopsAtTheFirstShortRecord) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    TempDir dir;
    const std::string path = dir.str() + "/statinfo.dat";
    Bytes fx = stats_fixture();
    fx.resize(24 * 10 + 23);
    write_all(path, fx);
    memset(menus.scores.stat_rest, 9, sizeof menus.scores.stat_rest);
    menus.scores.wins[1][5] = 4;
    stats_load_file(menus, path.c_str());
    EXPECT_EQ(menus.scores.wins[0][8], 9);
    EXPECT_EQ(menus.scores.wins[1][0], 10); // record 9 was whole
    EXPECT_EQ(menus.scores.wins[1][1], 0);  // record 10 was short
    EXPECT_EQ(menus.scores.losses[1][1], 0);
    EXPECT_EQ(menus.scores.stat_rest[1][1][0], 0);
    EXPECT_EQ(menus.scores.wins[1][5], 0);

    stats_load_file(menus, (dir.str() + "/none.dat").c_str());
    EXPECT_EQ(menus.scores.wins[0][0], 0);
    EXPECT_EQ(menus.scores.stat_rest[0][0][0], 0);
}

TEST(DosFeStats, ResultsAreBookedPerSideAndFighterWithTheChampionsStreak) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    stats_clear(menus);
    menus.scores.champ = -1;
    menus.scores.streak = 0;
    const int a[2] = {3, 7}, b[2] = {13, 9};
    stats_book(menus, 1, a);
    EXPECT_EQ(menus.scores.wins[1][7], 1);
    EXPECT_EQ(menus.scores.losses[0][3], 1);
    EXPECT_EQ(menus.scores.champ, 1);
    EXPECT_EQ(menus.scores.streak, 1);
    stats_book(menus, 1, b); // fighter 13 counts as 3
    EXPECT_EQ(menus.scores.wins[1][9], 1);
    EXPECT_EQ(menus.scores.losses[0][3], 2);
    EXPECT_EQ(menus.scores.streak, 2);
    stats_book(menus, 0, a);
    EXPECT_EQ(menus.scores.wins[0][3], 1);
    EXPECT_EQ(menus.scores.losses[1][7], 1);
    EXPECT_EQ(menus.scores.champ, 0);
    EXPECT_EQ(menus.scores.streak, 1);
}

TEST(DosFeStats, AResetKeepsTheExtraBytesAndTheyAreWrittenBackUnchanged) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    TempDir dir;
    const std::string path = dir.str() + "/statinfo.dat";
    const Bytes fx = stats_fixture();
    write_all(path, fx);
    stats_load_file(menus, path.c_str());
    menus.scores.champ = 1;
    menus.scores.streak = 4;
    stats_reset(menus);
    EXPECT_EQ(menus.scores.champ, -1);
    EXPECT_EQ(menus.scores.streak, 0);
    ASSERT_TRUE(stats_save_file(menus, path.c_str()));
    const Bytes saved = read_all(path);
    ASSERT_EQ(saved.size(), fx.size());
    for (int r = 0; r < 18; ++r) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(saved[size_t(24 * r + k)], K) << r; // zero, scrambled
        for (int k = 4; k < 24; ++k) EXPECT_EQ(saved[size_t(24 * r + k)], fx[size_t(24 * r + k)]) << r;
    }
}

namespace {

std::string g_stat_dir; // the preferences folder the host hands the menus
int g_autosave = 0;     // the settings' automatic saving

struct StatsHost : ::testing::Test {
    std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record for each test
    DosMenus& menus = *menus_owned;
    TempDir dir;
    DosFeHost before = menus.host;
    std::string path = dir.str() + "/statinfo.dat";
    void SetUp() override {
        g_stat_dir = dir.str();
        menus.host.pref = [](const char* name) { return g_stat_dir + "/" + name; };
        menus.host.config = [](DosFeCfg* c, int) {
            c->autosave = g_autosave;
            return 88;
        };
        menus.scores.stat_file = -1;
    }
    void TearDown() override {
        menus.host = before;
        menus.scores.stat_file = -1;
        stats_clear(menus);
    }
    // Wins and losses of side 0 fighter 2 (record 2) and side 1 fighter 5 (record 14) in the file.
    std::array<int, 4> in_file() {
        const Bytes b = read_all(path);
        if (b.size() != size_t(STAT_FILE_BYTES)) return {};
        auto word = [&](int r, int at) {
            return int16_t(uint8_t(K - b[size_t(24 * r + at)]) | uint8_t(K - b[size_t(24 * r + at + 1)])
                                                                     << 8);
        };
        return {word(2, 0), word(2, 2), word(14, 0), word(14, 2)};
    }
};

} // namespace

// Automatic saving writes the statistics after each match; switched on during a run that began without it, it
// first adds the file's numbers to the run's, so a file that was never read is not replaced by them.
TEST_F(StatsHost, KeptAfterEachMatchAndNeverOverAFileNotRead) {
    write_all(path, stats_fixture());
    const int fighters[2] = {2, 5};
    g_autosave = 0;
    stats_load(menus, g_autosave);
    EXPECT_EQ(menus.scores.stat_file, 0);
    stats_book(menus, 1, fighters);
    stats_keep(menus);
    EXPECT_EQ(read_all(path), stats_fixture()) << "automatic saving off: nothing written";

    g_autosave = 1; // switched on in the configuration
    stats_book(menus, 1, fighters);
    stats_keep(menus);
    EXPECT_EQ(menus.scores.stat_file, 1);
    EXPECT_EQ(in_file(), (std::array<int, 4>{3, 302 + 2, 15 + 2, 314}))
        << "the file's numbers and both matches";
    stats_book(menus, 0, fighters);
    stats_keep(menus);
    EXPECT_EQ(in_file(), (std::array<int, 4>{3 + 1, 304, 17, 314 + 1})) << "each match added once";
    const Bytes saved = read_all(path);
    for (int r = 0; r < 18; ++r)
        for (int k = 4; k < 24; ++k)
            EXPECT_EQ(saved[size_t(24 * r + k)], stats_fixture()[size_t(24 * r + k)]);

    // A file that cannot be read whole is never written over; the run keeps its own numbers.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    menus.scores.stat_file = -1;
    stats_load(menus, g_autosave);
    EXPECT_EQ(menus.scores.stat_file, 0);
    stats_book(menus, 1, fighters);
    stats_keep(menus);
    EXPECT_EQ(menus.scores.stat_file, 0);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(menus.scores.wins[1][5], 1);
}

namespace {

// Turns the wheel to `item` the short way and fires.
void choose(NameEntry* e, const char* item) {
    int target = 0;
    while (strcmp(HI_ITEM[target], item) != 0) ++target;
    const int right = (target - e->sel) & 31;
    for (int k = 0; k < (right <= 16 ? right : 32 - right); ++k)
        EXPECT_EQ(name_entry_key(e, right <= 16 ? SC_RIGHT : SC_LEFT), 1);
    EXPECT_EQ(e->sel, target);
    name_entry_key(e, SC_SPACE);
}

} // namespace

TEST(DosFeNameEntry, TheWheelTypesUpToThreeCharactersThenHoldsThemFor100Frames) {
    EXPECT_STREQ(HI_ITEM[0], "A");
    EXPECT_STREQ(HI_ITEM[25], "Z");
    EXPECT_STREQ(HI_ITEM[29], "SP");
    EXPECT_STREQ(HI_ITEM[31], "END");

    NameEntry e;
    for (const char* item : {"A", "<", "B", "C"}) choose(&e, item);
    EXPECT_STREQ(e.name, "BC");
    EXPECT_EQ(e.closing, -1);
    choose(&e, "D");
    EXPECT_STREQ(e.name, "BCD");
    // The name is complete: input is ignored and the entry ends 100 frames later.
    EXPECT_EQ(name_entry_key(&e, SC_RIGHT), 0);
    EXPECT_EQ(name_entry_key(&e, SC_SPACE), 0);
    EXPECT_STREQ(e.name, "BCD");
    for (int f = 0; f < 99; ++f) name_entry_frame(&e);
    EXPECT_EQ(e.done, 0);
    name_entry_frame(&e);
    EXPECT_EQ(e.done, 1);
}

TEST(DosFeNameEntry, ItemsOtherThanLettersAndEnd) {
    NameEntry e;
    EXPECT_EQ(name_entry_key(&e, SC_LEFT), 1); // wraps from "A" to "END"
    EXPECT_EQ(e.sel, 31);
    name_entry_key(&e, SC_LEFT);
    name_entry_key(&e, SC_SPACE); // "<" on an empty name
    EXPECT_STREQ(e.name, "");
    for (const char* item : {"SP", "!"}) choose(&e, item);
    EXPECT_STREQ(e.name, " !");
    EXPECT_EQ(name_entry_key(&e, SC_UP), 0);
    EXPECT_EQ(name_entry_key(&e, SC_LEFT | SC_SPACE), 0); // two actions at once are none
    choose(&e, "END");
    EXPECT_EQ(e.done, 1);
    EXPECT_STREQ(e.name, " !");
}
