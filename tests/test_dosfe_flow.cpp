// The menus' flow decisions on their own: fight outcomes in each mode, the attract sequence, the barrel's
// picture and turning, and the tournament bracket.
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"
#include "dosfe/title.h"

#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <set>
#include <vector>

using namespace zv;

// Each row gives a raw code and the two parts expected from it. A second-side win with the
// continue flag must come back as the bare DOSFE_RES_P2 with cont 1, because callers compare res
// for equality and a flag left in it would match no outcome.
TEST(DosFeFlow, ResultCodesSplitIntoOutcomeAndContinue) {
    struct Case {
        int code, res, cont;
    } cases[] = {{DOSFE_RES_NONE, DOSFE_RES_NONE, 0},
                 {DOSFE_RES_P1, DOSFE_RES_P1, 0},
                 {DOSFE_RES_P2 | DOSFE_RES_CONT, DOSFE_RES_P2, 1},
                 {DOSFE_RES_P1 | DOSFE_RES_CONT, DOSFE_RES_P1, 1},
                 // An abandoned fight's code has bit 8 set of its own: no continue, and still abandoned.
                 {DOSFE_RES_ABORT, DOSFE_RES_ABORT, 0}};
    for (const Case& c : cases) {
        const FightResult o = outcome_split(c.code);
        EXPECT_EQ(o.res, c.res) << c.code;
        EXPECT_EQ(o.cont, c.cont) << c.code;
    }
}

TEST(DosFeFlow, AttractClipsRunThroughTheListThenRestartAtTheThird) {
    std::vector<std::string> seen;
    // The clip is recorded before the step, so the 13 passes read indices 0 to 9 and then 2, 3 and
    // 4: attract_next sends the last index back to 2, and the two opening clips play only once.
    for (int n = 0, i = 0; i < 13; ++i, n = attract_next(n)) seen.push_back(ATTRACT_CLIPS[n]);
    const std::vector<std::string> want = {"intro1", "intro2", "intro3", "intro4",  "intro5",
                                           "intro6", "intro7", "intro8", "credits", "holvane",
                                           "intro3", "intro4", "intro5"};
    EXPECT_EQ(seen, want);
}

TEST(DosFeFlow, AttractDemonstrationIsComputerAgainstComputerAtLevelSeven) {
    DosFeRevur r;
    // A stale value is planted first, so the check for -1 below can only pass if attract_request
    // writes this field itself.
    r.hc[0] = 5;
    attract_request(&r, 3, 12, 7); // 12 & 7 = 4; 7 & 15 = 7: the plain arena
    EXPECT_EQ(r.p1, 3);
    // The opponent is the low three bits of the third argument plus one: 12 & 7 = 4 gives fighter
    // 5, which keeps the result within 1 to 8.
    EXPECT_EQ(r.p2, 5);
    EXPECT_EQ(r.arena, 0);
    // With flags of 0 or 1, the sum is 2 only when both sides are played by the computer.
    EXPECT_EQ(r.cpu1 + r.cpu2, 2);
    EXPECT_EQ(r.demo, 1);
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.hc[0], -1);
    EXPECT_EQ(r.hc[1], -1);
    EXPECT_EQ(r.cont, 0);
    // The opponent draw does not avoid the first fighter: 7 & 7 = 7 gives 8, the same fighter as
    // side one.
    attract_request(&r, 8, 7, 23); // 23 & 15 = 7 too
    EXPECT_EQ(r.p2, 8);
    EXPECT_EQ(r.arena, 0);
    // 6 & 15 is 6, not the 7 that selects arena 0, so this request gets arena 8.
    attract_request(&r, 8, 7, 6);
    EXPECT_EQ(r.arena, 8);
}

// A one-player run with fighter 6, its next opponent menus.flow.fighters[1], having won `wins` fights.
struct Ladder : ::testing::Test {
    std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record for each test
    // Members are initialised in declaration order, so the owning pointer has to stay above this
    // reference, which binds to the object it holds.
    DosMenus& menus = *menus_owned;
    void SetUp() override {
        // The run is begun first and the fields are set afterwards, so the values the tests rely
        // on stand whatever ladder_begin writes. Both sides get 4 credits, which lets a test see
        // which side was charged.
        ladder_begin(menus, 6);
        menus.flow.credits[0] = menus.flow.credits[1] = 4;
        menus.flow.phase = PHASE_FIGHT;
        menus.flow.fighters[0] = 6;
        menus.flow.fighters[1] = 7;
    }
};

