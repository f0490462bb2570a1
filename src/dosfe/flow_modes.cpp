// The modes that hand fights to the game: the one-player ladder, two-player versus and the tournament, each
// resuming where it left off when the fight's outcome comes back.
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/switches.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

// Runs each mode as a resumable step: it either fills a fight request and returns DOSFE_REVUR, or
// returns 0 with the next state chosen. Whatever must outlast a fight, such as the phase, ladder
// position or tournament match, is therefore kept in menus and not in locals. On the next call the
// phase tells whether to start with the selection screens or to book the outcome passed in.
// Cancelled selections and abandoned fights go through to_title, which resets the phase so the
// mode starts afresh next time.
int to_title(DosMenus& menus) {
    menus.flow.phase = PHASE_ENTER;
    menus.flow.state = FS_TITLE;
    return 0;
}

void explosion(DosMenus& menus, int fighter, int skippable) {
    char base[16];
    // Fighter 3 gives "px3", which play_clip expands to "revur/video/px3.kvp".
    snprintf(base, sizeof base, "px%d", fighter);
    play_clip(menus, base, skippable, 0);
}

} // namespace

void ladder_begin(DosMenus& menus, int own) {
    std::copy(LADDER_START, LADDER_START + 9, menus.flow.ladder);
    menus.flow.humans = 1;
    menus.flow.ladder_pos = 0;
    menus.flow.ladder_wins = 0;
    // Bit f - 1 stands for fighter f, so own fighter 3 sets the mask to 4. Marking the player's
    // own fighter as beaten keeps it from being met as an opponent. The range test keeps the shift
    // valid.
    menus.flow.beaten = own >= 1 && own <= 9 ? 1u << (own - 1) : 0;
}

int ladder_skip(DosMenus& menus, int pos) {
    // With fighter 7 as the player's own, position 0 holds 7 and is passed over, giving position 1
    // with fighter 6. The search stops at 8, so the final opponent is returned whether or not its
    // bit is set.
    while (pos < 8 && menus.flow.ladder[pos] >= 1 && menus.flow.ladder[pos] <= 9 &&
           (menus.flow.beaten >> (menus.flow.ladder[pos] - 1) & 1))
        ++pos;
    return pos;
}

LadderStep ladder_book(DosMenus& menus, FightResult o) {
    // A continue costs one credit and leaves before the phase, wins or position change, so the run
    // goes on from the same place.
    if (o.res == DOSFE_RES_P2 && o.cont) {
        menus.flow.credits[0] -= 1;
        return LAD_AGAIN;
    }
    menus.flow.phase = PHASE_ENTER;
    // Losing after six or more wins counts as a late loss, which gets an extra clip in run_ladder.
    if (o.res == DOSFE_RES_P2) return menus.flow.ladder_wins > 5 ? LAD_LOST_LATE : LAD_LOST;
    if (o.res != DOSFE_RES_P1) return LAD_TITLE;
    menus.flow.ladder_wins += 1;
    // Eight wins finish the run: seven of the eight regular fighters, the player's own being left
    // out, and the final one.
    if (menus.flow.ladder_wins > 7) return LAD_WON;
    if (menus.flow.fighters[1] >= 1 && menus.flow.fighters[1] <= 9)
        menus.flow.beaten |= 1u << (menus.flow.fighters[1] - 1);
    // Must follow the marking above, or the opponent just beaten would be found again.
    menus.flow.ladder_pos = ladder_skip(menus, menus.flow.ladder_pos);
    return LAD_NEXT;
}

int run_ladder(DosMenus& menus, FightResult o, DosFeRevur* out) {
    if (menus.flow.phase == PHASE_ENTER) {
        menus.tally.run_pit = 0;
        menus.flow.credits[0] = menus.flow.credits[1] = 4;
        music_play(3);
        if (select_1p(menus) != 0) return to_title(menus);
        ladder_begin(menus, menus.flow.fighters[0]);
        ladder_next(menus, out);
        return DOSFE_REVUR;
    }
    switch (ladder_book(menus, o)) {
    case LAD_AGAIN: ladder_next(menus, out); return DOSFE_REVUR;
    case LAD_LOST_LATE:
        sfx_bank_load(1, "youl");
        play_clip(menus, "lose", 0, 0);
        explosion(menus, menus.flow.fighters[0], 0);
        return to_title(menus);
    case LAD_LOST:
        sfx_bank_load(1, "explode");
        explosion(menus, menus.flow.fighters[0], 0);
        return to_title(menus);
    case LAD_NEXT:
        sfx_bank_load(1, "explode");
        // The loser's clip can be skipped here, unlike the ones shown when the player loses.
        explosion(menus, menus.flow.fighters[1], 1);
        sfx_stop_all();
        ladder_next(menus, out);
        return DOSFE_REVUR;
    case LAD_WON:
        sfx_bank_load(1, "youw");
        play_clip(menus, "win", 0, 0);
        play_clip(menus, "pxan", 0, 0);
        menus.flow.state = FS_LADDER_WON;
        return 0;
    case LAD_TITLE: break;
    }
    return to_title(menus);
}

void run_ladder_won(DosMenus& menus) {
    music_play(31);
    hi_name_entry(menus, menus.flow.fighters[0], menus.tally.run_pit);
    music_stop();
    menus.flow.ladder_wins = 0;
    menus.flow.ladder_pos = 0;
    memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    play_clip(menus, "credits", 1, 60);
}

