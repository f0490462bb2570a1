// The game's side of the DOS menus: their settings record both ways, and the real game started at its DOS
// menus in the headless test mode.
#include "fixtures.h"
#include "game/config.h"
#include "game/host.h"
#include "game/keymap.h"
#include "game_run.h"
#include "match/dos_bridge.h"
#include "match_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace zv;

namespace {

// Counts how often the host's save, load and apply hooks run, so the tests can tell settings
// changed in memory from settings written to the file. The fixture below puts counting hooks in
// place of the real ones, and each test drives dos_fe_config() with one command and then reads
// g_cfg, the key table and these counters. Later tests start a match through dos_fe_revur(), and
// the last ones run the built program as a separate process and judge it by its exit code and
// output.
int g_saves = 0, g_loads = 0, g_applies = 0;

// dos_fe_config() takes no Game argument, so the fixture publishes its own through g_dos_game
// before a test calls it. The settings, keys and hooks are process-wide globals, which is why both
// ends of a test reset them.
struct DosSettings : ::testing::Test {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    void SetUp() override {
        g_cfg = Config{};
        g_saves = g_loads = g_applies = 0;
        g_host.cfg_save = [] {
            ++g_saves;
            return true;
        };
        g_host.cfg_load = [] { ++g_loads; };
        g_host.cfg_apply = [](Game&) { ++g_applies; };
        g_dos_game = g.get();
    }
    // Undoes what a test did to the globals, or the next test in the same process would inherit
    // it. g_dos_game is cleared because the Game it points to dies with the fixture. keys_apply()
    // comes last so that it works from the restored table.
    void TearDown() override {
        g_host = GameHost{};
        g_cfg = Config{};
        g_dos_game = nullptr;
        memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
        g_pause_key = PAUSE_KEY_DEFAULT;
        keys_apply();
    }
    // Also the usual start for a SET or SAVE: filling the record from the current settings first
    // means that the fields a test leaves alone are written back with sensible values.
    DosFeCfg get() {
        DosFeCfg c;
        dos_fe_config(&c, DOSFE_CFG_GET);
        return c;
    }
};

} // namespace

TEST_F(DosSettings, SettingsReadAsTheMenusChoices) {
    struct Case {
        int round_secs, rounds;
        int want_time, want_rounds;
    };
    // The time choices 0 to 3 stand for 30, 60, 90 seconds and no clock. Values between them still
    // need a choice: 45 reads as 60 (1) and 99 as 90 (2). Rounds 3, 5 and 7 read as 0, 1 and 2,
    // and a single round shares choice 0 with three.
    const Case cases[] = {
        {30, 3, 0, 0}, {60, 5, 1, 1}, {45, 7, 1, 2}, {90, 1, 2, 0}, {99, 3, 2, 0}, {-1, 3, 3, 0},
    };
    for (const Case& c : cases) {
        g_cfg.round_secs = c.round_secs, g_cfg.rounds = c.rounds;
        const DosFeCfg d = get();
        EXPECT_EQ(d.time, c.want_time) << c.round_secs;
        EXPECT_EQ(d.rounds, c.want_rounds) << c.rounds;
    }
    // These values sit at the ends of their ranges or beyond: music 10 becomes the top menu volume
    // 7, and speed 7 is held to 3.
    g_cfg.music = 10, g_cfg.sfx = 0, g_cfg.speed = 7, g_cfg.difficulty = 6;
    g_cfg.det[0] = 2, g_cfg.det[1] = 0, g_cfg.det[4] = 0, g_cfg.det[5] = 2;
    g_pause_key = 25;
    DosFeCfg d;
    // A value that differs from the real key, so the check below shows that GET overwrote the
    // field. The key is also the return value.
    d.pause = 99;
    EXPECT_EQ(dos_fe_config(&d, DOSFE_CFG_GET), 25);
    EXPECT_EQ(d.cd, 7);
    EXPECT_EQ(d.sfx, 0);
    EXPECT_EQ(d.speed, 3);
    EXPECT_EQ(d.level, 6);
    EXPECT_EQ(d.tex[0], 1);
    EXPECT_EQ(d.shade[0], 0);
    EXPECT_EQ(d.floor, 0);
    EXPECT_EQ(d.floordet, 2);
    EXPECT_EQ(d.pause, 25);
    // Twelve bytes are six keys for each of the two players, in the same order on both sides.
    EXPECT_EQ(memcmp(d.key, g_keys, 12), 0);
}

