// The DOS menus' foundation: presentation area, clock and pacing, menu input with auto-repeat, the fonts,
// the typing terminal, drawing, picture loading and the test-mode script.
#include "core/types.h"
#include "dosfe/clock.h"
#include "dosfe/config.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/testmode.h"
#include "dosfe/text.h"

#include <gtest/gtest.h>
#include <memory>

#include <cstring>
#include <deque>
#include <vector>

using namespace zv;

namespace {

std::deque<DosFeEvent> g_queue;

int fake_poll(DosFeEvent* e) {
    if (g_queue.empty()) return 0;
    *e = g_queue.front();
    g_queue.pop_front();
    return 1;
}

// SDL scancodes stand for themselves as DOS scan codes here.
int same_scan(int s) {
    return s;
}

// A host with scripted inputs on the virtual clock: menus.test.bits are the players' inputs, vtime the clock.
struct Menus : ::testing::Test {
    std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record for each test
    DosMenus& menus = *menus_owned;
    void SetUp() override {
        DosFeHost h;
        h.poll = fake_poll;
        h.scan = same_scan;
        menus.host = h;
        g_queue.clear();
        menus.test = TestMode{};
        menus.test.on = 1;
        menus.test.vtime = 1000;
        for (EdgeSlot& s : menus.input.edges) s = EdgeSlot{};
        menus.input.fire_reported[0] = menus.input.fire_reported[1] = 0;
        pump(menus);
        while (any_key(menus)) {
        }
    }
    void TearDown() override { menus.test = TestMode{}; }
    static void key(int code, int down, int repeat = 0) {
        DosFeEvent e;
        e.kind = DOSFE_EV_KEY, e.code = code, e.down = down, e.repeat = repeat;
        g_queue.push_back(e);
    }
};

} // namespace

TEST(DosFeScreen, AreaIsFourByThreeCentred) {
    struct Case {
        int w, h;
        Area want;
    };
    const Case cases[] = {
        {1920, 1080, {240, 0, 1440, 1080}}, // pillar-boxed
        {1280, 960, {0, 0, 1280, 960}},
        {640, 800, {0, 160, 640, 480}}, // letter-boxed
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Area a = present_area(c.w, c.h);
        EXPECT_EQ(a.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(a.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(a.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(a.h, c.want.h) << c.w << "x" << c.h;
    }
}

TEST(DosFeScreen, PageGoesThroughThePaletteIntoTheTexture) {
    std::vector<uint8_t> page(SCR_SIZE, 0), rgba(TEX_W * TEX_H * 4, 7);
    uint8_t dac[768] = {};
    dac[3 * 5] = 10, dac[3 * 5 + 1] = 20, dac[3 * 5 + 2] = 30;
    page[199 * SCR_W + 319] = 5;
    page_to_rgba(page.data(), dac, rgba.data());
    const uint8_t* p = &rgba[(199 * TEX_W + 319) * 4];
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 30);
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(rgba[3], 255) << "index 0 through a black entry is opaque black";
    EXPECT_EQ(rgba[(0 * TEX_W + 320) * 4], 7) << "nothing is written right of the page";
}

TEST(DosFeScreen, BlocksAreClippedMirroredAndTransparent) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    memset(menus.pages.drawing, 9, sizeof menus.pages.drawing);
    // A 3 x 2 block on a 320-wide sheet: 1 2 0 / 3 4 5.
    std::vector<uint8_t> sheet(2 * SCR_W, 0);
    const uint8_t rows[2][3] = {{1, 2, 0}, {3, 4, 5}};
    for (int j = 0; j < 2; ++j) memcpy(&sheet[j * SCR_W], rows[j], 3);
    piece(menus, -1, 198, sheet.data(), 3, 2, -1, -1); // mirrored both ways, one column off the left edge
    // Row 198 shows the block's bottom row mirrored (5 4 3, the 5 off screen), row 199 its top row (0 2 1).
    EXPECT_EQ(menus.pages.drawing[198 * SCR_W + 0], 4);
    EXPECT_EQ(menus.pages.drawing[198 * SCR_W + 1], 3);
    EXPECT_EQ(menus.pages.drawing[199 * SCR_W + 0], 2);
    EXPECT_EQ(menus.pages.drawing[199 * SCR_W + 1], 1);
    piece(menus, 318, 0, sheet.data(), 3, 2, 1, 1);
    EXPECT_EQ(menus.pages.drawing[318], 1);
    EXPECT_EQ(menus.pages.drawing[319], 2);
    EXPECT_EQ(menus.pages.drawing[SCR_W + 0], 9) << "no wrap onto the next row";
    const uint8_t blk[4] = {0, 0, 0, 0};
    rect_copy(menus, 319, 199, blk, 2, 2);
    EXPECT_EQ(menus.pages.drawing[199 * SCR_W + 319], 0) << "rect_copy has no transparency";
    EXPECT_EQ(menus.pages.drawing[199 * SCR_W + 318], 9);
}

TEST(DosFeClock, CounterToTicksAndPacing) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    EXPECT_EQ(pit_from_counter(3000000000ull, 1000000000ull), 3u * PIT_HZ);
    // Large counters do not overflow: 10^6 s at 1 GHz.
    EXPECT_EQ(pit_from_counter(1000000000000000ull, 1000000000ull), uint32_t(1000000ull * PIT_HZ));
    EXPECT_EQ(pit_from_counter(5, 0), 0u);

    menus.clock.unit = unit_for_speed(0);
    EXPECT_EQ(unit_for_speed(3), 15500u);
    menus.clock.carry = 0;
    frame_step(menus, 100, 100 + 2 * 24800 + 400);
    EXPECT_EQ(menus.clock.steps, 2u);
    EXPECT_EQ(menus.clock.carry, 400);
    // A frame shorter than one step still takes one and carries the debt.
    frame_step(menus, 0, 10000);
    EXPECT_EQ(menus.clock.steps, 1u);
    EXPECT_EQ(menus.clock.carry, 400 + 10000 - 24800);
    frame_step(menus, 0, 24800 + 14400);
    EXPECT_EQ(menus.clock.steps, 1u) << "the debt is paid before a second step";
    EXPECT_EQ(menus.clock.carry, 0);
    // Across the 32-bit wrap of the clock.
    frame_step(menus, 0xFFFFFF00u, 24800 - 0x100);
    EXPECT_EQ(menus.clock.steps, 1u);
    EXPECT_EQ(menus.clock.carry, 0);
}

