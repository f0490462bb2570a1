// The DOS menus' selection and versus screens on the virtual clock of the test mode: strip codes and start
// positions, a full turn of the strip, fire only at rest, the door states and their drawing, handicaps with
// their lock and limits, the countdown that takes the fighter under the frame, Escape and a closed window,
// and the versus screen's three seconds and portraits.
#include "assets/pac.h"
#include "core/types.h"
#include "dosfe/clock.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/select.h"
#include "dosfe/testmode.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

using namespace zv;

namespace {

// Quit arrives with the poll at this frame of the test mode (INT_MAX: never).
int g_quit_frame = INT_MAX;
// The window sends one quit event; the frames are counted by the record the test runs.
const TestMode* g_quit_test = nullptr;
bool g_quit_sent = false;
int quit_poll(DosFeEvent* e) {
    if (!g_quit_test || g_quit_test->frame < g_quit_frame || g_quit_sent) return 0;
    g_quit_sent = true;
    *e = DosFeEvent{};
    e->kind = DOSFE_EV_QUIT;
    return 1;
}

// The menus in test mode with no frame limit; `script` drives both players as ZV_DOSFE_INPUT does.
struct Select : ::testing::Test {
    std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record for each test
    DosMenus& menus = *menus_owned;
    Pac pac{};
    std::string root;
    void SetUp() override {
        DosFeHost h;
        h.poll = quit_poll;
        dosfe_init(menus, h);
        menus.flow.quit = 0;
        g_quit_frame = INT_MAX;
        g_quit_test = &menus.test;
        g_quit_sent = false;
        menus.test = TestMode{};
        menus.test.on = 1;
        menus.test.frames = INT_MAX;
        menus.test.vtime = 5000;
        for (EdgeSlot& s : menus.input.edges) s = EdgeSlot{};
        menus.input.fire_reported[0] = menus.input.fire_reported[1] = 0;
        menus.clock.steps = 1;
        menus.clock.carry = 0;
        menus.selection.handicaps[0] = menus.selection.handicaps[1] = 3;
        menus.flow.fighters[0] = 1;
        menus.flow.fighters[1] = 4;
        sel_reset(menus);
    }
    void TearDown() override {
        sel_reset(menus);
        menus.test = TestMode{};
        menus.flow.quit = 0;
        pac_close(&pac);
        cmp_dos_bias = 0; // the DOS folder's bias stays with the folder's tests
        menus.host = DosFeHost{};
    }
    void demo_data() {
        ASSERT_EQ(pac_open_dir(&pac, (zvtest::demo_dir() + "/dos").c_str()), 1);
        root = zvtest::demo_dir() + "/dos/";
        menus.host.pac = &pac;
        menus.host.root = root.c_str();
    }
    void script(const char* s) {
        menus.test.script = script_parse(s);
        script_apply(menus, menus.test, menus.test.frame);
    }
    double seconds(uint32_t from) { return double(menus.test.vtime - from) / PIT_HZ; }
    // One player at rest at position pos on the screen of `two`.
    void rest(int p, int two, int pos) {
        menus.selection.two_players = two;
        menus.selection.players[p] = SelP{};
        menus.selection.players[p].cur = menus.selection.players[p].target = int16_t(pos);
        menus.selection.players[p].door = SEL_DOOR_OPEN;
        menus.selection.players[p].doorw = SEL_DOOR_OPEN_W;
    }
    // Steps the strip until it rests again, and once more so the rest is seen; the frames it moved.
    int settle(int p) {
        int frames = 0;
        do {
            sel_step(menus, p, menus.test.vtime);
            ++frames;
        } while (menus.selection.players[p].cur != menus.selection.players[p].target && frames < 1000);
        sel_step(menus, p, menus.test.vtime);
        return frames;
    }
};

} // namespace

