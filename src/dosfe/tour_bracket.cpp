// The tournament's bracket: eight players play twelve matches that rank every one of them (opening round,
// winners against winners and losers against losers, then four play-offs); four players play the last six
// positions of the same table, of which two never get both players.
#include "dosfe/host.h"
#include "dosfe/screens_next.h"
#include "dosfe/tour_screens.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zv {

TPlayer g_tp[8];
TMatch g_tm[12];
int g_tslot[9] = {-1, -1, -1, -1, -1, -1, -1, -1, 0};
int g_tcec = 0;
int g_tswap = 0;
int g_tia = 0;
TRound g_trec[8][3];

namespace {

// ch, wb, leaf, name8, name4 of each match.
constexpr TMatch BRACKET[12] = {
    {{0, 0}, 1, 0, 0, 0, -1, -1},  {{0, 0}, 1, 2, 0, 0, -1, -1},  {{0, 0}, 1, 4, 0, 0, -1, -1},
    {{0, 0}, 1, 6, 0, 0, -1, -1},  {{0, 1}, 0, -1, 2, 0, -1, -1}, {{2, 3}, 0, -1, 2, 0, -1, -1},
    {{0, 1}, 1, -1, 1, 0, -1, -1}, {{2, 3}, 1, -1, 1, 0, -1, -1}, {{4, 5}, 0, -1, 3, 0, -1, -1},
    {{4, 5}, 1, -1, 4, 0, -1, -1}, {{6, 7}, 0, -1, 5, 5, -1, -1}, {{6, 7}, 1, -1, 6, 6, -1, -1},
};

int players() {
    return g_tslot[8] == 4 ? 4 : 8;
}

int order_len() {
    return players() == 4 ? 6 : 12;
}

} // namespace

int tour_match(int ia) {
    if (ia < 0 || ia >= order_len()) return -1;
    return players() == 4 ? T_ORDER4[ia] : T_ORDER8[ia];
}

int tour_total(int n) {
    return n == 4 ? 6 : 12;
}

void tour_setup(int n) {
    n = n == 4 ? 4 : 8;
    g_tcec = 0;
    g_tslot[8] = n;
    std::fill(g_tslot, g_tslot + 8, -1);
    for (int i = 0; i < n; ++i) {
        int s = rand() % n;
        while (g_tslot[s] >= 0) s = (s + 1) % n;
        g_tslot[s] = i;
    }
    memset(g_trec, 0, sizeof g_trec);
    std::copy(BRACKET, BRACKET + 12, g_tm);
    // The bracket screen takes the panorama afresh for the new tournament.
    std::vector<uint8_t>().swap(g_tpan);
    g_tscroll = -320;
}

int tour_part(int m, int side) {
    if (m < 0 || m > 11 || side < 0 || side > 1) return -1;
    const TMatch& t = g_tm[m];
    if (players() == 8 && t.leaf >= 0) return g_tslot[t.leaf + side];
    const int c = t.ch[side];
    if (players() == 4 && c <= 3) return g_tslot[c];
    return t.wb ? g_tm[c].w : g_tm[c].l;
}

int tour_next_idx() {
    for (int ia = 0; ia < order_len(); ++ia) {
        const int m = tour_match(ia);
        if (g_tm[m].w < 0 && tour_part(m, 0) >= 0 && tour_part(m, 1) >= 0) return ia;
    }
    return -1;
}

void tour_report(int winner_side, int ia) {
    const int m = tour_match(ia);
    if (m < 0) return;
    const int a = tour_part(m, 0), b = tour_part(m, 1);
    if (a < 0 || b < 0) return;
    const int e = g_tswap;
    g_tm[m].w = winner_side == e ? a : b;
    g_tm[m].l = winner_side == e ? b : a;
    const int r = std::min(2, g_tcec / (players() / 2));
    g_tcec += 1;
    // dosfe_wins counts by side; with the entrants exchanged, b played as side 1.
    const int wa = e ? dosfe_wins[1] : dosfe_wins[0];
    const int wb = e ? dosfe_wins[0] : dosfe_wins[1];
    g_trec[a][r] = {b, wa, wb, 1};
    g_trec[b][r] = {a, wb, wa, 1};
}

} // namespace zv
