/*
 * Sets up and advances the ladder, versus, endurance and tournament modes on top of begin_match.
 * The start functions fill the mode's record in g; when a bout ends, the match code calls
 * ladder_advance, endurance_rotate or tour_result, which move that record on and either go to the
 * next bout or report the outcome. Outcomes reach the menus through script globals, as 16.16
 * numbers or four bytes to a word, written before the menus are shown. A bout that cannot be set
 * up ends in match_refused.
 */
#include "match/modes.h"

#include "audio/mixer.h"
#include "core/switches.h"
#include "game/state.h"
#include "match/exits.h"
#include "match/fe_bridge.h"
#include "match/match.h"
#include "present/fighter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

// clang-format off
const uint8_t LADDER[11][4][10] = {
    {{6, 3, 5, 8, 2, 4, 7, 10, 11, 9}, {6, 2, 4, 7, 3, 5, 8, 10, 11, 9}, {7, 4, 6, 3, 5, 2, 8, 10, 11, 9}, {7, 5, 2, 8, 4, 6, 3, 10, 11, 9}},
    {{7, 8, 3, 1, 5, 4, 6, 10, 11, 9}, {7, 5, 4, 6, 8, 3, 1, 10, 11, 9}, {5, 6, 3, 7, 1, 4, 8, 10, 11, 9}, {5, 1, 4, 8, 6, 3, 7, 10, 11, 9}},
    {{2, 7, 1, 4, 8, 5, 6, 10, 11, 9}, {2, 8, 5, 6, 7, 1, 4, 10, 11, 9}, {8, 6, 4, 2, 1, 5, 7, 10, 11, 9}, {8, 1, 5, 7, 6, 4, 2, 10, 11, 9}},
    {{3, 5, 1, 6, 2, 7, 8, 10, 11, 9}, {3, 2, 7, 8, 5, 1, 6, 10, 11, 9}, {8, 2, 5, 3, 1, 6, 7, 10, 11, 9}, {8, 1, 6, 7, 2, 5, 3, 10, 11, 9}},
    {{2, 4, 8, 1, 3, 7, 6, 10, 11, 9}, {2, 3, 7, 6, 4, 8, 1, 10, 11, 9}, {1, 4, 3, 2, 7, 8, 6, 10, 11, 9}, {1, 7, 8, 6, 4, 3, 2, 10, 11, 9}},
    {{4, 7, 2, 5, 8, 1, 3, 10, 11, 9}, {4, 8, 1, 3, 7, 2, 5, 10, 11, 9}, {5, 4, 7, 2, 1, 8, 3, 10, 11, 9}, {5, 1, 8, 3, 4, 7, 2, 10, 11, 9}},
    {{6, 2, 8, 1, 5, 4, 3, 10, 11, 9}, {6, 5, 4, 3, 2, 8, 1, 10, 11, 9}, {4, 3, 1, 8, 2, 6, 5, 10, 11, 9}, {4, 2, 6, 5, 3, 1, 8, 10, 11, 9}},
    {{3, 7, 5, 1, 2, 4, 6, 10, 11, 9}, {3, 2, 4, 6, 7, 5, 1, 10, 11, 9}, {1, 5, 3, 4, 7, 2, 6, 10, 11, 9}, {1, 7, 2, 6, 5, 3, 4, 10, 11, 9}},
    {{8, 5, 4, 7, 6, 2, 1, 3, 10, 11}, {8, 6, 2, 1, 3, 5, 4, 7, 10, 11}, {6, 1, 5, 7, 8, 2, 4, 3, 10, 11}, {6, 8, 2, 4, 3, 1, 5, 7, 10, 11}},
    {{7, 2, 8, 6, 4, 3, 1, 5, 11, 9}, {7, 4, 3, 1, 5, 2, 8, 6, 11, 9}, {2, 7, 5, 1, 6, 4, 3, 8, 11, 9}, {2, 6, 4, 3, 8, 7, 5, 1, 11, 9}},
    {{3, 7, 2, 6, 4, 8, 1, 5, 10, 9}, {3, 4, 8, 1, 5, 7, 2, 6, 10, 9}, {1, 5, 3, 4, 7, 2, 8, 6, 10, 9}, {1, 7, 2, 8, 6, 5, 3, 4, 10, 9}},
};
// clang-format on

