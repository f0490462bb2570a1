// The two continue offers: the continue screen's doors, count, sounds and edge-triggered keys with their
// results per mode, and the DOS prompt's held keys, kick cool-down, camera drift, time-out and result; the
// main loop's ticks while either is up; the self-test lines.
#include "dosfe/flow.h"
#include "dosfe/menus.h"
#include "dosfe/scores_file.h"
#include "match_fixture.h"

#include <cmath>
#include <memory>

using namespace zv;
using namespace matchtest;

namespace {

// The continue side's keys for the coming ticks: read_input leaves these bits in the player's input.
unsigned g_keys_down = 0;
// This replaces the whole input word, so a bit missing from g_keys_down reads as released.
// Indexing by cont.side lets one reader serve an offer to either player.
void keys_reader(Game& g) {
    g.revur.p[g.cont.side].in = g_keys_down;
}
unsigned g_menu_down = 0;
// The argument is ignored, so the same keys come back whoever is asked about. The tests below send
// 16 for punch and 32 for kick.
unsigned menu_reader(int) {
    return g_menu_down;
}

constexpr int DOOR_TICKS = 17; // 1 + 2.2 + 3.4 + ... passes 160 at the 17th step

class MatchCont : public MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        g_keys_down = 0;
        g_host.read_input = keys_reader;
        g_fe_ok = 1;
        g.flow.state = ST_REVUR;
        g.assets->fighter[0].id = 3;
        // The bout a quick continue plays again: fighter 3 against the ladder's fighter 5.
        g.ladder.pick[0] = 3;
        g.ladder.ladder[0] = 5;
        g.ladder.nladder = 1;
    }
    // Runs the screen until it closes; the ticks it took, -1 past limit.
    int run(int limit = 2000) {
        for (int t = 1; t <= limit; ++t) {
            cont_tick(g);
            if (!g.cont.on) return t;
        }
        return -1;
    }
    // Leaves the screen at the start of the count with the full 10.98 s: the tick that shuts the
    // doors spends no time and reads no keys.
    void shut_doors() {
        for (int t = 0; t < DOOR_TICKS; ++t) cont_tick(g);
    }
};

TEST_F(MatchCont, DoorsCloseThenTheCountRunsOutAtTheFirstTickBelowZero) {
    g.flow.fe_mode = 2;
    cont_start(g, 1);
    for (int t = 1; t < DOOR_TICKS; ++t) cont_tick(g);
    EXPECT_EQ(g.cont.phase, 0);
    // Step n adds 1 + 1.2 * (n - 1), so 16 steps add 16 + 1.2 * (0 + 1 + ... + 15) = 160. The
    // phase is still 0 here: the doors must pass 160, not just reach it.
    EXPECT_FLOAT_EQ(g.cont.x, 16 + 1.2f * 120);
    cont_tick(g);
    EXPECT_EQ(g.cont.phase, 1);
    // The 17th step adds 20.2 and would give 180.2, so x is put back to 160.
    EXPECT_EQ(g.cont.x, 160);
    EXPECT_EQ(g.cont.left, 10.98);
    const int count = run();
    EXPECT_EQ(count, int(std::ceil(10.98 / tick_secs())));
    EXPECT_EQ(g.cont.n_last, 0);
    EXPECT_EQ(g_exit.fe_entry, 0) << "declined: back to the title";
    EXPECT_EQ(g.flow.state, ST_FE3D);
}

TEST_F(MatchCont, AnnouncesEachSecondAndHalvesTheMusicWhileCounting) {
    listen();
    // A setting of 6 is volume 0.6, and half of it while the count runs; the two volume checks
    // below follow from this.
    g_cfg.music = 6;
    cont_start(g, 0);
    EXPECT_EQ(g.match.bank0_front, 0);
    ASSERT_GE(g_bank_n[0], 5) << "the demo data's continue bank";
    EXPECT_EQ(started_slots(), std::vector<int>({1}));
    shut_doors();
    EXPECT_FLOAT_EQ(music_get_volume(), 0.3f);
    // 10.98 s less one tick still truncates to 10, so ten is announced on the first count tick
    // rather than when the count passes 10.
    cont_tick(g);
    EXPECT_EQ(g.cont.n_last, 10);
    EXPECT_EQ(started_slots(), std::vector<int>({1, 2, 5, 3})) << "shut, the offer, then ten (even)";
    // With the tick above this makes 61, enough to bring 10.98 below 10 but not below 9, so
    // exactly one more second is announced.
    for (int t = 0; t < 60; ++t) cont_tick(g);
    EXPECT_EQ(g.cont.n_last, 9);
    EXPECT_EQ(started_slots(), std::vector<int>({1, 2, 5, 3, 4})) << "nine is odd";
    cont_finish(g, 0);
    EXPECT_FLOAT_EQ(music_get_volume(), 0.6f);
}

