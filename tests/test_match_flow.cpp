// The match from its first round to its way out: rounds to win, the end-of-match pause, the exit taken in
// each game mode and its order of precedence, the champion streak, the ladder clock and the challenger.
#include "dosfe/flow.h"
#include "dosfe/menus.h"
#include "dosfe/scores_file.h"
#include "game/keymap.h"
#include "match_fixture.h"

#include <cstdio>

using namespace zv;
using namespace matchtest;

namespace {

class MatchFlow : public MatchTest {};

// Each row gives the mode, the configured rounds and the wins needed. In mode 2, three rounds need
// 2 wins and one round needs 1, while mode 0 stops after a single win even with rounds set to 5.
TEST_F(MatchFlow, PlayedMatchEndsAtTheWinsItsModeNeeds) {
    struct Case {
        int mode, rounds, need;
    };
    const Case cases[] = {{2, 3, 2}, {2, 1, 1}, {0, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " rounds " << c.rounds);
        g.flow.fe_mode = c.mode;
        g_cfg.rounds = c.rounds;
        g_cfg.round_secs = 10;
        // After the two fighters and the arena come the CPU flags of both sides. With both set,
        // the fight plays itself and no human loser can open a continue.
        begin_match(g, 3, 5, 3, 1, 1);
        ASSERT_GT(tick_until([&] { return g.match.match_over_t > 0; }, 100000), 0);
        // A maximum equal to the need together with a minimum below it proves that exactly one
        // side got there and that play stopped at once. A 2:1 match must therefore stand at round
        // 3, a 2:0 match at round 2.
        const int w0 = g.revur.p[0].wins, w1 = g.revur.p[1].wins;
        EXPECT_EQ(std::max(w0, w1), c.need);
        EXPECT_LT(std::min(w0, w1), c.need);
        EXPECT_EQ(g.match.round, w0 + w1) << "one round per win";
        EXPECT_EQ(g_exit.fe_entries, 0) << "nothing leaves the match before the pause is over";
    }
}

// The end comes in two stages that must not overlap. A decided round first lets over_timer run
// down to 0, and only then is match_over_t armed for the pause that leads to the exit.
TEST_F(MatchFlow, PauseRunsExactly144TicksAfterTheEndOfRoundSequence) {
    g.flow.fe_mode = 0;
    g_fe_ok = 1;
    g_cfg.round_secs = 10;
    begin_match(g, 3, 5, 3, 1, 1);
    ASSERT_GT(tick_until([&] { return g.revur.winner >= 0; }, 100000), 0);
    ASSERT_GT(g.revur.over_timer, 0) << "the engine runs its end-of-round sequence first";
    const int wait = tick_until([&] { return g.match.match_over_t > 0; }, 10000);
    ASSERT_GT(wait, 0);
    EXPECT_EQ(g.revur.over_timer, 0);
    // The counter is read on the very tick that armed it and still holds the full 144, so the
    // countdown starts with the next tick and the exit falls on the 144th tick after this one.
    EXPECT_EQ(g.match.match_over_t, 144);
    const int pause = tick_until([&] { return g_exit.fe_entries > 0; }, 1000);
    EXPECT_EQ(pause, 144);
    EXPECT_EQ(g_exit.fe_entry, 0) << "an attract demo goes back to the title";
    EXPECT_EQ(g.flow.state, ST_FE3D);
}

TEST_F(MatchFlow, DebugFightStartsOverAndNeverLeaves) {
    g.flow.debug_revur = 1;
    g_cfg.round_secs = 10;
    begin_match(g, 3, 5, 3, 1, 1);
    // The second pass shows that the restarted fight is a complete match again, which can be
    // decided, paused and restarted like the first.
    for (int match = 0; match < 2; ++match) {
        ASSERT_GT(tick_until([&] { return g.match.match_over_t > 0; }, 100000), 0);
        // The checks below follow without another tick, so the restart has to happen in the same
        // tick that brings the counter to 0.
        ASSERT_EQ(tick_until([&] { return g.match.match_over_t == 0; }, 1000), 144);
        EXPECT_EQ(g.match.round, 1);
        EXPECT_EQ(g.revur.p[0].wins + g.revur.p[1].wins, 0);
        EXPECT_EQ(g.revur.winner, -1);
        EXPECT_EQ(g.flow.state, ST_REVUR);
    }
    EXPECT_EQ(g_exit.fe_entries, 0);
}

// Where a match goes when it is over, for each mode and side, in the order the modes are tried.
struct ExitCase {
    const char* name;
    // These are the inputs of a row. The rows are filled by position, so a new field must be added
    // at the same place in every row. The cases use dos_cont as a mask with one bit per side: when
    // side 0 wins, loser 1 may continue with mask 2 but not with mask 1.
    int mode, dos_fe, debug, endu, tour, cpu0, cpu1, dos_cont, winner;
    // These are the expected results. A -1 means that the screen or entry was not used at all,
    // which keeps it apart from entry 0 or side 0.
    int state, fe_entry, cont_side, dcont_player, dos_result, tour_winner, endu_winner, ladder_advances;
};

// Some rows set several flags at once to pin down the order: the DOS menus win over debug, debug
// over endurance, and endurance over the tournament. Changing the order of the tests in the match
// code breaks these rows.
TEST_F(MatchFlow, EndOfMatchTakesTheFirstExitThatApplies) {
    const int R = ST_REVUR, F = ST_FE3D, D = ST_DOSFE;
    const ExitCase cases[] = {
        // name                   mode dos dbg endu tour cpu cpu cont w  state fe  cont dcon result tw ew lad
        {"dos, loser may continue", 1, 1, 1, 0, 0, 0, 1, 2, 0, R, -1, -1, 1, DOSFE_RES_NONE, -1, -1, 0},
        {"dos, p1 won", 1, 1, 0, 0, 0, 0, 1, 1, 0, D, -1, -1, -1, DOSFE_RES_P1, -1, -1, 0},
        {"dos, p2 won", 1, 1, 0, 0, 0, 0, 1, 2, 1, D, -1, -1, -1, DOSFE_RES_P2, -1, -1, 0},
        {"dos demo", 0, 1, 0, 0, 0, 1, 1, 0, 1, D, -1, -1, -1, DOSFE_RES_P2, -1, -1, 0},
        {"debug before endurance", 3, 0, 1, 1, 0, 1, 1, 0, 1, R, -1, -1, -1, DOSFE_RES_NONE, -1, -1, 0},
        {"endurance before tour", 4, 0, 0, 1, 1, 1, 1, 0, 1, F, 7, -1, -1, DOSFE_RES_NONE, -1, 1, 0},
        {"tournament", 4, 0, 0, 0, 1, 0, 1, 0, 0, R, -1, -1, -1, DOSFE_RES_NONE, 0, -1, 0},
        {"versus, human loser", 2, 0, 0, 0, 0, 0, 0, 0, 0, R, -1, 1, -1, DOSFE_RES_NONE, -1, -1, 0},
        {"versus, cpu loser", 2, 0, 0, 0, 0, 0, 1, 0, 0, F, 4, -1, -1, DOSFE_RES_NONE, -1, -1, 0},
        {"ladder lost by human", 1, 0, 0, 0, 0, 0, 1, 0, 1, R, -1, 0, -1, DOSFE_RES_NONE, -1, -1, 0},
        {"ladder lost by cpu", 1, 0, 0, 0, 0, 1, 1, 0, 1, F, 0, -1, -1, DOSFE_RES_NONE, -1, -1, 0},
        // The last opponent beaten: the win clip and the credits, which end in the menus at entry 2.
        {"ladder won", 1, 0, 0, 0, 0, 0, 1, 0, 0, F, 2, -1, -1, DOSFE_RES_NONE, -1, -1, 1},
        {"attract demo", 0, 0, 0, 0, 0, 1, 1, 0, 0, F, 0, -1, -1, DOSFE_RES_NONE, -1, -1, 0},
    };
    g_cfg.rounds = 3;
    begin_match(g, 3, 5, 3, 1, 1);
    g.dos_menus.make(); // the DOS menus' record the fights book into
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one game, so the log, both continue prompts and the DOS result are
        // cleared first. Otherwise a prompt opened by one row would still count in the next.
        g_exit = ExitLog{};
        g.cont = ContScreen{};
        g.dcont = DosContPrompt{};
        g.match.dos_result = DOSFE_RES_NONE;
        g.flow.state = ST_REVUR;
        // Just one front end is available per row, so an exit to the wrong menus can't pass
        // unnoticed.
        g_fe_ok = !c.dos_fe;
        g.flow.fe_mode = c.mode, g_dos_fe = c.dos_fe, g.flow.debug_revur = c.debug, g.endurance.endu = c.endu,
        g.tournament.tour = c.tour;
        g.match.dos_cont = c.dos_cont;
        // The CPU flags and wins are written after the reset, so that the values of the row are
        // the ones in force when the match is decided.
        revur_reset(&g.revur);
        g.revur.p[0].cpu = c.cpu0, g.revur.p[1].cpu = c.cpu1;
        g.revur.p[0].wins = g.revur.p[1].wins = 0;
        g.dos_menus->scores.combos = COMBO_INIT;
        // A combo is planted in every row, so that the rows which don't return to the DOS menus
        // also prove that nothing gets booked there.
        g.revur.best_combo[0] = 7;
        ASSERT_EQ(decide_match(c.winner), 144);
        EXPECT_EQ(g.flow.state, c.state);
        EXPECT_EQ(g_exit.fe_entries ? g_exit.fe_entry : -1, c.fe_entry);
        EXPECT_EQ(g.cont.on ? g.cont.side : -1, c.cont_side);
        EXPECT_EQ(g.dcont.on ? g.dcont.player : -1, c.dcont_player);
        EXPECT_EQ(g.match.dos_result, c.dos_result);
        EXPECT_EQ(g_exit.tour_results ? g_exit.tour_winner : -1, c.tour_winner);
        EXPECT_EQ(g_exit.endu_results ? g_exit.endu_winner : -1, c.endu_winner);
        EXPECT_EQ(g_exit.ladder_advances, c.ladder_advances);
        EXPECT_EQ(g_exit.vs_starts, 0);
        if (c.state == ST_DOSFE) {
            EXPECT_EQ(g.dos_menus.tally().wins[c.winner], c.mode == 0 ? 1 : 2)
                << "one round wins an attract demo, two a match";
            // The booked word holds the combo plus one in its low bits and the fighter from bit 8
            // up. The planted 7 becomes 8, so fighter 3 would give 0x308.
            EXPECT_EQ(g.dos_menus->scores.combos[0], 8 | g.dos_menus->flow.fighters[0] << 8)
                << "the best combo booked in the menus' table";
        } else {
            EXPECT_EQ(g.dos_menus->scores.combos, COMBO_INIT);
        }
    }
}

