// The overlay's layout without GL: what one frame draws, and where, for fight and match states on both
// layouts. Every picture is marked loaded with its documented size (no textures).
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace zv;

namespace {

// Holds one fight state, the view on it and the command list that the layout fills. A test changes
// f or v, calls lay() and then asks of(), rects() or message(), which see just the latest layout.
// SetUp describes a running round with no winner, both sides at 120 health and side 2 played by
// the computer.
struct OverlayLayout : ::testing::Test {
    Revur f{};
    OverlayView v;
    OverlayList out;

    void SetUp() override {
        // All slots first get a size of 100 by 20, which the centring checks rely on, and the
        // pictures that are cut into cells then get their sheet size. The timer, for example, is
        // 11 cells of 24, which makes 264.
        for (int i = 0; i < NBOUT; ++i) g_bout[i] = {0, 100, 20, 1, 1, 1};
        set(ui_bout_slot("panel"), 144, 16);
        set(ui_bout_slot("timer"), 264, 24);
        set(ui_bout_slot("rndnumbr"), 265, 28);
        for (int i = 0; i < NCMP; ++i) set(&g_cmp[i], CMP_IMG[i].w, CMP_IMG[i].h);
        for (int i = 0; i < NDOSIMG; ++i) set(&g_dos_spr[i], DOS_IMG[i].w, DOS_IMG[i].h);
        f.winner = -1;
        f.round_secs = 60;
        // The timer counts 48 units a second, so this is 60 seconds.
        f.round_timer = 60 * 48;
        // Age 300 is past both the round and the fight message, so tests about other things see
        // neither.
        f.round_age = 300;
        for (Player& p : f.p) p.health = 120;
        f.p[1].cpu = 1;
        // The view points at f, so a later change to f takes effect at the next lay() without
        // touching v.
        v.f = &f;
        // These numbers select the name plates: pan_cr3 for side 1 and pan_cr5 for side 2.
        v.fighter[0] = 3, v.fighter[1] = 5;
        v.need = 2;
    }
    // The picture tables are global, so sizes set here would otherwise carry over into the next
    // test.
    void TearDown() override { ui_free(); }

    static void set(Sprite* s, int w, int h) { *s = {0, w, h, 1, 1, 1}; }
    // The result for an unknown name is null and set() writes through it, so SetUp may pass only
    // names that are in BOUT_NAMES.
    static Sprite* ui_bout_slot(const char* name) {
        for (int i = 0; i < NBOUT; ++i)
            if (strcmp(BOUT_NAMES[i], name) == 0) return &g_bout[i];
        return nullptr;
    }

    // The reference is to out itself, which the next call overwrites. The vectors from of() and
    // rects() are copies and stay valid.
    const OverlayList& lay() {
        overlay_layout(v, &out);
        return out;
    }
    // Commands drawing a picture, in order.
    std::vector<OverlayCmd> of(const Sprite* s) {
        std::vector<OverlayCmd> r;
        for (int i = 0; i < out.n; ++i)
            if (out.c[i].kind == OC_SPRITE && out.c[i].s == s) r.push_back(out.c[i]);
        return r;
    }
    std::vector<OverlayCmd> rects() {
        std::vector<OverlayCmd> r;
        for (int i = 0; i < out.n; ++i)
            if (out.c[i].kind == OC_RECT) r.push_back(out.c[i]);
        return r;
    }
    // The big message of the frame (full layout): the first picture drawn from the messages' set.
    std::string message() {
        static const char* const MSG[] = {"round",    "revur",  "ko",      "ringout",
                                          "timeover", "youwin", "youlose", "winner"};
        // If several message pictures are drawn, their names are joined with "+", in the order of
        // MSG. A test that expects one name therefore also fails when a second message shows.
        std::string r;
        for (const char* m : MSG)
            if (!of(v.dos ? ui_dos(m) : ui_bout(m)).empty()) r += r.empty() ? m : std::string("+") + m;
        return r;
    }
};

} // namespace