TEST_F(Ladder, StartsWithTheFixedOrderAndThePlayersOwnFighterBeaten) {
    EXPECT_TRUE(std::equal(menus.flow.ladder, menus.flow.ladder + 9, LADDER_START));
    // Fighter n is bit n - 1 of the mask, so fighter 6 is bit 5. Marking the player's own fighter
    // as beaten is what keeps it from coming up as an opponent.
    EXPECT_EQ(menus.flow.beaten, 1u << 5);
    EXPECT_EQ(menus.flow.ladder_pos, 0);
    EXPECT_EQ(menus.flow.ladder_wins, 0);
    EXPECT_EQ(menus.flow.humans, 1);
}

TEST_F(Ladder, AWinMovesPastEveryBeatenEntry) {
    // Beating 7 (entry 0) skips entry 1, the player's own 6.
    EXPECT_EQ(ladder_book(menus, {DOSFE_RES_P1, 0}), LAD_NEXT);
    EXPECT_EQ(menus.flow.ladder_wins, 1);
    // The newly set bit 6 stands for fighter 7, the opponent held in fighters[1].
    EXPECT_EQ(menus.flow.beaten, (1u << 5) | (1u << 6));
    EXPECT_EQ(menus.flow.ladder_pos, 2);
    EXPECT_EQ(menus.flow.phase, PHASE_ENTER);
    // Everything but the final opponent beaten: the position stops at 8.
    menus.flow.beaten = 0xff;
    // 0xff covers fighters 1 to 8, so the search from entry 0 finds nobody left among them. It
    // must stop at index 8, the last of the nine entries, and not run past the array.
    EXPECT_EQ(ladder_skip(menus, 0), 8);
}

// The phase stays at PHASE_FIGHT here, whereas a win or the end of the run moves it to
// PHASE_ENTER. Only the human's side, index 0, pays for the continue.
TEST_F(Ladder, ALossWithTheContinueRepeatsTheStepAndUsesACredit) {
    EXPECT_EQ(ladder_book(menus, {DOSFE_RES_P2, 1}), LAD_AGAIN);
    EXPECT_EQ(menus.flow.credits[0], 3);
    EXPECT_EQ(menus.flow.credits[1], 4);
    EXPECT_EQ(menus.flow.ladder_pos, 0);
    EXPECT_EQ(menus.flow.phase, PHASE_FIGHT);
}

TEST_F(Ladder, OutcomesWithoutAWinEndTheRun) {
    // A loss without the continue is told apart by the wins so far: 5 gives LAD_LOST, 6 gives
    // LAD_LOST_LATE. An abandoned fight goes to the title even with cont set, and costs no credit.
    struct Case {
        FightResult o;
        int wins;
        LadderStep want;
    } cases[] = {{{DOSFE_RES_P2, 0}, 5, LAD_LOST},
                 {{DOSFE_RES_P2, 0}, 6, LAD_LOST_LATE},
                 {{DOSFE_RES_ABORT, 0}, 3, LAD_TITLE},
                 {{DOSFE_RES_NONE, 0}, 3, LAD_TITLE},
                 {{DOSFE_RES_ABORT, 1}, 3, LAD_TITLE}};
    for (const Case& c : cases) {
        // Wins and phase are set again for each case because ladder_book changes the phase. The
        // credits are not restored, so finding 4 every time shows that no earlier case spent one
        // either.
        menus.flow.ladder_wins = c.wins;
        menus.flow.phase = PHASE_FIGHT;
        EXPECT_EQ(ladder_book(menus, c.o), c.want) << c.o.res << " after " << c.wins;
        EXPECT_EQ(menus.flow.credits[0], 4);
        EXPECT_EQ(menus.flow.phase, PHASE_ENTER);
    }
}

TEST_F(Ladder, TheEighthWinBeatsTheLadder) {
    // From 6 wins, the first booking makes 7 and the run goes on; the second makes 8 and ends it.
    // The count decides this, as the beaten mask is still far from full at that point.
    menus.flow.ladder_wins = 6;
    EXPECT_EQ(ladder_book(menus, {DOSFE_RES_P1, 0}), LAD_NEXT);
    EXPECT_EQ(ladder_book(menus, {DOSFE_RES_P1, 0}), LAD_WON);
    EXPECT_EQ(menus.flow.ladder_wins, 8);
}

