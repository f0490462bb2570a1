// The game's side of the 3D menus: the settings and best times handed to the scripts and back, the scripts'
// system calls, and the matches the menus start.
#include "match/fe_bridge.h"
#include "match/modes.h"
#include "match_fixture.h"
#include "shell/fe_input.h"
#include "shell/key_gate.h"
#include "shell/keymap.h"
#include "shell/state.h"

#include <cstring>

using namespace zv;
using namespace matchtest;

namespace {

// The settings after a trip through the menus' option bytes, untouched by the menus.
Config round_trip(const Config& c) {
    g_cfg = c;
    FeVm vm{};
    port_to_fecfg(&vm);
    fecfg_to_port(&vm);
    return g_cfg;
}

int g_saves = 0, g_loads = 0, g_applies = 0, g_hs_saves = 0;

class MatchFe : public MatchTest {
  protected:
    FeAssets assets;
    void SetUp() override {
        MatchTest::SetUp();
        const std::string exe = zvtest::demo_dir() + "/vektra/REVUR.EXE";
        const char* err = nullptr;
        ASSERT_EQ(fe_assets_load(&assets, &g_pac, exe.c_str(), &err), 1) << (err ? err : "");
        ASSERT_EQ(fe_vm_init(&g.vm, &assets), 1);
        g.vm.sys = fe_sys;
        g.vm.sys_user = &g;
        g_fe_ok = 1;
        g_saves = g_loads = g_applies = g_hs_saves = 0;
        g_host.cfg_save = [] { ++g_saves; };
        g_host.cfg_load = [] { ++g_loads; };
        g_host.cfg_apply = [](Game&) { ++g_applies; };
        g_host.hs_save = [] { ++g_hs_saves; };
    }
    void TearDown() override {
        g_host = GameHost{};
        g_hs = HS_BUILTIN;
        memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
        keys_apply();
        MatchTest::TearDown();
    }
};

} // namespace

TEST(MatchFeSettings, ARoundTripThroughTheMenusKeepsWhatTheyCanShow) {
    struct Case {
        const char* what;
        int round_secs, rounds, speed;
        int want_secs, want_rounds, want_speed;
    } cases[] = {
        {"99 s is cut to 90", 99, 3, 1, 90, 3, 1}, {"no clock survives", -1, 3, 1, -1, 3, 1},
        {"30 s survives", 30, 1, 2, 30, 1, 2},     {"60 s survives", 60, 5, 3, 60, 5, 3},
        {"90 s survives", 90, 3, 1, 90, 3, 1},     {"seven rounds become five", 60, 7, 1, 60, 5, 1},
        {"speed 0 becomes 1", 60, 3, 0, 60, 3, 1}, {"45 s becomes 60", 45, 3, 1, 60, 3, 1},
    };
    for (const Case& c : cases) {
        Config in;
        in.round_secs = c.round_secs, in.rounds = c.rounds, in.speed = c.speed;
        const Config out = round_trip(in);
        EXPECT_EQ(out.round_secs, c.want_secs) << c.what;
        EXPECT_EQ(out.rounds, c.want_rounds) << c.what;
        EXPECT_EQ(out.speed, c.want_speed) << c.what;
    }
    // An untouched volume keeps its exact 0..10 value, though the menus show it on 1..8.
    for (int v = 0; v <= 10; ++v) {
        Config in;
        in.music = v, in.sfx = 10 - v;
        const Config out = round_trip(in);
        EXPECT_EQ(out.music, v);
        EXPECT_EQ(out.sfx, 10 - v);
        EXPECT_GE(vol_to_fe(v), 1);
        EXPECT_LE(vol_to_fe(v), 8);
    }
    EXPECT_EQ(vol_sync(6, 8), vol_from_fe(8)) << "a volume the menus changed takes their value";
    EXPECT_EQ(vol_from_fe(8), 10);
    EXPECT_EQ(vol_from_fe(1), 1);
    g_cfg = Config{};
}

TEST(MatchFeSettings, OptionBytesFromTheMenusAreBroughtIntoRange) {
    FeVm vm{};
    g_cfg = Config{};
    port_to_fecfg(&vm);
    vm.cfg[0] = 9;   // handicap above 7
    vm.cfg[4] = 12;  // CPU level above 7
    vm.cfg[11] = 5;  // a detail level above 2
    vm.cfg[33] = 9;  // speed above 3
    vm.cfg[18] = 0;  // no PC scan code: the key stays
    vm.cfg[19] = 57; // space, a known one
    memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
    fecfg_to_port(&vm);
    EXPECT_EQ(g_cfg.hc[0], 3);
    EXPECT_EQ(g_cfg.difficulty, 7);
    EXPECT_EQ(g_cfg.det[0], 1);
    EXPECT_EQ(g_cfg.speed, 3);
    EXPECT_EQ(g_keys[0], KEYS_VEKTRA[0]);
    EXPECT_EQ(g_keys[1], 57);
    g_cfg = Config{};
    memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
    keys_apply();
}

