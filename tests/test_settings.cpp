#include "fixtures.h"
#include "game/config.h"
#include "game/keymap.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>

using namespace zv;
using namespace zvtest;

namespace {

// Every test starts from the defaults and leaves them behind.
class Settings : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        g_cfg = Config{};
        g_pause_key = PAUSE_KEY_DEFAULT;
        std::copy(std::begin(KEYS_VEKTRA), std::end(KEYS_VEKTRA), g_keys);
        g_hs = HS_BUILTIN;
    }
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(Settings, ValuesAreBroughtIntoRangeByEachRule) {
    struct Case {
        const char* line;
        int Config::*field;
        int expect;
    } cases[] = {
        {"rounds=4", &Config::rounds, 3},
        {"rounds=7", &Config::rounds, 7},
        {"round_time=45", &Config::round_secs, 60},
        {"round_time=-1", &Config::round_secs, -1},
        {"round_time=99", &Config::round_secs, 99},
        {"music=11", &Config::music, 10},
        {"sfx=-3", &Config::sfx, 0},
        {"fullscreen=5", &Config::fullscreen, 1},
        {"difficulty=9", &Config::difficulty, 7},
        {"bank_scale=5", &Config::bankscale, 20},
        {"bank_scale=151", &Config::bankscale, 150},
        {"input_buffer=13", &Config::input_buffer, 12},
        {"speed=-1", &Config::speed, 0},
    };
    for (const Case& c : cases) {
        Config cfg;
        cfg_parse(c.line, &cfg);
        EXPECT_EQ(cfg.*c.field, c.expect) << c.line;
    }
    Config cfg;
    cfg_parse("detail5=9\nhandicap1=0\nhandicap2=12\nmodel_detail2=0", &cfg);
    EXPECT_EQ(cfg.det[4], 2);
    EXPECT_EQ(cfg.hc[0], 0);
    EXPECT_EQ(cfg.hc[1], 7);
    EXPECT_EQ(cfg.lod[1], 0);
    cfg_parse("handicap1=1 handicap2=5", &cfg);
    EXPECT_EQ(cfg.hc[0], 0);
    EXPECT_EQ(cfg.hc[1], 4);
}

TEST_F(Settings, ReadingStopsAtTheFirstMalformedPair) {
    Config cfg;
    cfg_parse("  music=2\n# a note\nsfx=3\nrounds=x\nvsync=0\n", &cfg);
    EXPECT_EQ(cfg.music, 2);
    EXPECT_EQ(cfg.sfx, 9);   // "# a note\nsfx" is one name, unknown: ignored with its value
    EXPECT_EQ(cfg.vsync, 1); // after "rounds=x" nothing more is read
    cfg_parse("unknown=5 pause_key=1000 speed=2", &cfg);
    EXPECT_EQ(g_pause_key, 1000); // taken as written
    EXPECT_EQ(cfg.speed, 2);
}

TEST_F(Settings, NumbersBeyondTheIntRangeSaturateBeforeEachRule) {
    struct Case {
        const char* line;
        int Config::*field;
        int expect;
    } cases[] = {
        {"difficulty=99999999999999999999", &Config::difficulty, 7}, // wrapped, it read as 0
        {"difficulty=-99999999999999999999", &Config::difficulty, 0},
        {"music=4294967296", &Config::music, 10},            // 2^32: wrapped, it read as 0
        {"rounds=4294967299", &Config::rounds, 3},           // 2^32 + 3: wrapped, it read as 3
        {"round_time=-4294967297", &Config::round_secs, 60}, // wrapped, it read as -1
        {"bank_scale=2147483648", &Config::bankscale, 150},
        {"fullscreen=4294967296", &Config::fullscreen, 1},
    };
    for (const Case& c : cases) {
        Config cfg;
        cfg_parse(c.line, &cfg);
        EXPECT_EQ(cfg.*c.field, c.expect) << c.line;
    }
    Config cfg;
    cfg_parse("handicap1=99999999999999999999 handicap2=-99999999999999999999 pause_key=99999999999999999999 "
              "key1=4294967353",
              &cfg);
    EXPECT_EQ(cfg.hc[0], 7);
    EXPECT_EQ(cfg.hc[1], 0);
    EXPECT_EQ(g_pause_key, INT_MAX);
    EXPECT_EQ(g_keys[0], KEYS_VEKTRA[0]) << "2^32 + 57 is not the Space key's 57";
}

TEST_F(Settings, PairsAreFoundAsTheScanPatternOfTheGameFoundThem) {
    const std::string name63(63, 'n'), name64(64, 'n');
    struct Case {
        std::string text;
        int music, sfx;
    } cases[] = {
        {"music=5sfx=3", 5, 3},          // the number ends where the digits do
        {"music=\n\n 5 sfx=\t-2", 5, 0}, // white space before a number is skipped
        {"music =5 sfx=3", 6, 3},        // "music " is another name
        {"music=+4", 4, 9},
        {"music=- sfx=3", 6, 9},        // no digits: the reading ends
        {"=5 music=2", 6, 9},           // no name: the reading ends
        {name63 + "=1 music=2", 2, 9},  // 63 characters make a name
        {name64 + "=1 music=2", 6, 9},  // 64 do not: the reading ends
        {"sfx=1\nmusic=3 sfx=4", 3, 4}, // a later pair replaces an earlier one
        {"music=7 \n\n  ", 7, 9},
    };
    for (const Case& c : cases) {
        Config cfg;
        cfg_parse(c.text.c_str(), &cfg);
        EXPECT_EQ(cfg.music, c.music) << c.text;
        EXPECT_EQ(cfg.sfx, c.sfx) << c.text;
    }
}