const int8_t TN_NEXT[20] = {-1, 0, 1, 2, 5, 3, 7, 4, 9, 10, 11, 6};
// Node n takes its contestants from positions TN_A[n] and TN_B[n] of tn_win, or of tn_lose where
// TN_WIN[n] is 0: node 0 pairs the winners of nodes 4 and 5, node 1 their losers. Positions 12 to
// 19 are not nodes but hold the entrants of an eight-way tournament.
const int8_t TN_A[20] = {4, 4, 6, 6, 8, 10, 8, 10, 12, 14, 16, 18};
const int8_t TN_B[20] = {5, 5, 7, 7, 9, 11, 9, 11, 13, 15, 17, 19};
const int8_t TN_WIN[20] = {1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1};

namespace {

constexpr int TOUR_NODES = 12;
constexpr int LAST_MEMBER_SOUND = 11;

bool autotest() {
    return sw_on(SW_AUTOTEST);
}

// The two contestants' slots of a tournament node.
int* slot_a(Tournament& t, int n) {
    // A pointer is returned because tour_play swaps contestants in place; -1 in the slot means
    // nobody has reached it.
    return TN_WIN[n] ? &t.tn_win[TN_A[n]] : &t.tn_lose[TN_A[n]];
}
int* slot_b(Tournament& t, int n) {
    return TN_WIN[n] ? &t.tn_win[TN_B[n]] : &t.tn_lose[TN_B[n]];
}

// A byte of the menus' team or entrant words: the fighter id (existing, or a random one) and the human flag.
void member(uint8_t b, int id_mask, int* id, int* human) {
    *id = b & id_mask;
    if (!fighter_exists(*id)) *id = random_fighter();
    *human = (b >> 5) & 1;
}

// Reads the word from its top byte down and closes gaps: 0x23000500 gives fighter 3, human, then
// fighter 5, CPU, a team of two. An empty word still yields one member, since endurance_start uses
// member 0 without checking the count.
void endurance_team(Game& g, int side, uint32_t word) {
    Endurance& e = g.endurance;
    e.endu_n[side] = 0;
    for (int k = 0; k < 4; ++k) {
        const uint8_t b = uint8_t(word >> (24 - 8 * k));
        if (!b) continue;
        const int n = e.endu_n[side]++;
        member(b, 0x0F, &e.endu_id[side][n], &e.endu_human[side][n]);
    }
    if (e.endu_n[side] == 0) {
        e.endu_n[side] = 1;
        e.endu_id[side][0] = random_fighter();
        e.endu_human[side][0] = side == 0;
    }
}

// The ladder time as the menus' four digits, 99 minutes at most.
int32_t ladder_clock(double secs) {
    // 754 s is 12 minutes 34 seconds, packed as 0x01020304. Past 5999 s the minutes stay at 99 so
    // that they fit two digits, while the seconds run on: 6125 s shows as 99:05.
    const long s = long(secs);
    long minutes = s / 60;
    const long seconds = s % 60;
    if (s > 5999) minutes = 99;
    return int32_t(uint32_t(minutes / 10) << 24 | uint32_t(minutes % 10) << 16 | uint32_t(seconds / 10) << 8 |
                   uint32_t(seconds % 10));
}

} // namespace

int next_fighter(int id, int dir) {
    // Twenty steps cover all 13 ids when dir is 1 or -1, so the search comes back to the starting
    // fighter when no other exists.
    for (int step = 0; step < 20; ++step) {
        id += dir;
        if (id <= 0) id = 13;
        if (id >= 14) id = 1;
        if (fighter_exists(id)) break;
    }
    return id;
}

int random_fighter() {
    int ids[11], n = 0;
    for (int id = 1; id <= 11; ++id)
        if (fighter_exists(id)) ids[n++] = id;
    return n ? ids[rand() % n] : 1;
}

void build_ladder(Game& g, int player) {
    Ladder& l = g.ladder;
    l.nladder = 0;
    if (player >= 1 && player <= 12) {
        // Fighter 12 borrows the rows of fighter 1, which do not list fighter 1. Fighters the data
        // lack are left out, so nladder can be below 10 and even 0.
        const uint8_t* row = LADDER[player == 12 ? 0 : player - 1][rand() & 3];
        for (int k = 0; k < 10; ++k)
            if (row[k] != player && fighter_exists(row[k])) l.ladder[l.nladder++] = row[k];
    } else {
        for (int id = 1; id <= 11; ++id)
            if (fighter_exists(id)) l.ladder[l.nladder++] = id;
        // A Fisher-Yates shuffle: each pass moves a random one of the first n entries to place n -
        // 1 and leaves it there.
        for (int n = l.nladder; n >= 2; --n) {
            const int k = rand() % n;
            const int t = l.ladder[n - 1];
            l.ladder[n - 1] = l.ladder[k];
            l.ladder[k] = t;
        }
    }
    l.ladder_pos = 0;
    l.ladder_time = 0;
}