TEST_F(Select, StripCodesPutEachFighterUnderTheFrameAndOpenHisPortrait) {
    struct Mode {
        int two, p;
    };
    for (const Mode m : {Mode{0, 0}, Mode{1, 0}, Mode{1, 1}}) {
        for (int f = 1; f <= 8; ++f) {
            const int pos = strip_start(m.two, m.p, f);
            EXPECT_EQ(pos % STRIP_STEP, 0);
            EXPECT_GE(pos, 0);
            EXPECT_LT(pos, STRIP_TURN);
            EXPECT_EQ(strip_fighter(m.two, m.p, pos), f) << m.two << m.p << " fighter " << f;
        }
        // At every resting place, the 320 included, the portrait opened is the fighter's own.
        for (int pos = 0; pos <= STRIP_TURN; pos += STRIP_STEP) {
            const int code = strip_code(m.two, m.p, pos);
            EXPECT_NE(code, 0);
            EXPECT_EQ((code + 7) & 7, strip_fighter(m.two, m.p, pos) - 1) << m.two << m.p << " at " << pos;
        }
    }
    // Where a few fighters start.
    EXPECT_EQ(strip_start(0, 0, 1), 240);
    EXPECT_EQ(strip_start(1, 0, 1), 280);
    EXPECT_EQ(strip_start(1, 1, 1), 80);
    EXPECT_EQ(strip_fighter(0, 0, 0), 3);
    EXPECT_EQ(strip_fighter(1, 0, 0), 2);
    EXPECT_EQ(strip_fighter(1, 1, 0), 7);
}

TEST_F(Select, EightPressesTurnTheStripOnceRoundToTheSameFighter) {
    struct Case {
        int two, p;
        unsigned press;
        int dir; // how the fighter number moves per press
    };
    const Case cases[] = {
        {0, 0, IN_FWD, 1}, {0, 0, IN_BACK, -1}, {1, 0, IN_FWD, 1}, {1, 1, IN_FWD, -1}, {1, 1, IN_BACK, 1}};
    for (const Case& c : cases) {
        for (int f = 1; f <= 8; ++f) {
            rest(c.p, c.two, strip_start(c.two, c.p, f));
            int want = f;
            for (int k = 0; k < 8; ++k) {
                menus.selection.players[c.p].pend = c.press;
                const int frames = settle(c.p);
                EXPECT_EQ(frames, 21) << "40 pixels at 2 a step, and the frame that takes the press";
                want = (want - 1 + c.dir + 8) % 8 + 1;
                EXPECT_EQ(strip_fighter(c.two, c.p, menus.selection.players[c.p].cur), want)
                    << c.two << c.p << " press " << k;
                EXPECT_GE(menus.selection.players[c.p].cur, 0);
                EXPECT_LE(menus.selection.players[c.p].cur, STRIP_TURN);
                EXPECT_EQ(menus.selection.players[c.p].moving, 0);
                EXPECT_EQ((menus.selection.players[c.p].pending + 7) & 7, want - 1)
                    << "the new portrait is the fighter's";
                EXPECT_EQ(menus.selection.players[c.p].door, SEL_DOOR_CLOSE)
                    << "the doors close while it moves";
            }
            EXPECT_EQ(want, f);
        }
    }
}

TEST_F(Select, FireIsReadOnlyOnceTheStripRests) {
    rest(0, 0, strip_start(0, 0, 4));
    menus.selection.players[0].pend = IN_FWD;
    sel_step(menus, 0, menus.test.vtime);
    ASSERT_NE(menus.selection.players[0].cur, menus.selection.players[0].target);
    menus.selection.players[0].pend |= IN_PUNCH; // pressed on the way
    while (menus.selection.players[0].cur != menus.selection.players[0].target) {
        EXPECT_EQ(menus.selection.players[0].ok, 0) << "at " << menus.selection.players[0].cur;
        sel_step(menus, 0, menus.test.vtime);
    }
    EXPECT_EQ(menus.selection.players[0].ok, 0);
    sel_step(menus, 0, menus.test.vtime);
    EXPECT_EQ(menus.selection.players[0].ok, 1) << "taken once it rests";
    EXPECT_EQ(strip_fighter(0, 0, menus.selection.players[0].cur), 5);
    // A confirmed strip moves no more.
    menus.selection.players[0].pend = IN_FWD;
    sel_step(menus, 0, menus.test.vtime);
    EXPECT_EQ(menus.selection.players[0].target, menus.selection.players[0].cur);
}

