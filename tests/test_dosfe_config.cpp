// The DOS menus' configuration: the menu's moves, the option pages' rows and buttons through a settings
// callback of the test's own, the volume preview and its undo, and the keyboard page's key choice.
#include "dosfe/clock.h"
#include "dosfe/config.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/testmode.h"

#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace zv;

namespace {

// The game's settings as the fake callback keeps them: what is in effect, what the file holds, the defaults,
// and every operation asked for with the record it carried.
struct FakeGame {
    DosFeCfg live, file, defaults;
    std::vector<std::pair<int, DosFeCfg>> ops;
};
FakeGame g_game;

int fake_config(DosFeCfg* c, int op) {
    g_game.ops.push_back({op, *c});
    switch (op) {
    case DOSFE_CFG_SET: g_game.live = *c; break;
    case DOSFE_CFG_SAVE: g_game.live = g_game.file = *c; break;
    case DOSFE_CFG_LOAD: *c = g_game.live = g_game.file; break;
    case DOSFE_CFG_DEFAULT: *c = g_game.live = g_game.defaults; break;
    case DOSFE_CFG_GET: *c = g_game.live; break;
    default: break;
    }
    return 0;
}

DosFeCfg settings(int time, int rounds, int level, int speed, int sfx) {
    DosFeCfg c;
    c.time = time, c.rounds = rounds, c.level = level, c.speed = speed, c.sfx = sfx, c.cd = 3;
    c.lod[0] = 1, c.floor = 2, c.floordet = 1, c.wide = 1;
    const uint8_t keys[2][6] = {{205, 203, 200, 208, 33, 34}, {77, 75, 72, 80, 37, 38}};
    memcpy(c.key, keys, sizeof keys);
    c.pause = 25;
    return c;
}

// A host with the fake settings and the menus' test mode on: input from the record's test, the virtual clock.
// A screen that runs past the frame limit fails: its picture cannot be written.
struct Config : ::testing::Test {
    std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record for each test
    DosMenus& menus = *menus_owned;
    void SetUp() override {
        DosFeHost h;
        h.config = fake_config;
        dosfe_init(menus, h);
        menus.test = TestMode{};
        menus.test.on = 1;
        menus.test.frames = 2000;
        menus.test.shot = "/nonexistent-folder/shot.ppm";
        menus.test.vtime = 1000;
        g_game = FakeGame{};
        g_game.live = g_game.file = settings(1, 1, 4, 3, 5);
        g_game.defaults = settings(1, 1, 4, 1, 6);
        menus.clock.unit = SPEED[3];
    }
    void TearDown() override {
        menus.test = TestMode{};
        menus.host = DosFeHost{};
    }
    static std::vector<int> ops() {
        std::vector<int> v;
        for (const auto& o : g_game.ops) v.push_back(o.first);
        return v;
    }
};

// The text a page shows for row `row` with value v.
const char* shown(int page, int row, int v) {
    const CPage& pg = CPAGES[page];
    int k = 0;
    for (int i = 0; i < row; ++i) k += pg.cnt[i];
    return pg.val[k + v].t;
}

// Moves an option page's cursor to button b of the button row and presses it.
void press(DosMenus& menus, OptPage* s, int b) {
    while (s->row < s->pg->n) opt_key(menus, s, SC_DOWN);
    while (s->btn < b) opt_key(menus, s, SC_RIGHT);
    while (s->btn > b) opt_key(menus, s, SC_LEFT);
    EXPECT_EQ(opt_key(menus, s, SC_SPACE), 1);
}

} // namespace