// The streak belongs to a side and starts again at 1 when the other side wins: winners 1, 1, 1, 0,
// 0 give 1, 2, 3, 1, 2.
TEST_F(MatchFlow, VersusKeepsTheChampionAndItsStreak) {
    g.flow.fe_mode = 2;
    g_fe_ok = 1;
    begin_match(g, 3, 5, 3, 1, 1);
    const int winners[] = {1, 1, 1, 0, 0};
    const int streaks[] = {1, 2, 3, 1, 2};
    for (int i = 0; i < 5; ++i) {
        // Only the fight, the state and the mode are set up again, because going to the menus
        // changes the state and sets the mode to -1. The champion fields are left alone, since
        // their carrying over is what is tested.
        revur_reset(&g.revur);
        g.revur.p[0].wins = g.revur.p[1].wins = 0;
        g.flow.state = ST_REVUR;
        g.flow.fe_mode = 2;
        ASSERT_EQ(decide_match(winners[i]), 144);
        EXPECT_EQ(g.versus.champ_side, winners[i]);
        EXPECT_EQ(g.versus.champ_streak, streaks[i]);
        EXPECT_EQ(g.versus.champ_keep, 1) << "the CPU lost: back to the selection, keeping the champion";
    }
}

TEST_F(MatchFlow, LadderClockRunsOnlyWhileARoundIsFought) {
    g.flow.fe_mode = 1;
    g_cfg.round_secs = 10;
    begin_match(g, 3, 5, 3, 1, 1);
    int counted = 0;
    // The two halves of a tick are called by hand here so that the fight can be examined between
    // them, in the state that match_tick will see when it decides whether to add time.
    for (int t = 0; t < 300; ++t) {
        revur_tick(&g.revur);
        g.revur.nsnd = 0;
        if (g.revur.winner < 0 && g.revur.round_age >= g.revur.start_delay) ++counted;
        match_tick(g);
    }
    // Without this minimum the next check would also pass if no tick had counted at all, as 0
    // equals 0.
    ASSERT_GT(counted, 100);
    EXPECT_NEAR(g.ladder.ladder_time, counted * tick_secs(), 1e-9);
    const double before = g.ladder.ladder_time;
    g.flow.revur_paused = 1;
    match_tick(g);
    EXPECT_EQ(g.ladder.ladder_time, before) << "a paused fight adds no time";
    g.flow.revur_paused = 0;
    ASSERT_GT(tick_until([&] { return g.revur.winner >= 0; }, 100000), 0);
    const double at_decision = g.ladder.ladder_time;
    fight_tick();
    EXPECT_EQ(g.ladder.ladder_time, at_decision) << "the end-of-round sequence adds no time";
}

