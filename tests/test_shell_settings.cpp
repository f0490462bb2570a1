// The preferences folder and the settings put to work in the fight.
#include "game/config.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/match.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <memory>

#include <cstring>

using namespace zv;

// Checks how a preferences path is put together and how the global settings reach a Game. The
// second test fills g_cfg and g_keys, runs cfg_apply_game once per edition and reads the results
// back from the match, the Revur state and the scancode table. Those globals outlive a test, so it
// ends by putting them back.
TEST(ShellSettings, PreferencesPaths) {
    EXPECT_EQ(pref_join("/tmp/p", "/home/u/.local/share/Zarvok/Vektra/", "options.cfg"),
              "/tmp/p/options.cfg");
    // With a null first folder the second is used, and its trailing slash is not doubled.
    EXPECT_EQ(pref_join(nullptr, "/home/u/.local/share/Zarvok/DOS/", "hang.txt"),
              "/home/u/.local/share/Zarvok/DOS/hang.txt");
    EXPECT_EQ(pref_join(nullptr, nullptr, "hiscores.dat"), "hiscores.dat");
}

TEST(ShellSettings, ApplyReachesTheFight) {
    auto game = std::make_unique<Game>();
    Game& g = *game;
    g_cfg = Config{};
    g_cfg.ringouts = 0;
    g_cfg.difficulty = 6;
    g_cfg.hc[0] = 1;
    g_cfg.hc[1] = 7;
    g_cfg.speed = 3;
    g_cfg.ring_guard = 0;
    g_cfg.input_buffer = 9;
    memcpy(g_keys, KEYS_DOS, sizeof g_keys);
    for (int dos : {0, 1}) {
        g_dos = dos;
        // A fresh Revur keeps values applied in the first pass from satisfying the second pass's
        // checks.
        g.revur = Revur{};
        cfg_apply_game(g);
        EXPECT_EQ(g.match.ringouts, 0);
        EXPECT_EQ(g.revur.ai_level, 6);
        EXPECT_EQ(g.revur.handicap[0], 1);
        EXPECT_EQ(g.revur.handicap[1], 7);
        // The same speed, 3, gives a different tick for each edition, so g_dos must be set before
        // the call.
        EXPECT_EQ(g.revur.tick_pit, dos ? 15500 : 17890);
        EXPECT_EQ(g.revur.ring_guard, 0);
        EXPECT_EQ(g.revur.input_buffer, 9);
        EXPECT_EQ(g.revur.dos, dos);
        EXPECT_EQ(g_key_sc[0][4], sdl_scan(KEYS_DOS[4])) << "the keys are rebuilt";
    }
    // EXPECT failures don't leave the test, so this reset still runs after one; keys_apply follows
    // the copy so that it sees the restored keys.
    g_dos = 0;
    g_cfg = Config{};
    memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
    keys_apply();
}