int run_versus(DosMenus& menus, FightResult o, DosFeRevur* out) {
    if (menus.flow.phase == PHASE_ENTER) {
        // The request is cleared once served, so the champion and streak carry over from one
        // versus fight to the next.
        if (menus.flow.champ_reset) {
            menus.scores.champ = -1;
            menus.scores.streak = 0;
            menus.flow.champ_reset = 0;
        }
        music_play(3);
        if (select_2p(menus) != 0 || menus.flow.quit) return to_title(menus);
        // A bit for each human side: 1 for the first, 2 for the second, so 3 means both.
        menus.flow.humans = 3;
        vs_screen(menus);
        menus.flow.phase = PHASE_FIGHT;
        *out = DosFeRevur{};
        out->p1 = menus.flow.fighters[0];
        out->p2 = out->arena = menus.flow.fighters[1];
        out->hc[0] = menus.selection.handicaps[0];
        out->hc[1] = menus.selection.handicaps[1];
        out->cont = 3;
        return DOSFE_REVUR;
    }
    menus.flow.phase = PHASE_ENTER;
    if (o.res != DOSFE_RES_P1 && o.res != DOSFE_RES_P2) return to_title(menus);
    stats_update(menus, o.res == DOSFE_RES_P2 ? 1 : 0);
    // Kept at once: a window closed during a later fight ends the program without the menus' way out.
    stats_keep(menus);
    stats_screen(menus);
    // With a continue, the state stays on versus while the phase is already back at PHASE_ENTER,
    // so dosfe_run comes straight back to the fighter selection.
    menus.flow.state = o.cont ? FS_TWO : FS_TITLE;
    return 0;
}

// For the third entrant with r = 15 and fighters 8 and 1 taken: 15 % 8 + 1 is 8, which is taken, 8
// wraps to 1, also taken, and the result is 2. The first entrant keeps the random fighter as it
// is.
int tour_cpu_fighter(int i, unsigned r, const int* taken) {
    int f = int(r % 8) + 1;
    // Eight fighters and at most seven earlier entrants: a free one is always found.
    for (int tries = 0; i > 0 && tries < 8 && std::find(taken, taken + i, f) != taken + i; ++tries)
        f = f % 8 + 1;
    return f;
}

namespace {

// Registration and every entrant's fighter; 0 when cancelled.
int tour_enter(DosMenus& menus) {
    const int n = tour_register(menus);
    if (n == 0 || menus.flow.quit) return 0;
    int taken[8] = {};
    for (int i = 0; i < n; ++i) {
        if (menus.tournament.players[i].human) {
            music_play(3);
            if (select_1p(menus, menus.tournament.players[i].name) != 0 || menus.flow.quit) return 0;
            // select_1p leaves its choice in fighters[0], which the next human's selection reuses,
            // so it is copied to the entrant at once.
            menus.tournament.players[i].fighter = uint8_t(menus.flow.fighters[0]);
        } else {
            menus.tournament.players[i].fighter = uint8_t(tour_cpu_fighter(i, unsigned(rand()), taken));
        }
        taken[i] = menus.tournament.players[i].fighter;
    }
    tour_setup(menus, n);
    return n;
}

// The coming match: its entrants (a lone human plays as side 1), the bracket and versus screens, the request.
int tour_match_request(DosMenus& menus, DosFeRevur* out) {
    // Kept in menus because run_tournament needs the same index to report the match after the
    // fight. A negative index means no match is left.
    menus.tournament.next_match = tour_next_idx(menus);
    if (menus.tournament.next_match < 0) {
        tour_result(menus);
        return to_title(menus);
    }
    const int m = tour_match(menus, menus.tournament.next_match);
    if (sw_on(SW_AUTOTEST)) {
        printf("tour: match %d (%d of %d played)\n", m, menus.tournament.played,
               tour_total(menus.tournament.seats[8]));
        fflush(stdout);
    }
    int a = tour_part(menus, m, 0), b = tour_part(menus, m, 1);
    // True only when side 0 is a computer and side 1 a human. The flag is stored because the
    // fight's outcome names a side, not an entrant.
    menus.tournament.swapped = !menus.tournament.players[a].human && menus.tournament.players[b].human;
    if (menus.tournament.swapped) std::swap(a, b);
    if (tour_bracket(menus) < 0 || menus.flow.quit) return to_title(menus);
    menus.flow.fighters[0] = menus.tournament.players[a].fighter;
    menus.flow.fighters[1] = menus.tournament.players[b].fighter;
    // Read after the swap, so a lone human gives 1, two humans 3 and two computers 0.
    menus.flow.humans =
        (menus.tournament.players[a].human ? 1 : 0) | (menus.tournament.players[b].human ? 2 : 0);
    vs_screen(menus);
    *out = DosFeRevur{};
    out->p1 = menus.flow.fighters[0];
    out->p2 = out->arena = menus.flow.fighters[1];
    out->cpu1 = !menus.tournament.players[a].human;
    out->cpu2 = !menus.tournament.players[b].human;
    menus.flow.phase = PHASE_FIGHT;
    return DOSFE_REVUR;
}

} // namespace

// Entered in PHASE_BETWEEN, neither branch applies and the next match is requested directly. After
// a fight, the outcome must be reported before that request, since the request overwrites
// next_match.
int run_tournament(DosMenus& menus, FightResult o, DosFeRevur* out) {
    if (menus.flow.phase == PHASE_ENTER) {
        if (tour_enter(menus) == 0) return to_title(menus);
        menus.flow.phase = PHASE_BETWEEN;
    } else if (menus.flow.phase == PHASE_FIGHT) {
        menus.flow.phase = PHASE_BETWEEN;
        if (o.res != DOSFE_RES_P1 && o.res != DOSFE_RES_P2) return to_title(menus);
        tour_report(menus, o.res == DOSFE_RES_P2 ? 1 : 0, menus.tournament.next_match);
    }
    return tour_match_request(menus, out);
}

} // namespace zv
