// The modes around single matches: the arcade ladder and its clock, endurance teams, and the tournament tree
// played bout by bout to its standings.
#include "core/names.h"
#include "game/state.h"
#include "match/fe_bridge.h"
#include "match/modes.h"
#include "match_fixture.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace zv;
using namespace matchtest;

namespace {

class MatchModes : public MatchTest {
  protected:
    FeAssets assets;
    void SetUp() override {
        MatchTest::SetUp();
        const std::string exe = zvtest::demo_dir() + "/vektra/REVUR.EXE";
        const char* err = nullptr;
        ASSERT_EQ(fe_assets_load(&assets, &g_pac, exe.c_str(), &err), 1);
        ASSERT_EQ(fe_vm_init(&g.vm, &assets), 1);
        g_fe_ok = 1;
    }
    // The entrants word of a tournament or team: bytes from the top, id in the low bits, 0x20 for a human.
    static int32_t word(std::vector<int> bytes) {
        uint32_t w = 0;
        for (size_t k = 0; k < bytes.size() && k < 4; ++k) w |= uint32_t(bytes[k]) << (24 - 8 * k);
        return int32_t(w);
    }
    // Archive entries changed for one case and put back at its end: a file cut to two bytes (too short to be
    // read as its kind), or taken out (its name no longer found).
    std::vector<std::pair<PacEntry*, PacEntry>> changed;
    PacEntry& entry(const std::string& name) {
        for (PacEntry& e : g_pac.entries)
            if (name_eq(e.name, name.c_str())) {
                changed.push_back({&e, e});
                return e;
            }
        ADD_FAILURE() << name << " is not in the demo archive";
        static PacEntry none;
        return none;
    }
    void cut(const std::string& name) { entry(name).size = 2; }
    void take_out(const std::string& name) { entry(name).name[0] = '#'; }
    void put_back() {
        for (auto it = changed.rbegin(); it != changed.rend(); ++it) *it->first = it->second;
        changed.clear();
    }
    void TearDown() override {
        put_back();
        MatchTest::TearDown();
    }
    // The menus as they wait for a mode's fight: shown at an entry other than the title, nothing logged yet.
    void menus_waiting() {
        fe_enter_entry(g, 5);
        g_exit = ExitLog{};
    }
    // The mode was given up for the menus' title, with `reason` on standard error.
    void expect_back_at_the_title(const std::string& err, const std::string& reason) {
        EXPECT_EQ(g.flow.state, ST_FE3D);
        EXPECT_EQ(g.vm.G[58], 0) << "the menus restart at their title";
        EXPECT_EQ(g_exit.fe_entries, 1);
        EXPECT_EQ(g_exit.fe_entry, 0);
        EXPECT_EQ(g.flow.fe_mode, -1);
        EXPECT_EQ(g.tournament.tour + g.endurance.endu, 0);
        EXPECT_NE(err.find(reason), std::string::npos) << err;
    }
};

std::string ani(int id) {
    return "revur/fighters/f" + std::to_string(id) + ".ani";
}

} // namespace

TEST_F(MatchModes, LaddersFollowTheTableAndNeverHoldThePlayer) {
    for (int p = 1; p <= 12; ++p) {
        SCOPED_TRACE(p);
        build_ladder(g, p);
        const Ladder& l = g.ladder;
        ASSERT_GT(l.nladder, 0);
        std::vector<int> got(l.ladder, l.ladder + l.nladder);
        EXPECT_EQ(std::count(got.begin(), got.end(), p), 0);
        // One of the four variants of the player's row (the boss takes fighter 1's), less the player.
        bool matches = false;
        for (int v = 0; v < 4 && !matches; ++v) {
            std::vector<int> want;
            for (int k = 0; k < 10; ++k) {
                const int o = LADDER[p == 12 ? 0 : p - 1][v][k];
                if (o != p && fighter_exists(o)) want.push_back(o);
            }
            matches = want == got;
        }
        EXPECT_TRUE(matches);
        if (p < 9 || p == 12) {
            EXPECT_EQ(got.back(), 9) << "fighter 9 comes last";
        }
        EXPECT_EQ(l.ladder_pos, 0);
    }
    // Any other fighter meets every regular fighter once, in random order.
    build_ladder(g, 0);
    std::set<int> all(g.ladder.ladder, g.ladder.ladder + g.ladder.nladder);
    EXPECT_EQ(int(all.size()), g.ladder.nladder);
    EXPECT_EQ(g.ladder.nladder, 11);
}

