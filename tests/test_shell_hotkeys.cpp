// The key dispatch on a loaded demo fight: which rule takes a key in each state and situation, the hotkeys
// and what they save, and the developer keys of a command-line fight.
#include "shell/hotkeys.h"

#include "game/fe_input.h"
#include "game/input.h"
#include "game/keymap.h"
#include "match/modes.h"
#include "match_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zv;
using matchtest::MatchTest;

namespace {

// Written by the host callbacks that SetUp installs and zeroed there, so each test counts its own
// saves and applies. They live at file level because those lambdas capture nothing.
int g_saves = 0, g_applies = 0;

// The SDL scan code of a key on a US keyboard, as the platform would report it with the key code.
int scan_of(int key) {
    // The letters follow each other from 4, so 'p' gives 4 + 15 = 19. The digits run 1 to 9 from
    // 30, with '0' after them at 39, which is why it has its own case below.
    if (key >= 'a' && key <= 'z') return 4 + key - 'a';
    if (key >= '1' && key <= '9') return 30 + key - '1';
    // A key code with the KC_POS bit carries its scan code in the remaining bits, so no table is
    // needed for it. A key that matches nothing here gets 0, and the dispatch then has only the
    // key code to go by.
    if (key & KC_POS) return key & ~KC_POS;
    switch (key) {
    case '0': return 39;
    case KC_RETURN: return 40;
    case KC_ESCAPE: return 41;
    case KC_SPACE: return 44;
    case KC_MINUS: return 45;
    case KC_EQUALS: return 46;
    case KC_COMMA: return 54;
    case KC_PERIOD: return 55;
    case KC_DELETE: return 76;
    default: return 0;
    }
}

// Key slots of a player in screen order.
constexpr int PUNCH = 4, KICK = 5;
// PC scan codes.
constexpr uint8_t PC_ESCAPE = 1, PC_P = 25, PC_X = 45;

class Hotkeys : public MatchTest {
  protected:
    // The base class goes first because the rest overwrites globals on top of its loaded fight.
    // The virtual dos_data() picks the key layout here, so a derived fixture changes it with one
    // override.
    void SetUp() override {
        MatchTest::SetUp();
        memcpy(g_keys, dos_data() ? KEYS_DOS : KEYS_VEKTRA, sizeof g_keys);
        keys_apply();
        g_tap[0] = g_tap[1] = 0;
        g_saves = g_applies = 0;
        // Saving and applying only count, and nothing is written to disk. The save reports
        // success, so the dispatch sees a host that works.
        g_host.cfg_save = [] {
            ++g_saves;
            return true;
        };
        g_host.cfg_apply = [](Game&) { ++g_applies; };
        g_music_on = g_sfx_on = 1;
        g_pause_key = PAUSE_KEY_DEFAULT;
    }
    // Key layout, taps, latch, switches and host hooks are globals that outlive the fixture. They
    // go back to the Vektra layout and the defaults even after a DOS test, so the next test
    // doesn't inherit them.
    void TearDown() override {
        g_host = GameHost{};
        memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
        keys_apply();
        g_tap[0] = g_tap[1] = 0;
        memset(g_fe_latch, 0, sizeof g_fe_latch);
        g_music_on = g_sfx_on = 1;
        g_pause_key = PAUSE_KEY_DEFAULT;
        MatchTest::TearDown();
    }
    // Gives the result of key_dispatch unchanged: 0, KEY_TITLE or KEY_QUIT in these tests. A
    // caller that must send a key without a scan code calls key_dispatch itself.
    unsigned press(int key, int mod = 0) { return key_dispatch(g, key, scan_of(key), mod); }
    // A fight started from the command line.
    void debug_fight(int cpu1, int cpu2, int arena = 4) {
        // On failure ASSERT_TRUE returns without a value, so this helper and the next have to stay
        // void.
        ASSERT_TRUE(begin_match(g, 3, 5, arena, cpu1, cpu2));
        g.flow.debug_revur = 1;
    }
    // A bout of a front-end mode (versus).
    void mode_fight(int cpu1, int cpu2) {
        ASSERT_TRUE(begin_match(g, 3, 5, 4, cpu1, cpu2));
        // Set after begin_match, and debug_revur is left alone, so the function keys act as the
        // player's detail switches and not as the developer's keys.
        g.flow.fe_mode = 2;
    }
};

// The same fight and helpers with the DOS key layout. Tests that need DOS-only rules, such as the
// skin switches or the DOS menus, derive from this one.
class HotkeysDos : public Hotkeys {
  protected:
    bool dos_data() const override { return true; }
};

} // namespace