// A display on a clock of microseconds that moves only while a frame is shown or the menus sleep: showing
// a frame takes `cost` microseconds, or, with VSync at `hz`, lasts to the display's next refresh. The window
// is closed after `run_for` microseconds, with one quit event, as the window sends.
struct Display {
    static inline uint64_t us = 0, cost = 0, hz = 0, run_for = 0;
    static inline int frames = 0;
    static inline bool closed = false;
    static uint64_t counter() { return us; }
    static uint64_t frequency() { return 1000000; }
    static void sleep_ms(unsigned ms) { us += uint64_t(ms) * 1000; }
    static void present(SDL_Window*, const uint8_t*) {
        ++frames;
        us += cost;
        if (hz) us = ((us * hz / 1000000 + 1) * 1000000 + hz - 1) / hz; // the first refresh after now
    }
    static int poll(DosFeEvent* e) {
        if (closed || us < run_for) return 0;
        closed = true;
        *e = DosFeEvent{};
        e->kind = DOSFE_EV_QUIT;
        return 1;
    }
};

// The configuration menu left open for 5 s shows 70 frames a second on a display without VSync or at
// 144 Hz, and on a display slower than that as many as it shows.
TEST(DosFeClock, MenuFramesFollowAtTheVgaRateWhateverTheDisplay) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    const struct {
        const char* display;
        uint64_t cost, hz;
        double rate;
    } cases[] = {
        {"no VSync", 300, 0, 70.0},
        {"144 Hz", 0, 144, 70.0},
        {"60 Hz", 0, 60, 60.0},
        {"slow frames of 20 ms", 20000, 0, 50.0},
    };
    for (const auto& c : cases) {
        FramePacer pacer;
        DosFeHost h;
        h.counter = Display::counter;
        h.frequency = Display::frequency;
        h.sleep_ms = Display::sleep_ms;
        h.present = Display::present;
        h.poll = Display::poll;
        h.pacer = &pacer;
        dosfe_init(menus, h);
        menus.flow.quit = 0;
        Display::us = 1000000;
        Display::cost = c.cost, Display::hz = c.hz;
        Display::run_for = Display::us + 5000000;
        Display::frames = 0;
        Display::closed = false;
        const uint64_t start = Display::us;
        config_menu(menus);
        const double secs = double(Display::us - start) / 1e6;
        EXPECT_NEAR(secs, 5.0, 0.05) << c.display;
        EXPECT_NEAR(Display::frames / secs, c.rate, 0.5) << c.display;
    }
    menus.flow.quit = 0;
    dosfe_init(menus, DosFeHost{});
    // The deadline follows the clock across its 32-bit wrap; a clock that went back holds no frame.
    FramePacer p;
    EXPECT_EQ(pace_frame(p, 0xFFFFFF00u), 0xFFFFFF00u);
    EXPECT_EQ(pace_frame(p, 0xFFFFFF10u), 0xFFFFFF00u + VGA_FRAME_PIT);
    EXPECT_EQ(pace_frame(p, 1000), 1000u);
}

