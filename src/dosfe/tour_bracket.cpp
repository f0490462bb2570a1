// The tournament's bracket: eight players play twelve matches that rank every one of them (opening round,
// winners against winners and losers against losers, then four play-offs); four players play the last six
// positions of the same table, of which two never get both players.
#include "dosfe/host.h"
#include "dosfe/menus.h"
#include "dosfe/screens_next.h"
#include "dosfe/tour_screens.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

// ch, wb, leaf, name8, name4 of each match.
constexpr TMatch BRACKET[12] = {
    {{0, 0}, 1, 0, 0, 0, -1, -1},  {{0, 0}, 1, 2, 0, 0, -1, -1},  {{0, 0}, 1, 4, 0, 0, -1, -1},
    {{0, 0}, 1, 6, 0, 0, -1, -1},  {{0, 1}, 0, -1, 2, 0, -1, -1}, {{2, 3}, 0, -1, 2, 0, -1, -1},
    {{0, 1}, 1, -1, 1, 0, -1, -1}, {{2, 3}, 1, -1, 1, 0, -1, -1}, {{4, 5}, 0, -1, 3, 0, -1, -1},
    {{4, 5}, 1, -1, 4, 0, -1, -1}, {{6, 7}, 0, -1, 5, 5, -1, -1}, {{6, 7}, 1, -1, 6, 6, -1, -1},
};

int players(DosMenus& menus) {
    return menus.tournament.seats[8] == 4 ? 4 : 8;
}

int order_len(DosMenus& menus) {
    return players(menus) == 4 ? 6 : 12;
}

} // namespace

int tour_match(DosMenus& menus, int ia) {
    if (ia < 0 || ia >= order_len(menus)) return -1;
    return players(menus) == 4 ? T_ORDER4[ia] : T_ORDER8[ia];
}

int tour_total(int n) {
    return n == 4 ? 6 : 12;
}

void tour_setup(DosMenus& menus, int n) {
    n = n == 4 ? 4 : 8;
    menus.tournament.played = 0;
    menus.tournament.seats[8] = n;
    std::fill(menus.tournament.seats, menus.tournament.seats + 8, -1);
    for (int i = 0; i < n; ++i) {
        int s = rand() % n;
        while (menus.tournament.seats[s] >= 0) s = (s + 1) % n;
        menus.tournament.seats[s] = i;
    }
    memset(menus.tournament.rounds, 0, sizeof menus.tournament.rounds);
    std::copy(BRACKET, BRACKET + 12, menus.tournament.matches);
    // The bracket screen takes the panorama afresh for the new tournament.
    std::vector<uint8_t>().swap(menus.tournament.panorama);
    menus.tournament.panorama_scroll = -320;
}

int tour_part(DosMenus& menus, int m, int side) {
    if (m < 0 || m > 11 || side < 0 || side > 1) return -1;
    const TMatch& t = menus.tournament.matches[m];
    if (players(menus) == 8 && t.leaf >= 0) return menus.tournament.seats[t.leaf + side];
    const int c = t.ch[side];
    if (players(menus) == 4 && c <= 3) return menus.tournament.seats[c];
    return t.wb ? menus.tournament.matches[c].w : menus.tournament.matches[c].l;
}

int tour_next_idx(DosMenus& menus) {
    for (int ia = 0; ia < order_len(menus); ++ia) {
        const int m = tour_match(menus, ia);
        if (menus.tournament.matches[m].w < 0 && tour_part(menus, m, 0) >= 0 && tour_part(menus, m, 1) >= 0)
            return ia;
    }
    return -1;
}

void tour_report(DosMenus& menus, int winner_side, int ia) {
    const int m = tour_match(menus, ia);
    if (m < 0) return;
    const int a = tour_part(menus, m, 0), b = tour_part(menus, m, 1);
    if (a < 0 || b < 0) return;
    const int e = menus.tournament.swapped;
    menus.tournament.matches[m].w = winner_side == e ? a : b;
    menus.tournament.matches[m].l = winner_side == e ? b : a;
    const int r = std::min(2, menus.tournament.played / (players(menus) / 2));
    menus.tournament.played += 1;
    // menus.tally.wins counts by side; with the entrants exchanged, b played as side 1.
    const int wa = e ? menus.tally.wins[1] : menus.tally.wins[0];
    const int wb = e ? menus.tally.wins[0] : menus.tally.wins[1];
    menus.tournament.rounds[a][r] = {b, wa, wb, 1};
    menus.tournament.rounds[b][r] = {a, wb, wa, 1};
}

} // namespace zv