TEST_F(MatchCont, PunchAndKickResultsWithAndWithoutQuickContinue) {
    // In a case, mode 1 is the ladder and mode 2 the two-player game. A fe_entry of -1 means the
    // menus were not entered, because the bout started again directly.
    struct Case {
        int mode, quick;
        unsigned key;
        int vs_starts, fe_entry, champ_keep;
    };
    const Case cases[] = {
        {2, 1, IN_PUNCH, 1, -1, 0}, // rematch at once
        {2, 0, IN_PUNCH, 0, 4, 1},  // through the two-player selection, keeping the champion
        {2, 1, IN_KICK, 0, 4, 1},   {1, 1, IN_PUNCH, 1, -1, 0},
        {1, 0, IN_PUNCH, 0, 3, 0}, // the ladder's selection screen
        {1, 0, IN_KICK, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " quick " << c.quick << " key " << c.key);
        g_exit = ExitLog{};
        // The cases share one game: a champ_keep of 1 left by the case before would spoil the
        // check in this one.
        g.versus.champ_keep = 0;
        g.flow.state = ST_REVUR;
        g.flow.fe_mode = c.mode;
        g_cfg.quick_cont = c.quick;
        g_keys_down = 0;
        cont_start(g, 0);
        shut_doors();
        // The case before left its key in the player's input, which cont_start takes as already
        // held. This tick reads no keys, so the press after it counts as new.
        cont_tick(g);
        g_keys_down = c.key;
        cont_tick(g);
        EXPECT_EQ(g.cont.on, 0);
        EXPECT_EQ(g_exit.vs_starts, c.vs_starts);
        EXPECT_EQ(g_exit.fe_entries ? g_exit.fe_entry : -1, c.fe_entry);
        EXPECT_EQ(g.versus.champ_keep, c.champ_keep);
    }
}