// Challenger: every condition, with everything else allowing it.
TEST_F(MatchFlow, ChallengerNeedsALadderBoutOfAHumanAgainstTheCpu) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. They reach the
        // game through the parameter and the settings through globals.
        void (*change)(Game& g);
        int ok;
    };
    const Case cases[] = {
        {"all allow", [](Game&) {}, 1},
        {"setting off", [](Game&) { g_cfg.challenger = 0; }, 0},
        {"versus", [](Game& g) { g.flow.fe_mode = 2; }, 0},
        {"DOS data", [](Game&) { g_dos = 1; }, 0},
        {"in the menus", [](Game& g) { g.flow.state = ST_FE3D; }, 0},
        {"tournament", [](Game& g) { g.tournament.tour = 1; }, 0},
        {"endurance", [](Game& g) { g.endurance.endu = 1; }, 0},
        {"continue screen", [](Game& g) { g.cont.on = 1; }, 0},
        {"player 2 human", [](Game& g) { g.revur.p[1].cpu = 0; }, 0},
        {"player 1 cpu", [](Game& g) { g.revur.p[0].cpu = 1; }, 0},
        {"end-of-match pause", [](Game& g) { g.match.match_over_t = 1; }, 0},
    };
    g.flow.fe_mode = 1;
    begin_match(g, 3, 5, 3, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is put back to the allowing state before each change, so each row differs
        // from the first in one condition and a 0 can be blamed on that condition alone.
        g_cfg.challenger = 1, g.flow.fe_mode = 1, g_dos = 0, g.flow.state = ST_REVUR,
        g.tournament.tour = g.endurance.endu = 0;
        g.cont.on = 0, g.revur.p[0].cpu = 0, g.revur.p[1].cpu = 1, g.match.match_over_t = 0;
        c.change(g);
        EXPECT_EQ(challenger_ok(g), c.ok);
    }
    g_dos = 0;
    // This is the state of the "player 1 cpu" row, which gave 0 above. Only the environment switch
    // below makes the difference.
    g.revur.p[0].cpu = 1;
    g.cont.on = 0;
    g.match.match_over_t = 0;
    EnvVar autotest("ZV_AUTOTEST");
    EXPECT_EQ(challenger_ok(g), 1) << "a self-test run lets the CPU player 1 be challenged";
}

