// The launcher's logic without its window: the settings store and its file, launcher.cfg, the countdown,
// the game check and the preferences folder.
#include "autostart.h"
#include "fixtures.h"
#include "folders.h"
#include "game/config.h"
#include "kv_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace zv;

// Keys that are already there change in place, whatever the order of the kv_set calls. The others
// go to the end in call order, so vsync, set before sfx, is written before it.
TEST(LauncherStore, UnknownKeysKeepTheirOrderAndMissingOnesAreAppended) {
    KvStore s;
    kv_parse("key1=30\nfullscreen=1\npause_key=88\ndetail3=2\nmusic=3\n", &s);
    kv_set(&s, "music", 7);
    kv_set(&s, "vsync", 0);
    kv_set(&s, "fullscreen", 0);
    kv_set(&s, "sfx", 2);
    EXPECT_EQ(kv_format(s), "key1=30\nfullscreen=0\npause_key=88\ndetail3=2\nmusic=7\nvsync=0\nsfx=2\n");
}

TEST(LauncherStore, ReadsLinesLikeTheWindowsLauncher) {
    const std::string long_name(60, 'n');
    const struct {
        const char* what;
        // A text with a NUL byte in it is built with an explicit length, because std::string made
        // from a char pointer alone stops at the first NUL.
        std::string in;
        const char* name;
        int value; // -1000: not stored
    } cases[] = {
        {"the name runs to the first =", "a=b=5\n", "a", 0},
        {"the value is read like atoi", "a=12abc\n", "a", 12},
        {"white space before the value", "b= -3\n", "b", -3},
        {"no number", "c=abc\n", "c", 0},
        {"a plus sign", "d=+4\n", "d", 4},
        {"values beyond int saturate", "a=99999999999\n", "a", 2147483647},
        {"and below", "b=-99999999999\n", "b", -2147483647 - 1},
        {"lines without = are no pair", "# comment\n\nmusic=3\nnoise\n", "noise", -1000},
        {"white space belongs to the name", " music =3\r\n", " music ", 3},
        {"a later line counts, as for the game", "a=1\nb=2\na=3\n", "a", 3},
        {"the last line needs no newline", "a=1\nb=2", "b", 2},
        {"a line after a NUL byte", std::string("a=1\nb\0c=2\nd=3\n", 15), "d", 3},
        {"a name of any length", long_name + "=4\n", long_name.c_str(), 4},
    };
    for (const auto& c : cases) {
        KvStore s;
        kv_parse(c.in, &s);
        const int* v = kv_find(s, c.name);
        EXPECT_EQ(v ? *v : -1000, c.value) << c.what;
        // Parsing must keep the raw text beside the value: "a=12abc" reads as 12 but is written
        // back with its letters, and comment lines and carriage returns come back too.
        EXPECT_EQ(kv_format(s), c.in) << c.what << ": read and written back unchanged";
    }
}

// Whatever the file holds, every line the launcher does not change comes back byte for byte: the lines it
// used to lose (cut at a NUL byte, binary junk, a line of megabytes, names past the 160th) among them.
TEST(LauncherStore, KeepsEveryLineItDoesNotChange) {
    std::string junk;
    // 37 is odd, so the first 256 steps run through every byte value once. The junk therefore
    // holds NUL bytes, newlines and = signs of its own.
    for (int i = 0; i < 300; ++i) junk += char((i * 37 + 11) % 256);
    std::string keys;
    // Gives key1=17 up to key12=28, one line each.
    for (int k = 1; k <= 12; ++k) keys += "key" + std::to_string(k) + "=" + std::to_string(16 + k) + "\n";
    std::string many;
    for (int i = 0; i < 190; ++i) many += "unknown" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"a NUL byte on line 3", std::string("music=2\nsfx=3\nx\0y\nfullscreen=1\n", 29),
         std::string("music=7\nsfx=3\nx\0y\nfullscreen=1\n", 29)},
        {"binary junk before the keys", junk + "\nmusic=2\n" + keys, junk + "\nmusic=7\n" + keys},
        {"a first line of 2 MB", std::string(2 << 20, 'z') + "\nmusic=2\n",
         std::string(2 << 20, 'z') + "\nmusic=7\n"},
        {"190 unknown names first", many + "music=2\n" + keys, many + "music=7\n" + keys},
        {"the line end of a changed line stays", "music=2\r\nsfx=3", "music=7\r\nsfx=3"},
        {"the last of a name's lines changes", "music=2\nsfx=3\nmusic=5\n", "music=2\nsfx=3\nmusic=7\n"},
        {"a last line without its newline gets one when it changes", "sfx=3\nmusic=2", "sfx=3\nmusic=7\n"},
    };
    for (const auto& c : cases) {
        KvStore s;
        kv_parse(c.in, &s);
        // When a name has several lines, the last one is rewritten, since that is the one kv_find
        // reads. Changing an earlier line would have no effect on the next load.
        kv_set(&s, "music", 7);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, which run to 2 MB
        // in one case.
        EXPECT_TRUE(kv_format(s) == c.out) << c.what;
    }
    // Setting the value a line already has leaves the line as it is.
    KvStore same;
    kv_parse("sfx= 3 # quiet\n", &same);
    // The line already parses to 3, so its extra space and trailing words survive. Rewriting it
    // would leave just "sfx=3".
    kv_set(&same, "sfx", 3);
    EXPECT_EQ(kv_format(same), "sfx= 3 # quiet\n");
    // A name the file lacks is appended, after a newline the last line lacked.
    KvStore s;
    kv_parse("music=2", &s);
    kv_set(&s, "vsync", 0);
    EXPECT_EQ(kv_format(s), "music=2\nvsync=0\n");
}