TEST_F(MatchCont, LadderContinueRemembersTheBoutAndTheDeclineShowsTheLoseClip) {
    g.flow.fe_mode = 1;
    // Position 6 comes out as 7 in the upper 16 bits of fe_g67: 7 * 65536 = 458752.
    g.ladder.ladder_pos = 6;
    g.assets->fighter[0].id = 4;
    cont_start(g, 0);
    cont_finish(g, 1);
    EXPECT_EQ(g.ladder.lad_old, 4);
    EXPECT_EQ(g.ladder.lad_resume, 1);
    EXPECT_EQ(g_exit.fe_g67, 7 * 65536);
    EXPECT_EQ(g_exit.fe_entry, 3);

    struct Case {
        int fighter;
        const char* env;
        int video;
    };
    // Fighter 4 has a lose clip and fighter 9 has none; either switch suppresses the clip even for
    // fighter 4.
    const Case cases[] = {{4, nullptr, 1}, {9, nullptr, 0}, {4, "ZV_NOVIDEO", 0}, {4, "ZV_AUTOTEST", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fighter " << c.fighter << " " << (c.env ? c.env : ""));
        g_exit = ExitLog{};
        g.flow.state = ST_REVUR;
        g.flow.fe_mode = 1;
        g.assets->fighter[0].id = c.fighter;
        // The variable is set for as long as this object lives. It has to span both calls, and it
        // is dropped before the checks so that the next case starts without it.
        auto set = c.env ? std::make_unique<EnvVar>(c.env) : nullptr;
        cont_start(g, 0);
        cont_finish(g, 0);
        set.reset();
        EXPECT_EQ(g_exit.videos, c.video);
        if (c.video) {
            EXPECT_STREQ(g_exit.video, "lose");
            EXPECT_EQ(g_exit.video_done, &after_lose_video);
        }
        EXPECT_EQ(g_exit.fe_entries, 1) << "the title comes after the clip, or at once";
        EXPECT_EQ(g_exit.fe_entry, 0);
    }
    // Fighter 4 is still in place from the last case, so there is a clip to play. ZV_AUTOTEST
    // alone suppressed it there; ZV_VIDEOTEST brings it back.
    EnvVar autotest("ZV_AUTOTEST");
    EnvVar videotest("ZV_VIDEOTEST");
    g_exit = ExitLog{};
    g.flow.fe_mode = 1;
    cont_start(g, 0);
    cont_finish(g, 0);
    EXPECT_EQ(g_exit.videos, 1) << "a self-test run plays the clip when asked to";
}

TEST_F(MatchCont, OnlyFreshPressesCountAndOtherKeysHurryTheCount) {
    g.flow.fe_mode = 2;
    // Punch held since before the screen opened: never a press, however long it is held.
    g.revur.p[0].in = IN_PUNCH;
    g_keys_down = IN_PUNCH;
    cont_start(g, 0);
    EXPECT_EQ(g.cont.prev, unsigned(IN_PUNCH));
    shut_doors();
    for (int t = 0; t < 100; ++t) cont_tick(g);
    EXPECT_EQ(g.cont.on, 1);
    // Released, then pressed again: taken.
    g_keys_down = 0;
    // A tick has to see the key up, or the next punch would look like the same long press.
    cont_tick(g);
    g_keys_down = IN_PUNCH;
    cont_tick(g);
    EXPECT_EQ(g.cont.on, 0);
    EXPECT_EQ(g_exit.fe_entry, 4);

    // Each new press of another key takes 0.25 s off; holding it takes nothing more.
    g.revur.p[0].in = 0;
    g_keys_down = 0;
    cont_start(g, 0);
    shut_doors();
    // One tick without keys, so that the time left is measured with the count already running.
    cont_tick(g);
    const double left = g.cont.left;
    g_keys_down = IN_UP;
    cont_tick(g);
    EXPECT_NEAR(g.cont.left, left - tick_secs() - 0.25, 1e-12);
    cont_tick(g);
    EXPECT_NEAR(g.cont.left, left - 2 * tick_secs() - 0.25, 1e-12);
    // Up is still held and back is new, so one more quarter second goes: three ticks and 2 * 0.25
    // s since left was taken.
    g_keys_down = IN_UP | IN_BACK;
    cont_tick(g);
    EXPECT_NEAR(g.cont.left, left - 3 * tick_secs() - 0.5, 1e-12);
}

TEST_F(MatchCont, KeysPressedWhileTheDoorsCloseAreNotRead) {
    g.flow.fe_mode = 2;
    int reads = 0;
    // The lambda captures nothing, so it reaches the local count through this static pointer,
    // which is set again before each use of the test.
    static int* counter = nullptr;
    counter = &reads;
    g_host.read_input = [](Game&) { ++*counter; };
    cont_start(g, 0);
    shut_doors();
    EXPECT_EQ(reads, 0);
    cont_tick(g);
    EXPECT_EQ(reads, 1);
}

TEST_F(MatchCont, SelfTestLines) {
    EnvVar autotest("ZV_AUTOTEST");
    g.flow.fe_mode = 2;
    // Capturing starts before cont_start because the first expected line is printed there; the
    // other two come from cont_finish.
    testing::internal::CaptureStdout();
    cont_start(g, 1);
    cont_finish(g, 2);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "continue: side 1\ncontinue: result 2\nstate 0 round 1 wins 0:0 ladder 0\n");
}

TEST_F(MatchCont, LoopRunsTheOfferInPlaceOfTheFightStep) {
    g.flow.fe_mode = 2;
    double acc = 0;
    EXPECT_FALSE(offer_ticks(g, &acc));
    cont_start(g, 0);
    // Three whole ticks are run and the half tick stays in acc for the next call.
    acc = 3.5 * tick_secs();
    EXPECT_TRUE(offer_ticks(g, &acc));
    EXPECT_NEAR(acc, 0.5 * tick_secs(), 1e-12);
    EXPECT_FLOAT_EQ(g.cont.x, 1 + 2.2f + 3.4f) << "three door steps";
    // Far more ticks than the doors and the count need, so the offer is declined inside this one
    // call.
    acc = 10000 * tick_secs();
    EXPECT_TRUE(offer_ticks(g, &acc));
    EXPECT_EQ(g.cont.on, 0);
    EXPECT_EQ(acc, 0) << "the time left over when the offer ends is dropped";
}