TEST_F(DosSettings, TheMenusChoicesBecomeSettings) {
    struct Case {
        int time, rounds;
        int want_secs, want_rounds;
    };
    // The last row is out of range: time 7 is taken like choice 3, no clock.
    const Case cases[] = {{0, 0, 30, 3}, {1, 1, 60, 5}, {2, 2, 90, 7}, {3, 0, -1, 3}, {7, 1, -1, 5}};
    for (const Case& c : cases) {
        DosFeCfg d = get();
        d.time = c.time, d.rounds = c.rounds;
        dos_fe_config(&d, DOSFE_CFG_SET);
        EXPECT_EQ(g_cfg.round_secs, c.want_secs) << c.time;
        EXPECT_EQ(g_cfg.rounds, c.want_rounds) << c.rounds;
    }
    EXPECT_EQ(g_saves, 0) << "SET does not write the file";
    // One round in the file reads as the first choice and is saved from the menus as three.
    g_cfg.rounds = 1;
    DosFeCfg d = get();
    EXPECT_EQ(d.rounds, 0);
    // The menu volumes run to 7 and the settings to 10, so cd 7 is stored as 10 and sfx 3 as 4.
    d.cd = 7, d.sfx = 3, d.level = 2, d.autosave = 1, d.wide = 1, d.pause = 68;
    // Player 2's keys follow player 1's six, so key[1][4] lands in g_keys[6 + 4].
    d.key[1][4] = 57;
    // Only the difference counts, since the SET calls above may have run the apply hook already.
    const int applies = g_applies;
    dos_fe_config(&d, DOSFE_CFG_SAVE);
    EXPECT_EQ(g_cfg.rounds, 3);
    EXPECT_EQ(g_cfg.music, 10);
    EXPECT_EQ(g_cfg.sfx, 4);
    EXPECT_EQ(g_cfg.difficulty, 2);
    EXPECT_EQ(g_cfg.autosave, 1);
    EXPECT_EQ(g_cfg.wide, 1);
    EXPECT_EQ(g_pause_key, 68);
    EXPECT_EQ(g_keys[10], 57) << "player 2's punch";
    EXPECT_EQ(g_saves, 1);
    EXPECT_EQ(g_applies, applies + 1);
}

TEST_F(DosSettings, DefaultsLoadAndVolumePreview) {
    // Fullscreen and the handicap are set as well because DEFAULT must leave them alone, unlike
    // the others here.
    g_cfg.difficulty = 0, g_cfg.music = 2, g_cfg.rounds = 7, g_cfg.fullscreen = 1, g_cfg.hc[0] = 6;
    g_pause_key = 25;
    g_keys[0] = 1;
    DosFeCfg d;
    EXPECT_EQ(dos_fe_config(&d, DOSFE_CFG_DEFAULT), PAUSE_KEY_DEFAULT);
    EXPECT_EQ(g_cfg.difficulty, 4);
    EXPECT_EQ(g_cfg.music, 6);
    EXPECT_EQ(g_cfg.rounds, 3);
    EXPECT_EQ(g_cfg.det[5], 2);
    EXPECT_EQ(g_cfg.fullscreen, 1) << "other settings are untouched";
    EXPECT_EQ(g_cfg.hc[0], 6);
    EXPECT_EQ(memcmp(g_keys, KEYS_DOS, sizeof g_keys), 0);
    EXPECT_EQ(d.rounds, 0) << "then as GET";
    EXPECT_EQ(g_saves, 0) << "nothing is saved";
    dos_fe_config(&d, DOSFE_CFG_LOAD);
    EXPECT_EQ(g_loads, 1);
    // The load hook only counts, so g_cfg still holds the defaults when this copy is taken. Music
    // is 6 at this point, and storing the preview's cd 0 would show.
    const Config before = g_cfg;
    d.cd = 0, d.sfx = 0;
    dos_fe_config(&d, DOSFE_CFG_VOLUME);
    EXPECT_EQ(g_cfg.music, before.music) << "a preview stores nothing";
    EXPECT_EQ(g_cfg.sfx, before.sfx);
}