void ladder_start(Game& g, int p1) {
    Ladder& l = g.ladder;
    g.flow.two_players = 0;
    l.pick[0] = p1;
    // A resumed ladder keeps its position, order and clock, all of which build_ladder resets. With
    // lad_old 3 and p1 5, the remaining opponents 7, 5, 10 become 7, 3, 10.
    if (l.lad_resume && l.nladder > 0) {
        // The player never meets the fighter it now plays: it takes the place of the one used before.
        for (int k = l.ladder_pos; k < l.nladder; ++k)
            if (l.ladder[k] == p1) l.ladder[k] = l.lad_old;
    } else {
        build_ladder(g, p1);
    }
    l.lad_resume = 0;
    start_vs_revur(g);
}

void versus_start(Game& g, int p1, int p2, int arena) {
    if (!g.versus.champ_keep) {
        g.versus.champ_side = -1;
        g.versus.champ_streak = 0;
    }
    // The flag is used up here, so it has to be set again for the streak to outlast another start.
    g.versus.champ_keep = 0;
    g.ladder.pick[0] = p1;
    g.ladder.pick[1] = p2;
    g.flow.two_players = 1;
    g.ladder.arena_sel = arena >= 1 && arena <= 11 ? arena : p2 <= 11 ? p2 : 1;
    start_vs_revur(g);
}

void start_vs_revur(Game& g) {
    g_exit.vs_starts += 1;
    const Ladder& l = g.ladder;
    int ok = 0;
    if (g.flow.two_players) {
        ok = begin_match(g, l.pick[0], l.pick[1], l.arena_sel, 0, 0);
    } else if (l.ladder_pos < l.nladder) {
        const int o = l.ladder[l.ladder_pos];
        ok = begin_match(g, l.pick[0], o, o <= 11 ? o : 0, 0, 1);
    } else {
        // Only a ladder built empty gets here: the data hold no opponent for the player's fighter.
        fprintf(stderr, "cannot start the ladder: the data hold no opponent for fighter %d\n", l.pick[0]);
    }
    if (!ok) match_refused(g);
}

void ladder_advance(Game& g) {
    g_exit.ladder_advances += 1;
    Ladder& l = g.ladder;
    l.ladder_pos += 1;
    if (l.ladder_pos < l.nladder) {
        start_vs_revur(g);
        return;
    }
    const int fighter = l.pick[0];
    const long secs = long(l.ladder_time);
    if (autotest()) {
        printf("ladder beaten: fighter %d time %d:%02d%s", fighter, int(secs / 60), int(secs % 60), "\n");
        fflush(stdout);
    }
    // Fighter ids go to the scripts in 16.16 fixed point, so fighter 5 is stored as 327680.
    // Fighter 12 is reported as 1.
    g.vm.G[62] = (fighter == 12 ? 1 : fighter) * 65536;
    g.vm.G[61] = ladder_clock(l.ladder_time);
    static const char* const WIN[] = {"win"};
    if (videos_allowed())
        play_videos(g, WIN, 1, after_win_video);
    else
        credits_start(g);
}

void endurance_start(Game& g) {
    Endurance& e = g.endurance;
    endurance_team(g, 0, uint32_t(g.vm.p1));
    endurance_team(g, 1, uint32_t(g.vm.p2));
    e.endu_pos[0] = e.endu_pos[1] = 0;
    g.flow.fe_mode = 3;
    g.flow.two_players = e.endu_human[1][0];
    // Set before begin_match, which reads it to choose the round time.
    e.endu = 1;
    const int a = e.endu_id[0][0], b = e.endu_id[1][0];
    // begin_match zeroes the wins, so the team counts can only be written after it returns.
    if (!begin_match(g, a, b, b <= 11 ? b : 1, !e.endu_human[0][0], !e.endu_human[1][0])) {
        match_refused(g);
        return;
    }
    // In endurance the wins show the fighters a team has left.
    g.revur.p[0].wins = e.endu_n[0] - 1;
    g.revur.p[1].wins = e.endu_n[1] - 1;
}