class MatchDosCont : public MatchTest {
  protected:
    bool dos_data() const override { return true; }
    void SetUp() override {
        MatchTest::SetUp();
        g_menu_down = 0;
        g_host.menu_input = menu_reader;
        g_dos_fe = 1;
        g.dos_menus.make();
        g.flow.fe_mode = 1;
        g_cfg.rounds = 3;
        // The match is begun before the winner, wins and combos are filled in, so that starting it
        // cannot wipe the result the prompt is to report.
        begin_match(g, 3, 5, 3, 0, 1);
        g.revur.winner = 0;
        g.revur.p[0].wins = 2;
        g.revur.p[1].wins = 1;
        g.revur.best_combo[0] = 3;
        g.revur.best_combo[1] = 5;
        g.dos_menus->scores.combos = COMBO_INIT;
    }
    int run(int limit = 2000) {
        for (int t = 1; t <= limit; ++t) {
            dcont_tick(g);
            if (!g.dcont.on) return t;
        }
        return -1;
    }
};

constexpr double PROMPT_SECS = 13.995013325734591;

TEST_F(MatchDosCont, TimesOutOnceTheTruncatedSecondsAreNegative) {
    dcont_start(g, 1);
    EXPECT_EQ(g.dcont.left, PROMPT_SECS);
    EXPECT_GE(g.dcont.variant, 0);
    EXPECT_LE(g.dcont.variant, 4);
    const int t = run();
    // Not at the first tick below 0 s, but from -1 s on.
    EXPECT_EQ(t, int(std::ceil((PROMPT_SECS + 1) / tick_secs())));
    // The seconds are cut toward zero, so -0.5 still counts as 0 and the prompt lasts until about
    // -1, some 14.995 s in all. The small margin allows for rounding in the repeated subtraction.
    EXPECT_LT(g.dcont.left, -1 + 1e-9);
    EXPECT_EQ(g.match.dos_result, DOSFE_RES_P1);
    EXPECT_EQ(g.flow.state, ST_DOSFE);
    EXPECT_EQ(g.dos_menus.tally().wins[0], 2);
    EXPECT_EQ(g.dos_menus.tally().wins[1], 1);
    // Both sides' best combos reach the first place; side 1 comes first.
    EXPECT_EQ(g.dos_menus->scores.combos[0], 4 | g.dos_menus->flow.fighters[0] << 8);
    // The former first entry now stands second, pushed down by the new one.
    EXPECT_EQ(g.dos_menus->scores.combos[1], COMBO_INIT[0]);
    EXPECT_EQ(g.cam.yaw_ofs, 0);
    EXPECT_EQ(g.cam.dist, 3.6f);
}

TEST_F(MatchDosCont, PunchIsReadHeldAndAcceptsAtOnce) {
    // Unlike the continue screen, the prompt looks at the key's state and not at a new press, so
    // setting it before dcont_start is enough.
    g_menu_down = 16;
    dcont_start(g, 1);
    EXPECT_EQ(run(), 1) << "held from before the prompt opened, and still taken";
    EXPECT_EQ(g.match.dos_result, DOSFE_RES_P1 + DOSFE_RES_CONT);

    // The same answer with the other winner gives the other result code. The state is put back by
    // hand because closing the prompt left it at ST_DOSFE.
    g.revur.winner = 1;
    g.flow.state = ST_REVUR;
    dcont_start(g, 0);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(g.match.dos_result, DOSFE_RES_P2 + DOSFE_RES_CONT);
}