TEST(DosFeConfigTables, PagesAndButtonsAsTheGameHasThem) {
    EXPECT_EQ(CPAGES[CPG_BOUT].n, 7);
    EXPECT_EQ(CPAGES[CPG_DETAIL].n, 9);
    EXPECT_STREQ(shown(CPG_BOUT, 0, 3), "00");
    EXPECT_STREQ(shown(CPG_BOUT, 2, 7), "7");
    EXPECT_STREQ(shown(CPG_BOUT, 3, 3), "****");
    EXPECT_STREQ(shown(CPG_BOUT, 6, 7), "-------*");
    EXPECT_STREQ(shown(CPG_DETAIL, 6, 2), "PERSPECTIVE");
    EXPECT_STREQ(shown(CPG_DETAIL, 8, 1), "WIDE");
    // Each row's first value carries where the row's values stand.
    const CRec& cd = CPAGES[CPG_BOUT].val[4 + 3 + 8 + 4 + 2 + 8];
    EXPECT_EQ(cd.x, 189);
    EXPECT_EQ(cd.y, 138);
    EXPECT_EQ(CPAGES[CPG_BOUT].val[0].x, 179);
    EXPECT_EQ(CBTN[3].n, 145);
    EXPECT_EQ(CBTN[3].w, 47);
    EXPECT_EQ(CBTN[2].p, 15456);
    EXPECT_EQ(SPEED[2], 17500u);
}

TEST(DosFeConfigTables, RowValuesFollowTheRecordInRowOrder) {
    DosFeCfg c = settings(2, 0, 6, 1, 7);
    c.shade[1] = 1, c.tex[0] = 1;
    int v[CPAGE_ROWS] = {};
    cfg_to_v(CPG_BOUT, c, v);
    EXPECT_EQ(std::vector<int>(v, v + 7), (std::vector<int>{2, 0, 6, 1, 0, 7, 3}));
    cfg_to_v(CPG_DETAIL, c, v);
    EXPECT_EQ(std::vector<int>(v, v + 9), (std::vector<int>{1, 0, 1, 0, 1, 0, 2, 1, 1}));
    v[6] = 0, v[8] = 0;
    v_to_cfg(CPG_DETAIL, v, &c);
    EXPECT_EQ(c.floor, 0);
    EXPECT_EQ(c.wide, 0);
    EXPECT_EQ(c.shade[1], 1);
    // A setting outside its row's choices shows the nearest one, never a text of the next row.
    c.level = 12, c.time = -1;
    cfg_to_v(CPG_BOUT, c, v);
    EXPECT_EQ(v[2], 7);
    EXPECT_EQ(v[0], 0);
}

TEST_F(Config, ButtonsActThroughTheCallbackAndReloadOrDefaultsShowWhatCameBack) {
    struct Case {
        int button;
        std::vector<int> ops; // after the page's first read
        int speed;            // the row's value afterwards
        int leaving;
    };
    const Case cases[] = {
        {CB_RELOAD, {DOSFE_CFG_LOAD}, 3, 0},
        {CB_SAVE, {DOSFE_CFG_SAVE}, 0, 0},
        {CB_DEFAULT, {DOSFE_CFG_DEFAULT}, 1, 0},
        {CB_LEAVE, {DOSFE_CFG_SET}, 0, 1},
    };
    for (const Case& k : cases) {
        SetUp();
        OptPage s;
        opt_open(menus, &s, CPG_BOUT, &CPAGES[CPG_BOUT]);
        EXPECT_EQ(s.v[3], 3);
        // The speed row edited down to "*", then the button.
        s.row = 3;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(opt_key(menus, &s, SC_LEFT), 1);
        EXPECT_EQ(opt_key(menus, &s, SC_LEFT), 0) << "no sound when the value cannot move";
        press(menus, &s, k.button);
        std::vector<int> want = {DOSFE_CFG_GET};
        want.insert(want.end(), k.ops.begin(), k.ops.end());
        EXPECT_EQ(ops(), want) << k.button;
        // The edits went with the button; reload and defaults bring back what the game has.
        EXPECT_EQ(g_game.ops.back().second.speed, 0) << k.button;
        EXPECT_EQ(s.v[3], k.speed) << k.button;
        EXPECT_EQ(s.leaving, k.leaving) << k.button;
        EXPECT_EQ(menus.config.button_frames, CBTN_PRESS);
        // The animation speed follows what the record says now.
        EXPECT_EQ(menus.clock.unit, SPEED[k.speed]) << k.button;
    }
}