// The bar is 232 wide for 120 health, so 60 health leaves (120 - 60) * 232 / 120 = 116 to cover.
// Health below 0 counts as 0 and health above 120 as full, and a full bar draws no rectangle at
// all.
TEST_F(OverlayLayout, LostHealthIsCoveredFromTheOuterEnds) {
    struct Case {
        int hp;
        float lost;
    } cases[] = {{60, 116}, {120, 0}, {0, 232}, {-5, 232}, {90, 58}, {150, 0}};
    for (const Case& c : cases) {
        f.p[0].health = f.p[1].health = c.hp;
        lay();
        auto r = rects();
        if (c.lost == 0) {
            EXPECT_TRUE(r.empty()) << c.hp;
            continue;
        }
        ASSERT_EQ(r.size(), 2u) << c.hp;
        // Side 1's cover keeps its left edge and side 2's its right edge, so both grow towards the
        // centre. At 60 health they span 22 to 138 and 502 to 618.
        EXPECT_FLOAT_EQ(r[0].x, 22);
        EXPECT_FLOAT_EQ(r[0].x1 - r[0].x, c.lost) << c.hp;
        EXPECT_FLOAT_EQ(r[1].x1, 618);
        EXPECT_FLOAT_EQ(r[1].x1 - r[1].x, c.lost) << c.hp;
        EXPECT_FLOAT_EQ(r[0].y, 24);
        EXPECT_FLOAT_EQ(r[0].y1, 38);
        EXPECT_FLOAT_EQ(r[0].r, 0.08f);
        EXPECT_FLOAT_EQ(r[0].b, 0.02f);
    }
    auto bars = of(ui_bout("panel"));
    ASSERT_GE(bars.size(), 2u);
    EXPECT_EQ(bars[0].sw, 122);
    EXPECT_FLOAT_EQ(bars[0].x, 16);
    // At scale 2 the 122 wide cell covers 244, so this bar runs from 380 to 624 and leaves the
    // same margin of 16 as the left one.
    EXPECT_FLOAT_EQ(bars[1].x, 380);
    EXPECT_FLOAT_EQ(bars[1].y, 18);
    EXPECT_FLOAT_EQ(bars[1].sc, 2);
}

TEST_F(OverlayLayout, OneMarkerPerRoundNeededWonOnesFirst) {
    for (int need : {1, 2, 3}) {
        v.need = need;
        f.p[0].wins = 1;
        f.p[1].wins = 0;
        lay();
        auto panel = of(ui_bout("panel"));
        // The panel picture is drawn in a fixed order: two bars, then side 1's markers, then side
        // 2's. With need = 2, side 1 has entries 2 and 3, and side 2 has 4 and 5.
        ASSERT_EQ(panel.size(), size_t(2 + 2 * need)) << need;
        for (int k = 0; k < need; ++k) {
            const OverlayCmd& m1 = panel[size_t(2 + k)];
            const OverlayCmd& m2 = panel[size_t(2 + need + k)];
            EXPECT_EQ(m1.sx, k < 1 ? 134 : 122) << need << " " << k;
            EXPECT_EQ(m1.sw, k < 1 ? 10 : 12);
            EXPECT_EQ(m2.sx, 122);
            EXPECT_FLOAT_EQ(m1.y, 48);
            if (k > 0) {
                // Side 1's markers step left and side 2's step right, away from the centre. The
                // step of 24 is the 12 wide cell at scale 2.
                EXPECT_FLOAT_EQ(panel[size_t(2 + k - 1)].x - m1.x, 24);
                EXPECT_FLOAT_EQ(m2.x - panel[size_t(2 + need + k - 1)].x, 24);
            }
        }
    }
}