TEST(DosFeFlow, ComputerEntrantsTakeTheNextFreeFighter) {
    // The first argument is the entrant's index, and only the entries of taken before it count.
    // The second is zero-based, so the search starts at that value plus one: entrant 2 with 2
    // tries 3, then 4, and settles on 5.
    const int taken[8] = {3, 4, 8, 1};
    EXPECT_EQ(tour_cpu_fighter(0, 2, taken), 3); // the first entrant keeps any fighter
    EXPECT_EQ(tour_cpu_fighter(2, 2, taken), 5); // 3, 4 taken
    EXPECT_EQ(tour_cpu_fighter(4, 7, taken), 2); // 8 and 1 taken: wraps
    EXPECT_EQ(tour_cpu_fighter(1, 5, taken), 6);
}

// A texture whose row r holds value r (so the shown row can be read back), except a column in the shade ramp.
struct BarrelPicture : ::testing::Test {
    std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record for each test
    DosMenus& menus = *menus_owned;
    std::vector<uint8_t> tex = std::vector<uint8_t>(BARREL_W * BARREL_H);
    // The texture holds only values up to 127, so 0xEE marks a page byte that barrel_draw has not
    // touched.
    std::vector<uint8_t> page = std::vector<uint8_t>(SCR_SIZE, 0xEE);
    void SetUp() override {
        for (int r = 0; r < BARREL_H; ++r) {
            std::fill_n(tex.begin() + r * BARREL_W, BARREL_W, uint8_t(r));
            tex[r * BARREL_W + 5] = 127;
        }
    }
    uint8_t at(int x, int y) const { return page[size_t(y) * SCR_W + x]; }
};

TEST_F(BarrelPicture, RowsFollowTheCylinderAndTheAngle) {
    // At angle 35 the picture shows the rows of BARREL_ROW without any shift, so the table itself
    // serves as the expected result. Column 20 avoids the special column 5, and its values stay
    // below the shade ramp.
    barrel_draw(page.data(), tex.data(), BARREL_TOP, 35);
    for (int j = 0; j < BARREL_ROWS; ++j) {
        const int y = BARREL_TOP + j;
        EXPECT_EQ(at(BARREL_X + 20, y), BARREL_ROW[j]) << j;
        EXPECT_EQ(at(BARREL_X - 1, y), 0xEE);
        EXPECT_EQ(at(BARREL_X + BARREL_W, y), 0xEE);
    }
    EXPECT_EQ(at(BARREL_X, BARREL_TOP - 1), 0xEE);
    EXPECT_EQ(at(BARREL_X, BARREL_TOP + BARREL_ROWS), 0xEE);
    // Turned by one face the same rows show texture rows 16 further, wrapping at 128.
    barrel_draw(page.data(), tex.data(), BARREL_TOP, 35 + 16 * 3);
    EXPECT_EQ(at(BARREL_X + 20, BARREL_TOP), 6 + 48);
    EXPECT_EQ(at(BARREL_X + 20, BARREL_TOP + 47), (84 + 48) & 127);
}

TEST_F(BarrelPicture, ShadeRampDarkensTowardTheEdgesOnly) {
    barrel_draw(page.data(), tex.data(), BARREL_TOP, 35);
    const int x = BARREL_X + 5; // value 127 on every row
    // Pairs of barrel row and expected value. The 127 loses 5 at the outer rows, 1 at rows 13 and
    // 35, and nothing from 15 to 32.
    const int want[][2] = {{0, 122},  {1, 122},  {4, 123},  {13, 126}, {15, 127},
                           {16, 127}, {32, 127}, {35, 126}, {44, 123}, {47, 122}};
    for (const auto& w : want) EXPECT_EQ(at(x, BARREL_TOP + w[0]), w[1]) << "row " << w[0];
    // Values outside the ramp stay as they are even on the darkest row.
    EXPECT_EQ(at(BARREL_X + 20, BARREL_TOP), 6);
    // The floor of the ramp holds.
    std::fill(tex.begin(), tex.end(), uint8_t(119));
    barrel_draw(page.data(), tex.data(), BARREL_TOP, 35);
    // Row 0 took 5 off the 127 above. Taking 5 off 119 would give 114, but the shading stops at
    // 118 so that it cannot leave the ramp and land on unrelated colours.
    EXPECT_EQ(at(BARREL_X, BARREL_TOP), 118);
}