// The pages' defaults button restores what a first start on DOS data has, for every setting the pages show
// and every other setting it restores.
TEST_F(DosSettings, DefaultsAreAFirstStartsSettings) {
    // SetUp() does not touch the key table, so the DOS keys are put in before the reference record
    // is read. Otherwise its keys would be whatever table was there, and the comparison at the end
    // would fail.
    memcpy(g_keys, KEYS_DOS, sizeof g_keys);
    const DosFeCfg first = get();
    const Config start;
    Config& c = g_cfg;
    c.difficulty = 7, c.speed = 3, c.music = 10, c.sfx = 0, c.rounds = 7, c.round_secs = 30, c.autosave = 1;
    for (int& d : c.det) d = 0;
    c.lod[0] = c.lod[1] = 0;
    c.wide = 1, c.widefill = 0, c.bankmatch = 0, c.bankscale = 20, c.banktex = 0, c.texdump = 1, c.texhd = 0;
    const uint8_t other_keys[12] = {17, 31, 30, 32, 57, 28, 72, 80, 75, 77, 82, 83};
    memcpy(g_keys, other_keys, sizeof g_keys);
    g_pause_key = 25;
    DosFeCfg d;
    dos_fe_config(&d, DOSFE_CFG_DEFAULT);
    // Rows up to "pause" compare the record with the one read at the start; the rest compare the
    // stored settings with a fresh Config. Both are needed because the record is coarser: a round
    // time of 45 would look like 60 in it. The values are copied as the table is built, so it must
    // come after the DEFAULT call.
    struct Field {
        const char* what;
        int got, want;
    } fields[] = {
        {"time", d.time, first.time},
        {"rounds", d.rounds, first.rounds},
        {"level", d.level, first.level},
        {"speed", d.speed, first.speed},
        {"autosave", d.autosave, first.autosave},
        {"sfx", d.sfx, first.sfx},
        {"cd", d.cd, first.cd},
        {"tex 1", d.tex[0], first.tex[0]},
        {"shade 1", d.shade[0], first.shade[0]},
        {"tex 2", d.tex[1], first.tex[1]},
        {"shade 2", d.shade[1], first.shade[1]},
        {"lod 1", d.lod[0], first.lod[0]},
        {"lod 2", d.lod[1], first.lod[1]},
        {"floor", d.floor, first.floor},
        {"floor detail", d.floordet, first.floordet},
        {"wide", d.wide, first.wide},
        {"pause", d.pause, first.pause},
        {"music", c.music, start.music},
        {"effects", c.sfx, start.sfx},
        {"rounds setting", c.rounds, start.rounds},
        {"round time", c.round_secs, start.round_secs},
        {"difficulty", c.difficulty, start.difficulty},
        {"speed setting", c.speed, start.speed},
        {"detail 5", c.det[4], start.det[4]},
        {"detail 6", c.det[5], start.det[5]},
        {"wide fill", c.widefill, start.widefill},
        {"bank match", c.bankmatch, start.bankmatch},
        {"bank scale", c.bankscale, start.bankscale},
        {"bank tex", c.banktex, start.banktex},
        {"tex dump", c.texdump, start.texdump},
        {"tex hd", c.texhd, start.texhd},
    };
    for (const Field& f : fields) EXPECT_EQ(f.got, f.want) << f.what;
    EXPECT_EQ(memcmp(d.key, first.key, sizeof d.key), 0);
    EXPECT_EQ(memcmp(g_keys, KEYS_DOS, sizeof g_keys), 0);
}

namespace {

struct DosMatch : matchtest::MatchTest {
    bool dos_data() const override { return true; }
};

} // namespace

