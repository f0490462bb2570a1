// The game's side of the 3D menus: the settings and best times handed to the scripts and back, the scripts'
// system calls, and the matches the menus start.
#include "exe_models.h"
#include "exe_types.h"
#include "fe3d/exe_data.h"
#include "game/fe_input.h"
#include "game/key_gate.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/fe_bridge.h"
#include "match/modes.h"
#include "match_fixture.h"
#include "present/fe_view.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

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
        g_host.cfg_save = [] {
            ++g_saves;
            return true;
        };
        g_host.cfg_load = [] { ++g_loads; };
        g_host.cfg_apply = [](Game&) { ++g_applies; };
        g_host.hs_save = [] {
            ++g_hs_saves;
            return true;
        };
    }
    void TearDown() override {
        g_host = GameHost{};
        g_hs = HS_BUILTIN;
        memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
        keys_apply();
        MatchTest::TearDown();
    }
};

// The menus take player 2's input bits (FE_RIGHT and the rest) shifted up by 8.
constexpr unsigned FE_P2 = 256;
constexpr int SETTLE = 4;

// One press, released the next tick, and a few ticks for a new screen to lay itself out.
void press(FeVm& vm, unsigned bits) {
    const int player = bits & FE_P2 ? 1 : 0;
    fe_vm_set_input(&vm, player, bits & 63);
    fe_vm_tick(&vm);
    fe_vm_set_input(&vm, player, 0);
    for (int k = 0; k < SETTLE; ++k) fe_vm_tick(&vm);
}

// Down until the line a screen keeps in register `reg` is `line` (the screens remember their lines).
void down_to(FeVm& vm, int reg, int line) {
    for (int k = 0; k < 12 && vm.G[reg] >> 16 != line; ++k) press(vm, FE_DOWN);
    ASSERT_EQ(vm.G[reg] >> 16, line);
}

constexpr int MAINSEL = 98, OPTSEL = 115;                      // the title's and the options' line registers
constexpr int OPT_OPTIONS = 5, OPT_SAVE = 6, OPT_DEFAULTS = 8; // their lines

// The option registers the menus show and the host converts (20 to 57, without the scratch 53).
std::vector<int32_t> option_registers(const FeVm& vm) {
    std::vector<int32_t> r;
    for (int k = 20; k <= 57; ++k)
        if (k != 53) r.push_back(vm.G[k]);
    return r;
}

// The settings file a first start of the Vektra edition would write.
std::string first_start_file() {
    const Config keep = g_cfg;
    uint8_t keys[12];
    memcpy(keys, g_keys, sizeof keys);
    const int pause = g_pause_key;
    memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
    g_pause_key = PAUSE_KEY_DEFAULT;
    const std::string f = cfg_format(Config{});
    g_cfg = keep;
    memcpy(g_keys, keys, sizeof keys);
    g_pause_key = pause;
    return f;
}

} // namespace

TEST(MatchFeSettings, AnUntouchedVolumeKeepsItsExactValue) {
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
        EXPECT_EQ(g.assets->fighter[0].id, c.want1);
        if (c.want2 >= 0) {
            EXPECT_EQ(g.assets->fighter[1].id, c.want2);
        } else if (c.want2 == -2) {
            EXPECT_EQ(g.assets->fighter[1].id, next_fighter(12, +1));
        }
        if (c.want_arena >= 0) {
            EXPECT_EQ(g.assets->arena.id, c.want_arena);
        }
        EXPECT_EQ(g.fe.morvath[0] + g.fe.morvath[1], 0) << "the flags are used up";
    }
    // A missing player 1 becomes a random existing fighter of the regular cast.
    g.vm.p1 = 40, g.vm.p2 = 3, g.vm.arena = 2;
    fe_start_match(g, 0);
    EXPECT_GE(g.assets->fighter[0].id, 1);
    EXPECT_LE(g.assets->fighter[0].id, 11);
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

