// The modes that hand fights to the game: the one-player ladder, two-player versus and the tournament, each
// resuming where it left off when the fight's outcome comes back.
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/switches.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

int to_title() {
    g_phase = PHASE_ENTER;
    g_state = FS_TITLE;
    return 0;
}

void explosion(int fighter, int skippable) {
    char base[16];
    snprintf(base, sizeof base, "px%d", fighter);
    play_clip(base, skippable, 0);
}

} // namespace

void ladder_begin(int own) {
    std::copy(LADDER_START, LADDER_START + 9, g_ladder);
    g_humans = 1;
    g_lad_pos = 0;
    g_lad_wins = 0;
    g_beaten = own >= 1 && own <= 9 ? 1u << (own - 1) : 0;
}

int ladder_skip(int pos) {
    while (pos < 8 && g_ladder[pos] >= 1 && g_ladder[pos] <= 9 && (g_beaten >> (g_ladder[pos] - 1) & 1))
        ++pos;
    return pos;
}

LadderStep ladder_book(FightResult o) {
    if (o.res == DOSFE_RES_P2 && o.cont) {
        g_credits[0] -= 1;
        return LAD_AGAIN;
    }
    g_phase = PHASE_ENTER;
    if (o.res == DOSFE_RES_P2) return g_lad_wins > 5 ? LAD_LOST_LATE : LAD_LOST;
    if (o.res != DOSFE_RES_P1) return LAD_TITLE;
    g_lad_wins += 1;
    if (g_lad_wins > 7) return LAD_WON;
    if (g_fighter[1] >= 1 && g_fighter[1] <= 9) g_beaten |= 1u << (g_fighter[1] - 1);
    g_lad_pos = ladder_skip(g_lad_pos);
    return LAD_NEXT;
}

int run_ladder(FightResult o, DosFeRevur* out) {
    if (g_phase == PHASE_ENTER) {
        dosfe_total_pit = 0;
        g_credits[0] = g_credits[1] = 4;
        music_play(3);
        if (select_1p() != 0) return to_title();
        ladder_begin(g_fighter[0]);
        ladder_next(out);
        return DOSFE_REVUR;
    }
    switch (ladder_book(o)) {
    case LAD_AGAIN: ladder_next(out); return DOSFE_REVUR;
    case LAD_LOST_LATE:
        sfx_bank_load(1, "youl");
        play_clip("lose", 0, 0);
        explosion(g_fighter[0], 0);
        return to_title();
    case LAD_LOST:
        sfx_bank_load(1, "explode");
        explosion(g_fighter[0], 0);
        return to_title();
    case LAD_NEXT:
        sfx_bank_load(1, "explode");
        explosion(g_fighter[1], 1);
        sfx_stop_all();
        ladder_next(out);
        return DOSFE_REVUR;
    case LAD_WON:
        sfx_bank_load(1, "youw");
        play_clip("win", 0, 0);
        play_clip("pxan", 0, 0);
        g_state = FS_LADDER_WON;
        return 0;
    case LAD_TITLE: break;
    }
    return to_title();
}

void run_ladder_won() {
    music_play(31);
    hi_name_entry(g_fighter[0], dosfe_total_pit);
    music_stop();
    g_lad_wins = 0;
    g_lad_pos = 0;
    memset(g_screen, 0, sizeof g_screen);
    play_clip("credits", 1, 60);
}

int run_versus(FightResult o, DosFeRevur* out) {
    if (g_phase == PHASE_ENTER) {
        if (g_champ_reset) {
            g_champ = -1;
            g_streak = 0;
            g_champ_reset = 0;
        }
        music_play(3);
        if (select_2p() != 0 || g_quit) return to_title();
        g_humans = 3;
        vs_screen();
        g_phase = PHASE_FIGHT;
        *out = DosFeRevur{};
        out->p1 = g_fighter[0];
        out->p2 = out->arena = g_fighter[1];
        out->hc[0] = g_hc[0];
        out->hc[1] = g_hc[1];
        out->cont = 3;
        return DOSFE_REVUR;
    }
    g_phase = PHASE_ENTER;
    if (o.res != DOSFE_RES_P1 && o.res != DOSFE_RES_P2) return to_title();
    stats_update(o.res == DOSFE_RES_P2 ? 1 : 0);
    // Kept at once: a window closed during a later fight ends the program without the menus' way out.
    stats_keep();
    stats_screen();
    g_state = o.cont ? FS_TWO : FS_TITLE;
    return 0;
}

int tour_cpu_fighter(int i, unsigned r, const int* taken) {
    int f = int(r % 8) + 1;
    // Eight fighters and at most seven earlier entrants: a free one is always found.
    for (int tries = 0; i > 0 && tries < 8 && std::find(taken, taken + i, f) != taken + i; ++tries)
        f = f % 8 + 1;
    return f;
}

namespace {

// Registration and every entrant's fighter; 0 when cancelled.
int tour_enter() {
    const int n = tour_register();
    if (n == 0 || g_quit) return 0;
    int taken[8] = {};
    for (int i = 0; i < n; ++i) {
        if (g_tp[i].human) {
            music_play(3);
            if (select_1p(g_tp[i].name) != 0 || g_quit) return 0;
            g_tp[i].fighter = uint8_t(g_fighter[0]);
        } else {
            g_tp[i].fighter = uint8_t(tour_cpu_fighter(i, unsigned(rand()), taken));
        }
        taken[i] = g_tp[i].fighter;
    }
    tour_setup(n);
    return n;
}

// The coming match: its entrants (a lone human plays as side 1), the bracket and versus screens, the request.
int tour_match_request(DosFeRevur* out) {
    g_tia = tour_next_idx();
    if (g_tia < 0) {
        tour_result();
        return to_title();
    }
    const int m = tour_match(g_tia);
    if (sw_on(SW_AUTOTEST)) {
        printf("tour: match %d (%d of %d played)\n", m, g_tcec, tour_total(g_tslot[8]));
        fflush(stdout);
    }
    int a = tour_part(m, 0), b = tour_part(m, 1);
    g_tswap = !g_tp[a].human && g_tp[b].human;
    if (g_tswap) std::swap(a, b);
    if (tour_bracket() < 0 || g_quit) return to_title();
    g_fighter[0] = g_tp[a].fighter;
    g_fighter[1] = g_tp[b].fighter;
    g_humans = (g_tp[a].human ? 1 : 0) | (g_tp[b].human ? 2 : 0);
    vs_screen();
    *out = DosFeRevur{};
    out->p1 = g_fighter[0];
    out->p2 = out->arena = g_fighter[1];
    out->cpu1 = !g_tp[a].human;
    out->cpu2 = !g_tp[b].human;
    g_phase = PHASE_FIGHT;
    return DOSFE_REVUR;
}

} // namespace

int run_tournament(FightResult o, DosFeRevur* out) {
    if (g_phase == PHASE_ENTER) {
        if (tour_enter() == 0) return to_title();
        g_phase = PHASE_BETWEEN;
    } else if (g_phase == PHASE_FIGHT) {
        g_phase = PHASE_BETWEEN;
        if (o.res != DOSFE_RES_P1 && o.res != DOSFE_RES_P2) return to_title();
        tour_report(o.res == DOSFE_RES_P2 ? 1 : 0, g_tia);
    }
    return tour_match_request(out);
}

} // namespace zv
