// The 3D menus' input: keyboard, latched presses, controllers and scripted presses into the script machine.
#include "game/fe_input.h"
#include "game/keymap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace zv;

namespace {

// SDL scan codes used below.
enum { SC_A = 4, SC_F = 9, SC_SPACE = 44, SC_ESCAPE = 41 };

struct FeInput : ::testing::Test {
    std::unique_ptr<FeVm> vm = std::make_unique<FeVm>();
    uint8_t keys[512] = {};
    PadState pads[2];
    void SetUp() override {
        fe_vm_clear(vm.get(), nullptr);
        const uint8_t vektra[12] = {32, 30, 17, 31, 33, 34, 203, 205, 200, 208, 37, 38};
        memcpy(g_keys, vektra, sizeof vektra);
        keys_apply();
        memset(g_fe_latch, 0, sizeof g_fe_latch);
    }
    bool pressed(const uint8_t b) const { return b == 0xFF; }
};

TEST_F(FeInput, ScriptedEventsLastThreeTicksAndRawKeysReleaseOnTheFourth) {
    const char* script = "10:P1UP 12:P2KICK 20:ESC 30:RAW1C 5:P1 7:XYZ";
    struct Case {
        int tick;
        unsigned p1, p2;
        bool esc, raw;
    };
    const Case cases[] = {
        {9, 0, 0, false, false},        {10, FE_UP, 0, false, false}, {12, FE_UP, FE_KICK, false, false},
        {13, 0, FE_KICK, false, false}, {15, 0, 0, false, false},     {22, 0, 0, true, false},
        {23, 0, 0, false, false},       {30, 0, 0, false, true},      {32, 0, 0, false, true},
        {33, 0, 0, false, false}};
    for (const Case& c : cases) {
        fe_script_input(vm.get(), script, c.tick);
        EXPECT_EQ(g_script_bits[0], c.p1) << c.tick;
        EXPECT_EQ(g_script_bits[1], c.p2) << c.tick;
        EXPECT_EQ(pressed(vm->pad[0][3]), c.p1 == FE_UP) << c.tick; // bit 8 is input 3
        EXPECT_EQ(vm->keys[1] != 0 && (vm->keys[1] & 0x80), c.esc) << c.tick;
        EXPECT_EQ((vm->keys[0x1C] & 0x80) != 0, c.raw) << c.tick;
    }
}

TEST_F(FeInput, ScriptParsingStopsAtAnEventWithoutAColon) {
    fe_script_input(vm.get(), "10:P1UP junk 10:P2UP", 10);
    EXPECT_EQ(g_script_bits[0], FE_UP);
    EXPECT_EQ(g_script_bits[1], 0u);
    fe_script_input(vm.get(), nullptr, 10);
    EXPECT_EQ(g_script_bits[0], 0u);
    EXPECT_FALSE(pressed(vm->pad[0][3]));
}

TEST_F(FeInput, KeyboardLatchAndControllersMakeTheMenuBits) {
    keys[SC_F] = 1;       // player 1's punch
    keys[SC_SPACE] = 1;   // punch for player 1 only
    g_fe_latch[SC_A] = 1; // pressed and released between two ticks: player 1's left
    pads[1].open = 1;
    pads[1].lx = 25000;
    pads[1].button[PAD_Y] = 1;
    pads[1].button[PAD_B] = 1; // escape
    fe_read_input(vm.get(), keys, 512, pads, nullptr, 0);
    EXPECT_EQ(g_fe_bits[0], FE_PUNCH | FE_LEFT);
    EXPECT_EQ(g_fe_bits[1], FE_RIGHT | FE_KICK);
    EXPECT_TRUE(pressed(vm->pad[0][4]));
    EXPECT_TRUE(pressed(vm->pad[1][0]));
    EXPECT_TRUE(pressed(vm->keys[1]));  // Escape from the controller
    EXPECT_TRUE(pressed(vm->keys[33])); // F as a raw PC key
    EXPECT_TRUE(pressed(vm->keys[30])); // A through the latch
    EXPECT_FALSE(pressed(vm->keys[31]));
    // A script replaces the bits and Escape.
    g_fe_latch[SC_A] = 0;
    keys[SC_ESCAPE] = 1;
    fe_read_input(vm.get(), keys, 512, pads, "0:P2DOWN", 1);
    EXPECT_EQ(g_fe_bits[0], 0u);
    EXPECT_EQ(g_fe_bits[1], FE_DOWN);
    EXPECT_EQ(vm->keys[1] & 0x80, 0); // the script's Escape is up
}

} // namespace