// The menus' Defaults are a first start's settings, for every setting the menus carry: the registers they
// show and, after Save, the settings file. A first start saved untouched keeps its settings too (the game's
// CPU level 4 is none of the menus' three difficulty choices).
TEST_F(MatchFe, TheOptionsDefaultsAreAFirstStartsSettings) {
    const std::string first = first_start_file();
    memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
    fe_enter_entry(g, 0);
    for (int k = 0; k < SETTLE; ++k) fe_vm_tick(&g.vm);
    const std::vector<int32_t> shown = option_registers(g.vm);
    down_to(g.vm, MAINSEL, OPT_OPTIONS);
    press(g.vm, FE_PUNCH);
    down_to(g.vm, OPTSEL, OPT_SAVE);
    press(g.vm, FE_PUNCH);
    EXPECT_EQ(g_saves, 1);
    EXPECT_EQ(cfg_format(g_cfg), first) << "a first start saved untouched";

    // Every setting the menus carry changed, as a player may have saved them.
    Config c;
    c.hc[0] = 6, c.hc[1] = 0, c.difficulty = 0, c.round_secs = 90, c.rounds = 5, c.speed = 3;
    c.sfx = 2, c.music = 10, c.quick_cont = 1;
    for (int& d : c.det) d = 0;
    g_cfg = c;
    const uint8_t other_keys[12] = {17, 31, 30, 32, 57, 28, 72, 80, 75, 77, 82, 83};
    memcpy(g_keys, other_keys, sizeof g_keys);
    fe_enter_entry(g, 0);
    for (int k = 0; k < SETTLE; ++k) fe_vm_tick(&g.vm);
    ASSERT_NE(option_registers(g.vm), shown);
    down_to(g.vm, MAINSEL, OPT_OPTIONS);
    press(g.vm, FE_PUNCH);
    down_to(g.vm, OPTSEL, OPT_DEFAULTS);
    press(g.vm, FE_PUNCH);
    const std::vector<int32_t> restored = option_registers(g.vm);
    for (size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(restored[k] >> 16, shown[k] >> 16) << "register " << (k < 33 ? 20 + k : 21 + k);
    EXPECT_EQ(g_saves, 1) << "Defaults alone write nothing";
    down_to(g.vm, OPTSEL, OPT_SAVE);
    press(g.vm, FE_PUNCH);
    EXPECT_EQ(g_saves, 2);
    EXPECT_EQ(cfg_format(g_cfg), first);
    EXPECT_EQ(g.vm.errors, 0);
}

// Settings through the menus' option bytes and registers and back, as a Save the player made no change before
// takes them: each comes back as it was, those the menus show only approximately (99 s as 90, seven rounds
// as five, speed 0 below their lowest choice) included. One the menus changed takes their value.
TEST_F(MatchFe, ASaveKeepsEverySettingThePlayerLeftAlone) {
    auto through_menus = [&](const std::function<void(FeVm&)>& player) {
        port_to_fecfg(&g.vm);
        fe_vm_cfg_to_g(&g.vm);
        player(g.vm);
        fe_vm_g_to_cfg(&g.vm);
        fecfg_to_port(&g.vm);
    };
    struct Case {
        const char* what;
        int round_secs, rounds, speed;
        int want_secs, want_rounds, want_speed;
    } cases[] = {
        {"99 s stays", 99, 3, 1, 99, 3, 1},    {"no clock stays", -1, 3, 1, -1, 3, 1},
        {"30 s stays", 30, 1, 2, 30, 1, 2},    {"60 s stays", 60, 5, 3, 60, 5, 3},
        {"90 s stays", 90, 3, 1, 90, 3, 1},    {"seven rounds stay", 60, 7, 1, 60, 7, 1},
        {"speed 0 stays", 60, 3, 0, 60, 3, 0}, {"45 s, no time of the menus, is 60", 45, 3, 1, 60, 3, 1},
    };
    for (const Case& c : cases) {
        g_cfg = Config{};
        g_cfg.round_secs = c.round_secs, g_cfg.rounds = c.rounds, g_cfg.speed = c.speed;
        through_menus([](FeVm&) {});
        EXPECT_EQ(g_cfg.round_secs, c.want_secs) << c.what;
        EXPECT_EQ(g_cfg.rounds, c.want_rounds) << c.what;
        EXPECT_EQ(g_cfg.speed, c.want_speed) << c.what;
    }
    g_cfg.round_secs = 99, g_cfg.rounds = 7, g_cfg.speed = 0;
    through_menus([](FeVm& vm) {
        vm.G[20] = 0;       // the first round time, 30 s
        vm.G[21] = 1 << 16; // one round
        vm.G[51] = 2 << 16; // the fastest speed
    });
    EXPECT_EQ(g_cfg.round_secs, 30);
    EXPECT_EQ(g_cfg.rounds, 1);
    EXPECT_EQ(g_cfg.speed, 3);
    g_cfg = Config{};
}

// A Save the game could not write reaches the scripts (the register the conversions clear, set after the
// call), and the demo's options page says so in place of "SAVED".
TEST_F(MatchFe, AFailedSaveIsShownOnTheOptionsPage) {
    constexpr int SAVE_FAILED = 53, STATUS = 113, STATUS_SAVED = 1, STATUS_NOT_SAVED = 4;
    fe_enter_entry(g, 0);
    for (int k = 0; k < SETTLE; ++k) fe_vm_tick(&g.vm);
    down_to(g.vm, MAINSEL, OPT_OPTIONS);
    press(g.vm, FE_PUNCH);
    down_to(g.vm, OPTSEL, OPT_SAVE);
    g_host.cfg_save = [] {
        ++g_saves;
        return false;
    };
    press(g.vm, FE_PUNCH);
    EXPECT_EQ(g_saves, 1);
    EXPECT_EQ(g.vm.G[SAVE_FAILED], FE_ONE);
    EXPECT_EQ(g.vm.G[STATUS] >> 16, STATUS_NOT_SAVED);
    g_host.cfg_save = [] {
        ++g_saves;
        return true;
    };
    press(g.vm, FE_PUNCH);
    EXPECT_EQ(g_saves, 2);
    EXPECT_EQ(g.vm.G[SAVE_FAILED], 0);
    EXPECT_EQ(g.vm.G[STATUS] >> 16, STATUS_SAVED);
    // The other save call answers the same way.
    g_host.cfg_save = [] { return false; };
    fe_sys(&g.vm, 221, &g);
    EXPECT_EQ(g.vm.G[SAVE_FAILED], FE_ONE);
    EXPECT_EQ(g.vm.errors, 0);
}

// The demo's REVUR.EXE holds the game's own defaults: the stored option block is what a first start hands the
// menus (its other bytes what the menus' defaults give them), and the default key tables are the game's keys.
TEST_F(MatchFe, TheDemoExeHoldsTheGamesDefaults) {
    const uint8_t* block = exe_ptr(&assets.exe, EXE_OPTIONS, FE_CFG_SIZE);
    const uint8_t* keys1 = exe_ptr(&assets.exe, EXE_KEYS_P1, 6);
    const uint8_t* keys2 = exe_ptr(&assets.exe, EXE_KEYS_P2, 6);
    ASSERT_TRUE(block && keys1 && keys2);
    EXPECT_EQ(memcmp(keys1, KEYS_VEKTRA, 6), 0);
    EXPECT_EQ(memcmp(keys2, KEYS_VEKTRA + 6, 6), 0);
    auto want = std::make_unique<FeVm>();
    want->fe = &assets;
    fe_vm_cfg_defaults(want.get());
    g_cfg = Config{};
    memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
    port_to_fecfg(want.get());
    for (int k = 0; k < FE_CFG_SIZE; ++k) EXPECT_EQ(block[k], want->cfg[k]) << "byte " << k;
    // The first start's round time is one of the choices, so it shows as itself.
    bool has60 = false;
    for (int k = 0; k < 4; ++k) has60 |= exe_u32(&assets.exe, EXE_ROUND_TIMES + 4 * k) == 60;
    EXPECT_TRUE(has60);
}

namespace {

// Where the tiles of the scene's texts fall outside the main view, as "x" or "y" with the text's characters.
std::vector<std::string> outside_the_picture(const FeVm& vm) {
    auto sc = std::make_unique<FeScene>();
    fe_vm_scene(&vm, sc.get());
    const FeView& view = FE_VIEWS[2];
    std::vector<std::string> out;
    const float h = zvforge::GLYPH_SIZE / 2;
    for (int i = 0; i < sc->count; ++i) {
        const int t = sc->n[i].type;
        if (t <= zvforge::FT_GLYPH || t >= zvforge::FT_GLYPH_LIT + zvforge::GLYPH_COUNT) continue;
        if (!fe_node_visible(*sc, i)) continue;
        const Mat43 m = fe_node_world(*sc, i);
        for (float cx : {-h, h})
            for (float cy : {-h, h}) {
                float p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = cx * m.m[0][k] + cy * m.m[1][k] + m.m[3][k] + view.shift[k];
                // The point on the near plane, against the frustum's half width and height there.
                const float x = p[0] * view.znear / -p[2], y = p[1] * view.znear / -p[2];
                int c = t - zvforge::FT_GLYPH + zvforge::GLYPH_FIRST;
                if (c >= zvforge::GLYPH_FIRST + zvforge::GLYPH_COUNT) c -= zvforge::GLYPH_COUNT;
                if (std::abs(x) > view.half_w) out.push_back("x " + std::string(1, char(c)));
                if (std::abs(y) > view.half_h) out.push_back("y " + std::string(1, char(c)));
            }
    }
    return out;
}

// The screen's plain texts: each one's words from the scripts' pool, and the number of its tiles.
std::vector<std::pair<std::string, int>> plain_texts(const FeVm& vm, const FeAssets& fe) {
    constexpr int S_TEXT = 2, S_POOL = 92, TXS = 96, TXSRC = 104;
    std::vector<std::pair<std::string, int>> out;
    for (const FeActor& a : vm.a) {
        if (!a.live || a.strat != S_TEXT || fget(&a, TXSRC) != 0) continue;
        const uint32_t at = fe.strat[S_POOL] + uint32_t(fget(&a, TXS) >> 16);
        std::string words;
        for (const uint8_t* c = exe_ptr(&fe.exe, at, 1); c && *c; c = exe_ptr(&fe.exe, at + words.size(), 1))
            words += char(*c);
        int tiles = 0;
        for (int c = a.child; c >= 0; c = vm.a[c].sib_next) ++tiles;
        out.push_back({words, tiles});
    }
    return out;
}

// The plain texts that show fewer characters than their words have.
std::vector<std::string> cut_texts(const FeVm& vm, const FeAssets& fe) {
    std::vector<std::string> out;
    for (auto& [words, tiles] : plain_texts(vm, fe))
        if (tiles < int(words.size())) out.push_back(words);
    return out;
}

} // namespace

// Every text of the menus' screens shows whole and inside the picture: its tiles, placed through their
// parents as the renderer places them, lie within the main view, and a plain text has a tile for each
// character.
TEST_F(MatchFe, EveryTextOfTheMenusShowsWholeInsideThePicture) {
    constexpr unsigned D = FE_DOWN, P = FE_PUNCH;
    struct Screen {
        const char* what;
        int entry;
        std::vector<unsigned> keys; // presses from the title
        const char* title;          // a text of the screen, or null
    } screens[] = {
        {"title", 0, {}, "ZARVOK"},
        {"arcade selection", 0, {P}, "CHOOSE YOUR FIGHTER"},
        {"versus selection", 0, {D, P}, "VERSUS"},
        {"versus arena",
         0,
         {D, P, FE_RIGHT, P, FE_RIGHT, FE_RIGHT, P, FE_P2 | FE_LEFT, FE_P2 | P, FE_P2 | P},
         "CHOOSE ARENA"},
        {"endurance teams", 0, {D, D, P}, nullptr},
        {"tournament entrants", 0, {D, D, D, P}, nullptr},
        {"options", 0, {D, D, D, D, P}, "OPTIONS"},
        {"game options", 0, {D, D, D, D, P, P}, "GAME OPTIONS"},
        {"detail", 0, {D, D, D, D, P, D, P}, "DETAIL"},
        {"sound", 0, {D, D, D, D, P, D, D, P}, "SOUND"},
        {"player 1 keys", 0, {D, D, D, D, P, D, D, D, P}, "PLAYER 1 CONTROLS"},
        {"player 2 keys", 0, {D, D, D, D, P, D, D, D, D, P}, "PLAYER 2 CONTROLS"},
        {"high scores", 0, {FE_UP, FE_UP, P}, "HIGH SCORES"},
        {"tournament versus", 1, {}, nullptr},
        {"name entry", 2, {}, nullptr},
        {"continue selection", 3, {}, nullptr},
        {"challenger selection", 4, {}, nullptr},
        {"standings", 6, {}, nullptr},
        {"endurance result", 7, {}, nullptr},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.what);
        g.vm.G[98] = g.vm.G[115] = 0; // the title and the options start at their first lines
        fe_enter_entry(g, s.entry);
        // Results the game would have left for the entries that show them.
        g.vm.G[59] = s.entry == 6 ? 0x03010502 : 4 << 16;
        g.vm.G[60] = s.entry == 6 ? 0x06070804 : 7 << 16;
        g.vm.G[61] = s.entry == 2 ? 0x00010203 : 1 << 16;
        g.vm.G[62] = s.entry == 2 ? 5 << 16 : 0;
        g.vm.G[63] = int32_t(0x00080000u);
        g.vm.G[64] = int32_t(0x08000808u);
        g.vm.G[65] = int32_t(0x08080108u);
        g.vm.G[67] = 3 << 16;
        for (int k = 0; k < SETTLE; ++k) fe_vm_tick(&g.vm);
        for (unsigned k : s.keys) press(g.vm, k);
        for (int k = 0; k < 2 * SETTLE; ++k) fe_vm_tick(&g.vm);
        ASSERT_LT(g.vm.mode, 0) << "still on the menus";
        if (s.title) {
            const auto texts = plain_texts(g.vm, assets);
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](auto& t) { return t.first == s.title; }));
        }
        EXPECT_EQ(outside_the_picture(g.vm), std::vector<std::string>{});
        EXPECT_EQ(cut_texts(g.vm, assets), std::vector<std::string>{});
    }
    EXPECT_EQ(g.vm.errors, 0);
}

// A match started from the menus plays at the level they stood for: a difficulty choice left as the menus
// showed it keeps the level (the game's own 4 among them, which none of the three choices is); a choice the
// player made gives its level.
TEST_F(MatchFe, AMatchFromTheMenusKeepsTheLevelItsChoiceStoodFor) {
    struct Case {
        int level, choice; // choice -1: left as shown
        int want;
    } cases[] = {{4, -1, 4}, {6, -1, 6}, {0, -1, 0}, {5, -1, 5}, {7, -1, 7},
                 {4, 0, 0},  {4, 2, 5},  {0, 1, 7},  {5, 1, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.choice);
        g_cfg.difficulty = c.level;
        fe_enter_entry(g, 0);
        if (c.choice >= 0) g.vm.G[22] = c.choice << 16;
        g.vm.p1 = 3, g.vm.p2 = 5, g.vm.arena = 2;
        fe_start_match(g, 0);
        EXPECT_EQ(g_cfg.difficulty, c.want);
    }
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