TEST_F(Settings, ReadingAgreesWithTheScanPatternOnRandomText) {
    // The game's own loop over sscanf, for numbers that fit an int (beyond them, sscanf's result is not
    // defined).
    auto by_sscanf = [](const char* text, Config* cfg) {
        char name[64];
        int value = 0, used = 0;
        std::string one;
        for (const char* p = text; sscanf(p, " %63[^=]=%d%n", name, &value, &used) == 2; p += used) {
            one = std::string(name) + "=" + std::to_string(value);
            cfg_parse(one.c_str(), cfg);
        }
    };
    const char* pieces[] = {"music", "sfx", "rounds", "key3", "speed", "=", "=", " ", "\n",
                            "\t",    "-",   "+",      "1",    "23",    "7", "x", "#", "  difficulty="};
    auto fits_an_int = [](const std::string& t) {
        size_t run = 0;
        for (char c : t)
            if ((run = isdigit(uint8_t(c)) ? run + 1 : 0) > 9) return false;
        return true;
    };
    std::mt19937 rng(11);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int k = 0, n = 1 + int(rng() % 14); k < n; ++k) text += pieces[rng() % std::size(pieces)];
        if (!fits_an_int(text)) continue;
        Config ours, theirs;
        reset();
        cfg_parse(text.c_str(), &ours);
        const std::string ours_text = cfg_format(ours);
        reset();
        by_sscanf(text.c_str(), &theirs);
        ASSERT_EQ(ours_text, cfg_format(theirs)) << text;
    }
}

TEST_F(Settings, LargeFilesAreReadOnlyUpToTheCap) {
    TempDir dir;
    const auto path = dir.path / "options.cfg";
    std::string text = "music=2\n";
    while (text.size() + 10 <= CFG_FILE_MAX - 13) text += "unknown=1\n";
    text += std::string(CFG_FILE_MAX - 13 - text.size(), ' '); // white space between pairs is skipped
    // The cap falls between "12" and "0": a pair it cuts in two is not read in part.
    text += "bank_scale=120\n";
    while (text.size() < 10u << 20) text += "sfx=3\n";
    std::ofstream(path, std::ios::binary) << text;
    cfg_load_file(path.c_str());
    EXPECT_EQ(g_cfg.music, 2);
    EXPECT_EQ(g_cfg.bankscale, 100) << "read in part, it would be 12, raised to 20";
    EXPECT_EQ(g_cfg.sfx, 9) << "pairs after the cap are not read";

    // A file within the cap is read to its end, a last line without a newline too.
    reset();
    std::ofstream(path, std::ios::binary)
        << text.substr(0, text.rfind('\n', CFG_FILE_MAX - 100) + 1) << "sfx=3";
    cfg_load_file(path.c_str());
    EXPECT_EQ(g_cfg.sfx, 3);
    // The text ends at a NUL byte, as the game's string functions ended it.
    reset();
    std::ofstream(path, std::ios::binary) << std::string("music=2\0sfx=3", 13);
    cfg_load_file(path.c_str());
    EXPECT_EQ(g_cfg.music, 2);
    EXPECT_EQ(g_cfg.sfx, 9);
}

TEST_F(Settings, EndlessOrEmptySourcesLeaveTheDefaults) {
    TempDir dir;
    const auto path = dir.path / "options.cfg";
    // Linked to an endless device: the cap's worth of zero bytes is an empty text.
    if (std::filesystem::exists("/dev/zero")) {
        std::filesystem::create_symlink("/dev/zero", path);
        cfg_load_file(path.c_str());
        EXPECT_EQ(cfg_format(g_cfg), cfg_format(Config{}));
        std::filesystem::remove(path);
    }
    // A FIFO that nobody writes to, and a folder, read as nothing.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    cfg_load_file(path.c_str());
    hs_load_file(path.c_str());
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    cfg_load_file(path.c_str());
    hs_load_file(path.c_str());
    EXPECT_EQ(cfg_format(g_cfg), cfg_format(Config{}));
    EXPECT_EQ(g_hs[0].time, HS_BUILTIN[0].time);
}

TEST_F(Settings, KeysMustBePcCodesOfSomeKey) {
    Config cfg;
    cfg_parse("key1=57 key3=0 key4=84 key5=300 key12=209 key13=20 key01=20", &cfg);
    EXPECT_EQ(g_keys[0], 57);   // Space
    EXPECT_EQ(g_keys[2], 17);   // 0: default stays
    EXPECT_EQ(g_keys[3], 31);   // 84 is no key's code
    EXPECT_EQ(g_keys[4], 33);   // out of range
    EXPECT_EQ(g_keys[11], 209); // PageDown
    EXPECT_EQ(g_keys[1], 30);   // key13 and key01 are not keys
}

