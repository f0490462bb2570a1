// The key gate: what is held as a screen is entered reads as up to it until released or pressed anew, for
// every state the game enters and every screen of the DOS menus.
#include "game/host.h"
#include "game/key_gate.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/dos_bridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace zv;

namespace {

// SDL scan codes used below.
enum { SC_F = 9, SC_G = 10, SC_ESCAPE = 41 };

// The keyboard and controllers the fake host reports.
uint8_t g_board[GATE_KEYS];
PadState g_pads[2];

void fake_held(const uint8_t** keys, int* nkeys, PadState pads[2]) {
    *keys = g_board;
    *nkeys = GATE_KEYS;
    pads[0] = g_pads[0];
    pads[1] = g_pads[1];
}

struct KeyGateTest : ::testing::Test {
    std::unique_ptr<Game> g = std::make_unique<Game>();
    void SetUp() override {
        memset(g_board, 0, sizeof g_board);
        g_pads[0] = g_pads[1] = PadState{};
        g_pads[0].open = 1;
        g_host.held = fake_held;
        memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
        keys_apply();
    }
    void TearDown() override {
        g_host = GameHost{};
        g_dos_game = nullptr;
    }
    // What the running screen sees now.
    ScreenInput seen() {
        ScreenInput in;
        screen_input(*g, &in);
        return in;
    }
};

} // namespace

TEST_F(KeyGateTest, WhatIsHeldAsAScreenOpensIsUpUntilReleasedOrPressedAnew) {
    g_board[SC_ESCAPE] = 1;
    g_board[SC_F] = 1;
    g_pads[0].button[PAD_BACK] = 1;
    set_state(*g, ST_FE3D);
    g_board[SC_G] = 1; // pressed after the screen opened
    ScreenInput in = seen();
    EXPECT_EQ(in.keys[SC_ESCAPE], 0);
    EXPECT_EQ(in.keys[SC_F], 0);
    EXPECT_EQ(in.pads[0].button[PAD_BACK], 0);
    EXPECT_EQ(in.keys[SC_G], 1);
    EXPECT_EQ(seen().keys[SC_ESCAPE], 0) << "still held: still left out";

    // Released and held again: a new press. A press announced by its event counts at once, even while the
    // keyboard has not been read in between.
    g_board[SC_ESCAPE] = 0;
    g_pads[0].button[PAD_BACK] = 0;
    (void)seen();
    g_board[SC_ESCAPE] = 1;
    g_pads[0].button[PAD_BACK] = 1;
    gate_key_event(g->gate, SC_F);
    in = seen();
    EXPECT_EQ(in.keys[SC_ESCAPE], 1);
    EXPECT_EQ(in.pads[0].button[PAD_BACK], 1);
    EXPECT_EQ(in.keys[SC_F], 1);

    // The sticks pass as they are; a button of the second controller is set aside like the first's.
    g_pads[1].open = 1;
    g_pads[1].button[PAD_A] = 1;
    g_pads[1].lx = -30000;
    set_state(*g, ST_REVUR);
    in = seen();
    EXPECT_EQ(in.pads[1].button[PAD_A], 0);
    EXPECT_EQ(in.pads[1].lx, -30000);
    gate_button_event(g->gate, 1, PAD_A);
    EXPECT_EQ(seen().pads[1].button[PAD_A], 1);
}

// The punch that picked the fighter in the menus is still down as the fight begins: the fighter does not
// punch until it is pressed again.
TEST_F(KeyGateTest, AFightBeginsWithoutTheKeysThatStartedIt) {
    Revur& f = g->revur;
    f.p[0].face = 1;
    f.p[1].face = -1;
    g_board[SC_F] = 1; // player 1's punch
    set_state(*g, ST_REVUR);
    ScreenInput in = seen();
    read_input_state(&f, in.keys, GATE_KEYS, in.pads, 0.0f);
    EXPECT_EQ(f.p[0].in, 0u);
    g_board[SC_F] = 0;
    in = seen();
    g_board[SC_F] = 1;
    in = seen();
    read_input_state(&f, in.keys, GATE_KEYS, in.pads, 0.0f);
    EXPECT_EQ(f.p[0].in, unsigned(IN_PUNCH));
}

// A screen of the DOS menus opening sets aside what is held for their input, through the game they run in.
TEST_F(KeyGateTest, AScreenOfTheDosMenusOpeningSetsAsideWhatIsHeld) {
    g_board[SC_F] = 1;
    dos_fe_screen_open(); // without a game: nothing to do
    g_dos_game = g.get();
    EXPECT_EQ(seen().keys[SC_F], 1);
    dos_fe_screen_open();
    EXPECT_EQ(seen().keys[SC_F], 0);
}