TEST_F(Menus, KeysAreFreshOnlyWhileHeld) {
    key(30, 1);
    key(1, 1);
    key(30, 1, 1); // an auto-repeat is no new press
    pump(menus);
    EXPECT_EQ(any_key(menus), 30) << "the highest code";
    EXPECT_EQ(any_key(menus), 0) << "every fresh press was taken";
    EXPECT_TRUE(key_held(menus, 30));
    key(40, 1);
    key(40, 0);
    pump(menus);
    EXPECT_EQ(any_key(menus), 0) << "pressed and released between two polls";
    DosFeEvent b;
    b.kind = DOSFE_EV_BUTTON, b.code = DOSFE_BTN_BACK, b.down = 1;
    g_queue.push_back(b);
    pump(menus);
    EXPECT_EQ(any_key(menus), SC_ESC);
    menus.test.esc = 1;
    EXPECT_EQ(any_key(menus), SC_ESC) << "the scripted Escape";
    EXPECT_EQ(menus.test.esc, 0);
}

TEST_F(Menus, DirectionsRepeatAndFireDoesNot) {
    const uint32_t t0 = menus.test.vtime;
    EXPECT_EQ(fe_edge(menus, 0, IN_UP | IN_PUNCH, 0), IN_UP | IN_PUNCH);
    struct Step {
        uint32_t at;
        unsigned want;
    };
    const Step steps[] = {
        {REPEAT_FIRST - 1, 0},
        {REPEAT_FIRST, IN_UP},
        {REPEAT_FIRST + REPEAT_NEXT - 1, 0},
        {REPEAT_FIRST + REPEAT_NEXT, IN_UP},
        {REPEAT_FIRST + 2 * REPEAT_NEXT, IN_UP},
    };
    for (const Step& s : steps) {
        menus.test.vtime = t0 + s.at;
        EXPECT_EQ(fe_edge(menus, 0, IN_UP | IN_PUNCH, 0), s.want) << s.at;
    }
    EXPECT_EQ(fe_edge(menus, 0, 0, 0), 0u);
    EXPECT_EQ(fe_edge(menus, 0, IN_DOWN, 1), 0u) << "primed: held, not pressed";
    EXPECT_EQ(fe_edge(menus, 0, IN_DOWN, 0), 0u);
}

TEST_F(Menus, MenuKeyForBothPlayers) {
    struct Case {
        unsigned p1, p2;
        uint8_t want;
    };
    const Case cases[] = {
        {IN_UP, 0, SC_UP},
        {IN_DOWN, 0, SC_DOWN},
        {IN_BACK, 0, SC_LEFT},
        {IN_FWD, 0, SC_RIGHT},
        {IN_KICK, 0, SC_SPACE},
        {0, IN_BACK, SC_RIGHT},
        {0, IN_FWD, SC_LEFT},
        {0, IN_PUNCH, SC_SPACE},
        {0, 0, 0},
        {IN_UP, IN_DOWN, SC_UP | SC_DOWN},
    };
    for (const Case& c : cases) {
        for (EdgeSlot& s : menus.input.edges) s = EdgeSlot{};
        menus.input.fire_reported[0] = menus.input.fire_reported[1] = 0;
        menus.test.bits[0] = c.p1, menus.test.bits[1] = c.p2;
        EXPECT_EQ(menu_key(menus), c.want) << c.p1 << " " << c.p2;
    }
    // Held punch: a single Space.
    for (EdgeSlot& s : menus.input.edges) s = EdgeSlot{};
    menus.test.bits[0] = IN_PUNCH, menus.test.bits[1] = 0;
    EXPECT_EQ(menu_key(menus), SC_SPACE);
    for (int i = 0; i < 40; ++i) {
        menus.test.vtime += REPEAT_NEXT;
        EXPECT_EQ(menu_key(menus), 0);
    }
    // A button held as the screen opens is no press.
    menus.test.bits[0] = IN_UP;
    menus.test.bits[1] = IN_KICK;
    ed_prime(menus);
    EXPECT_EQ(fe_edge(menus, 0, IN_UP, 0), 0u);
    EXPECT_EQ(fe_edge(menus, 3, IN_KICK, 0), 0u);
}