TEST_F(Hotkeys, AKeyBoundToAHumanInTheFightViewIsOnlyATap) {
    // Player 1 punches with P and kicks with X, and moves up with Escape.
    g_keys[2] = PC_ESCAPE;
    g_keys[4] = PC_P;
    g_keys[5] = PC_X;
    keys_apply();
    debug_fight(0, 1);
    EXPECT_EQ(press('p'), 0u);
    EXPECT_EQ(press('x'), 0u);
    EXPECT_EQ(g.flow.revur_paused, 0) << "P is player 1's punch, not the pause";
    EXPECT_EQ(g_sfx_on, 1) << "X is player 1's kick, not the effects switch";
    // Slots are bit numbers in the tap mask: punch 4 and kick 5 give 16 + 32 = 48. Both taps stay
    // pending because no tick has read them yet.
    EXPECT_EQ(g_tap[0], (1u << PUNCH) | (1u << KICK));
    EXPECT_EQ(g_tap[1], 0u);
    // Escape is never a player's key here: with no menus loaded it ends the program.
    EXPECT_EQ(press(KC_ESCAPE), unsigned(KEY_QUIT));

    // A CPU player's key is free for the hotkeys on Vektra data, and so is a human's in the viewer.
    g_tap[0] = 0;
    // With both sides played by the CPU, P is bound to nobody who can use it and falls through to
    // the pause. X is then tried with the human back but the viewer open, where the binding
    // doesn't count either.
    g.revur.p[0].cpu = 1;
    EXPECT_EQ(press('p'), unsigned(KEY_TITLE));
    EXPECT_EQ(g.flow.revur_paused, 1);
    g.revur.p[0].cpu = 0;
    g.flow.game = 0;
    EXPECT_EQ(press('x'), unsigned(KEY_TITLE));
    EXPECT_EQ(g_sfx_on, 0);
    EXPECT_EQ(g_tap[0], 0u);
}

TEST_F(HotkeysDos, AKeyOfEitherPlayerIsSwallowedEvenForTheCpu) {
    debug_fight(1, 1);
    // The DOS keys: P is player 2's kick, X player 1's key away from the opponent.
    for (int game : {1, 0}) {
        // Neither the CPU players nor the viewer (game 0) frees a bound key on DOS data. The
        // return value is 0 and no hotkey runs, unlike the Vektra case above.
        g.flow.game = game;
        g_tap[0] = g_tap[1] = 0;
        EXPECT_EQ(press('p'), 0u);
        EXPECT_EQ(press('x'), 0u);
        EXPECT_EQ(g.flow.revur_paused, 0) << "game " << game;
        EXPECT_EQ(g_sfx_on, 1) << "game " << game;
    }
    // A key nobody uses is still a developer key; B and N are players' keys on DOS data.
    g.flow.game = 1;
    EXPECT_EQ(press('b'), 0u);
    EXPECT_EQ(g.flow.show_bg, 1);
    // R is bound to no one in this layout, so it reaches the developer keys and turns ring-outs
    // from 1 to 0.
    EXPECT_EQ(press('r'), unsigned(KEY_TITLE));
    EXPECT_EQ(g.match.ringouts, 0);
}