TEST_F(MatchModes, AContinueSwapsThePlayersNewFighterForTheOldOne) {
    g.flow.fe_mode = 1;
    ladder_start(g, 3);
    Ladder& l = g.ladder;
    ASSERT_GE(l.nladder, 4);
    l.ladder_pos = 1;
    const int ahead = l.ladder[3];
    l.lad_resume = 1;
    l.lad_old = 3;
    ladder_start(g, ahead);
    EXPECT_EQ(l.ladder[3], 3) << "the new fighter's place goes to the one played before";
    EXPECT_EQ(l.ladder_pos, 1) << "the position is kept";
    EXPECT_EQ(l.lad_resume, 0);
    EXPECT_EQ(g.assets->fighter[0].id, ahead);
    EXPECT_EQ(g.assets->fighter[1].id, l.ladder[1]);
}

TEST_F(MatchModes, ABeatenLadderReportsItsClockForTheBestTimes) {
    struct Case {
        double secs;
        uint32_t clock;
    } cases[] = {{754.9, 0x01020304}, {6000, 0x09090000}, {59, 0x00000509}};
    for (const Case& c : cases) {
        g.flow.fe_mode = 1;
        build_ladder(g, 2);
        g.ladder.pick[0] = 2;
        g.ladder.ladder_pos = g.ladder.nladder - 1;
        g.ladder.ladder_time = c.secs;
        ladder_advance(g);
        EXPECT_EQ(uint32_t(g.vm.G[61]), c.clock) << c.secs;
        EXPECT_EQ(g.vm.G[62], 2 * 65536);
        // No folder has the "win" clip here: the demo's credits roll at once; cut short, the menus follow.
        EXPECT_EQ(g.flow.state, ST_CREDITS);
        EXPECT_EQ(g.credits.on, 1);
        credits_key(g, CR_KEY_ESCAPE);
        credits_update(g, 0.01);
        EXPECT_EQ(g.flow.state, ST_FE3D) << "the credits' place: the menus after them";
        EXPECT_EQ(g.vm.G[58], 2 << 16);
    }
}

TEST_F(MatchModes, EnduranceCarriesTheWinnersDamageIntoTheNextBout) {
    g.vm.p1 = word({0x23, 4}); // a human 3, then a CPU 4
    g.vm.p2 = word({5, 6, 7}); // three CPU fighters
    g.vm.arena = 0;
    endurance_start(g);
    const Endurance& e = g.endurance;
    EXPECT_EQ(e.endu, 1);
    EXPECT_EQ(e.endu_n[0], 2);
    EXPECT_EQ(e.endu_n[1], 3);
    EXPECT_EQ(g.assets->fighter[0].id, 3);
    EXPECT_EQ(g.assets->fighter[1].id, 5);
    EXPECT_EQ(g.assets->arena.id, 5) << "team 2's first fighter's arena";
    EXPECT_EQ(g.revur.p[0].wins, 1) << "the wins show the members left";
    EXPECT_EQ(g.revur.p[1].wins, 2);
    EXPECT_EQ(g.revur.round_secs, -1) << "no clock";
    g.revur.p[0].health = 37;
    ASSERT_EQ(endurance_rotate(g, 1), 1);
    EXPECT_EQ(g.assets->fighter[1].id, 6) << "the next member comes in";
    EXPECT_EQ(g.revur.p[0].health, 37) << "the winner keeps its damage";
    EXPECT_EQ(g.match.hidden[1], 1) << "only the newcomer beams in";
    EXPECT_EQ(g.match.hidden[0], 0);
    EXPECT_EQ(g.revur.p[1].wins, 1);
    EXPECT_EQ(g.match.round, 2);
    ASSERT_EQ(endurance_rotate(g, 1), 1);
    EXPECT_EQ(endurance_rotate(g, 1), 0) << "team 2 has nobody left";
    endurance_result(g, 0);
    EXPECT_EQ(g.vm.G[59], g.assets->fighter[0].id * 65536);
    EXPECT_EQ(g.vm.G[61], 0);
    EXPECT_EQ(g.vm.G[62], 65536);
    EXPECT_EQ(g.vm.G[58], 7 << 16) << "the result shows at entry 7";
    // An empty team gets one random member, human for team 1.
    g.vm.p1 = 0, g.vm.p2 = 0;
    endurance_start(g);
    EXPECT_EQ(g.endurance.endu_n[0], 1);
    EXPECT_EQ(g.endurance.endu_human[0][0], 1);
    EXPECT_EQ(g.endurance.endu_human[1][0], 0);
}