TEST_F(Settings, SavedTextIsCanonical) {
    Config cfg;
    cfg_parse("tex_hd=0 handicap1=0 handicap2=12 fullscreen=1", &cfg);
    std::string text = cfg_format(cfg);
    EXPECT_EQ(text.rfind("fullscreen=1\nvsync=1\nmusic=6\nsfx=9\nrounds=3\nround_time=60\n", 0), 0u);
    EXPECT_NE(text.find("handicap1=1\nhandicap2=8\n"), std::string::npos);
    EXPECT_NE(text.find("challenger=1\npause_key=88\nautosave_stats=0\n"), std::string::npos);
    EXPECT_NE(text.find("tex_hd=0\nkey1=32\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("key11=37\nkey12=38\n"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 46);
    // Reading the text back and writing it again changes nothing.
    Config again;
    cfg_parse(text.c_str(), &again);
    EXPECT_EQ(cfg_format(again), text);
}

TEST_F(Settings, SavingReplacesTheFileWhole) {
    TempDir dir;
    auto path = dir.path / "options.cfg";
    g_cfg.music = 2;
    std::string why;
    ASSERT_TRUE(cfg_save_file(path.c_str(), &why)) << why;
    g_cfg = Config{};
    cfg_load_file(path.c_str());
    EXPECT_EQ(g_cfg.music, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "options.cfg.tmp"));

    // A folder that cannot be written keeps the old file as it was.
    std::string before = slurp(path);
    EXPECT_FALSE(cfg_save_file((dir.path / "missing" / "options.cfg").c_str(), &why));
    EXPECT_EQ(why, strerror(ENOENT));
    EXPECT_EQ(slurp(path), before);

    g_cfg = Config{};
    cfg_load_file((dir.path / "absent.cfg").c_str());
    EXPECT_EQ(g_cfg.music, 6);
}

TEST_F(Settings, HighScoresNeedAllEightyBytes) {
    EXPECT_EQ(g_hs[0].time, 739508100u);  // 10:20
    EXPECT_EQ(g_hs[9].time, 1111647660u); // 15:32
    EXPECT_EQ(g_hs[9].time, (60u * 15 + 32) * 1192755);
    uint8_t bytes[HS_BYTES];
    HiScoreTable t = HS_BUILTIN;
    t[4] = {{'Z', 'Z', 'Z'}, 11, 0x01020304};
    hs_encode(t, bytes);
    EXPECT_EQ(bytes[8 * 4 + 4], 0x04);
    TempDir dir;
    auto path = dir.path / "hiscores.dat";
    write_file_atomic(path.c_str(), bytes, 79);
    hs_load_file(path.c_str());
    EXPECT_EQ(g_hs[4].fighter, 1); // short file ignored
    write_file_atomic(path.c_str(), bytes, 80);
    hs_load_file(path.c_str());
    EXPECT_EQ(g_hs[4].fighter, 11);
    EXPECT_EQ(g_hs[4].time, 0x01020304u);
    EXPECT_EQ(g_hs[4].initials[2], 'Z');
}

TEST(Keymap, PcCodesOfSdlKeys) {
    struct Case {
        int sdl, pc;
    } cases[] = {{4, 30},   {20, 16},  {29, 44}, {30, 2},   {39, 11},  {58, 59},  {67, 68},
                 {68, 87},  {69, 88},  {41, 1},  {88, 156}, {80, 203}, {79, 205}, {82, 200},
                 {81, 208}, {76, 211}, {0, 0},   {100, 0},  {512, 0},  {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(di_scan(c.sdl), c.pc) << c.sdl;
    EXPECT_EQ(sdl_scan(30), 4);
    EXPECT_EQ(sdl_scan(203), 80);
    EXPECT_EQ(sdl_scan(84), 0);
    EXPECT_EQ(sdl_scan(0), 0);
    for (int s = 1; s < SDL_SCANCODES; ++s) {
        if (int pc = di_scan(s)) {
            EXPECT_EQ(di_scan(sdl_scan(pc)), pc);
        }
    }
}

TEST(Keymap, BothPlayersEndUpInScreenOrder) {
    std::copy(std::begin(KEYS_VEKTRA), std::end(KEYS_VEKTRA), g_keys);
    keys_apply();
    // Player 1: D, A, W, S, F, G stored; screen order left A, right D.
    const int p1[6] = {4, 7, 26, 22, 9, 10};
    // Player 2: Left, Right, Up, Down, K, L stored; screen order left, right.
    const int p2[6] = {80, 79, 82, 81, 14, 15};
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(g_key_sc[0][j], p1[j]) << j;
        EXPECT_EQ(g_key_sc[1][j], p2[j]) << j;
    }
    g_keys[4] = 84; // no key has this code
    keys_apply();
    EXPECT_EQ(g_key_sc[0][4], 0);
    std::copy(std::begin(KEYS_VEKTRA), std::end(KEYS_VEKTRA), g_keys);
}