TEST_F(MatchFlow, ChallengerSwitchJoinsOnceTheLadderClockReachesIt) {
    EnvVar autotest("ZV_AUTOTEST");
    EnvVar challenge("ZV_CHALLENGE", "1.5");
    g.flow.fe_mode = 1;
    g_fe_ok = 1;
    g.ladder.ladder_pos = 4;
    // This flag and the next are set beforehand so that finding them 0 at the end proves that the
    // challenger's arrival cleared them.
    g.ladder.lad_resume = 1;
    g.versus.champ_keep = 1;
    testing::internal::CaptureStdout();
    begin_match(g, 3, 5, 3, 0, 1);
    const int t = tick_until([&] { return g.flow.state != ST_REVUR; }, 10000);
    // The captured output is fetched before the first ASSERT, which would leave the test at once
    // and keep standard output captured.
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_GT(t, 0);
    // The clock is compared once per tick, so the challenger joins on the first tick at or past
    // 1.5 seconds, less than one tick late.
    EXPECT_GE(g.ladder.ladder_time, 1.5);
    EXPECT_LT(g.ladder.ladder_time, 1.5 + tick_secs());
    EXPECT_NE(out.find("challenger joins: ladder 4 fighter 3\n"), std::string::npos) << out;
    EXPECT_EQ(g_exit.fe_entry, 4);
    EXPECT_EQ(g.flow.state, ST_FE3D);
    EXPECT_EQ(g.ladder.lad_resume, 0);
    EXPECT_EQ(g.versus.champ_keep, 0);
    EXPECT_EQ(g_exit.fe_g67_set, 1);
    EXPECT_EQ(g_exit.fe_g67, 0);
    EXPECT_EQ(g.flow.fe_mode, -1);
}

