// The fight's input: screen directions, taps, CPU players, controllers, menu stick steps and rumble.
#include "game/input.h"
#include "game/keymap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace zv;

namespace {

// Needs no loaded match: a zeroed fight has two human players (cpu is 0), which stand face to face
// along +x. The key array is indexed by SDL scan code, as the reading functions expect.
class ShellInput : public ::testing::Test {
  protected:
    uint8_t keys[512] = {};
    PadState pads[2];
    Revur f{};
    void SetUp() override {
        memcpy(g_keys, KEYS_VEKTRA, sizeof g_keys);
        keys_apply();
        g_tap[0] = g_tap[1] = 0;
        f.ang = 0; // the fight line along +x
        f.p[0].face = 1;
        f.p[1].face = -1;
    }
    // Goes through g_key_sc, so it holds down whatever key the current layout gives the slot;
    // keys_apply must have run first.
    void press(int player, int slot) { keys[g_key_sc[player][slot]] = 1; }
};

// SDL scan code of the letter P.
constexpr int SDL_SCANCODE_P_VALUE = 19;
constexpr int LEFT = 0, RIGHT = 1, UP = 2, PUNCH = 4, KICK = 5;

} // namespace

// The same two held keys are read twice and only the view's yaw changes. At 0 right means forward
// for player 1 and back for player 2; at half a turn the picture is mirrored and both swap.
TEST_F(ShellInput, LeftAndRightAreScreenDirections) {
    press(0, RIGHT);
    press(1, RIGHT);
    read_input_state(&f, keys, 512, pads, 0.0f);
    EXPECT_FALSE(screen_mirrored(&f, 0.0f));
    EXPECT_EQ(f.p[0].in, unsigned(IN_FWD)) << "player 1 faces right: right is toward the opponent";
    EXPECT_EQ(f.p[1].in, unsigned(IN_BACK)) << "player 2 faces left: right is away";
    // Swing the view round: the fighters' line now points left on screen, and right walks the other way.
    const float yaw = 3.14159265f;
    EXPECT_TRUE(screen_mirrored(&f, yaw));
    read_input_state(&f, keys, 512, pads, yaw);
    EXPECT_EQ(f.p[0].in, unsigned(IN_BACK));
    EXPECT_EQ(f.p[1].in, unsigned(IN_FWD));
}

TEST_F(ShellInput, TapLastsExactlyOneTickAndCpuPlayersGetNothing) {
    tap_key(g_key_sc[0][PUNCH]);
    tap_key(g_key_sc[1][KICK]);
    f.p[1].cpu = 1;
    // An arbitrary mark: if it is still there after the read, nothing wrote to the CPU player's
    // input.
    f.p[1].in = 0x77;
    read_input_state(&f, keys, 512, pads, 0.0f);
    EXPECT_EQ(f.p[0].in, unsigned(IN_PUNCH));
    EXPECT_EQ(f.p[1].in, 0x77u) << "a CPU player's bits are not written";
    EXPECT_EQ(g_tap[1], 0u) << "its taps are dropped";
    read_input_state(&f, keys, 512, pads, 0.0f);
    EXPECT_EQ(f.p[0].in, 0u);
    // key_bound looks at who is playing, so a CPU player's kick is not bound, while key_any looks
    // only at the layout and still finds it. Scan code 0 belongs to no one.
    EXPECT_EQ(key_bound(&f, g_key_sc[1][KICK]), 0);
    EXPECT_EQ(key_bound(&f, g_key_sc[0][KICK]), 1);
    EXPECT_EQ(key_any(g_key_sc[1][KICK]), 1);
    EXPECT_EQ(key_any(0), 0);
}