TEST_F(MatchDosCont, HeldKickHurriesTheCountAtMostEveryEighthOfASecond) {
    dcont_start(g, 1);
    g_menu_down = 32;
    std::vector<int> hurried;
    double prev = g.dcont.left;
    for (int t = 1; t <= 60; ++t) {
        dcont_tick(g);
        const double spent = prev - g.dcont.left;
        // An ordinary tick spends one tick's time and a hurried one about 0.25 s more, so twice a
        // tick separates the two.
        if (spent > 2 * tick_secs()) {
            hurried.push_back(t);
            EXPECT_NEAR(spent, tick_secs() + 0.24991032367287416, 1e-12);
        }
        prev = g.dcont.left;
    }
    ASSERT_GE(hurried.size(), 2u);
    EXPECT_EQ(hurried[0], 1) << "the first kick counts at once";
    // On DOS data a tick is 20800 timer counts: the 0.125 s cool-down outlasts seven ticks, not eight.
    for (size_t i = 1; i < hurried.size(); ++i) EXPECT_EQ(hurried[i] - hurried[i - 1], 8);
    // Kicks count at ticks 1, 9, 17 and so on to 57, eight in all. They take about 2 s, which with
    // the 60 ticks leaves most of the 14 s.
    EXPECT_EQ(g.dcont.on, 1);
    g_menu_down = 0;
    prev = g.dcont.left;
    dcont_tick(g);
    EXPECT_NEAR(prev - g.dcont.left, tick_secs(), 1e-12) << "released: the count runs at its own pace";
}

TEST_F(MatchDosCont, CameraDriftsByVariantWhileTheFightTicksOn) {
    struct Case {
        int variant;
        float yaw, dist;
    };
    // yaw and dist are directions per tick: 0 and 1 only turn, 2 only backs away, 3 and 4 do both.
    // Ten ticks turn by 0.0175 radians, one degree, and move the distance from 3.6 to 3.7.
    const Case cases[] = {{0, -1, 0}, {1, 1, 0}, {2, 0, 1}, {3, -1, 1}, {4, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        g.flow.state = ST_REVUR;
        dcont_start(g, 1);
        // Set after dcont_start, which picks a variant of its own.
        g.dcont.variant = c.variant;
        g.cam.yaw_ofs = 0;
        g.cam.dist = 3.6f;
        const int age = g.revur.round_age;
        for (int t = 0; t < 10; ++t) dcont_tick(g);
        EXPECT_NEAR(g.cam.yaw_ofs, c.yaw * 10 * 0.0017453292f, 1e-5);
        EXPECT_NEAR(g.cam.dist, 3.6f + c.dist * 10 * 0.01f, 1e-4);
        EXPECT_EQ(g.revur.round_age, age + 10) << "the fight goes on behind the prompt";
        dcont_finish(g, 0);
    }
}

TEST_F(MatchDosCont, DeveloperSwitchAnswers) {
    {
        EnvVar answer("ZV_DOSCONT", "yes");
        dcont_start(g, 1);
        // The yes waits until the count has fallen below 13 s, so about 0.995 s pass first.
        EXPECT_EQ(run(), int(std::ceil((PROMPT_SECS - 13) / tick_secs())));
        EXPECT_EQ(g.match.dos_result, DOSFE_RES_P1 + DOSFE_RES_CONT);
    }
    {
        EnvVar answer("ZV_DOSCONT", "no");
        g.flow.state = ST_REVUR;
        // Held punch would accept on this same tick, so a declined result shows that the switch
        // went first.
        g_menu_down = 16;
        dcont_start(g, 1);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(g.match.dos_result, DOSFE_RES_P1) << "the switch answers before the keys are looked at";
    }
}

TEST_F(MatchDosCont, SelfTestLinesAndTheWayIn) {
    EnvVar autotest("ZV_AUTOTEST");
    g.match.dos_cont = 2;
    g.revur.over_timer = 0;
    g.revur.p[0].wins = 2;
    testing::internal::CaptureStdout();
    match_tick(g);
    for (int t = 0; t < MATCH_OVER_TICKS; ++t) match_tick(g);
    // Noted now because the punch below closes the prompt, and checked after the capture ends so
    // that a failure message is not swallowed by it.
    const bool up = g.dcont.on;
    g_menu_down = 16;
    dcont_tick(g);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(up);
    // The match ticks may print lines of their own, so the text is searched for and not compared
    // whole. Side 1 is printed as player 2.
    EXPECT_NE(out.find("dos continue: player 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("dos continue: yes\nstate 4 round 1 wins 2:1"), std::string::npos) << out;
}

} // namespace