TEST(MatchFeSettings, BestTimesRoundTripThroughTheScriptsTable) {
    FeVm vm{};
    g_hs = HS_BUILTIN;
    hs_to_opt(&vm);
    // "ARK", fighter 6, 10:20.
    EXPECT_EQ(uint32_t(vm.OPT[0]), uint32_t(0 << 24 | ('R' - 'A') << 16 | ('K' - 'A') << 8 | 6));
    EXPECT_EQ(uint32_t(vm.OPT[10]), uint32_t(1 << 24 | 0 << 16 | 2 << 8 | 0));
    for (int i = 20; i <= 30; ++i) EXPECT_EQ(vm.OPT[i], 2);
    g_hs = HiScoreTable{};
    opt_to_hs(&vm);
    for (int i = 0; i < HS_COUNT; ++i) {
        EXPECT_EQ(memcmp(g_hs[size_t(i)].initials, HS_BUILTIN[size_t(i)].initials, 3), 0) << i;
        EXPECT_EQ(g_hs[size_t(i)].fighter, HS_BUILTIN[size_t(i)].fighter) << i;
        EXPECT_EQ(g_hs[size_t(i)].time, HS_BUILTIN[size_t(i)].time) << i;
    }
    g_hs = HS_BUILTIN;
}

TEST_F(MatchFe, SystemCallsTakeSaveAndPreviewTheSettings) {
    g_cfg.sfx = 9;
    port_to_fecfg(&g.vm);
    g.vm.cfg[4] = 5;
    fe_sys(&g.vm, 217, &g);
    EXPECT_EQ(g_cfg.difficulty, 5);
    EXPECT_EQ(g_saves, 1);
    EXPECT_EQ(g_applies, 1);
    fe_sys(&g.vm, 221, &g);
    EXPECT_EQ(g_saves, 2);
    fe_sys(&g.vm, 216, &g);
    EXPECT_EQ(g_loads, 1);
    g.vm.cfg[34] = uint8_t(vol_to_fe(9)); // untouched
    fe_sys(&g.vm, 223, &g);
    EXPECT_EQ(g_cfg.sfx, 9);
    g.vm.cfg[34] = 1;
    fe_sys(&g.vm, 223, &g);
    EXPECT_EQ(g_cfg.sfx, vol_from_fe(1));
    g.vm.cfg[33] = 0;
    fe_sys(&g.vm, 236, &g);
    EXPECT_EQ(g_cfg.speed, 1);
    g.vm.cfg[33] = 7;
    fe_sys(&g.vm, 236, &g);
    EXPECT_EQ(g_cfg.speed, 3);
    EXPECT_EQ(g.revur.tick_pit, speed_pit(3)) << "a speed change reaches the fight at once";
    g.vm.OPT[0] = int32_t(uint32_t(('Z' - 'A') << 24 | ('Z' - 'A') << 16 | ('Z' - 'A') << 8 | 4));
    fe_sys(&g.vm, 222, &g);
    EXPECT_EQ(g_hs_saves, 1);
    EXPECT_EQ(g_hs[0].initials[0], 'Z');
    fe_sys(&g.vm, 99, &g); // other codes are the scripts' own
    EXPECT_EQ(g_saves, 2);
}