// A screen opening: a press not yet taken was made before it and is dropped, and the host is told, so that
// it sets aside the keys held now; a press after the opening counts.
TEST_F(Menus, AScreenOpeningTakesOnlyLaterPresses) {
    static int opened = 0;
    opened = 0;
    menus.host.screen_open = [] { ++opened; };
    key(57, 1);
    pump(menus);
    ed_prime(menus);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(any_key(menus), 0);
    EXPECT_TRUE(key_held(menus, 57));
    key(57, 0);
    key(57, 1);
    pump(menus);
    EXPECT_EQ(any_key(menus), 57);
}

TEST_F(Menus, MergedInputTurnsPlayerTwoAround) {
    struct Case {
        unsigned p1, p2, want;
    };
    const Case cases[] = {
        {0, IN_FWD, IN_BACK},
        {0, IN_BACK | IN_UP, IN_FWD | IN_UP},
        {IN_FWD, IN_FWD | IN_BACK | IN_KICK, IN_FWD | IN_KICK},
    };
    for (const Case& c : cases) {
        menus.test.bits[0] = c.p1, menus.test.bits[1] = c.p2;
        EXPECT_EQ(merged_input(menus), c.want);
    }
}

namespace {

// A menu-font sheet whose every glyph pixel at (0, 0) of a glyph reads 3.
struct MenuFont : ::testing::Test {
    std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record for each test
    DosMenus& menus = *menus_owned;
    std::vector<uint8_t> sheet = std::vector<uint8_t>(320 * 40, 0);
    void SetUp() override {
        sheet[0] = 3;    // "A" at 0
        sheet[4784] = 0; // space blank
        sheet[190] = 2;  // "M"
        menus.fonts.menu = sheet.data();
        memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    }
    void TearDown() override { menus.fonts.menu = nullptr; }
};

} // namespace

TEST_F(MenuFont, LowerCaseIsSkippedAndUnknownDrawsA) {
    EXPECT_EQ(text_width("MW"), 32);
    EXPECT_EQ(text_width("abc"), 0);
    EXPECT_EQ(text_width("`"), 0);
    EXPECT_EQ(text_width("#"), 13);
    text_draw(menus, 10, 20, "ab", 4);
    for (uint8_t v : menus.pages.drawing) ASSERT_EQ(v, 0) << "lower case draws nothing";
    text_draw(menus, 10, 20, "a#M", 4);
    EXPECT_EQ(menus.pages.drawing[20 * SCR_W + 10], 4 * 8 + 3) << "'#' is the glyph of A, at the pen";
    EXPECT_EQ(menus.pages.drawing[20 * SCR_W + 23], 4 * 8 + 2) << "M follows 13 pixels on";
    text_draw(menus, 315, 199, "A", 1); // the rest past the right and bottom edges is dropped
    text_draw(menus, -5, 0, "A", 1);
    EXPECT_EQ(menus.pages.drawing[199 * SCR_W + 315], 8 + 3);
    memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    text_clip(menus, 0, 38, "A");
    EXPECT_EQ(menus.pages.drawing[38 * SCR_W], 0) << "above the list's rows";
    text_clip(menus, 0, 39, "A");
    EXPECT_EQ(menus.pages.drawing[39 * SCR_W], 3) << "raw glyph value";
}

TEST(DosFeText, ConfigurationFontWidths) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    EXPECT_EQ(ctext_width("'# A"), 7 + 8 + 8 + 10);
    std::vector<uint8_t> sheet(320 * 60, 0);
    sheet[9620 + 9 * 10] = 5;  // "9"
    sheet[3200 + 11 * 10] = 6; // "X"
    menus.fonts.config = sheet.data();
    memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    ctext(menus, 0, 195, "9X", 2);
    menus.fonts.config = nullptr;
    EXPECT_EQ(menus.pages.drawing[195 * SCR_W + 0], 2 * 8 + 5);
    EXPECT_EQ(menus.pages.drawing[195 * SCR_W + 10], 2 * 8 + 6);
}

namespace {

// Terminal cells: character c's cell filled with c; the blank (cell 0) filled with 1 so it erases.
std::vector<uint8_t> term_font() {
    std::vector<uint8_t> f(3 * 2560, 0);
    for (int n = 0; n < 96; ++n)
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i)
                f[(n / 40) * 2560 + j * 320 + (n % 40) * 8 + i] = uint8_t(n ? n + 32 : 1);
    return f;
}

int cell_at(const std::vector<uint8_t>& buf, int col, int row) {
    return buf[row * 8 * 320 + col * 8 + 3];
}

} // namespace