TEST_F(OverlayLayout, PlatesAndHumanOrComputerTags) {
    f.p[0].cpu = 0, f.p[1].cpu = 1;
    lay();
    ASSERT_EQ(of(ui_bout("pan_cr3")).size(), 1u);
    EXPECT_FLOAT_EQ(of(ui_bout("pan_cr3"))[0].x, 16);
    EXPECT_FLOAT_EQ(of(ui_bout("pan_cr5"))[0].x, 496);
    EXPECT_FLOAT_EQ(of(ui_bout("pan_cr5"))[0].y, 48);
    ASSERT_EQ(of(ui_bout("pan_pl1")).size(), 1u);
    EXPECT_FLOAT_EQ(of(ui_bout("pan_pl1"))[0].y, 70);
    ASSERT_EQ(of(ui_bout("pan_cpu")).size(), 1u);
    EXPECT_FLOAT_EQ(of(ui_bout("pan_cpu"))[0].x, 496);
    EXPECT_TRUE(of(ui_bout("pan_pl2")).empty());
    // The human tag follows the side and not the number of humans, so a lone human on side 2 gets
    // pan_pl2.
    f.p[0].cpu = 1, f.p[1].cpu = 0;
    lay();
    EXPECT_EQ(of(ui_bout("pan_pl2")).size(), 1u);
    EXPECT_FLOAT_EQ(of(ui_bout("pan_cpu"))[0].x, 16);
    // A human tournament entrant's plate is its entrant number: entrant 6 as player 2 shows "pan_pl7" at the
    // name's place and its tag "pan_pl2" below.
    v.entrant[1] = 6;
    lay();
    ASSERT_EQ(of(ui_bout("pan_pl7")).size(), 1u);
    EXPECT_FLOAT_EQ(of(ui_bout("pan_pl7"))[0].x, 496);
    EXPECT_FLOAT_EQ(of(ui_bout("pan_pl7"))[0].y, 48);
    EXPECT_TRUE(of(ui_bout("pan_cr5")).empty());
    EXPECT_EQ(of(ui_bout("pan_cr3")).size(), 1u) << "the computer's side keeps its character's plate";
}

TEST_F(OverlayLayout, ClockSecondsAndDigits) {
    // Units are divided by 48 and rounded up, with a cap of 99. So 49 gives 2, 48 still gives 1,
    // and 4705 is just over 98 seconds and shows 99. The clock reads 0 only when no units are
    // left.
    struct Case {
        int units, secs;
    } cases[] = {{4753, 99}, {9999, 99}, {4752, 99}, {4705, 99}, {4704, 98},
                 {49, 2},    {48, 1},    {1, 1},     {0, 0},     {2880, 60}};
    for (const Case& c : cases) EXPECT_EQ(clock_seconds(c.units), c.secs) << c.units;
    f.round_timer = 4753;
    lay();
    auto d = of(ui_bout("timer"));
    ASSERT_EQ(d.size(), 2u);
    // Glyphs are 24 wide, so digit 9 starts at 9 * 24 = 216.
    EXPECT_EQ(d[0].sx, 216); // glyph 9
    EXPECT_EQ(d[1].sx, 216);
    EXPECT_FLOAT_EQ(d[0].x + float(d[0].sw) * 2, 318) << "the tens end left of the centre";
    EXPECT_FLOAT_EQ(d[1].x, 322);
    EXPECT_FLOAT_EQ(d[0].y, 20);
    f.round_timer = 5 * 48 + 1; // 6 seconds: 0 then 6
    lay();
    d = of(ui_bout("timer"));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].sx, 0);
    EXPECT_EQ(d[1].sx, 144);
    // The negative round_secs alone makes the clock untimed, as round_timer still holds 241. The
    // glyph is 48 wide at scale 2, so its middle is at x + 24.
    f.round_secs = -1; // untimed: the infinity glyph, centred
    lay();
    d = of(ui_bout("timer"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].sx, 240);
    EXPECT_EQ(d[0].sw, 24);
    EXPECT_FLOAT_EQ(d[0].x + 24, 320);
}