int endurance_rotate(Game& g, int loser) {
    g_exit.endu_rotations += 1;
    g_exit.endu_loser = loser;
    Endurance& e = g.endurance;
    const int l = loser & 1, w = 1 - l;
    e.endu_pos[l] += 1;
    if (e.endu_pos[l] >= e.endu_n[l]) return 0;
    Revur& f = g.revur;
    // Saved because restart_revur sets up both fighters afresh; the winner goes on with the health
    // it had left.
    const int health = f.p[w].health;
    if (autotest()) {
        printf("endurance: side %d lost, next %d/%d, winner health %d\n", l, e.endu_pos[l] + 1, e.endu_n[l],
               health);
        fflush(stdout);
    }
    const int id = e.endu_id[l][e.endu_pos[l]];
    LoadOpts o = match_load_opts();
    // Player 1's slot is emptied first so that the model always loads again.
    if (l == 0) fighter_free(&g.assets->fighter[0]);
    if (const int code = fighter_load(&g.assets->fighter[l], id, l, l ? g.assets->fighter[0].id : -1,
                                      g.assets->arena.pal, o);
        code != FL_OK) {
        fprintf(stderr, "cannot go on with the endurance match: %s\n", fighter_fault(id, code).c_str());
        match_refused(g);
        return -1;
    }
    const bool human = e.endu_human[l][e.endu_pos[l]] && !(l == 0 && autotest());
    f.p[l].cpu = !human;
    // Only the newcomer beams in. restart_revur reads this bit, so it must be set before that
    // call.
    g.match.tele = 1 << l;
    restart_revur(g);
    g.match.round += 1;
    f.p[w].health = health;
    for (int s = 0; s < 2; ++s) f.p[s].wins = e.endu_n[s] - 1 - e.endu_pos[s];
    // Has to follow restart_revur, which reloads sound bank 0.
    if (e.endu_pos[0] == e.endu_n[0] - 1 || e.endu_pos[1] == e.endu_n[1] - 1) sfx_play(0, LAST_MEMBER_SOUND);
    g.cam.yaw_ofs = 0;
    camera_step(g.cam, &f, 1, camera_env(g));
    return 1;
}

void endurance_result(Game& g, int w) {
    g_exit.endu_results += 1;
    g_exit.endu_winner = w;
    g.endurance.endu = 0;
    g.vm.G[59] = g.assets->fighter[w & 1].id * 65536;
    g.vm.G[60] = g.assets->fighter[1 - (w & 1)].id * 65536;
    g.vm.G[61] = (w & 1) * 65536;
    g.vm.G[62] = (1 - (w & 1)) * 65536;
    fe_enter_entry(g, 7);
}

int tour_start(Game& g) {
    Tournament& t = g.tournament;
    int n = 0;
    // Entrants alternate between the two words, top byte first: entrant 0 is the top byte of p1,
    // entrant 1 that of p2, entrant 2 the next byte of p1. The first zero byte ends the list, and
    // a count other than 4 or 8 returns before the tournament flag is set.
    for (int i = 0; i < 8; ++i) {
        const uint32_t word = uint32_t(i % 2 == 0 ? g.vm.p1 : g.vm.p2);
        const uint8_t b = uint8_t(word >> (24 - 8 * (i / 2)));
        if (!b) break;
        member(b, 0x1F, &t.tour_f[i], &t.tour_h[i]);
        n = i + 1;
    }
    if (n != 4 && n != 8) return 0;
    t.tour = 1;
    t.tour_first = 1;
    g.flow.fe_mode = 4;
    for (int k = 0; k < 20; ++k) t.tn_win[k] = t.tn_lose[k] = -1;
    // Four entrants start at node 4 and fill positions 8 to 11; eight start at node 8 and fill 12
    // to 19. The nodes filled here have TN_WIN 1, so slot_a and slot_b find the entrants in
    // tn_win.
    int node = n == 4 ? 4 : 8;
    for (int k = 0; k < n / 2 && node >= 0; ++k, node = TN_NEXT[node]) {
        t.tn_win[TN_A[node]] = 2 * k;
        t.tn_win[TN_B[node]] = 2 * k + 1;
    }
    t.tour_node = n == 4 ? 4 : 8;
    tour_play(g);
    return 1;
}