TEST(LauncherStore, DefaultsAreTheGamesOwn) {
    // What the game writes with its defaults, read by the launcher, gives each of the launcher's defaults.
    KvStore game;
    // The game's own formatter is the reference here, so changing a default in Config without
    // changing the launcher's table fails this test. The check runs one way: a key that only the
    // game writes goes unnoticed.
    kv_parse(cfg_format(Config{}), &game);
    for (const KvDefault& d : LAUNCHER_DEFAULTS) {
        const int* v = kv_find(game, d.name);
        // This has to be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(v, nullptr) << d.name;
        EXPECT_EQ(*v, d.value) << d.name;
    }
    // A new entry in the table changes this count and the 23 entries expected further down.
    EXPECT_EQ(std::size(LAUNCHER_DEFAULTS), size_t(22));

    KvStore s;
    kv_parse("music=2\nkey1=30\n", &s);
    EXPECT_EQ(kv_setting(s, "music"), 2) << "stored";
    EXPECT_EQ(kv_setting(s, "sfx"), 9) << "not stored: the default";
    // kv_setting looks in the store first, then in the table of defaults, and gives 0 for a name
    // found in neither.
    EXPECT_EQ(kv_setting(s, "bogus"), 0) << "neither";
    kv_set_defaults(&s);
    // The 22 defaults include music, which the store already had, so key1 is the only extra entry:
    // 22 + 1 = 23.
    EXPECT_EQ(s.entries.size(), size_t(23)) << "the unknown key stays";
    EXPECT_EQ(s.entries[0].name, "music");
    // The stored 2 is overwritten with the default 6 in its old place. The defaults that were not
    // stored follow key1, starting with fullscreen at index 2.
    EXPECT_EQ(s.entries[0].value, 6);
    EXPECT_EQ(s.entries[1].name, "key1");
    EXPECT_EQ(s.entries[2].name, "fullscreen");
}

TEST(LauncherStore, FilesOnDisk) {
    zvtest::TempDir dir;
    const std::string path = dir.str() + "/options.cfg";
    KvStore s;
    std::string why;
    // A missing file has a result of its own, apart from Failed, so a first start can be told from
    // a read error.
    EXPECT_EQ(kv_load(path.c_str(), &s, &why), KvLoad::Missing);
    EXPECT_TRUE(s.entries.empty()) << "a missing file gives an empty store";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // kv_load opens the file.
    std::ofstream(path) << "key2=31\nmusic=1\n";
    EXPECT_EQ(kv_load(path.c_str(), &s, &why), KvLoad::Read);
    kv_set(&s, "sfx", 3);
    ASSERT_TRUE(kv_save(path.c_str(), s, &why)) << why;
    KvStore back;
    kv_load(path.c_str(), &back, &why);
    // Reading into a second store checks what reached the disk rather than what s holds in memory.
    EXPECT_EQ(kv_format(back), "key2=31\nmusic=1\nsfx=3\n");
    // kv_save does not create missing parent folders. It returns false and puts the system's error
    // text in why.
    EXPECT_FALSE(kv_save((dir.str() + "/missing/options.cfg").c_str(), s, &why));
    EXPECT_EQ(why, strerror(ENOENT));
    // A file that cannot be read whole gives an empty store and the reason.
    std::filesystem::create_directory(dir.str() + "/folder.cfg");
    EXPECT_EQ(kv_load((dir.str() + "/folder.cfg").c_str(), &back, &why), KvLoad::Failed);
    // back still held three entries from the load above, so this also shows that a failed load
    // clears the store.
    EXPECT_TRUE(back.entries.empty());
    EXPECT_EQ(why, strerror(EISDIR));
}