TEST_F(ShellInput, APlayersKeyIsTakenBeforeAnyHotkey) {
    // On DOS data "P" is player 2's kick, and also the pause hotkey.
    memcpy(g_keys, KEYS_DOS, sizeof g_keys);
    keys_apply();
    const int p_key = g_key_sc[1][KICK];
    ASSERT_EQ(p_key, int(SDL_SCANCODE_P_VALUE));
    struct Case {
        int dos, p2_cpu, fight_view, taken, tapped;
    } cases[] = {
        {1, 0, 1, 1, 1}, // a human's kick: tapped, never a pause
        {1, 1, 1, 1, 0}, // a CPU player's key is swallowed on DOS data
        {1, 0, 0, 1, 0}, // in the viewer too
        {0, 1, 1, 0, 0}, // Vektra data: a CPU player's key goes on to the hotkeys
        {0, 0, 0, 0, 0}, // and so does a key in the viewer
        {0, 0, 1, 1, 1},
    };
    // Two answers are checked per row: whether the key was taken, and whether it became a tap. A
    // tap needs a human in the fight view; on DOS data the key is taken even without one.
    for (const Case& c : cases) {
        g_tap[1] = 0;
        f.p[1].cpu = c.p2_cpu;
        EXPECT_EQ(player_key(&f, p_key, c.fight_view, c.dos), c.taken)
            << "dos " << c.dos << " cpu " << c.p2_cpu << " fight " << c.fight_view;
        EXPECT_EQ(g_tap[1] != 0, c.tapped != 0);
    }
    const int unbound = 59; // F2, nobody's key
    EXPECT_EQ(player_key(&f, unbound, 1, 1), 0);
}

// The stick counts only past 14000, so 14001 moves and 14000 does not, and a negative ly is up.
// Stick, trigger and keyboard bits are joined by OR into one input.
TEST_F(ShellInput, ControllerBitsJoinTheKeyboard) {
    pads[0].open = 1;
    pads[0].lx = 14001;
    pads[0].ly = -14001;
    pads[0].ltrigger = 16001;
    press(0, KICK);
    read_input_state(&f, keys, 512, pads, 0.0f);
    EXPECT_EQ(f.p[0].in, unsigned(IN_FWD | IN_UP | IN_PUNCH | IN_KICK));
    pads[0] = PadState{};
    pads[0].open = 1;
    pads[0].lx = 14000; // on the threshold: nothing
    pads[0].button[PAD_B] = 1;
    // The keyboard's kick is released so that the kick in the next read can come only from button
    // B.
    keys[g_key_sc[0][KICK]] = 0;
    read_input_state(&f, keys, 512, pads, 0.0f);
    EXPECT_EQ(f.p[0].in, unsigned(IN_KICK));
    pads[1].open = 1;
    pads[1].button[PAD_LEFT] = 1;
    pads[1].button[PAD_LSHOULDER] = 1;
    read_input_state(&f, keys, 512, pads, 0.0f);
    EXPECT_EQ(f.p[1].in, unsigned(IN_FWD | IN_PUNCH)) << "player 2 faces left: left is forward";
    EXPECT_EQ(pad_tap_slot(PAD_Y), PUNCH);
    EXPECT_EQ(pad_tap_slot(PAD_A), KICK);
    EXPECT_EQ(pad_tap_slot(PAD_UP), UP);
    EXPECT_EQ(pad_tap_slot(PAD_START), -1);
}

TEST_F(ShellInput, HeldStickStepsOnceInMenus) {
    // The last direction of each axis is kept in this global between calls, so it has to start at
    // the centre.
    g_pad_dir[0][0] = g_pad_dir[0][1] = 0;
    EXPECT_EQ(pad_axis_step(0, 0, 25000), PAD_RIGHT);
    EXPECT_EQ(pad_axis_step(0, 0, 32000), -1);
    EXPECT_EQ(pad_axis_step(0, 0, 20000), -1) << "within the dead zone";
    EXPECT_EQ(pad_axis_step(0, 0, 21000), PAD_RIGHT) << "pushed again";
    // Straight from right to left counts as a new step, without a stop in the dead zone. The
    // vertical axis keeps its own memory, so it steps although the horizontal one is still held.
    EXPECT_EQ(pad_axis_step(0, 0, -21000), PAD_LEFT);
    EXPECT_EQ(pad_axis_step(0, 1, -21000), PAD_UP);
    EXPECT_EQ(pad_axis_step(0, 1, 21000), PAD_DOWN);
    EXPECT_EQ(pad_axis_step(0, 2, 30000), -1) << "only the left stick";
    EXPECT_EQ(pad_axis_step(-1, 0, 30000), -1);
}