TEST_F(MatchModes, TournamentsPlayEveryBoutAndRankEverybody) {
    struct Case {
        std::vector<int> p1, p2;
        std::vector<int> nodes;
    } cases[] = {
        {{1, 3}, {2, 4}, {4, 5, 1, 0}},
        {{1, 3, 5, 7}, {2, 4, 6, 8}, {8, 9, 10, 11, 6, 7, 4, 5, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        const int entrants = int(c.p1.size() + c.p2.size());
        SCOPED_TRACE(entrants);
        g.vm.p1 = word(c.p1);
        g.vm.p2 = word(c.p2);
        ASSERT_EQ(tour_start(g), 1);
        std::vector<int> played;
        for (int bout = 0; bout < 20 && g.tournament.tour; ++bout) {
            played.push_back(g.tournament.tour_node);
            if (g.tournament.tour_vs) {
                // The next bout is announced in the menus first; their mode 6 starts it.
                EXPECT_EQ(g.vm.G[58], 1 << 16);
                g.tournament.tour_vs = 0;
                tour_revur(g);
            }
            EXPECT_EQ(g.assets->fighter[0].id, g.tournament.tour_f[g.tournament.tour_a]);
            tour_result(g, bout % 2);
        }
        EXPECT_EQ(played, c.nodes);
        EXPECT_EQ(g.vm.G[58], 6 << 16) << "the standings show at entry 6";
        // Every entrant has a place; all are CPU (8) here, empty places are 255.
        const uint32_t places[2] = {uint32_t(g.vm.G[64]), uint32_t(g.vm.G[65])};
        int ranked = 0;
        for (int p = 0; p < 8; ++p) ranked += (places[p / 4] >> (24 - 8 * (p % 4)) & 0xFF) == 8;
        EXPECT_EQ(ranked, entrants);
    }
    // Neither four nor eight entrants: no tournament.
    g.vm.p1 = word({1, 3, 5});
    g.vm.p2 = word({2, 4});
    EXPECT_EQ(tour_start(g), 0);
}

// Four entrants, two of them human (0x20), each bout with its winner fixed: a human drawn as contestant B
// against a computer plays as side 1, the winner by side is booked as the entrant who played there, and the
// standings are packed as places (a human's entrant number, 8 for a computer, 255 for none) and fighters.
TEST_F(MatchModes, TournamentWithHumansSwapsThemToSideOneAndPacksThePlaces) {
    g.vm.p1 = word({1, 0x23}); // entrants 0 (computer, fighter 1) and 2 (human, fighter 3)
    g.vm.p2 = word({0x22, 4}); // entrants 1 (human, fighter 2) and 3 (computer, fighter 4)
    struct Bout {
        int node, a, b; // entrant on side 1, entrant on side 2
        int winner;     // the side that wins
    };
    const Bout bouts[] = {
        {4, 1, 0, 1}, // drawn as 0 against 1: the human 1 plays as side 1, and loses
        {5, 2, 3, 0}, // the human is contestant A already
        {1, 1, 3, 1}, // third place: 1 against 3, who wins
        {0, 2, 0, 0}, // the final: drawn as 0 against 2, the human 2 on side 1 wins
    };
    ASSERT_EQ(tour_start(g), 1);
    for (const Bout& b : bouts) {
        SCOPED_TRACE(b.node);
        ASSERT_EQ(g.tournament.tour_node, b.node);
        if (g.tournament.tour_vs) {
            // The versus screen names the human entrants, 8 for a computer.
            EXPECT_EQ(uint32_t(g.vm.G[63]), uint32_t(b.a) << 24 | 8u << 16);
            g.tournament.tour_vs = 0;
            tour_revur(g);
        }
        EXPECT_EQ(g.tournament.tour_a, b.a);
        EXPECT_EQ(g.tournament.tour_b, b.b);
        EXPECT_EQ(g.assets->fighter[0].id, g.tournament.tour_f[b.a]);
        EXPECT_EQ(g.assets->fighter[1].id, g.tournament.tour_f[b.b]);
        EXPECT_EQ(g.revur.p[0].cpu, 0) << "the human plays as side 1";
        EXPECT_NE(g.revur.p[1].cpu, 0);
        tour_result(g, b.winner);
    }
    EXPECT_EQ(g.tournament.tour, 0);
    // Champion 2 (human), runner-up 0, third 3, fourth 1 (human); no fifth to eighth.
    EXPECT_EQ(uint32_t(g.vm.G[64]), 0x02080801u);
    EXPECT_EQ(uint32_t(g.vm.G[65]), 0xFFFFFFFFu);
    EXPECT_EQ(uint32_t(g.vm.G[59]), 0x03010402u) << "their fighters";
    EXPECT_EQ(g.vm.G[60], 0);
    EXPECT_EQ(g.vm.G[58], 6 << 16) << "the standings show at entry 6";
}

// A fight a mode of the menus asks for that cannot be set up gives the mode up and shows the menus' title,
// saying why: the menus never wait for a fight that will not come.
TEST_F(MatchModes, AModesFightThatCannotBeSetUpGoesBackToTheTitle) {
    struct Case {
        const char* what;
        int mode;
        int32_t p1, p2;
        std::vector<std::string> cut;
        bool alone;         // every regular fighter but 3 taken out of the data
        const char* reason; // after "cannot start the "
    } cases[] = {
        {"demonstration", 0, 3, 5, {ani(3)}, false, "fight: fighter 3: "},
        {"versus", 2, 2, 5, {"revur/moves/f5.hdr"}, false, "fight: fighter 5: "},
        {"versus, no arena", 2, 2, 5, {"revur/bgrounds/picp5.cmp"}, false, "fight: arena 5: "},
        {"arcade", 1, 3, 0, {ani(3)}, false, "fight: fighter 3: "},
        {"arcade, nobody to fight", 1, 3, 0, {}, true, "ladder: the data hold no opponent for fighter 3"},
        {"endurance", 3, word({0x23}), word({5}), {ani(3)}, false, "fight: fighter 3: "},
        {"tournament", 4, word({0x23, 4}), word({5, 6}), {ani(5)}, false, "fight: fighter 5: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& n : c.cut) cut(n);
        for (int id = 1; c.alone && id <= 11; ++id)
            if (id != 3) take_out("revur/fighters/fm" + std::to_string(id) + ".dat");
        menus_waiting();
        g.vm.p1 = c.p1, g.vm.p2 = c.p2, g.vm.arena = 0;
        testing::internal::CaptureStderr();
        fe_start_match(g, c.mode);
        expect_back_at_the_title(testing::internal::GetCapturedStderr(),
                                 std::string("cannot start the ") + c.reason);
        put_back();
    }
}

// The same for the next fight of a mode already under way: the ladder's next opponent, the tournament's next
// bout started from the menus' announcement, endurance's next team member.
TEST_F(MatchModes, AModesNextFightThatCannotBeSetUpGoesBackToTheTitle) {
    testing::internal::CaptureStderr();
    g.vm.p1 = 3, g.vm.p2 = 0;
    fe_start_match(g, 1);
    ASSERT_EQ(g.flow.state, ST_REVUR);
    cut(ani(g.ladder.ladder[1]));
    g_exit = ExitLog{};
    decide_match(0);
    expect_back_at_the_title(testing::internal::GetCapturedStderr(), "cannot start the fight: fighter ");
    put_back();

    // Entrants 1 and 2 meet first, then 3 and 4: announced by the menus at entry 1, started by their mode 6.
    g.vm.p1 = word({1, 3}), g.vm.p2 = word({2, 4});
    fe_start_match(g, 4);
    ASSERT_EQ(g.flow.state, ST_REVUR);
    tour_result(g, 0);
    ASSERT_EQ(g.tournament.tour_vs, 1);
    cut(ani(4));
    g_exit = ExitLog{};
    testing::internal::CaptureStderr();
    g.vm.mode = 6;
    fe_tick(g);
    expect_back_at_the_title(testing::internal::GetCapturedStderr(), "cannot start the fight: fighter 4: ");
    EXPECT_EQ(g.flow.quit, 0);
    put_back();

    g.vm.p1 = word({0x23, 4}), g.vm.p2 = word({5});
    fe_start_match(g, 3);
    ASSERT_EQ(g.flow.state, ST_REVUR);
    cut(ani(4));
    g_exit = ExitLog{};
    testing::internal::CaptureStderr();
    Revur& f = g.revur;
    f.winner = 1;
    f.over_timer = 0;
    match_tick(g);
    expect_back_at_the_title(testing::internal::GetCapturedStderr(),
                             "cannot go on with the endurance match: fighter 4: ");
    EXPECT_EQ(g.match.match_over_t, 0) << "no result screen follows";
}