TEST(LauncherAutostart, LauncherCfg) {
    const struct {
        const char* text;
        int delay;
    } cases[] = {
        {"", AUTOSTART_DEFAULT},
        {"autostart=700\n", AUTOSTART_DEFAULT},
        {"autostart=-1\n", AUTOSTART_DEFAULT},
        {"autostart=3\nautostart=700\n", 3},
        {"autostart=3\nautostart=15\n", 15},
        {"autostart=0", 0},
        {"autostart=600\n", 600},
        {"autostart=7\n", 7}, // not offered in the list, but a delay all the same
        {"autostart= 5\n", 5},
        {"autostart=\n", AUTOSTART_DEFAULT},
        {" autostart=5\nAUTOSTART=5\n", AUTOSTART_DEFAULT},
        {"autostart=99999999999\n", AUTOSTART_DEFAULT},
    };
    // A delay from 0 to 600 is taken, while -1 and 700 are passed over as if their line were not
    // there: 3 followed by 700 stays 3, but 3 followed by 15 gives 15. An empty value also leaves
    // the fallback, unlike in the settings store, where a value without a number reads as 0.
    for (const auto& c : cases) EXPECT_EQ(autostart_parse(c.text, AUTOSTART_DEFAULT), c.delay) << c.text;
    // The fallback is 0 here, so 30 can only have come from the formatted text.
    EXPECT_EQ(autostart_parse(autostart_format(30), 0), 30);

    zvtest::TempDir dir;
    const std::string path = dir.str() + "/launcher.cfg";
    EXPECT_EQ(autostart_load(path.c_str(), AUTOSTART_DEFAULT), AUTOSTART_DEFAULT);
    ASSERT_TRUE(autostart_save(path.c_str(), 20));
    EXPECT_EQ(autostart_load(path.c_str(), AUTOSTART_DEFAULT), 20);
}