TEST_F(OverlayLayout, RoundAndFightMessagesByRoundAge) {
    v.round = 3;
    // Both ranges include their ends: 15 to 95 for the round message and 105 to 152 for the fight
    // message, with nothing in the gap between.
    struct Case {
        int age;
        const char* msg;
    } cases[] = {{14, ""},  {15, "round"},  {95, "round"},  {96, ""},
                 {104, ""}, {105, "revur"}, {152, "revur"}, {153, ""}};
    for (const Case& c : cases) {
        f.round_age = c.age;
        lay();
        EXPECT_EQ(message(), c.msg) << c.age;
    }
    f.round_age = 50;
    lay();
    auto round = of(ui_bout("round"))[0];
    auto num = of(ui_bout("rndnumbr"));
    ASSERT_EQ(num.size(), 1u);
    EXPECT_EQ(num[0].sx, 77); // digit 3
    // Cells in this strip differ in width, so the place of a digit cannot be worked out by
    // multiplying.
    EXPECT_EQ(num[0].sw, 26);
    EXPECT_FLOAT_EQ(round.y, 180);
    EXPECT_FLOAT_EQ(num[0].y, 180);
    EXPECT_GT(num[0].x, round.x + 200 - 1) << "the number follows the word";
    // The word is 200 wide at scale 2 and the digit 26 * 2 = 52, so the pair runs from round.x to
    // num[0].x + 52 and its middle must be 320.
    EXPECT_FLOAT_EQ((round.x + num[0].x + 52) / 2, 320) << "the pair is centred";
    f.round_age = 120;
    lay();
    auto fight = of(ui_bout("revur"))[0];
    EXPECT_EQ(fight.centred, 1);
    EXPECT_FLOAT_EQ(fight.x, 320);
    EXPECT_FLOAT_EQ(fight.y, 200);
}

TEST_F(OverlayLayout, EndReasonThenResult) {
    // While over_timer is above 216 the reason shows: 1 is a ring-out, 2 is time over, and the
    // other values tried, 0 and 7, give the knockout. From 216 down the result shows. With exactly
    // one human side it is told from that side's view, so winner 1 with cpu0 = 1 and cpu1 = 0
    // gives "youwin". Two humans or two computers give "winner".
    struct Case {
        int winner, reason, over, cpu0, cpu1;
        const char* msg;
    } cases[] = {
        {0, 1, 217, 0, 1, "ringout"}, {1, 2, 288, 0, 1, "timeover"}, {1, 0, 250, 1, 1, "ko"},
        {0, 7, 250, 0, 0, "ko"},      {0, 0, 216, 0, 1, "youwin"},   {1, 0, 216, 0, 1, "youlose"},
        {1, 2, 0, 1, 0, "youwin"},    {0, 1, 100, 1, 0, "youlose"},  {1, 0, 216, 0, 0, "winner"},
        {0, 0, 10, 1, 1, "winner"},
    };
    for (const Case& c : cases) {
        f.winner = c.winner, f.ko_reason = c.reason, f.over_timer = c.over;
        f.p[0].cpu = c.cpu0, f.p[1].cpu = c.cpu1;
        f.round_age = 50; // a decided round shows no round message
        lay();
        EXPECT_EQ(message(), c.msg) << c.winner << " " << c.reason << " " << c.over;
    }
    // Two human sides: "winner" with the winner's plate below it at scale 3.
    f.winner = 1, f.over_timer = 100, f.p[0].cpu = f.p[1].cpu = 0;
    lay();
    auto w = of(ui_bout("winner"))[0];
    EXPECT_FLOAT_EQ(w.y, 190);
    auto plates = of(ui_bout("pan_cr5"));
    ASSERT_EQ(plates.size(), 2u) << "the side's plate and the winner's";
    EXPECT_FLOAT_EQ(plates[1].sc, 3);
    EXPECT_EQ(plates[1].centred, 1);
    EXPECT_FLOAT_EQ(plates[1].x, 320);
    EXPECT_FLOAT_EQ(plates[1].y, 236);
}