TEST_F(Config, AfterDefaultsTheSpeedStarsAndTheAnimationStepChangeTogether) {
    OptPage s;
    opt_open(menus, &s, CPG_BOUT, &CPAGES[CPG_BOUT]);
    EXPECT_STREQ(shown(CPG_BOUT, 3, s.v[3]), "****");
    press(menus, &s, CB_DEFAULT);
    EXPECT_STREQ(shown(CPG_BOUT, 3, s.v[3]), "**");
    EXPECT_EQ(menus.clock.unit, 20800u);
    EXPECT_EQ(s.v[5], 6) << "the default sound volume";
}

TEST_F(Config, EscapeDropsEditsAndPutsThePreviewedVolumeBack) {
    // The real page: down to the sound volume, two steps up, autosave on in the row above, then Escape.
    menus.test.script = script_parse("4:P1DOWN 8:P1DOWN 12:P1DOWN 16:P1DOWN 20:P1DOWN 24:P1RIGHT 28:P1RIGHT "
                                     "32:P1UP 36:P1RIGHT 40:ESC");
    cfg_page(menus, CPG_BOUT, &CPAGES[CPG_BOUT]);
    ASSERT_GE(g_game.ops.size(), 5u);
    EXPECT_EQ(ops(), (std::vector<int>{DOSFE_CFG_GET, DOSFE_CFG_VOLUME, DOSFE_CFG_VOLUME, DOSFE_CFG_GET,
                                       DOSFE_CFG_VOLUME}));
    // The preview is heard at 6 and then 7, and on the way out the settings' own 5 again.
    EXPECT_EQ(g_game.ops[1].second.sfx, 6);
    EXPECT_EQ(g_game.ops[2].second.sfx, 7);
    EXPECT_EQ(g_game.ops[4].second.sfx, 5);
    // Neither the volume nor the autosave switch reached the settings.
    EXPECT_EQ(g_game.live.sfx, 5);
    EXPECT_EQ(g_game.live.autosave, 0);
    EXPECT_LT(menus.test.frame, 50);
}

TEST_F(Config, TheLeaveButtonClosesThePageOnceItsPressedLookHasRunOut) {
    // Up from row 0 stays there; down to the buttons, right three times to "leave", fire.
    std::string script = "4:P1UP";
    for (int f = 8; f <= 40; f += 4) script += " " + std::to_string(f) + ":P1DOWN";
    script += " 44:P1RIGHT 48:P1RIGHT 52:P1RIGHT 56:P1PUNCH";
    menus.test.script = script_parse(script.c_str());
    cfg_page(menus, CPG_DETAIL, &CPAGES[CPG_DETAIL]);
    EXPECT_EQ(ops(), (std::vector<int>{DOSFE_CFG_GET, DOSFE_CFG_SET}));
    EXPECT_EQ(menus.config.button_frames, 0);
    EXPECT_GE(menus.test.frame, 56 + CBTN_PRESS);
    EXPECT_LT(menus.test.frame, 56 + CBTN_PRESS + 4);
}

TEST_F(Config, WithoutACallbackThePagesShowZeroAndTheButtonsDoNothing) {
    menus.host.config = nullptr;
    OptPage s;
    opt_open(menus, &s, CPG_DETAIL, &CPAGES[CPG_DETAIL]);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s.v[i], 0);
    s.row = 8;
    opt_key(menus, &s, SC_RIGHT);
    press(menus, &s, CB_DEFAULT);
    EXPECT_EQ(s.v[8], 1) << "the edit stays: nothing came back";
    EXPECT_TRUE(g_game.ops.empty());
    opt_escape(menus, &s);
    EXPECT_TRUE(g_game.ops.empty());
}