TEST_F(Select, DoorStatesStepAndShut) {
    struct Case {
        uint8_t door;
        int doorw, step, secs;
        uint8_t ok, pending, doorsnd;
        // after
        uint8_t door2;
        int doorw2;
        uint8_t ok2, pending2, doorsnd2;
    };
    const Case cases[] = {
        {1, 48, 1, 20, 0, 0, 0, 2, 47, 0, 0, 0}, // the door sound, then opening
        {2, 30, 2, 20, 0, 0, 0, 2, 28, 0, 0, 0}, // opening by the step
        {2, 7, 1, 20, 0, 0, 0, 3, 6, 0, 0, 0},   // open below 7
        {2, 10, 5, 20, 0, 0, 0, 3, 6, 0, 0, 0},  // never narrower than 6
        {2, 30, 1, 20, 1, 0, 0, 4, 30, 1, 0, 0}, // confirmed while opening: closing
        {3, 6, 1, 20, 0, 0, 0, 3, 6, 0, 0, 0},   // open: nothing moves
        {4, 6, 1, 20, 0, 0, 0, 4, 8, 0, 0, 1},   // closing at twice the step, its sound once
        {4, 40, 4, 20, 0, 0, 1, 6, 48, 0, 0, 1}, // shut at 48
        {5, 46, 1, 20, 0, 0, 1, 6, 48, 0, 0, 1}, // closing without the sound
        {6, 48, 1, 20, 0, 5, 1, 6, 48, 0, 5, 0}, // shut, a new portrait still to open
        {6, 48, 1, 20, 1, 5, 0, 6, 48, 1, 0, 0}, // shut on a choice: no new portrait
        {6, 48, 1, 0, 0, 5, 0, 6, 48, 1, 0, 0},  // shut when the countdown has run out: taken
    };
    for (const Case& c : cases) {
        SelP& s = menus.selection.players[0];
        s = SelP{};
        s.door = c.door, s.doorw = int16_t(c.doorw), s.ok = c.ok, s.pending = c.pending,
        s.doorsnd = c.doorsnd;
        sel_doors(menus, 0, c.step, c.secs, 0);
        const int door = c.door, w = c.doorw;
        EXPECT_EQ(s.door, c.door2) << "door " << door << " width " << w;
        EXPECT_EQ(s.doorw, c.doorw2) << "door " << door << " width " << w;
        EXPECT_EQ(s.ok, c.ok2) << "door " << door << " width " << w;
        EXPECT_EQ(s.pending, c.pending2) << "door " << door << " width " << w;
        EXPECT_EQ(s.doorsnd, c.doorsnd2) << "door " << door << " width " << w;
    }
    // A whole cycle at one step a frame: 42 frames to open, 21 to shut.
    SelP& s = menus.selection.players[0];
    s = SelP{};
    int frames = 0;
    while (s.door != SEL_DOOR_OPEN && frames < 100) sel_doors(menus, 0, 1, 20, 0), ++frames;
    EXPECT_EQ(frames, 42);
    s.door = SEL_DOOR_CLOSE;
    frames = 0;
    while (s.door != SEL_DOOR_SHUT && frames < 100) sel_doors(menus, 0, 1, 20, 0), ++frames;
    EXPECT_EQ(frames, 21);
}