TEST_F(BarrelPicture, RisingBarrelIsCutAtTheScreensBottom) {
    barrel_draw(page.data(), tex.data(), 190, 35); // 10 rows only
    EXPECT_EQ(at(BARREL_X + 20, 199), BARREL_ROW[9]);
    EXPECT_EQ(at(BARREL_X + 20, 189), 0xEE);
    std::fill(page.begin(), page.end(), 0xEE);
    // At its starting height the barrel is wholly below the screen and must leave every byte
    // alone.
    barrel_draw(page.data(), tex.data(), BARREL_LOW, 35);
    EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](uint8_t v) { return v == 0xEE; }));
}

TEST(DosFeTitle, UpFromOnePlayerSpinsBackThroughTheEmptyFacesToQuit) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    menus.title.face = FACE_ONE;
    menus.title.angle = 0;
    menus.title.top = BARREL_TOP;
    // Stands in for a press of up. The mask turns -1 into 7, which keeps the face within the
    // eight.
    menus.title.face = (menus.title.face - 1) & 7;
    // One empty face a frame: 7, 6, 5, then quit.
    for (int want : {6, 5, 4}) {
        barrel_step(menus, 1);
        EXPECT_EQ(menus.title.face & 7, want);
    }
    int prev = menus.title.angle;
    // The limit of 200 ends the loop if the barrel never arrives; the way back from 0 to 64 takes
    // 64 steps.
    for (int i = 0; i < 200 && menus.title.angle != FACE_QUIT * 16; ++i) {
        barrel_step(menus, 1);
        // The mask makes the difference hold across the wrap too: from 0 to 127 it is -127 & 127 =
        // 1.
        EXPECT_EQ((prev - menus.title.angle) & 127, 1) << "turns backwards one unit a frame";
        prev = menus.title.angle;
    }
    EXPECT_EQ(menus.title.face & 7, FACE_QUIT);
    EXPECT_EQ(menus.title.angle, 64);
    barrel_step(menus, 1);
    EXPECT_EQ(menus.title.angle, 64) << "and rests there";
    // Down from quit goes forward through them to one player.
    menus.title.face = (menus.title.face + 1) & 7;
    barrel_step(menus, 1);
    EXPECT_EQ(menus.title.angle, 65);
    // From 65 it takes 63 more steps to wrap round to 0. The surplus steps show that the barrel
    // then stays there.
    for (int i = 0; i < 100; ++i) barrel_step(menus, 1);
    EXPECT_EQ(menus.title.face & 7, FACE_ONE);
    EXPECT_EQ(menus.title.angle, 0);
}

TEST(DosFeTitle, BarrelRisesByTheStepsAndStops) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    menus.title.top = BARREL_LOW;
    menus.title.face = 2;
    // Angle 32 is already the resting place of face 2 (2 * 16), so only the height can change.
    menus.title.angle = 32;
    barrel_step(menus, 7);
    EXPECT_EQ(menus.title.top, BARREL_LOW - 7);
    // The second argument is how far to rise, and top is a screen line, so rising lowers it. A
    // step of 200 would overshoot and is held at BARREL_TOP.
    barrel_step(menus, 200);
    EXPECT_EQ(menus.title.top, BARREL_TOP);
    EXPECT_EQ(menus.title.angle, 32);
}

TEST(DosFeTitle, OnlyTheSelectedLabelIsLit) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    // The 77 shows up in palette outside the label entries, so title_colours must carry
    // palette_next over and then replace only entries 112 to 118.
    std::fill(menus.pages.palette_next, menus.pages.palette_next + 768, 77);
    for (int sel : {0, 3, 5, 6, 7}) {
        menus.title.face = sel;
        title_colours(menus);
        for (int e = 112; e <= 118; ++e) {
            // Selections 6 and 7 have no label, so nothing is lit for them, and entry 118 stays
            // dark throughout.
            const int want = e == 112 + sel && sel <= 5 ? 255 : 0;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(menus.pages.palette[e * 3 + c], want) << "sel " << sel << " entry " << e;
        }
        EXPECT_EQ(menus.pages.palette[111 * 3], 77);
        EXPECT_EQ(menus.pages.palette[119 * 3], 77);
    }
}