TEST(DosFeConfigMenu, UpAndDownWrapAndTheJoystickItemOnlySounds) {
    struct Case {
        int item;
        uint8_t key;
        int esc;
        int act, after;
    };
    const Case cases[] = {
        {CM_BOUT, SC_UP, 0, CMA_SOUND, CM_MAIN},
        {CM_MAIN, SC_DOWN, 0, CMA_SOUND, CM_BOUT},
        {CM_KEYS, SC_DOWN, 0, CMA_SOUND, CM_JOY},
        {CM_JOY, SC_SPACE, 0, CMA_SOUND, CM_JOY},
        {CM_BOUT, SC_SPACE, 0, CM_BOUT, CM_BOUT},
        {CM_KEYS, SC_SPACE, 0, CM_KEYS, CM_KEYS},
        {CM_DETAIL, SC_SPACE, 0, CM_DETAIL, CM_DETAIL},
        {CM_MAIN, SC_SPACE, 0, CM_MAIN, CM_MAIN},
        {CM_DETAIL, 0, 1, CM_MAIN, CM_DETAIL},
        {CM_DETAIL, SC_LEFT, 0, CMA_NONE, CM_DETAIL},
        {CM_DETAIL, SC_UP | SC_SPACE, 0, CMA_NONE, CM_DETAIL},
    };
    for (const Case& k : cases) {
        int item = k.item;
        EXPECT_EQ(cfg_menu_key(&item, k.key, k.esc), k.act) << k.item << " " << int(k.key);
        EXPECT_EQ(item, k.after) << k.item << " " << int(k.key);
    }
    EXPECT_STREQ(CFG_ITEMS[CM_JOY], "  JOYSTICK");
}

TEST(DosFeConfigKeys, AChosenKeyLeavesEveryOtherControlAndRefusedKeysAreNotTaken) {
    DosFeCfg c = settings(0, 0, 0, 0, 0);
    // Player 2's punch is 37 ("K"); player 1's attack takes it.
    EXPECT_EQ(key_assign(&c, 0, 0, 37), 1);
    EXPECT_EQ(c.key[0][0], 37);
    EXPECT_EQ(c.key[1][4], 0);
    EXPECT_EQ(c.key[1][5], 38);
    // The pause key given to a control, and a control's key given to the pause key.
    EXPECT_EQ(key_assign(&c, 2, 1, 25), 1);
    EXPECT_EQ(c.pause, 0);
    EXPECT_EQ(c.key[1][2], 25);
    EXPECT_EQ(key_assign(&c, KROW_PAUSE, 1, 34), 1);
    EXPECT_EQ(c.pause, 34);
    EXPECT_EQ(c.key[0][5], 0);
    // Escape, codes below 2, F1 to F8 and 170 are refused and change nothing; F9 and F10 can be had.
    const DosFeCfg before = c;
    for (int sc : {0, 1, 59, 62, 66, 170}) {
        EXPECT_EQ(key_assign(&c, 1, 0, sc), 0) << sc;
        EXPECT_EQ(memcmp(&c, &before, sizeof c), 0) << sc;
    }
    EXPECT_EQ(key_assign(&c, 1, 0, 67), 1);
    EXPECT_EQ(key_assign(&c, 1, 0, 171), 1);
    EXPECT_EQ(key_allowed(2), 1);
}

TEST_F(Config, TheKeyboardPageWaitsPastF1ForTheKeyItTakes) {
    KeyPage s;
    s.cfg = settings(0, 0, 0, 0, 0);
    s.row = 4; // punch
    EXPECT_EQ(keys_key(menus, &s, SC_RIGHT), 0);
    EXPECT_EQ(s.side, 1);
    EXPECT_EQ(keys_key(menus, &s, SC_SPACE), 1);
    EXPECT_EQ(s.mode, KM_RELEASE);
    key_script(menus, 57, 1); // the fire key still down
    keys_wait(menus, &s);
    EXPECT_EQ(s.mode, KM_RELEASE);
    key_script(menus, 57, 0);
    keys_wait(menus, &s);
    EXPECT_EQ(s.mode, KM_CHOOSE);
    key_script(menus, 59, 1); // F1
    keys_wait(menus, &s);
    keys_wait(menus, &s);
    EXPECT_EQ(s.mode, KM_CHOOSE);
    EXPECT_EQ(s.cfg.key[1][4], 37);
    key_script(menus, 59, 0);
    key_script(menus, 33, 1); // player 1's punch key: player 2 takes it, player 1's goes
    keys_wait(menus, &s);
    EXPECT_EQ(s.mode, KM_DONE);
    EXPECT_EQ(s.cfg.key[1][4], 33);
    EXPECT_EQ(s.cfg.key[0][4], 0);
    keys_wait(menus, &s);
    EXPECT_EQ(s.mode, KM_DONE) << "until the key is let go";
    key_script(menus, 33, 0);
    keys_wait(menus, &s);
    EXPECT_EQ(s.mode, KM_BROWSE);
    // The buttons on the keyboard page: defaults bring the keys back.
    g_game.defaults.key[1][4] = 99;
    for (int i = 0; i < 3; ++i) keys_key(menus, &s, SC_DOWN);
    EXPECT_EQ(s.row, KROW_BUTTONS);
    keys_key(menus, &s, SC_RIGHT);
    keys_key(menus, &s, SC_RIGHT);
    keys_key(menus, &s, SC_SPACE);
    EXPECT_EQ(s.cfg.key[1][4], 99);
    EXPECT_EQ(s.leaving, 0);
}