TEST_F(OverlayLayout, PauseAndContinueScreen) {
    v.paused = 1;
    lay();
    ASSERT_EQ(of(ui_bout("pause")).size(), 1u);
    EXPECT_FLOAT_EQ(of(ui_bout("pause"))[0].y, 240);
    v.paused = 0;
    ContView& c = v.cont;
    // The door position is cut to whole pixels, so 40.7 shows 40 columns.
    c.on = 1, c.side = 1, c.phase = 0, c.x = 40.7f;
    lay();
    auto dl = of(ui_bout("doorl")), dr = of(ui_bout("doorr"));
    ASSERT_EQ(dl.size(), 1u);
    ASSERT_EQ(dr.size(), 1u);
    // The left door shows its last 40 columns, 160 - 40 = 120, and the right door its first 40, so
    // the inner edges lead. At scale 2 those 40 columns take 80, which puts the right door at 640
    // - 80 = 560.
    EXPECT_EQ(dl[0].sx, 120);
    EXPECT_EQ(dl[0].sw, 40);
    EXPECT_FLOAT_EQ(dl[0].x, 0);
    EXPECT_EQ(dr[0].sx, 0);
    EXPECT_EQ(dr[0].sw, 40);
    EXPECT_FLOAT_EQ(dr[0].x, 560);
    EXPECT_TRUE(of(ui_bout("p2cont")).empty()) << "no offer while the doors close";
    // At 160 each door covers 320, half of the screen, so the two meet in the middle. The offer
    // appears in this phase, and side = 1 selects player 2's picture.
    c.phase = 1, c.x = 160, c.n_last = 7;
    v.versus = 1, v.champ_side = 0, v.champ_streak = 123;
    lay();
    ASSERT_EQ(of(ui_bout("p2cont")).size(), 1u);
    EXPECT_FLOAT_EQ(of(ui_bout("p2cont"))[0].x, 128);
    EXPECT_FLOAT_EQ(of(ui_bout("p2cont"))[0].y, 102);
    EXPECT_TRUE(of(ui_bout("p1cont")).empty());
    EXPECT_EQ(of(ui_bout("doorl"))[0].sw, 160);
    auto secs = of(ui_bout("rndnumbr"));
    ASSERT_EQ(secs.size(), 1u);
    EXPECT_EQ(secs[0].sx, 185); // digit 7
    ASSERT_EQ(of(ui_bout("champ")).size(), 1u);
    auto streak = of(ui_bout("timer"));
    // The clock is drawn before the streak, so the streak's digits are entries 2 and 3. The streak
    // of 123 is capped to 99, hence two glyphs at 9 * 24 = 216.
    ASSERT_EQ(streak.size(), 4u) << "the clock's two digits and the streak's two";
    EXPECT_EQ(streak[2].sx, 216) << "the streak shows at most 99";
    EXPECT_EQ(streak[3].sx, 216);
    v.versus = 0;
    lay();
    EXPECT_TRUE(of(ui_bout("champ")).empty());
}

TEST_F(OverlayLayout, ShortPicturesLoseTheCellsTheyLack) {
    v.dos = 1;
    DosContView& d = v.dcont;
    // The prompt is on so that its seconds would be drawn. At round age 300 nothing else asks for
    // this number strip.
    d.on = 1, d.left = 5;
    set(&g_dos_spr[13], 284, 26); // "rndnumbr" with only its first row
    set(&g_dos_spr[0], 250, 30);  // "panel" without the won marker's cell
    f.p[0].wins = 1;
    lay();
    // The second row starts at y 26, just where the shortened picture ends, so its digits are
    // dropped instead of being read from outside the picture.
    EXPECT_TRUE(of(ui_dos("rndnumbr")).empty()) << "the prompt's seconds are in the missing row";
    for (const OverlayCmd& c : of(ui_dos("panel"))) {
        EXPECT_NE(c.sx, 251);
        // A cell that starts inside the picture is trimmed, not dropped: the marker for a round
        // not won spans 243 to 251 and loses one column, and the bars at 24 to 34 lose four rows.
        // The won marker starts at 251, fully outside, so it vanishes.
        EXPECT_LE(c.sx + c.sw, 250);
        EXPECT_LE(c.sy + c.sh, 30);
    }
    EXPECT_EQ(of(ui_dos("panel")).size(), 2u + 2u + 3u) << "halves, bars and the markers not won";
}