TEST_F(MatchFlow, NoChallengerDuringThePauseOrAContinue) {
    EnvVar challenge("ZV_CHALLENGE", "1");
    g.flow.fe_mode = 1;
    g_fe_ok = 1;
    begin_match(g, 3, 5, 3, 0, 1);
    // The decided match is built by hand: a round winner, enough wins and a finished end-of-round
    // sequence. The next match_tick then arms the pause without a fight being played.
    g.revur.winner = 1;
    g.revur.p[1].wins = rounds_to_win(g);
    g.revur.over_timer = 0;
    match_tick(g);
    ASSERT_EQ(g.match.match_over_t, 144);
    // The clock is put far beyond the 1 second of the switch, so that only the pause, and later
    // the continue screen, can hold the challenger back.
    g.ladder.ladder_time = 100;
    // After 143 ticks the counter stands at 1. The single tick further down ends the pause and
    // opens the continue screen.
    for (int t = 0; t < 143; ++t) match_tick(g);
    EXPECT_EQ(g_exit.fe_entries, 0) << "no challenger during the pause";
    match_tick(g);
    ASSERT_EQ(g.cont.on, 1) << "the human lost the ladder bout";
    EXPECT_EQ(challenger_ok(g), 0);
    EXPECT_EQ(g_exit.fe_entries, 0);
}