TEST_F(Select, DoorHalvesAreCutFromTheSpritesMiddleOutward) {
    // Sprite column c holds c + 1, so each drawn column says which column it came from.
    std::vector<uint8_t> sheet(size_t(SCR_W) * SEL_DOOR_H);
    for (int y = 0; y < SEL_DOOR_H; ++y)
        for (int x = 0; x < SCR_W; ++x) sheet[size_t(y) * SCR_W + x] = uint8_t(x + 1);
    menus.selection.door_sprite = sheet.data();
    struct Case {
        int mode, p, x, y;
    };
    for (const Case c : {Case{0, 0, 80, 25}, Case{1, 0, 12, 50}, Case{1, 1, 212, 50}}) {
        memset(menus.pages.drawing, 0, SCR_SIZE);
        menus.selection.players[c.p] = SelP{};
        menus.selection.players[c.p].door = SEL_DOOR_OPEN;
        menus.selection.players[c.p].doorw = 10;
        sel_doors(menus, c.p, 1, 20, c.mode);
        for (int y : {c.y, c.y + 95}) {
            for (int i = 0; i < 96; ++i) {
                const int want = i < 10 ? 38 + i + 1 : i >= 86 ? 48 + (i - 86) + 1 : 0;
                EXPECT_EQ(menus.pages.drawing[y * SCR_W + c.x + i], want) << c.mode << c.p << " column " << i;
            }
        }
        EXPECT_EQ(menus.pages.drawing[(c.y - 1) * SCR_W + c.x], 0);
        EXPECT_EQ(menus.pages.drawing[(c.y + 96) * SCR_W + c.x], 0);
    }
    menus.selection.door_sprite = nullptr;
}

TEST_F(Select, StripIsRotatedLeftWithHolesShowingThrough) {
    std::vector<uint8_t> strip(size_t(SCR_W) * STRIP_H);
    for (int x = 0; x < SCR_W; ++x) strip[x] = uint8_t(x / 40 + 1);
    strip[45] = 0; // a hole
    memset(menus.pages.drawing, 99, SCR_SIZE);
    sel_strip(menus, strip.data(), 162, 40);
    EXPECT_EQ(menus.pages.drawing[162 * SCR_W + 0], 2);
    EXPECT_EQ(menus.pages.drawing[162 * SCR_W + 5], 99) << "index 0 is transparent";
    EXPECT_EQ(menus.pages.drawing[162 * SCR_W + 279], 8);
    EXPECT_EQ(menus.pages.drawing[162 * SCR_W + 280], 1)
        << "what scrolled off the left comes in on the right";
    EXPECT_EQ(menus.pages.drawing[161 * SCR_W + 0], 99);
    // The full turn is the start again.
    sel_strip(menus, strip.data(), 10, STRIP_TURN);
    EXPECT_EQ(menus.pages.drawing[10 * SCR_W + 0], 1);
}

TEST_F(Select, HandicapsMoveOncePerQuarterSecondWithinTheirLimits) {
    const uint32_t t0 = menus.test.vtime;
    struct Step {
        uint32_t at; // ticks after t0
        unsigned in;
        int want;
    };
    // Player 2 on the two-player screen, starting at 3.
    const Step steps[] = {
        {0, IN_DOWN, 2},
        {100000, IN_DOWN, 2},             // within the quarter second: dropped
        {298188, IN_DOWN, 1},             // the lock has passed
        {298188 + 200000, IN_UP, 1},      // dropped as well, either way
        {2 * 298188, IN_UP | IN_DOWN, 1}, // both at once: neither
        {2 * 298188, IN_DOWN, 0},
        {3 * 298188, IN_DOWN, 0}, // not below 0
    };
    rest(1, 1, 0);
    for (const Step& s : steps) {
        menus.selection.players[1].pend = s.in;
        EXPECT_EQ(sel_input(menus, 1, t0 + s.at), 0);
        EXPECT_EQ(menus.selection.handicaps[1], s.want) << "at " << s.at;
    }
    EXPECT_EQ(menus.selection.handicaps[0], 3) << "the other player's stays";
    menus.selection.handicaps[0] = 6;
    rest(0, 1, 0);
    for (int k = 0; k < 3; ++k) {
        menus.selection.players[0].pend = IN_UP;
        sel_input(menus, 0, t0 + uint32_t(k) * 298188);
    }
    EXPECT_EQ(menus.selection.handicaps[0], 7) << "not above 7";
    // The one-player screen has no handicaps.
    rest(0, 0, 0);
    menus.selection.players[0].pend = IN_DOWN;
    sel_input(menus, 0, t0 + 10 * 298188);
    EXPECT_EQ(menus.selection.handicaps[0], 7);
    // Fire is reported.
    rest(0, 1, 0);
    menus.selection.players[0].pend = IN_KICK;
    EXPECT_EQ(sel_input(menus, 0, t0), 1);
}