TEST(LauncherCountdown, CountsSecondsAndPressesPlay) {
    Countdown c = countdown_begin(3, true, 100, 100);
    std::vector<int> events; // the tick of every step that did something
    for (int t = 1; t <= 40; ++t)
        if (countdown_tick(&c, 100, 100, false, false) != CountdownStep::Idle) events.push_back(t);
    // Ten ticks make a second, so a delay of 3 acts at ticks 10, 20 and 30. Ticks 31 to 40 add
    // nothing, which shows that a finished countdown does not fire again.
    EXPECT_EQ(events, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(c.secs, 0);

    // A delay of 0 and a disabled countdown both start with secs at 0, which means not running.
    // Ticking one must stay idle; otherwise switching the countdown off would press Play at once.
    for (auto [delay, enabled] : {std::pair{0, true}, std::pair{10, false}}) {
        Countdown off = countdown_begin(delay, enabled, 0, 0);
        EXPECT_EQ(off.secs, 0);
        EXPECT_EQ(countdown_tick(&off, 0, 0, false, false), CountdownStep::Idle);
    }
}

TEST(LauncherCountdown, ActivityAfterTheFirstSecondCancels) {
    const struct {
        const char* what;
        int dx, dy;
        bool held, ignore;
        bool cancels;
    } cases[] = {
        {"4 pixels right", 4, 0, false, false, false},
        {"5 pixels right", 5, 0, false, false, true},
        {"4 pixels up", 0, -4, false, false, false},
        {"5 pixels up", 0, -5, false, false, true},
        {"a key held", 0, 0, true, false, true},
        {"test mode ignores the mouse", 50, 50, false, true, false},
        {"test mode ignores keys", 0, 0, true, true, false},
    };
    for (const auto& k : cases) {
        Countdown c = countdown_begin(5, true, 0, 0);
        // The cursor settles somewhere else during the first second: that is where it rests.
        for (int t = 1; t <= COUNTDOWN_TICKS_PER_SEC; ++t)
            EXPECT_NE(countdown_tick(&c, 200 + t, 300, k.held, k.ignore), CountdownStep::Cancelled) << k.what;
        // The first second ended with the cursor at 210,300, and movement is measured from there,
        // not from the 0,0 given at the start. With dx 4 the cursor is at 214 and the countdown
        // goes on; with dx 5, at 215, it is cancelled.
        const CountdownStep step = countdown_tick(&c, 210 + k.dx, 300 + k.dy, k.held, k.ignore);
        EXPECT_EQ(step == CountdownStep::Cancelled, k.cancels) << k.what;
        // Cancelling sets secs to 0, so later ticks are idle. In the other cases seconds are still
        // left from the delay of 5.
        EXPECT_EQ(c.secs == 0, k.cancels) << k.what;
    }
}

TEST(LauncherFolders, GameCheckAndPreferencesFolder) {
    zvtest::TempDir dir;
    const std::string f = dir.str() + "/";
    // The first folder is searched for the program, the second for the game's data. Here both are
    // the same.
    EXPECT_FALSE(game_files_check(f, f).ok);
    EXPECT_EQ(game_files_check(f, f).status, "Game files missing: zarvok, REVUR.EXE, REVUR/");
    std::ofstream(f + "zarvok") << "";
    std::ofstream(f + "REVUR.EXE") << "";
    EXPECT_FALSE(game_files_check(f, f).ok) << "no REVUR folder";
    std::ofstream(f + "REVUR") << "";
    EXPECT_FALSE(game_files_check(f, f).ok) << "REVUR is a file, not a folder";
    std::filesystem::remove(f + "REVUR");
    std::filesystem::create_directory(f + "REVUR");
    // The two files are empty, so the check asks only whether they exist and not what they
    // contain.
    EXPECT_TRUE(game_files_check(f, f).ok);
    EXPECT_EQ(game_files_check(f, f).status, "Game found. The launcher is next to it.");
    std::filesystem::remove(f + "REVUR.EXE");
    EXPECT_EQ(game_files_check(f, f).status, "Game files missing: REVUR.EXE") << "only what is missing";
    std::ofstream(f + "revur.exe") << "";
    EXPECT_TRUE(game_files_check(f, f).ok) << "the data's names in any letter case";
    const std::string data = dir.str() + "/data/";
    std::filesystem::create_directories(data + "revur");
    std::ofstream(data + "REVUR.EXE") << "";
    EXPECT_EQ(game_files_check(f, data).status, "Game found in the folder given to the launcher.");
    // The data folder holds no zarvok, so passing it as the first folder fails even though its
    // data is complete.
    EXPECT_EQ(game_files_check(data, data).status, "Game files missing: zarvok")
        << "the program stays beside the launcher";
    EXPECT_EQ(game_folder_arg((dir.str() + "/data/../data").c_str()), data) << "absolute, ending in /";
    EXPECT_EQ(game_folder_arg(std::filesystem::relative(data).c_str()), data) << "from the working folder";
    // An empty string is the answer for anything that is not an existing folder.
    EXPECT_EQ(game_folder_arg((data + "REVUR.EXE").c_str()), "") << "a file is not a folder";
    EXPECT_EQ(game_folder_arg((dir.str() + "/none").c_str()), "");

    const std::string long_dir(260, 'd');
    const struct {
        const char *prefdir, *xdg, *home, *out;
    } cases[] = {
        {"/p", "/x", "/h", "/p/"},
        {"/p/", nullptr, nullptr, "/p/"},
        {long_dir.c_str(), "/x", "/h", "/x/Zarvok/DOS/"},
        {nullptr, "/x", "/h", "/x/Zarvok/DOS/"},
        {nullptr, nullptr, "/h", "/h/.local/share/Zarvok/DOS/"},
        {nullptr, "/x/", "/h", "/x/Zarvok/DOS/"},
        {nullptr, nullptr, "/", "/.local/share/Zarvok/DOS/"},
        {nullptr, nullptr, nullptr, ""},
    };
    // The first usable value wins, in the order prefdir, xdg, home, with null for one that is not
    // set. A prefdir of 260 characters is passed over, not cut short. prefdir is used as it is,
    // while the other two get the game's subfolders added, and a slash already at the end is not
    // doubled.
    for (const auto& c : cases) EXPECT_EQ(pref_folder_for(c.prefdir, c.xdg, c.home), c.out) << c.out;

    zvtest::EnvVar prefdir("ZV_PREFDIR", (f + "a/b").c_str());
    // This call also creates the folder, so it has to come before the is_directory check.
    EXPECT_EQ(pref_folder(), f + "a/b/");
    EXPECT_TRUE(std::filesystem::is_directory(f + "a/b")) << "made with its parents";
}