TEST_F(MatchFlow, FrontEndEntryWithoutMenusAndReturnToTheDosMenus) {
    // Neither front end loaded: a command-line fight stays where it is.
    g.flow.state = ST_REVUR;
    fe_enter_entry(g, 0);
    EXPECT_EQ(g.flow.state, ST_REVUR);
    // The DOS menus: the match is abandoned back to them, without booking combos.
    g_dos_fe = 1;
    g.dos_menus.make();
    g.revur.p[0].wins = 1, g.revur.p[1].wins = 2;
    // The combo must stay unbooked when the match is abandoned. It is still there for the later
    // return with a real result, which books it as 5.
    g.revur.best_combo[0] = 4;
    g.dos_menus->scores.combos = COMBO_INIT;
    g.dcont.on = 1;
    g.flow.revur_paused = 1;
    fe_enter_entry(g, 0);
    EXPECT_EQ(g.flow.state, ST_DOSFE);
    EXPECT_EQ(g.match.dos_result, DOSFE_RES_ABORT);
    EXPECT_EQ(g.dos_menus.tally().wins[0], 1);
    EXPECT_EQ(g.dos_menus.tally().wins[1], 2);
    EXPECT_EQ(g.dos_menus->scores.combos, COMBO_INIT);
    EXPECT_EQ(g.dcont.on, 0);
    EXPECT_EQ(g.flow.revur_paused, 0);
    dos_fe_return(g, DOSFE_RES_P2);
    EXPECT_EQ(g.dos_menus->scores.combos[0], 5 | g.dos_menus->flow.fighters[0] << 8);
    // The 3D menus: mode, modes' flags and pause cleared, an open continue screen closed.
    g_dos_fe = 0;
    g_fe_ok = 1;
    g.flow.fe_mode = 2, g.endurance.endu = 1, g.tournament.tour = 1, g.flow.debug_revur = 1,
    g.flow.revur_paused = 1, g.flow.game = 0;
    g.cont.on = 1;
    g_cfg.music = 8;
    // The volume is moved away from the setting on purpose. Entering the menus must bring it back
    // to the configured 8, which is 0.8.
    music_set_volume(0.4f);
    fe_enter_entry(g, 3);
    EXPECT_EQ(g.flow.state, ST_FE3D);
    EXPECT_EQ(g_exit.fe_entry, 3);
    EXPECT_EQ(g.flow.fe_mode, -1);
    EXPECT_EQ(g.endurance.endu + g.tournament.tour + g.flow.debug_revur + g.flow.revur_paused + g.cont.on, 0);
    EXPECT_EQ(g.flow.game, 1);
    EXPECT_FLOAT_EQ(music_get_volume(), 0.8f);
}

} // namespace

namespace {

// A restart during the pause clears the round's winner: the match goes to the side with more wins.
TEST_F(MatchFlow, MatchWithoutARoundWinnerGoesToTheSideWithMoreWins) {
    struct Case {
        int wins0, wins1, result;
    };
    // The rows are the wins of both sides and the expected result. With 1:2 side 1 wins and player
    // 0 is asked, with 2:1 it is the reverse, and a tie of 1:1 goes to side 0.
    const Case cases[] = {{1, 2, DOSFE_RES_P2}, {2, 1, DOSFE_RES_P1}, {1, 1, DOSFE_RES_P1}};
    g_dos_fe = 1;
    g.flow.fe_mode = 1;
    g.match.dos_cont = 3;
    begin_match(g, 3, 5, 3, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wins0 << ":" << c.wins1);
        g.dcont = DosContPrompt{};
        g.flow.state = ST_REVUR;
        g.revur.winner = -1;
        g.revur.p[0].wins = c.wins0, g.revur.p[1].wins = c.wins1;
        // With one tick of the pause left, the next match_tick ends it and has to find the winner
        // from the wins alone.
        g.match.match_over_t = 1;
        match_tick(g);
        ASSERT_EQ(g.dcont.on, 1);
        EXPECT_EQ(g.dcont.player, c.result == DOSFE_RES_P1 ? 1 : 0) << "the loser is offered the continue";
        // The result is checked only after the prompt is finished with 0, the answer that ends the
        // match and hands the result to the menus.
        dcont_finish(g, 0);
        EXPECT_EQ(g.match.dos_result, c.result);
    }
}

} // namespace