TEST_F(Select, HoldingDownLowersTheHandicapByTheRepeatAndTheLock) {
    // Down held for a second through the edge slot at 70 frames a second: the first press, the repeat
    // after 0.4 s, then every other repeat of 1/6 s, since each falls inside the quarter-second lock.
    rest(1, 1, 0);
    menus.selection.handicaps[1] = 7;
    fe_edge(menus, 3, 0, 1);
    for (int frame = 0; frame < 70; ++frame) {
        menus.selection.players[1].pend |= fe_edge(menus, 3, IN_DOWN, 0);
        sel_step(menus, 1, menus.test.vtime);
        menus.test.vtime += VGA_FRAME_PIT;
    }
    EXPECT_EQ(menus.selection.handicaps[1], 4);
    for (int frame = 0; frame < 700; ++frame) {
        menus.selection.players[1].pend |= fe_edge(menus, 3, IN_DOWN, 0);
        sel_step(menus, 1, menus.test.vtime);
        menus.test.vtime += VGA_FRAME_PIT;
    }
    EXPECT_EQ(menus.selection.handicaps[1], 0);
}

TEST_F(Select, CountdownShowsWholeSecondsAndGoesNegativeASecondAfterZero) {
    const uint32_t t0 = 123456;
    struct Case {
        uint32_t after;
        int want;
    } cases[] = {{0, 31},
                 {SEL_SECOND - 1, 30},
                 {30 * SEL_SECOND - 1, 1},
                 {30 * SEL_SECOND, 1},
                 {30 * SEL_SECOND + 1, 0},
                 {31 * SEL_SECOND, 0},
                 {32 * SEL_SECOND - 1, 0},
                 {32 * SEL_SECOND, -1}};
    for (const Case& c : cases) EXPECT_EQ(sel_secs(t0, t0 + c.after), c.want) << c.after;
}

TEST_F(Select, WithoutInputTheCountdownTakesTheFighterUnderTheFrame) {
    demo_data();
    struct Case {
        int start;
        const char* input;
        int want;
    };
    // One press to the right (either player's: the screen merges them) moves the frame on by one fighter.
    for (const Case c : {Case{5, "", 5}, Case{8, "10:P1RIGHT", 1}, Case{2, "10:P2RIGHT", 3}}) {
        menus.flow.fighters[0] = c.start;
        menus.test.frame = 0;
        script(c.input);
        const uint32_t t0 = menus.test.vtime;
        EXPECT_EQ(select_1p(menus), 0) << c.input;
        EXPECT_EQ(menus.flow.fighters[0], c.want) << c.input;
        // Forced shut a second after zero (32 s), 21 frames to close, then 2 s.
        const double s = seconds(t0);
        EXPECT_GT(s, 32.0 + 21 / 70.0 + 2.0) << c.input;
        EXPECT_LT(s, 32.0 + 23 / 70.0 + 2.0 + 0.05) << c.input;
        EXPECT_EQ(menus.clock.carry, 0) << "the pacing's remainder is given back";
    }
}

TEST_F(Select, ConfirmedChoiceEndsTwoSecondsAfterTheDoorsShut) {
    demo_data();
    menus.flow.fighters[0] = 3;
    script("10:P1LEFT 200:P1KICK");
    const uint32_t t0 = menus.test.vtime;
    EXPECT_EQ(select_1p(menus), 0);
    EXPECT_EQ(menus.flow.fighters[0], 2);
    // The kick comes once the new portrait's doors are open: 21 frames close them, then 2 s.
    EXPECT_NEAR(seconds(t0), (200 + 21) / 70.0 + 2.0, 0.05);
    EXPECT_EQ(menus.selection.players[0].vid.pix.size(), 0u) << "the portrait is freed";
}