// The rows build on each other: each holds all seven details after its key and every key before
// it. F5 is the only one with three values, going 2, 0, 1, 2 on the fifth detail. The others flip
// between 0 and 1, and the sixth detail has no key here.
TEST_F(Hotkeys, FunctionKeysChangeTheDetailsAtOnceWithoutSaving) {
    mode_fight(0, 1);
    struct Case {
        int key;
        int det[7];
    } cases[] = {
        {KC_F1, {0, 1, 1, 1, 2, 2, 1}}, {KC_F2, {0, 1, 0, 1, 2, 2, 1}}, {KC_F3, {0, 0, 0, 1, 2, 2, 1}},
        {KC_F4, {0, 0, 0, 0, 2, 2, 1}}, {KC_F5, {0, 0, 0, 0, 0, 2, 1}}, {KC_F5, {0, 0, 0, 0, 1, 2, 1}},
        {KC_F5, {0, 0, 0, 0, 2, 2, 1}}, {KC_F6, {0, 0, 0, 0, 2, 2, 0}}, {KC_F1, {1, 0, 0, 0, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(press(c.key), unsigned(KEY_TITLE));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(g_cfg.det[i], c.det[i]) << "key " << (c.key & 0xff) << " detail " << i + 1;
    }
    EXPECT_EQ(g_cfg.wide, 0) << "F6 switches the background on Vektra data";
    EXPECT_EQ(g_saves, 0);
    // A flipped switch that read 2 from the file comes back as 1.
    g_cfg.det[0] = 2;
    // Any value but 0 counts as on, so 2 turns to 0 and the next press gives 1. The odd value
    // never returns.
    press(KC_F1);
    EXPECT_EQ(g_cfg.det[0], 0);
    press(KC_F1);
    EXPECT_EQ(g_cfg.det[0], 1);
    // In a command-line fight the keys are the developer's: F2 and F6 do nothing there.
    g.flow.debug_revur = 1;
    // F1 is left out of this check because in a command-line fight it switches to the viewer.
    const Config before = g_cfg;
    EXPECT_EQ(press(KC_F2), 0u);
    EXPECT_EQ(press(KC_F6), 0u);
    EXPECT_EQ(memcmp(before.det, g_cfg.det, sizeof before.det), 0);
}

// Each switch starts at 1 and is pressed twice, so it goes to 0 and back, and each press must save
// once: six saves in all. The member pointer lets one loop check all three fields.
TEST_F(HotkeysDos, SkinSwitchesAreSavedAtOnceAndF6IsTheWideScreen) {
    mode_fight(0, 1);
    struct Case {
        int key;
        int Config::*field;
    } cases[] = {{KC_F9, &Config::banktex}, {KC_F8, &Config::bankmatch}, {KC_F7, &Config::widefill}};
    int saves = 0;
    for (const Case& c : cases)
        for (int expect : {0, 1}) {
            EXPECT_EQ(press(c.key), unsigned(KEY_TITLE));
            // The low byte is the scan code, and F1's is 58, so F9 prints as 66 - 57 = 9. The
            // minus binds tighter than the stream operator.
            EXPECT_EQ(g_cfg.*c.field, expect) << "key F" << (c.key & 0xff) - 57;
            EXPECT_EQ(g_saves, ++saves);
        }
    EXPECT_EQ(press(KC_F6), unsigned(KEY_TITLE));
    EXPECT_EQ(g_cfg.wide, 1);
    // The background detail that F6 flips on Vektra data must keep its value here, as the same key
    // changes only the wide screen.
    EXPECT_EQ(g_cfg.det[6], 1);
    EXPECT_EQ(g_saves, saves) << "the wide screen is not saved";
}

// On Vektra data the three keys fall through all rules: they return 0, leave the fields at 1 and
// save nothing.
TEST_F(Hotkeys, SkinSwitchesAreOnlyForDosData) {
    mode_fight(0, 1);
    for (int key : {KC_F7, KC_F8, KC_F9}) EXPECT_EQ(press(key), 0u);
    EXPECT_EQ(g_cfg.banktex, 1);
    EXPECT_EQ(g_cfg.bankmatch, 1);
    EXPECT_EQ(g_cfg.widefill, 1);
    EXPECT_EQ(g_saves, 0);
}

// From the starting volume 6, four steps down give 2, and five more stop at 0 instead of -3. Then
// three up give 3, four give 7, and six stop at 10 instead of 13.
TEST_F(Hotkeys, MusicVolumeStaysWithinItsRangeAndEveryStepIsSaved) {
    mode_fight(0, 1);
    struct Case {
        int key;
        int presses;
        int music;
    } cases[] = {
        {KC_MINUS, 4, 2}, {KC_KP_MINUS, 5, 0}, {KC_EQUALS, 3, 3}, {KC_PLUS, 4, 7}, {KC_KP_PLUS, 6, 10}};
    int steps = 0;
    for (const Case& c : cases) {
        for (int k = 0; k < c.presses; ++k) EXPECT_EQ(press(c.key), unsigned(KEY_TITLE));
        // A press at either limit still saves and applies, so the expected count grows by every
        // press, 22 by the end, and not by the steps that changed the volume.
        steps += c.presses;
        EXPECT_EQ(g_cfg.music, c.music) << "key " << c.key;
        EXPECT_EQ(g_saves, steps);
        EXPECT_EQ(g_applies, steps);
    }
    EXPECT_EQ(press('m'), unsigned(KEY_TITLE));
    EXPECT_EQ(g_music_on, 0);
    EXPECT_EQ(g_saves, steps) << "music on and off is not a setting";
}

// Each row says whether its key flips full screen, and the expected value is carried along by XOR.
// With Return either modifier bit, 0x0100 or 0x0200, is enough on its own, while Shift or no
// modifier does nothing.
TEST_F(Hotkeys, FullScreenByF11OrAltEnterInEveryState) {
    mode_fight(0, 1);
    struct Case {
        int state;
        int key, mod;
        int flips;
    } cases[] = {
        {ST_REVUR, KC_F11, 0, 1},        {ST_REVUR, KC_RETURN, 0x0100, 1},   {ST_REVUR, KC_RETURN, 0x0200, 1},
        {ST_REVUR, KC_RETURN, 0, 0},     {ST_REVUR, KC_RETURN, KM_SHIFT, 0}, {ST_FE3D, KC_F11, 0, 1},
        {ST_FE3D, KC_RETURN, KM_ALT, 1}, {ST_VIDEO, KC_F11, 0, 1},           {ST_VIDEO, 'a', 0, 0},
    };
    int full = 0, saves = 0;
    for (const Case& c : cases) {
        // Only the state number is set, with no clip or menu started, since the dispatch chooses
        // its rule by that number.
        g.flow.state = c.state;
        key_dispatch(g, c.key, scan_of(c.key), c.mod);
        full ^= c.flips;
        saves += c.flips;
        EXPECT_EQ(g_cfg.fullscreen, full) << "state " << c.state << " key " << c.key << " mod " << c.mod;
        EXPECT_EQ(g_saves, saves);
        EXPECT_EQ(g_applies, saves);
        EXPECT_EQ(g.flow.state, c.state) << "full screen leaves a clip or the menus where they are";
    }
}

// g_fe_ok decides between the two exits. At 0 Escape returns KEY_QUIT and logs no entry; at 1 it
// returns 0 and logs one entry into the menus, with entry number 0.
TEST_F(Hotkeys, EscapeGoesBackToTheMenusOrEndsTheProgramWithoutThem) {
    debug_fight(0, 1);
    EXPECT_EQ(press(KC_ESCAPE), unsigned(KEY_QUIT));
    EXPECT_EQ(g_exit.fe_entries, 0);
    g_fe_ok = 1;
    EXPECT_EQ(press(KC_ESCAPE), 0u);
    EXPECT_EQ(g_exit.fe_entries, 1);
    EXPECT_EQ(g_exit.fe_entry, 0);
}

// Two presses with different meanings. While the prompt is on, Escape closes it and the match ends
// normally; with it off, the same key records an abort. Both lead to ST_DOSFE.
TEST_F(HotkeysDos, EscapeAnswersTheContinuePromptOrAbortsToTheDosMenus) {
    g_dos_fe = 1;
    g.match.dos_cont = 3;
    mode_fight(0, 1);
    g.flow.fe_mode = 1;
    dcont_start(g, 1);
    ASSERT_EQ(g.dcont.on, 1);
    EXPECT_EQ(press(KC_ESCAPE), 0u);
    EXPECT_EQ(g.dcont.on, 0);
    EXPECT_NE(g.match.dos_result, DOSFE_RES_ABORT) << "a no to the prompt is a finished match";
    EXPECT_EQ(g.flow.state, ST_DOSFE);

    // The first Escape left the fight and set a result, so both are put back before the second
    // press. Otherwise it would go to the menus' state and the abort could not be told from the
    // old result.
    g.flow.state = ST_REVUR;
    g.match.dos_result = DOSFE_RES_NONE;
    EXPECT_EQ(press(KC_ESCAPE), 0u);
    EXPECT_EQ(g.match.dos_result, DOSFE_RES_ABORT);
    EXPECT_EQ(g.flow.state, ST_DOSFE);
}

// The dispatch asks for the common hotkeys first, then for this mode's own short list, and never
// gets to the developer keys although debug_revur is on. That is why R and Home return 0 and
// change nothing.
TEST_F(HotkeysDos, AFightOfTheDosMenusTakesOnlyItsOwnKeys) {
    g_dos_fe = 1;
    mode_fight(1, 1);
    g.flow.fe_mode = 1;
    g.flow.debug_revur = 1; // the developer keys stay out all the same
    EXPECT_EQ(press('r'), 0u);
    EXPECT_EQ(g.match.ringouts, 1);
    EXPECT_EQ(press(KC_HOME), 0u);
    EXPECT_EQ(g.cam.fixed_view, 0);
    EXPECT_EQ(press(KC_MINUS), unsigned(KEY_TITLE)) << "the common hotkeys come first";
    EXPECT_EQ(g_cfg.music, 5);
    // The configured pause key (F12 by default), the Pause key; X switches the effects.
    for (int key : {KC_F12, KC_PAUSE}) {
        EXPECT_EQ(press(key), unsigned(KEY_TITLE));
        EXPECT_EQ(g.flow.revur_paused, 1);
        press(key);
        EXPECT_EQ(g.flow.revur_paused, 0);
    }
    // The setting holds a PC scan code, not an SDL one. Once F1 is the pause key, F12 has no
    // meaning left: it returns 0 and the pause stays on.
    g_pause_key = 59; // F1
    EXPECT_EQ(press(KC_F1), unsigned(KEY_TITLE));
    EXPECT_EQ(g.flow.revur_paused, 1);
    EXPECT_EQ(press(KC_F12), 0u);
    EXPECT_EQ(g.flow.revur_paused, 1);
}

// With the same default setting as in the DOS test, F12 is ignored on Vektra data, while the Pause
// key works on both.
TEST_F(Hotkeys, TheDosPauseKeyIsOnlyForDosData) {
    mode_fight(0, 1);
    EXPECT_EQ(press(KC_F12), 0u);
    EXPECT_EQ(g.flow.revur_paused, 0);
    EXPECT_EQ(press(KC_PAUSE), unsigned(KEY_TITLE));
    EXPECT_EQ(g.flow.revur_paused, 1);
}

// Mode 0 with two CPU players is a demo, and its rule comes before the full-screen key: F11 ends
// the demo and full screen stays 0. The way out is logged with or without menus, but only with
// them does fe_mode become -1.
TEST_F(Hotkeys, AnyKeyEndsADemoEvenFullScreen) {
    for (int fe_ok : {0, 1}) {
        mode_fight(1, 1);
        g.flow.fe_mode = 0;
        g_fe_ok = fe_ok;
        // Emptied in each pass, so that the count of entries is 1 both times.
        g_exit = ExitLog{};
        EXPECT_EQ(press(KC_F11), 0u);
        EXPECT_EQ(g_cfg.fullscreen, 0);
        EXPECT_EQ(g_exit.fe_entries, 1);
        EXPECT_EQ(g_exit.fe_entry, 0);
        if (fe_ok) {
            EXPECT_EQ(g.flow.fe_mode, -1);
        }
    }
}

// P is a player's key in this layout and would be swallowed in an ordinary fight. In a demo it
// ends the run, so the demo rule must come before the players' keys.
TEST_F(HotkeysDos, AnyKeyEndsADemoOfTheDosMenus) {
    g_dos_fe = 1;
    mode_fight(1, 1);
    g.flow.fe_mode = 0;
    EXPECT_EQ(press('p'), 0u);
    EXPECT_EQ(g.flow.state, ST_DOSFE);
    EXPECT_EQ(g.match.dos_result, DOSFE_RES_ABORT);
}

// A skip needs all of this at once: a tournament, two CPU players, no automated run and a key
// other than Escape. The test breaks one condition at a time and expects no result logged, then
// meets them all.
TEST_F(Hotkeys, AKeySkipsATournamentBoutOfTwoCpuPlayers) {
    mode_fight(1, 1);
    g.tournament.tour = 1;
    g.flow.fe_mode = 4;
    g.match.match_over_t = 40;
    // Escape is not a skip (nor a player's key): it leaves for the program's end here.
    EXPECT_EQ(press(KC_ESCAPE), unsigned(KEY_QUIT));
    EXPECT_EQ(g_exit.tour_results, 0);
    {
        // The inner block limits the variable to one press; the skip further down works only once
        // it is gone.
        zvtest::EnvVar autotest("ZV_AUTOTEST");
        press('a');
        EXPECT_EQ(g_exit.tour_results, 0) << "an automated run plays every bout";
    }
    g.revur.p[0].cpu = 0;
    press('z');
    EXPECT_EQ(g_exit.tour_results, 0) << "a human is in the bout";
    g.revur.p[0].cpu = 1;
    EXPECT_EQ(press('a'), 0u);
    EXPECT_EQ(g_exit.tour_results, 1);
    // Either side may be named the winner, so the test accepts both. The end-of-match timer, set
    // to 40 above, must be back at 0 after the skip.
    EXPECT_TRUE(g_exit.tour_winner == 0 || g_exit.tour_winner == 1);
    EXPECT_EQ(g.match.match_over_t, 0);
}

// Player 2 is a CPU player here, and K would otherwise fall through as in the first test. With the
// challenger setting on, it opens menu entry 4 and leaves no tap behind.
TEST_F(Hotkeys, PlayerTwosPunchCallsTheChallengerBeforeItIsATap) {
    ASSERT_TRUE(begin_match(g, 3, 5, 4, 0, 1));
    g.flow.fe_mode = 1;
    g_cfg.challenger = 1;
    EXPECT_EQ(press('k'), 0u);
    EXPECT_EQ(g_exit.fe_entry, 4) << "the two-player selection";
    EXPECT_EQ(g_tap[1], 0u);
}

TEST_F(Hotkeys, TheMenusLatchEveryKeyAndTakeOnlyTheCommonHotkeys) {
    g.flow.state = ST_FE3D;
    // Without a scan code the dispatch has to ask the host for one, as the latch is indexed by
    // scan code. The KC_UP press below passes 0 and depends on this hook.
    g_host.key_scan = scan_of;
    EXPECT_EQ(press('f'), 0u);
    EXPECT_EQ(g_fe_latch[scan_of('f')], 1);
    // A controller's key arrives without a scan code.
    EXPECT_EQ(key_dispatch(g, KC_UP, 0, 0), 0u);
    EXPECT_EQ(g_fe_latch[scan_of(KC_UP)], 1);
    EXPECT_EQ(press('p'), 0u);
    EXPECT_EQ(g.flow.revur_paused, 0);
    EXPECT_EQ(press(KC_ESCAPE), 0u) << "Escape belongs to the menus' script";
    EXPECT_EQ(g_fe_latch[scan_of(KC_ESCAPE)], 1);
    EXPECT_EQ(g_exit.fe_entries, 0);
    // A common hotkey does both things: it switches the music and is still latched for the menus.
    EXPECT_EQ(press('m'), unsigned(KEY_TITLE));
    EXPECT_EQ(g_music_on, 0);
    EXPECT_EQ(g_fe_latch[scan_of('m')], 1);
}

// N steps the arena from 10 to 11, then wraps to 0 and goes on to 1. Fighters wrap inside 1 to 12:
// keys 1 and 2 step player 1 down and up, 9 and 0 player 2.
TEST_F(Hotkeys, DeveloperKeysCycleArenasAndFighters) {
    debug_fight(1, 1, 10);
    const int arenas[] = {11, 0, 1};
    for (int a : arenas) {
        g.revur.p[0].health = 1;
        EXPECT_EQ(press('n'), unsigned(KEY_TITLE));
        EXPECT_EQ(g.assets->arena.id, a);
        EXPECT_EQ(g.assets->fighter[0].id, 3);
        EXPECT_EQ(g.assets->fighter[1].id, 5);
        EXPECT_GT(g.revur.p[0].health, 1) << "the fight restarted";
        // A reload replaces the fighter data, so the player's mesh pointer has to be set to the
        // new parts, or the fight would draw from the old ones.
        EXPECT_EQ(g.revur.p[0].mesh, g.assets->fighter[0].parts);
    }
    // The demo's fighters are 1 to 12; 0 and 13 are skipped both ways.
    struct Case {
        int key;
        int p1, p2;
    } cases[] = {{'2', 4, 5}, {'1', 3, 5}, {'0', 3, 6}, {'9', 3, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(press(c.key), unsigned(KEY_TITLE));
        EXPECT_EQ(g.assets->fighter[0].id, c.p1) << char(c.key);
        EXPECT_EQ(g.assets->fighter[1].id, c.p2) << char(c.key);
    }
    // Puts both fighters at an end of the range: 2 takes player 1 from 12 to 1, 9 takes player 2
    // from 1 to 12, and 1 takes player 1 back from 1 to 12.
    ASSERT_TRUE(reload_match(g, 12, 1, 1));
    press('2');
    EXPECT_EQ(g.assets->fighter[0].id, 1);
    press('9');
    EXPECT_EQ(g.assets->fighter[1].id, 12);
    press('1');
    EXPECT_EQ(g.assets->fighter[0].id, 12);
    EXPECT_EQ(g.revur.p[0].cpu, 1) << "control stays with the sides";
    EXPECT_EQ(g.flow.game, 1);
}

TEST_F(Hotkeys, DeveloperKeysOfTheFightView) {
    debug_fight(0, 1);
    Revur& f = g.revur;
    EXPECT_EQ(press(KC_F3), unsigned(KEY_TITLE));
    EXPECT_EQ(f.p[1].cpu, 0);
    EXPECT_EQ(press(KC_F4), unsigned(KEY_TITLE));
    EXPECT_EQ(f.p[0].cpu, 1);
    EXPECT_EQ(press('r'), unsigned(KEY_TITLE));
    // The switch is kept twice, in the match and in the running fight, and one press must change
    // both or the two would disagree.
    EXPECT_EQ(g.match.ringouts, 0);
    EXPECT_EQ(f.ringouts, 0);
    press('r');
    EXPECT_EQ(g.match.ringouts, 1);
    EXPECT_EQ(f.ringouts, 1);
    EXPECT_EQ(press('b'), unsigned(KEY_TITLE));
    EXPECT_EQ(g.flow.show_bg, 0);

    // Every value is moved away from its starting state first, so that each check after F5 shows a
    // real reset.
    g.match.round = 3;
    f.p[0].wins = 1;
    f.p[1].wins = 2;
    f.p[0].health = 5;
    g.match.match_over_t = 50;
    EXPECT_EQ(press(KC_F5), unsigned(KEY_TITLE));
    EXPECT_EQ(g.match.round, 1);
    EXPECT_EQ(f.p[0].wins + f.p[1].wins, 0);
    EXPECT_EQ(g.match.match_over_t, 0);
    EXPECT_GT(f.p[0].health, 5);

    // F1 to the viewer and back; the fight view's camera is set again on the way back.
    g.cam.yaw = 2, g.cam.pitch = 1, g.cam.dist = 9;
    EXPECT_EQ(press(KC_F1), unsigned(KEY_TITLE));
    EXPECT_EQ(g.flow.game, 0);
    EXPECT_EQ(g.cam.dist, 9);
    press(KC_F1);
    EXPECT_EQ(g.flow.game, 1);
    EXPECT_FLOAT_EQ(g.cam.yaw, -1.5708f);
    EXPECT_FLOAT_EQ(g.cam.pitch, 0.28f);
    EXPECT_FLOAT_EQ(g.cam.dist, 3.6f);
    // A key that is nobody's and no hotkey does nothing.
    EXPECT_EQ(press('j'), 0u);
}

// The table gives the rules by column. Column 0 is an angle with steps of 5 that wraps: 358 + 5 =
// 363 becomes 3, and 5 - 5 = 0 becomes 360. Column 1 stops at 30 and 80. Column 2, the distance,
// moves by 1 and stops at 2 and 8. With Shift the steps are 2, 2 and 0.1.
TEST_F(Hotkeys, FixedCameraKeysKeepTheirLimitsAndWrap) {
    debug_fight(1, 1);
    Camera& c = g.cam;
    EXPECT_EQ(press(KC_HOME), unsigned(KEY_TITLE));
    EXPECT_EQ(c.fixed_view, 1);
    // The view index runs 8 to 15 and wraps both ways.
    c.fixed_k = 15;
    press(KC_INSERT);
    EXPECT_EQ(c.fixed_k, 8);
    press(KC_DELETE);
    EXPECT_EQ(c.fixed_k, 15);
    press(KC_DELETE);
    EXPECT_EQ(c.fixed_k, 14);
    // View 14 is row 14 - 8 = 6 of the table, since the view numbers start at 8.
    float* v = c.fixed[6];
    struct Case {
        int key, mod;
        float start, expect;
        int column;
    } cases[] = {
        {KC_PAGEUP, 0, 3.5f, 2.5f, 2}, {KC_PAGEUP, 0, 2.5f, 2, 2},        {KC_PAGEUP, KM_SHIFT, 3, 2.9f, 2},
        {KC_PAGEDOWN, 0, 7.5f, 8, 2},  {KC_PAGEDOWN, 0x0002, 7, 7.1f, 2}, {KC_RIGHT, 0, 100, 105, 0},
        {KC_RIGHT, 0, 358, 3, 0},      {KC_RIGHT, 0, 355, 360, 0},        {KC_LEFT, 0, 5, 360, 0},
        {KC_LEFT, 0, 3, 358, 0},       {KC_LEFT, KM_SHIFT, 1, 359, 0},    {KC_RIGHT, KM_SHIFT, 359, 1, 0},
        {KC_DOWN, 0, 50, 55, 1},       {KC_DOWN, 0, 78, 80, 1},           {KC_UP, 0, 32, 30, 1},
        {KC_UP, KM_SHIFT, 40, 38, 1},  {KC_DOWN, KM_SHIFT, 79, 80, 1},
    };
    for (const Case& k : cases) {
        // The start value is written straight into the view, so the rows don't depend on each
        // other.
        v[k.column] = k.start;
        EXPECT_EQ(press(k.key, k.mod), unsigned(KEY_TITLE));
        EXPECT_NEAR(v[k.column], k.expect, 1e-4) << "key " << (k.key & 0xff) << " from " << k.start;
    }
    EXPECT_FLOAT_EQ(c.fixed[0][0], 96) << "only the chosen view changes";
    // The angles stay while the fixed camera is off or a second human plays.
    v[0] = 100, v[1] = 50;
    c.fixed_view = 0;
    EXPECT_EQ(press(KC_RIGHT), 0u);
    EXPECT_EQ(press(KC_UP), 0u);
    c.fixed_view = 1;
    // The second human alone blocks the angles, with the fixed camera on. Calling fixed_view_key
    // directly shows its own answer, 0 for not taken, without later rules of the dispatch.
    g.revur.p[1].cpu = 0;
    EXPECT_EQ(fixed_view_key(g, KC_LEFT, 0), 0);
    EXPECT_EQ(fixed_view_key(g, KC_DOWN, 1), 0);
    EXPECT_EQ(v[0], 100);
    EXPECT_EQ(v[1], 50);
    EXPECT_EQ(fixed_view_key(g, KC_PAGEDOWN, 0), 1) << "the distance has no such condition";
}

TEST_F(Hotkeys, ViewerKeysStepClipsTimesAndFighters) {
    debug_fight(1, 1);
    g.flow.game = 0;
    Fighter& a = g.assets->fighter[0];
    Fighter& b = g.assets->fighter[1];
    const int n = a.anim.nclips;
    ASSERT_GT(n, 2);
    // Starting on the last clip makes the first step wrap to 0 and the step back return to n - 1.
    // Both fighters' times restart at 0 with the clip.
    a.clip = n - 1;
    a.time = b.time = 0.5f;
    EXPECT_EQ(press(KC_RIGHT), unsigned(KEY_TITLE));
    EXPECT_EQ(a.clip, 0);
    EXPECT_EQ(a.time, 0);
    EXPECT_EQ(b.time, 0);
    press(KC_LEFT);
    EXPECT_EQ(a.clip, n - 1);
    // The second fighter follows the first one's clip number, taken modulo its own count because
    // it may have fewer clips.
    EXPECT_EQ(b.clip, (n - 1) % b.anim.nclips);

    press(KC_PERIOD);
    press(KC_PERIOD);
    EXPECT_FLOAT_EQ(a.time, 2.0f / 48);
    EXPECT_FLOAT_EQ(b.time, 2.0f / 48);
    // Each press moves 1/48 of a second. Two forward and three back would end at -1/48, so the
    // time must stop at 0.
    for (int k = 0; k < 3; ++k) press(KC_COMMA);
    EXPECT_EQ(a.time, 0);
    EXPECT_EQ(b.time, 0);

    EXPECT_EQ(press(KC_SPACE), unsigned(KEY_TITLE));
    EXPECT_EQ(g.flow.paused, 1);
    press(KC_SPACE);
    EXPECT_EQ(g.flow.paused, 0);

    struct Case {
        int key;
        int p1, p2;
    } cases[] = {{KC_UP, 4, 5}, {KC_DOWN, 3, 5}, {KC_PAGEUP, 3, 6}, {KC_PAGEDOWN, 3, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(press(c.key), unsigned(KEY_TITLE));
        EXPECT_EQ(g.assets->fighter[0].id, c.p1) << (c.key & 0xff);
        EXPECT_EQ(g.assets->fighter[1].id, c.p2) << (c.key & 0xff);
        EXPECT_EQ(g.flow.game, 0) << "the viewer stays";
    }
    // The fight view's keys are not the viewer's.
    EXPECT_EQ(press('2'), 0u);
    EXPECT_EQ(press(KC_F5), 0u);
    EXPECT_EQ(press(KC_HOME), 0u);
    EXPECT_EQ(g.cam.fixed_view, 0);
}

// Even Escape returns 0 here, not KEY_QUIT, and logs no way into the menus: these states keep the
// keys from the hotkeys. F11 is the difference between them, as it works during a clip but not in
// the credits.
TEST_F(Hotkeys, ClipsAndCreditsTakeEveryOtherKeyForThemselves) {
    mode_fight(0, 1);
    for (int state : {ST_VIDEO, ST_CREDITS}) {
        g.flow.state = state;
        for (int key : {int('p'), int('m'), int(KC_MINUS), int(KC_ESCAPE), int(KC_SPACE)})
            EXPECT_EQ(press(key), 0u);
        EXPECT_EQ(g.flow.revur_paused, 0);
        EXPECT_EQ(g_music_on, 1);
        EXPECT_EQ(g_cfg.music, 6);
        EXPECT_EQ(g_exit.fe_entries, 0);
        EXPECT_EQ(g.flow.state, state);
    }
    g.flow.state = ST_CREDITS;
    EXPECT_EQ(press(KC_F11), 0u);
    EXPECT_EQ(g_cfg.fullscreen, 0) << "the credits take no full-screen key";
}

TEST_F(Hotkeys, ASetTheDataLacksLeavesTheFightAsItWas) {
    debug_fight(1, 1);
    for (int arena : {4, 0x2f}) {
        // One thing is missing in each pass: fighter 77 with a good arena, then arena 0x2f with a
        // good fighter 6. In the second pass player 2 must still be fighter 5, so nothing may be
        // replaced before the whole set is loaded.
        const int fighter = arena == 4 ? 77 : 6;
        EXPECT_EQ(reload_match(g, 3, fighter, arena), 0);
        EXPECT_EQ(g.assets->arena.id, 4);
        EXPECT_EQ(g.assets->fighter[0].id, 3);
        EXPECT_EQ(g.assets->fighter[1].id, 5);
        EXPECT_EQ(g.revur.p[1].mesh, g.assets->fighter[1].parts);
        EXPECT_GT(g.revur.p[1].nmesh, 0);
    }
    // The old data must still be playable, not just have the right numbers, so the fight runs on
    // until the round is more than 10 ticks old, within 200 ticks.
    EXPECT_GT(tick_until([&] { return g.revur.round_age > 10; }, 200), 0) << "the fight goes on";
}