namespace {

// The moving floor parts step once per match tick, except in a paused fight and in arena 5.
TEST_F(MatchFlow, FloorPartsStepWithTheMatchUnlessPaused) {
    struct Case {
        int arena, paused, steps;
    };
    const Case cases[] = {{1, 0, 10}, {1, 1, 0}, {5, 0, 0}};
    g_cfg.det[5] = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arena " << c.arena << " paused " << c.paused);
        begin_match(g, 3, 5, c.arena, 1, 1);
        ASSERT_EQ(g.assets->arena.detail, 2);
        // This guards the rows that expect 0 steps: the part does have a speed, so standing still
        // must come from the pause or from arena 5.
        ASSERT_NE(g.assets->arena.fi.fa_speed[17], 0) << "the demo arena has a bobbing part";
        g.flow.revur_paused = c.paused;
        for (int t = 0; t < 10; ++t) match_tick(g);
        // The first row ends at 10 and the paused one expects 0, so begin_match must also start
        // the counter afresh.
        EXPECT_EQ(g.match.fa_n[17], c.steps);
        g.flow.revur_paused = 0;
    }
}

} // namespace

namespace {

TEST_F(MatchFlow, PlayerTwosPunchKeyBringsTheChallenger) {
    keys_apply();
    const int p1_punch = g_key_sc[0][4], p2_punch = g_key_sc[1][4];
    // Key 0 must never bring a challenger, so a punch key of 0 would make the checks below
    // contradict each other. The same goes for two players sharing one key.
    ASSERT_NE(p2_punch, 0);
    ASSERT_NE(p1_punch, p2_punch);
    g.flow.fe_mode = 1;
    g_fe_ok = 1;
    begin_match(g, 3, 5, 3, 0, 1);
    EXPECT_EQ(challenger_key(g, p1_punch), 0);
    EXPECT_EQ(challenger_key(g, 0), 0);
    g.match.match_over_t = 10;
    EXPECT_EQ(challenger_key(g, p2_punch), 0) << "not during the end-of-match pause";
    g.match.match_over_t = 0;
    // The refused keys must have had no effect on the menus, which has to be checked before the
    // accepted key enters them.
    EXPECT_EQ(g_exit.fe_entries, 0);
    EXPECT_EQ(challenger_key(g, p2_punch), 1);
    EXPECT_EQ(g_exit.fe_entry, 4);
    EXPECT_EQ(g.flow.state, ST_FE3D);
}

} // namespace

// Vektra fighters beam into the ring: hidden while the teleport effect plays, for about 84 ticks; the DOS
// data has no teleport, and its fighters stand in the ring from the first tick.
class MatchTeleportDos : public MatchTest {
    bool dos_data() const override { return true; }
};

TEST_F(MatchFlow, FightersTeleportInAndAppearWhenTheEffectHasPlayed) {
    begin_match(g, 3, 5, 5, 1, 1);
    EXPECT_EQ(g.match.hidden[0], 1);
    EXPECT_EQ(g.match.hidden[1], 1);
    EXPECT_STREQ(sprfx_name(45, 0), "teleport in");
    EXPECT_GT(g_nspr, 0) << "the teleport column is up";
    const int shown = tick_until([&] { return !g.match.hidden[0] && !g.match.hidden[1]; }, 200);
    EXPECT_EQ(shown, 84);
    EXPECT_EQ(g.match.tele, 3) << "the next restart teleports both again";
}

TEST_F(MatchTeleportDos, DosFightersAreThereFromTheStart) {
    // Both teleports are asked for, with the value the test above finds before a restart, so that
    // their absence comes from the DOS data and not from a missing request.
    g.match.tele = 3;
    begin_match(g, 3, 5, 5, 1, 1);
    EXPECT_EQ(g.match.hidden[0] + g.match.hidden[1], 0);
    EXPECT_EQ(g_nspr, 0);
}