TEST_F(OverlayLayout, MissingPicturesAreLeftOut) {
    // Freeing the pictures that SetUp marked as loaded makes them all missing. The rectangle needs
    // no picture, and there is just one because side 2 is still at full health.
    ui_free();
    f.p[0].health = 10;
    lay();
    ASSERT_EQ(out.n, 1) << "only the lost-health rectangle";
    EXPECT_EQ(out.c[0].kind, OC_RECT);
}

TEST_F(OverlayLayout, DosPositions) {
    v.dos = 1;
    v.round = 2;
    f.round_age = 40;
    f.round_timer = 59 * 48 + 10; // 60 s
    f.p[0].health = 60;
    f.p[0].wins = 1;
    lay();
    EXPECT_EQ(out.dos, 1);
    auto panel = of(ui_dos("panel"));
    // Two panel halves, two health bars and two markers for each side, in that order.
    ASSERT_EQ(panel.size(), 2u + 2u + 4u);
    EXPECT_EQ(panel[0].sx, 0);
    EXPECT_EQ(panel[0].sw, 134);
    EXPECT_EQ(panel[0].sh, 24);
    EXPECT_FLOAT_EQ(panel[0].x, 2);
    EXPECT_FLOAT_EQ(panel[0].y, 3);
    EXPECT_EQ(panel[1].sx, 134);
    EXPECT_FLOAT_EQ(panel[1].x, 184);
    EXPECT_EQ(panel[2].sy, 24);
    EXPECT_EQ(panel[2].sh, 10);
    // Here the bar picture itself is cut to the health that remains: 60 / 120 * 126 = 63.
    EXPECT_EQ(panel[2].sw, 63) << "half of the bar";
    EXPECT_EQ(panel[3].sw, 126);
    EXPECT_FLOAT_EQ(panel[3].y, 5);
    // Markers: side 1 from x 64 rightwards (one won), side 2 from x 248 leftwards.
    EXPECT_EQ(panel[4].sx, 251);
    EXPECT_FLOAT_EQ(panel[4].x, 64);
    EXPECT_EQ(panel[5].sx, 243);
    EXPECT_FLOAT_EQ(panel[5].x, 72);
    EXPECT_FLOAT_EQ(panel[6].x, 248);
    EXPECT_FLOAT_EQ(panel[7].x, 240);
    EXPECT_FLOAT_EQ(panel[7].y, 18);
    EXPECT_EQ(panel[7].sw, 8);
    auto clock = of(ui_dos("timer"));
    ASSERT_EQ(clock.size(), 2u);
    EXPECT_EQ(clock[0].sx, 6 * 24);
    EXPECT_FLOAT_EQ(clock[0].x, 137);
    EXPECT_EQ(clock[1].sx, 0);
    EXPECT_FLOAT_EQ(clock[1].x, 159);
    EXPECT_FLOAT_EQ(clock[1].y, 1);
    auto round = of(ui_dos("round"));
    ASSERT_EQ(round.size(), 1u);
    EXPECT_FLOAT_EQ(round[0].x, 76);
    EXPECT_FLOAT_EQ(round[0].y, 58);
    auto num = of(ui_dos("rndnumbr"));
    ASSERT_EQ(num.size(), 1u);
    // Digits in this strip are 28 wide, so round 2 starts at 56.
    EXPECT_EQ(num[0].sx, 2 * 28);
    EXPECT_EQ(num[0].sh, 26);
    EXPECT_FLOAT_EQ(num[0].x, 212);
    EXPECT_FLOAT_EQ(num[0].y, 59);
    for (int i = 0; i < out.n; ++i) EXPECT_FLOAT_EQ(out.c[i].sc, 1) << "the DOS pictures are drawn unscaled";

    // Side 1 stays human in all rows. cpu1 = 0 in the last one makes both sides human, which turns
    // the result into "winner". The over values 250 and 100 lie on either side of the 216 limit
    // between reason and result.
    struct Corner {
        int winner, reason, over, cpu1;
        const char* name;
        float x, y;
    } corners[] = {{0, 1, 250, 1, "ringout", 32, 80},  {0, 2, 250, 1, "timeover", 46, 84},
                   {0, 0, 250, 1, "ko", 90, 78},       {0, 0, 100, 1, "youwin", 64, 128},
                   {1, 0, 100, 1, "youlose", 48, 128}, {1, 0, 100, 0, "winner", 68, 128}};
    for (const Corner& c : corners) {
        f.winner = c.winner, f.ko_reason = c.reason, f.over_timer = c.over, f.p[1].cpu = c.cpu1;
        lay();
        auto m = of(ui_dos(c.name));
        ASSERT_EQ(m.size(), 1u) << c.name;
        EXPECT_EQ(m[0].centred, 0) << c.name;
        EXPECT_FLOAT_EQ(m[0].x, c.x) << c.name;
        EXPECT_FLOAT_EQ(m[0].y, c.y) << c.name;
        EXPECT_EQ(message(), c.name);
    }
    // The winner has to be cleared first, because a decided round shows no round or fight message.
    f.winner = -1, f.round_age = 110;
    lay();
    auto fight = of(ui_dos("revur"));
    ASSERT_EQ(fight.size(), 1u);
    EXPECT_EQ(fight[0].centred, 1);
    EXPECT_FLOAT_EQ(fight[0].x, 160);
    EXPECT_FLOAT_EQ(fight[0].y, 100);
}