void tour_play(Game& g) {
    Tournament& t = g.tournament;
    int n = t.tour_node;
    // Passes over nodes still lacking a contestant. With four entrants nodes 3 and 2 are never
    // filled, so after node 5 the walk goes on to node 1 and then to the final at node 0.
    for (int steps = 0; n >= 0 && steps < TOUR_NODES && (*slot_a(t, n) < 0 || *slot_b(t, n) < 0); ++steps)
        n = TN_NEXT[n];
    if (n >= 0 && (*slot_a(t, n) < 0 || *slot_b(t, n) < 0)) n = -1;
    t.tour_node = n;
    if (n < 0) return;
    int *a = slot_a(t, n), *b = slot_b(t, n);
    // A lone human is moved to side 0. The swap is made in the bracket itself, so tour_result,
    // which reads the slots again, matches the winning side to the right entrant.
    if (!t.tour_h[*a] && t.tour_h[*b]) {
        const int k = *a;
        *a = *b;
        *b = k;
    }
    t.tour_a = *a;
    t.tour_b = *b;
    if (autotest()) {
        printf("tournament: node %d: entrant %d (f%d%s) vs %d (f%d%s)\n", n, t.tour_a, t.tour_f[t.tour_a],
               t.tour_h[t.tour_a] ? " human" : "", t.tour_b, t.tour_f[t.tour_b],
               t.tour_h[t.tour_b] ? " human" : "");
        fflush(stdout);
    }
    // The first bout starts at once. Later ones are shown by the menus first, and tour_vs makes
    // fe_tick call tour_revur when the scripts then report mode 6.
    if (t.tour_first) {
        t.tour_first = 0;
        tour_revur(g);
        return;
    }
    g.vm.G[59] = t.tour_f[t.tour_a] * 65536;
    g.vm.G[60] = t.tour_f[t.tour_b] * 65536;
    // A human is given by entrant number and a CPU fighter by 8: human 2 against a CPU gives
    // 0x02080000.
    g.vm.G[63] = int32_t(uint32_t(t.tour_h[t.tour_a] ? t.tour_a : 8) << 24 |
                         uint32_t(t.tour_h[t.tour_b] ? t.tour_b : 8) << 16);
    fe_show_entry(g, 1);
    t.tour_vs = 1;
}

void tour_revur(Game& g) {
    const Tournament& t = g.tournament;
    const int a = t.tour_a, b = t.tour_b;
    g.flow.two_players = t.tour_h[a] && t.tour_h[b];
    const int fb = t.tour_f[b];
    if (!begin_match(g, t.tour_f[a], fb, fb < 12 ? fb : 1, !t.tour_h[a], !t.tour_h[b])) match_refused(g);
}

void tour_result(Game& g, int w) {
    g_exit.tour_results += 1;
    g_exit.tour_winner = w;
    Tournament& t = g.tournament;
    const int n = t.tour_node;
    if (n < 0) return;
    const int a = *slot_a(t, n), b = *slot_b(t, n);
    // Recorded before tour_play runs, because later nodes draw their contestants from this winner
    // and loser.
    t.tn_win[n] = w == 1 ? b : a;
    t.tn_lose[n] = w == 1 ? a : b;
    t.tour_node = TN_NEXT[n];
    tour_play(g);
    if (t.tour_node >= 0) return;
    uint32_t places[2] = {}, fighters[2] = {};
    // Places run from the winner and loser of node 0 to those of node 3; 255 marks a place nobody
    // took. If human 2 beats CPU 1 in a four-way final and human 0 beats CPU 3 for third,
    // places[0] is 0x02080008 and places[1] is 0xffffffff.
    for (int p = 0; p < 8; ++p) {
        const int e = p % 2 == 0 ? t.tn_win[p / 2] : t.tn_lose[p / 2];
        const uint32_t place = e < 0 ? 255 : t.tour_h[e] ? uint32_t(e) : 8;
        const uint32_t fighter = e < 0 ? 0 : uint32_t(t.tour_f[e]);
        places[p / 4] |= place << (24 - 8 * (p % 4));
        fighters[p / 4] |= fighter << (24 - 8 * (p % 4));
    }
    if (autotest()) {
        printf("tournament over: places %08x %08x fighters %08x %08x\n", places[0], places[1], fighters[0],
               fighters[1]);
        fflush(stdout);
    }
    t.tour = 0;
    g.flow.fe_mode = -1;
    g.flow.game = 1;
    g.vm.G[59] = int32_t(fighters[0]);
    g.vm.G[60] = int32_t(fighters[1]);
    g.vm.G[64] = int32_t(places[0]);
    g.vm.G[65] = int32_t(places[1]);
    fe_show_entry(g, 6);
}

} // namespace zv