TEST_F(Select, EscapeCancelsAndAClosedWindowChoosesNothing) {
    menus.flow.fighters[0] = 6;
    script("20:P1RIGHT 50:ESC");
    EXPECT_EQ(select_1p(menus), 1);
    EXPECT_EQ(menus.flow.fighters[0], 6);
    EXPECT_EQ(std::count(menus.pages.drawing, menus.pages.drawing + SCR_SIZE, 0), SCR_SIZE)
        << "the screen is cleared";

    // Confirmed, then the window closes within the 2 s: no choice, and 0 as the caller sees menus.flow.quit.
    menus.test.frame = 0;
    script("5:P1RIGHT 40:P1PUNCH");
    g_quit_frame = 100;
    EXPECT_EQ(select_1p(menus), 0);
    EXPECT_EQ(menus.flow.quit, 1);
    EXPECT_EQ(menus.flow.fighters[0], 6);
    EXPECT_EQ(select_2p(menus), 1) << "the two-player screen ends at once, as cancelled";
}

TEST_F(Select, WithoutPicturesOrClipsTheScreenStillWorks) {
    // No archive and no clips: black pictures, no portraits, the same choices.
    menus.flow.fighters[0] = 4;
    script("10:P1RIGHT 40:P1RIGHT 80:P1PUNCH");
    EXPECT_EQ(select_1p(menus), 0);
    EXPECT_EQ(menus.flow.fighters[0], 6);
}

TEST_F(Select, TwoPlayersChooseWithHandicaps) {
    demo_data();
    menus.flow.fighters[0] = 2;
    menus.flow.fighters[1] = 7;
    // Player 2's left is his forward: the strip turns the other way, to fighter 6.
    script("5:P1DOWN 5:P2UP 40:P2UP 60:P1RIGHT 60:P2LEFT 200:P1PUNCH 300:P2KICK");
    const uint32_t t0 = menus.test.vtime;
    EXPECT_EQ(select_2p(menus), 0);
    EXPECT_EQ(menus.flow.fighters[0], 3);
    EXPECT_EQ(menus.flow.fighters[1], 6);
    EXPECT_EQ(menus.selection.handicaps[0], 2);
    EXPECT_EQ(menus.selection.handicaps[1], 5);
    EXPECT_NEAR(seconds(t0), (300 + 21) / 70.0 + 2.0, 0.05) << "2 s after the second player's doors shut";

    // Escape cancels and keeps the fighters.
    menus.test.frame = 0;
    script("5:P1RIGHT 30:ESC");
    EXPECT_EQ(select_2p(menus), 1);
    EXPECT_EQ(menus.flow.fighters[0], 3);
}

TEST_F(Select, VersusRunsThreeSecondsOrUntilAKey) {
    demo_data();
    menus.flow.fighters[0] = 1;
    menus.flow.fighters[1] = 9;
    uint32_t t0 = menus.test.vtime;
    vs_screen(menus);
    EXPECT_NEAR(seconds(t0), 3.0, 0.04);
    // The final opponent shows the first fighter's portrait, in the upper quarter of the palette.
    int same = 0, shown = 0;
    for (int y = 40; y < 136; ++y)
        for (int x = 0; x < 80; ++x) {
            const uint8_t a = menus.pages.front[y * SCR_W + 54 + x],
                          b = menus.pages.front[y * SCR_W + 186 + x];
            shown += a >= 128 && a < 192;
            same += b == a + 64;
        }
    EXPECT_EQ(shown, 80 * 96);
    EXPECT_EQ(same, 80 * 96);
    // Both names are written over the backdrop in the menu font's gold (entries 1 to 7).
    for (int cx : {95, 223}) {
        int ink = 0;
        for (int y = 17; y < 31; ++y)
            for (int x = cx - 40; x < cx + 40; ++x)
                ink += menus.pages.front[y * SCR_W + x] >= 1 && menus.pages.front[y * SCR_W + x] <= 7;
        EXPECT_GT(ink, 20) << "name at " << cx;
    }
    EXPECT_EQ(std::count(menus.pages.drawing, menus.pages.drawing + SCR_SIZE, 0), SCR_SIZE)
        << "the screen is cleared after";

    // A menu action or a fresh key ends it early.
    for (const char* in : {"20:P2PUNCH", "20:K1C"}) {
        menus.test.frame = 0;
        script(in);
        t0 = menus.test.vtime;
        vs_screen(menus);
        EXPECT_NEAR(seconds(t0), 21 * 39758.0 / PIT_HZ, 0.04) << in;
    }
}