TEST_F(MatchFe, TheMenusMatchesTakeTheBossAndMendMissingFighters) {
    ASSERT_TRUE(fighter_exists(12)) << "the demo has the boss";
    struct Case {
        const char* what;
        int mode, p1, p2, arena, boss1, boss2;
        int want1, want2, want_arena;
    } cases[] = {
        {"ladder with the boss", 1, 1, 0, 0, 1, 0, 12, -1, -1},
        {"ladder without the flag", 1, 1, 0, 0, 0, 0, 1, -1, -1},
        {"versus: the flag of player 2 needs fighter 1", 2, 1, 2, 4, 1, 1, 12, 2, 4},
        {"versus, both bosses: player 2 never mirrors player 1", 2, 1, 1, 4, 1, 1, 12, -2, 4},
        {"versus: player 2 never mirrors player 1", 2, 5, 5, 3, 0, 0, 5, 6, 3},
        {"a missing player 2 takes the next fighter", 2, 5, 40, 3, 0, 0, 5, 6, 3},
        {"demo: no boss, the arena of player 2", 0, 1, 7, 0, 1, 0, 1, 7, 7},
        {"demo: a chosen arena", 0, 2, 3, 9, 0, 0, 2, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.vm.p1 = c.p1, g.vm.p2 = c.p2, g.vm.arena = c.arena, g.vm.hc1 = g.vm.hc2 = 3;
        g.fe.morvath[0] = c.boss1, g.fe.morvath[1] = c.boss2;
        fe_start_match(g, c.mode);
        EXPECT_EQ(g.flow.state, ST_REVUR);
        EXPECT_EQ(g.flow.fe_mode, c.mode);
        EXPECT_EQ(g_f[0].id, c.want1);
        if (c.want2 >= 0) {
            EXPECT_EQ(g_f[1].id, c.want2);
        } else if (c.want2 == -2) {
            EXPECT_EQ(g_f[1].id, next_fighter(12, +1));
        }
        if (c.want_arena >= 0) {
            EXPECT_EQ(g_arena.id, c.want_arena);
        }
        EXPECT_EQ(g.fe.morvath[0] + g.fe.morvath[1], 0) << "the flags are used up";
    }
    // A missing player 1 becomes a random existing fighter of the regular cast.
    g.vm.p1 = 40, g.vm.p2 = 3, g.vm.arena = 2;
    fe_start_match(g, 0);
    EXPECT_GE(g_f[0].id, 1);
    EXPECT_LE(g_f[0].id, 11);
}

TEST_F(MatchFe, ModeRequestsQuitRestartOrStartAMatch) {
    struct Case {
        int mode;
        int quit, state;
    } cases[] = {{6, 1, ST_FE3D}, {5, 0, ST_FE3D}, {7, 0, ST_FE3D}, {9, 0, ST_FE3D}, {0, 0, ST_REVUR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fe_enter_entry(g, 0);
        g.flow.quit = 0;
        g.vm.mode = c.mode;
        g.vm.p1 = 3, g.vm.p2 = 5, g.vm.arena = 2;
        fe_tick(g);
        EXPECT_EQ(g.flow.quit, c.quit);
        EXPECT_EQ(g.flow.state, c.state);
        EXPECT_LT(g.vm.mode, 0) << "a request is taken once";
    }
    // Above 7 the menus restart at that entry.
    fe_enter_entry(g, 0);
    g.vm.mode = 9;
    fe_tick(g);
    EXPECT_EQ(g.vm.G[58], 9 << 16);
}

TEST_F(MatchFe, EnteringTheMenusHandsThemTheSettingsAndRestartsThem) {
    g.tournament.tour = 1;
    g.endurance.endu = 1;
    g.flow.debug_revur = 1;
    g_cfg.difficulty = 6;
    fe_enter_entry(g, 3);
    EXPECT_EQ(g.flow.state, ST_FE3D);
    EXPECT_EQ(g.vm.G[58], 3 << 16);
    EXPECT_EQ(g.vm.cfg[4], 6);
    EXPECT_EQ(g.tournament.tour + g.endurance.endu + g.flow.debug_revur, 0);
    EXPECT_GT(fe_vm_live(&g.vm), 0);
}

namespace {

// The keyboard the menus read in the test below, by SDL scan code.
uint8_t g_board[GATE_KEYS];

} // namespace

// Escape that ended the screen before (a clip, a fight) is still held as the title opens: it must not move
// the title to Quit, or the next punch ends the game. Escape pressed on the title still does.
TEST_F(MatchFe, EscapeHeldAsTheTitleOpensDoesNotMoveItToQuit) {
    g_host.held = [](const uint8_t** keys, int* nkeys, PadState pads[2]) {
        *keys = g_board;
        *nkeys = GATE_KEYS;
        pads[0] = pads[1] = PadState{};
    };
    g_host.fe_input = [](Game& game) {
        ScreenInput in;
        screen_input(game, &in);
        fe_read_input(&game.vm, in.keys, GATE_KEYS, in.pads, nullptr, game.fe.ticks);
    };
    memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
    keys_apply();
    enum { SC_F = 9, SC_ESCAPE = 41 }; // player 1's punch, Escape
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) fe_tick(g);
    };
    struct Case {
        const char* what;
        int held_at_entry;
        int quit;
    } cases[] = {{"Escape held as the title opens", 1, 0}, {"Escape pressed on the title", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memset(g_board, 0, sizeof g_board);
        g_board[SC_ESCAPE] = uint8_t(c.held_at_entry);
        fe_enter_entry(g, 0);
        g.flow.quit = 0;
        g_board[SC_ESCAPE] = 1;
        ticks(30); // two seconds of the title with Escape down
        g_board[SC_ESCAPE] = 0;
        ticks(5);
        g_board[SC_F] = 1; // punch
        ticks(3);
        g_board[SC_F] = 0;
        ticks(20);
        EXPECT_EQ(g.flow.quit, c.quit);
    }
}