TEST(DosFeTerm, TypesScrollsAndCompletesAfterTheLastCharacter) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    const std::vector<uint8_t> font = term_font();
    std::vector<uint8_t> buf(320 * 16, 0);
    term_init(menus, 4, 1, 100, 10); // rows 0 and 1
    term_goto(menus, buf.data(), font.data(), 0, 0, "AB|C|D");
    EXPECT_EQ(term_type(menus, font.data(), buf.data(), 99), 0) << "not due yet";
    EXPECT_EQ(cell_at(buf, 0, 0), 1);
    int calls = 0;
    uint32_t now = 100;
    while (term_type(menus, font.data(), buf.data(), now) == 0 && calls < 100) ++calls, now += 10;
    EXPECT_EQ(calls, 5) << "one character a call, completion with the sixth";
    // "AB" scrolled away; "C" moved up, "D" on the last row with the cursor after it.
    EXPECT_EQ(cell_at(buf, 0, 0), 'C');
    EXPECT_EQ(cell_at(buf, 0, 1), 'D');
    EXPECT_EQ(cell_at(buf, 1, 1), 127);
    EXPECT_EQ(cell_at(buf, 1, 0), 1) << "the cursor was erased at the line break";
    // The cursor blinks once done.
    EXPECT_EQ(term_type(menus, font.data(), buf.data(), now + 159034), 1);
    EXPECT_EQ(cell_at(buf, 1, 1), 1);

    term_init(menus, 40, 3, 0, 0);
    term_goto(menus, buf.data(), font.data(), 0, 0, "XYZ");
    EXPECT_EQ(term_type(menus, font.data(), buf.data(), 0), 1) << "no delay: all at once";
    EXPECT_EQ(cell_at(buf, 2, 0), 'Z');
}

TEST(DosFeTerm, GlowBrightensTheTrail) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    std::vector<uint8_t> scr(SCR_SIZE, 50);
    term_init(menus, 40, 5, 0, 0);
    menus.terminal.col = 2, menus.terminal.row = 1; // the trail is cut off at the left edge
    term_glow(menus, scr.data(), 0, 50);
    EXPECT_EQ(scr[8 * SCR_W + 23], 57) << "the cursor cell";
    EXPECT_EQ(scr[8 * SCR_W + 0], 50 + 3) << "the ninth of the 32";
    EXPECT_EQ(scr[8 * SCR_W + 24], 50);
    EXPECT_EQ(scr[7 * SCR_W + 23], 50);
    std::fill(scr.begin(), scr.end(), 50);
    menus.terminal.col = 10;
    term_glow(menus, scr.data(), 1, 50);
    EXPECT_EQ(scr[8 * SCR_W + 80], 57);
    EXPECT_EQ(scr[8 * SCR_W + 79], 50) << "done: the cursor cell only";
}

TEST(DosFeTest, ScriptParsing) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    const std::vector<ScriptEntry> s =
        script_parse("5:P1UP  7:P2LEFT 9:ESC 10:K1c 11:P3UP 12:P2KICK stop 20:ESC");
    ASSERT_EQ(s.size(), 5u) << "P3UP is skipped, the entry without ':' ends the script";
    EXPECT_EQ(s[0].frame, 5);
    EXPECT_EQ(s[0].player, 0);
    EXPECT_EQ(s[0].bits, IN_UP);
    EXPECT_EQ(s[1].bits, IN_FWD) << "player 2 faces left";
    EXPECT_EQ(s[2].esc, 1);
    EXPECT_EQ(s[3].key, 0x1c);
    EXPECT_EQ(s[4].bits, IN_KICK);
    EXPECT_TRUE(script_parse(nullptr).empty());
    EXPECT_TRUE(script_parse("1:K 2:Kzz 3:K100").empty()) << "bad scan codes";

    TestMode t;
    t.script = s;
    const unsigned want_p1[] = {0, IN_UP, IN_UP, IN_UP, 0};
    for (int n = 4; n <= 8; ++n) {
        script_apply(menus, t, n);
        EXPECT_EQ(t.bits[0], want_p1[n - 4]) << n;
    }
    EXPECT_EQ(t.esc, 0);
    script_apply(menus, t, 9);
    EXPECT_EQ(t.esc, 1);
}

TEST(DosFeLoad, MissingPictureIsBlackAndSaysSo) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    menus.host = DosFeHost{};
    std::vector<uint8_t> dst(100, 7);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(load_into(menus, dst.data(), dst.size(), "revur/front/none.cmp"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "dosfe: missing revur/front/none.cmp\n");
    for (uint8_t v : dst) ASSERT_EQ(v, 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(load_cmp(menus, "x.cmp"), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("dosfe: missing x.cmp"), std::string::npos);
}