TEST_F(OverlayLayout, DosPromptPauseAndComboCounter) {
    v.dos = 1;
    DosContView& d = v.dcont;
    // The prompt drops the fraction, so 13.99 shows 1 and 3, whereas the fight clock rounds up.
    d.on = 1, d.left = 13.99;
    v.paused = 1;
    lay();
    auto cont = of(ui_dos("continue"));
    ASSERT_EQ(cont.size(), 1u);
    EXPECT_FLOAT_EQ(cont[0].x, 43);
    EXPECT_FLOAT_EQ(cont[0].y, 64);
    auto secs = of(ui_dos("rndnumbr"));
    ASSERT_EQ(secs.size(), 2u);
    EXPECT_EQ(secs[0].sx, 28);
    EXPECT_EQ(secs[1].sx, 3 * 28);
    EXPECT_EQ(secs[0].sy, 26) << "the second row";
    auto pause = of(ui_dos("pause"));
    ASSERT_EQ(pause.size(), 1u);
    EXPECT_FLOAT_EQ(pause[0].x, 64);
    EXPECT_FLOAT_EQ(pause[0].y, 90);
    EXPECT_TRUE(of(ui_dos("combo")).empty());
    // Player 2's combo of 4 extra hits shows "5" sliding in from the right, player 1's from the left.
    f.acombo_shown[1] = 4;
    // Starts beyond any screen position so that the first comparison passes. After that each
    // larger slide must move the picture further left.
    float last = 1e9f;
    for (int slide : {0, 10, 30, 50}) {
        f.acombo_slide[1] = slide;
        lay();
        auto combo = of(ui_dos("combo"));
        ASSERT_EQ(combo.size(), 1u);
        EXPECT_LT(combo[0].x, last) << slide;
        last = combo[0].x;
    }
    EXPECT_LE(last + 79 + 2 + 24, 320) << "fully in at 50";
    // The clock's digits come first in the list, so the last timer glyph is the combo count, 4
    // extra hits plus the first one.
    EXPECT_EQ(of(ui_dos("timer")).back().sx, 5 * 24);
    // A count of 0 hides side 2's combo. For side 1, 11 extra hits show as 12 and need two digits.
    f.acombo_shown[1] = 0, f.acombo_shown[0] = 11, f.acombo_slide[0] = 50;
    lay();
    auto combo = of(ui_dos("combo"));
    ASSERT_EQ(combo.size(), 1u);
    EXPECT_GE(combo[0].x, 0);
    EXPECT_LT(combo[0].x, 160);
    auto digits = of(ui_dos("timer"));
    ASSERT_EQ(digits.size(), 4u) << "the clock and the two digits of 12";
}