// The window is closed at this frame (a run that went astray ends here instead of at the frame limit).
constexpr int CLOSED_AT = 400;
// The window sends one quit event; the frames are counted by the record the test runs.
const TestMode* g_closing_test = nullptr;
bool g_closed = false;
int close_late(DosFeEvent* e) {
    if (g_closed || !g_closing_test || g_closing_test->frame < CLOSED_AT) return 0;
    g_closed = true;
    *e = DosFeEvent{};
    e->kind = DOSFE_EV_QUIT;
    return 1;
}

// A key pressed as the menus handed a fight to the game and let go during the fight was never seen let go
// by the menus. Back in them, the keyboard page takes the next key pressed, and Escape leaves its wait, the
// page, the configuration and, on the title, picks quit.
TEST_F(Config, AfterAFightTheKeyboardPageTakesAKeyAndEscapeLeavesItsWait) {
    menus.host.poll = close_late;
    g_closing_test = &menus.test;
    g_closed = false;
    key_script(menus, 0x25, 1); // K: down when the fight began, up during it
    menus.flow.state = FS_CONFIG;
    menus.test.script = script_parse("4:P1DOWN 10:P1PUNCH 16:P1PUNCH 22:K16 "   // keyboard, attack: U
                                     "28:P1DOWN 32:P1DOWN 36:P1DOWN 40:P1DOWN " // to the buttons
                                     "44:P1DOWN 48:P1DOWN 52:P1DOWN 56:P1RIGHT 60:P1PUNCH " // save
                                     "64:P1UP 68:P1PUNCH 74:ESC "        // the pause key's wait, left
                                     "80:ESC 86:ESC 92:ESC 98:P1PUNCH"); // page, menu, title: quit
    DosFeRevur out;
    EXPECT_EQ(dosfe_run(menus, DOSFE_RES_P1, &out), DOSFE_QUIT);
    EXPECT_EQ(menus.flow.quit, 0) << "the run was stuck until the window closed";
    menus.flow.quit = 0;
    menus.flow.state = FS_TITLE;
    const auto saved = std::find_if(g_game.ops.begin(), g_game.ops.end(),
                                    [](const auto& o) { return o.first == DOSFE_CFG_SAVE; });
    ASSERT_NE(saved, g_game.ops.end()) << "nothing was saved";
    EXPECT_EQ(saved->second.key[0][0], 0x16) << "U is player 1's attack";
    EXPECT_EQ(g_game.file.pause, 25) << "the pause key's wait was left without a key";
}

TEST(DosFeConfigKeys, NamesComeFromTheTableAndAMissingTableNamesNothing) {
    uint8_t table[KEYNAME_BYTES] = {};
    memcpy(table + 57 * KEYNAME_LEN, "SPACE", 5);
    memset(table + 58 * KEYNAME_LEN, 'X', KEYNAME_LEN); // no terminator
    char name[KEYNAME_LEN + 1];
    key_name(table, 57, name);
    EXPECT_STREQ(name, "SPACE");
    key_name(table, 58, name);
    EXPECT_STREQ(name, "XXXXXXXXXX");
    key_name(table, 0, name);
    EXPECT_STREQ(name, "");
    key_name(nullptr, 57, name);
    EXPECT_STREQ(name, "");
}