// The eight-player bracket played with side 1 always winning: every player plays three matches, one a round,
// and the four play-offs hold all eight.
TEST(DosFeBracket, EightPlayersPlayTwelveMatchesThatRankEveryone) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    // A fixed seed makes any draw taken from rand() repeat from run to run.
    srand(5);
    tour_setup(menus, 8);
    menus.tournament.swapped = 0;
    int played[8] = {};
    for (int k = 0; k < 12; ++k) {
        // The index is a place in the play order; tour_match turns it into a match number, and
        // tour_part names the player on each side of that match.
        const int ia = tour_next_idx(menus);
        ASSERT_EQ(ia, k) << "the matches come in play order";
        played[tour_part(menus, tour_match(menus, ia), 0)] += 1;
        played[tour_part(menus, tour_match(menus, ia), 1)] += 1;
        menus.tally.wins[0] = 2;
        menus.tally.wins[1] = 1;
        // The score has to be in the tally before the report, which files it under both players'
        // rounds. Reporting is also what lets tour_next_idx move on.
        tour_report(menus, 0, ia);
    }
    EXPECT_EQ(tour_next_idx(menus), -1);
    EXPECT_EQ(menus.tournament.played, 12);
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(played[p], 3) << p;
        for (int r = 0; r < 3; ++r) EXPECT_EQ(menus.tournament.rounds[p][r].valid, 1) << p << " round " << r;
    }
    std::set<int> ranked;
    // Four matches name eight winners and losers, so a set of eight means that nobody appears in
    // two play-offs.
    for (int m : {11, 10, 9, 8})
        ranked.insert({menus.tournament.matches[m].w, menus.tournament.matches[m].l});
    EXPECT_EQ(ranked.size(), 8u);
    // The final is between the two players who won every match.
    EXPECT_EQ(menus.tournament.rounds[menus.tournament.matches[11].w][0].own, 2);
    // With each match scored 2 to 1, own is 2 for a win and 1 for a loss. A 2 in both earlier
    // rounds means that the winner of match 11 came to it unbeaten.
    EXPECT_EQ(menus.tournament.rounds[menus.tournament.matches[11].w][1].own, 2);
}

TEST(DosFeBracket, FourPlayersPlayTheirFourMatchesInOrder) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    tour_setup(menus, 4);
    menus.tournament.swapped = 0;
    std::vector<int> order;
    // The loop ends on the negative index that follows the last match. Each match must be reported
    // inside it, or the same one would be offered again. Four players use only matches 6, 7, 10
    // and 11 of the bracket.
    for (int ia; (ia = tour_next_idx(menus)) >= 0;) {
        order.push_back(tour_match(menus, ia));
        tour_report(menus, 1, ia);
    }
    EXPECT_EQ(order, (std::vector<int>{6, 7, 10, 11}));
    EXPECT_EQ(tour_total(4), 6);
}

TEST(DosFeBracket, AnExchangedMatchCreditsTheEntrantWhoPlayedAsSideOne) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    tour_setup(menus, 8);
    // The entrants are noted before the report, in bracket order: a is the first side of match 0
    // and b the second.
    const int a = tour_part(menus, 0, 0), b = tour_part(menus, 0, 1);
    menus.tournament.swapped = 1; // b played as side 1
    menus.tally.wins[0] = 2;
    menus.tally.wins[1] = 0;
    // Side one won 2 to 0, but with swapped set that side was b, so both the result and the score
    // have to be turned round when they are filed.
    tour_report(menus, 0, 0);
    EXPECT_EQ(menus.tournament.matches[0].w, b);
    EXPECT_EQ(menus.tournament.matches[0].l, a);
    EXPECT_EQ(menus.tournament.rounds[b][0].own, 2);
    EXPECT_EQ(menus.tournament.rounds[a][0].own, 0);
    EXPECT_EQ(menus.tournament.rounds[a][0].opp, b);
    menus.tournament.swapped = 0;
}