TEST_F(DosMatch, TheMenusRequestStartsTheMatch) {
    g_cfg.difficulty = 2, g_cfg.hc[0] = 5, g_cfg.hc[1] = 4;
    // Left over from other modes, to show that the request clears them.
    g.tournament.tour = 1, g.endurance.endu = 1, g.flow.debug_revur = 1;
    DosFeRevur demo;
    // With both sides played by the computer the mode is 0. The level given here, 7, wins over the
    // configured 2.
    demo.p1 = 3, demo.p2 = 5, demo.arena = 5, demo.cpu1 = demo.cpu2 = 1, demo.demo = 1, demo.level = 7;
    // Handicap -1 falls back to the setting, 5, while 1 replaces the setting 4. The continue count
    // is there to be ignored.
    demo.hc[0] = -1, demo.hc[1] = 1, demo.cont = 3;
    dos_fe_revur(g, demo);
    EXPECT_EQ(g.flow.state, ST_REVUR);
    EXPECT_EQ(g.flow.fe_mode, 0);
    EXPECT_EQ(g.flow.two_players, 0);
    EXPECT_EQ(g.tournament.tour, 0);
    EXPECT_EQ(g.endurance.endu, 0);
    EXPECT_EQ(g.flow.debug_revur, 0);
    EXPECT_EQ(g.revur.ai_level, 7);
    EXPECT_EQ(g.match.dos_cont, 0) << "a demonstration never offers a continue";
    EXPECT_EQ(g.revur.handicap[0], 5) << "none asked: the setting";
    EXPECT_EQ(g.revur.handicap[1], 1);

    // The fields not set here keep their defaults, which give two human players and level -1.
    DosFeRevur vs;
    vs.p1 = 2, vs.p2 = 4, vs.arena = 4, vs.cont = 3;
    dos_fe_revur(g, vs);
    EXPECT_EQ(g.flow.fe_mode, 2);
    EXPECT_EQ(g.flow.two_players, 1);
    EXPECT_EQ(g.revur.ai_level, 2) << "level -1: the configured one";
    EXPECT_EQ(g.match.dos_cont, 3);

    // Fighters the data lacks: back to the menus as an abandoned fight.
    g.flow.state = ST_DOSFE;
    DosFeRevur bad = vs;
    bad.p1 = 60;
    ::testing::internal::CaptureStderr();
    dos_fe_revur(g, bad);
    ::testing::internal::GetCapturedStderr();
    // The state was put back to the menus before the call, so finding it unchanged proves that no
    // match was started.
    EXPECT_EQ(g.flow.state, ST_DOSFE);
    EXPECT_EQ(g.match.dos_result, DOSFE_RES_ABORT);
}

#ifdef ZARVOK_BIN

namespace {

// Builds a shell command, so a value in env that holds spaces or a path must bring its own single
// quotes. The timeout turns a program that never ends into a failing exit code instead of a stuck
// test run.
std::string dos_menus(const std::string& env) {
    return "env ZV_AUTOTEST=1 SDL_AUDIODRIVER=dummy " + env +
           " xvfb-run -a -s '-screen 0 1280x1024x24' timeout 60 " ZARVOK_BIN " '" + zvtest::demo_dir() +
           "/dos'";
}

} // namespace

TEST(DosMenusRun, TestModeWritesTheFrontPageAtTheFrameLimit) {
    if (!gametest::have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    const std::string shot = dir.str() + "/menu.ppm";
    const gametest::Outcome r = gametest::run(dos_menus("ZV_DOSFE_SHOT='" + shot + "' ZV_DOSFE_FRAMES=12"));
    EXPECT_EQ(r.rc, 0) << r.out;
    // The line must carry both the frame limit and the path asked for.
    EXPECT_NE(r.out.find("dosfe: frame 12 -> " + shot + "\n"), std::string::npos) << r.out;
    const gametest::Picture p = gametest::read_ppm(shot);
    EXPECT_EQ(p.w, 320);
    EXPECT_EQ(p.h, 200);
}

// On the demo data's title, Up turns the barrel back to Quit and punch picks it: the program ends before the
// frame limit.
TEST(DosMenusRun, QuitOnTheDemoTitleLeavesTheMenusAndTheProgram) {
    if (!gametest::have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    const std::string shot = dir.str() + "/menu.ppm";
    const gametest::Outcome r =
        gametest::run(dos_menus("ZV_DOSFE_SHOT='" + shot +
                                "' ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='300:P1UP 400:P1PUNCH' "
                                "ZV_DOSFE_FRAMES=600"));
    EXPECT_EQ(r.rc, 0) << r.out;
    // An exit code of 0 is not enough, since a run that reaches the frame limit also ends with 0.
    // The missing report line tells the two apart.
    EXPECT_EQ(r.out.find("dosfe: frame"), std::string::npos) << "quit before the frame limit\n" << r.out;
}

TEST(DosMenusRun, ClosingTheWindowEndsTheMenusAndTheProgram) {
    if (!gametest::have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // Shown in the window through GL; SIGINT is SDL's quit request.
    const gametest::Outcome r =
        gametest::run_for(3, "ZV_AUTOTEST=1 SDL_AUDIODRIVER=dummy", zvtest::demo_dir() + "/dos");
    EXPECT_EQ(r.rc, gametest::ENDED_BY_INT) << r.out;
    // The space after the 4 keeps a longer number such as 40 from matching.
    EXPECT_NE(r.out.find("state 4 "), std::string::npos) << r.out;
}

#endif