// The strength is 20480 + 2304 for each unit of drop: 10 gives 43520 and 19 gives 64256. At 20 it
// would be 66560 and is cut to 65535. The time doubles from 160 to 320 only above 20.
TEST(ShellRumble, StrengthsAndDurations) {
    struct {
        int drop, strength, ms;
    } cases[] = {{1, 22784, 160},  {10, 43520, 160}, {19, 64256, 160},
                 {20, 65535, 160}, {21, 65535, 320}, {90, 65535, 320}};
    for (auto& c : cases) {
        int s = 0, ms = 0;
        rumble_for_drop(c.drop, &s, &ms);
        EXPECT_EQ(s, c.strength) << c.drop;
        EXPECT_EQ(ms, c.ms) << c.drop;
    }
}

// Bit 1 is toward the opponent and bit 2 away, from the sides the players start on, so right is 1
// for player 1 and 2 for player 2. The fight itself is not passed in, so facing and camera play no
// part.
TEST_F(ShellInput, DosMenuBitsFollowEachPlayersStartingSide) {
    press(0, RIGHT);
    press(0, KICK);
    EXPECT_EQ(dos_menu_bits(0, keys, 512, pads[0]), 1u | 32u);
    press(1, RIGHT);
    EXPECT_EQ(dos_menu_bits(1, keys, 512, pads[1]), 2u) << "player 2's toward is left";
    memset(keys, 0, sizeof keys);
    keys[44] = 1; // Space
    keys[80] = 1; // Left arrow
    // Space and Left work for player 1 without being in its layout: 16 + 2 = 18. Left also gives
    // player 2 its toward bit, so one key can serve both.
    EXPECT_EQ(dos_menu_bits(0, keys, 512, pads[0]), 16u | 2u);
    EXPECT_EQ(dos_menu_bits(1, keys, 512, pads[1]), 1u)
        << "player 2 has its own keys only, and Left is bound to it";
    memset(keys, 0, sizeof keys);
    pads[1].open = 1;
    pads[1].lx = -20001;
    pads[1].ly = 20001;
    pads[1].button[PAD_START] = 1;
    pads[1].button[PAD_Y] = 1;
    EXPECT_EQ(dos_menu_bits(1, keys, 512, pads[1]), 1u | 4u | 16u | 32u);
    pads[1].lx = -20000;
    pads[1].ly = 0;
    pads[1].button[PAD_START] = pads[1].button[PAD_Y] = 0;
    EXPECT_EQ(dos_menu_bits(1, keys, 512, pads[1]), 0u) << "the menu threshold is 20000";
}

// An empty slot holds -1. The function only names the slot and the caller stores the id, which is
// why the test fills held itself. A known id is refused before a free slot is looked for, so one
// controller can't take both.
TEST(ShellPads, SlotsFillLowestFirstAndIgnoreAThird) {
    int held[2] = {-1, -1};
    EXPECT_EQ(pad_free_slot(held, 7), 0);
    held[0] = 7;
    EXPECT_EQ(pad_free_slot(held, 7), -1) << "the same controller again";
    EXPECT_EQ(pad_free_slot(held, 9), 1);
    held[1] = 9;
    EXPECT_EQ(pad_free_slot(held, 11), -1) << "a third is ignored";
    held[0] = -1; // player 1's controller unplugged
    EXPECT_EQ(pad_free_slot(held, 11), 0);
}
