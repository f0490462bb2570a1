/*
 * Checks the exact text that the trace switches print. Each test sets an environment variable
 * through a scoped object, starts capturing only once its fight is set up, calls one function or
 * ticks, and compares what was written. Hit, box and AI traces go to standard error, combo and
 * lying traces to standard output, so the capture has to match the stream.
 */
#include "fixtures.h"
#include "revur_demo.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zv;
using namespace rvt;

namespace {

using zvtest::EnvVar;

// Puts player 1 into the named strike with the two fighters 0.6 apart. The distances are written
// last, since starting the fight places them at -1 and 1.
struct StrikeFight {
    Fight t;
    explicit StrikeFight(int dos = 0) {
        MovesBuilder mb;
        MoveRecord& s = mb.set(100, {ev(0, 10), end_rec(255, 0)});
        s.clip = 1;
        s.limbs = 4;
        s.name = "jab";
        t.load(mb);
        t.f.dos = dos;
        t.start();
        start_move_t(&t.f, 0, 100, 0);
        t.p(0).s = -0.3f;
        t.p(1).s = 0.3f;
    }
};

} // namespace

TEST(RevurTraces, Hits) {
    {
        EnvVar on("ZV_TRACE");
        StrikeFight h;
        testing::internal::CaptureStderr();
        hit_test(&h.t.f, 0, 10, 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "HIT P1 jab -> part 11 zone 1 dmg 10\n");
        StrikeFight d(1);
        testing::internal::CaptureStderr();
        hit_test(&d.t.f, 0, 10, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "HIT P1 jab -> part 11 zone 1 dmg 10 react 14 (cls 0 op 0)\n");
    }
    // The variable's scope has ended, so the same strike must print nothing.
    StrikeFight quiet;
    testing::internal::CaptureStderr();
    hit_test(&quiet.t.f, 0, 10, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(RevurTraces, Boxes) {
    EnvVar on("ZV_BOXTRACE");
    StrikeFight h;
    testing::internal::CaptureStderr();
    hit_test(&h.t.f, 0, 10, 1);
    std::string out = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 matches only at the very start of the text. The box is
    // the A4 sphere's extent: 0.25 - 0.14 = 0.11 to 0.25 + 0.14 = 0.39 in x, and likewise in y and
    // z.
    EXPECT_EQ(out.rfind("CHECK P1 jab fr 10 limbs 4 box x 0.11..0.39 y 0.31..0.59 z 0.86..1.14\n", 0), 0u)
        << out;
    EXPECT_NE(out.find("  A4 (0.25,0.45,1.00) r 0.14"), std::string::npos) << out;
    EXPECT_NE(out.find("  V15 (0.00,0.30,1.40) r 0.14\n"), std::string::npos) << out;
    int lines = 0;
    for (char c : out) lines += c == '\n';
    EXPECT_EQ(lines, 9);
}

TEST(RevurTraces, ComboAndAi) {
    EnvVar combo("ZV_COMBOTRACE");
    StrikeFight h(1);
    // The count printed is one more than the one stored: 3 becomes 4.
    h.t.f.acombo[1] = 3;
    testing::internal::CaptureStdout();
    combo_tick(&h.t.f, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "combo P2: 4 találat\n");

    EnvVar ai("ZV_AITRACE");
    MovesBuilder mb;
    // The list holds a single transition, to move 100, so the choice is certain and its name ends
    // the line.
    mb.set(0, {ev(0, 0), tr(0, 0, 100, 255, 0, 0, 0x01), end_rec(255, 0)});
    mb.moves[100].name = "rush";
    Fight t;
    t.p(1).cpu = 1;
    t.load(mb);
    t.start();
    t.p(1).ai_armed = 1;
    testing::internal::CaptureStderr();
    ai_think(&t.f, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "AI P2 range 2 slot 2 score 999999 -> rush\n");
}

TEST(RevurTraces, LyingLoser) {
    EnvVar lie("ZV_LIETRACE");
    MovesBuilder mb;
    mb.set(5, {ev(0, 0), end_rec(255, 5)}).clip = 2;
    mb.moves[5].stance = 7;
    Fight t;
    t.load(mb);
    t.f.hold = 1;
    t.start();
    std::vector<Model> parts = demo_parts(2);
    t.p(1).mesh = parts.data();
    t.p(1).nmesh = 16;
    t.f.winner = 0;
    t.f.over_timer = 100;
    start_move_t(&t.f, 1, 5, 1);
    // The first tick runs at age 39 and stays silent; the second, at 40, prints both lines, the
    // state and the part list.
    t.f.round_age = 39;
    testing::internal::CaptureStdout();
    t.tick(); // round_age is 39 during this tick: no line
    t.tick();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("lie P2 move 5 stance 7 clip 2 (lie) frame ", 0), 0u) << out;
    EXPECT_NE(out.find("   parts: 0:"), std::string::npos) << out;
    EXPECT_NE(out.find(" 15:"), std::string::npos) << out;
    int lines = 0;
    for (char c : out) lines += c == '\n';
    EXPECT_EQ(lines, 2);
}
