#include "match/match.h"

#include "assets/pac.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "match/exits.h"
#include "present/fighter.h"
#include "present/view_math.h"
#include "shell/config.h"
#include "shell/state.h"
#include "sprfx/sprfx.h"

#include <cstdio>
#include <cstdlib>

namespace zv {

int g_round = 1;
int g_match_over_t = 0;
int g_ringouts = 1;
int g_bank0_front = 0;
int g_ladder_pos = 0;
int g_tele = 3;
int g_hidden[2] = {};
int g_champ_side = -1;
int g_champ_streak = 0;
int g_champ_keep = 0;
double g_ladder_time = 0;
int g_lad_resume = 0;
int g_lad_old = 0;
int g_endu = 0;
int g_tour = 0;
int g_dos_cont = 0;
int g_dos_result = DOSFE_RES_NONE;
void (*g_match_read_input)() = nullptr;
unsigned (*g_match_menu_input)(int p) = nullptr;
ContScreen g_cont;
DosContPrompt g_dcont;

namespace {

// The teleport-in effect: the ground spawner's group and the effect number.
constexpr int TELEPORT_GROUP = -2;
constexpr int TELEPORT_EFFECT = 45;
// Ticks a hidden fighter waits for its teleport effect, in PIT counts (about 1.75 s).
constexpr long long TELEPORT_PIT = 2087321;

void floor_anim_reset() {
    for (float& a : g_arena.fa_acc) a = 0;
    for (int& n : g_arena.fa_n) n = 0;
}

void next_round() {
    g_round += 1;
    revur_reset(&g_revur);
    floor_anim_reset();
    sprfx_clear();
    g_yaw_ofs = 0;
    camera_snap();
}

// The side that won the match. The last round's winner; should a restart have cleared it during the
// end-of-match pause, the side with more wins (a tie goes to player 1, as it does for a round).
int match_winner() {
    const Revur& f = g_revur;
    if (f.winner == 0 || f.winner == 1) return f.winner;
    return f.p[1].wins > f.p[0].wins ? 1 : 0;
}

void versus_end(int w, int l) {
    if (w == g_champ_side) {
        g_champ_streak += 1;
    } else {
        g_champ_side = w;
        g_champ_streak = 1;
    }
    if (!g_revur.p[l].cpu) {
        cont_start(l);
    } else {
        g_champ_keep = 1;
        fe_enter_entry(4);
    }
}

void ladder_end(int w) {
    if (w == 1)
        g_revur.p[0].cpu ? fe_enter_entry(0) : cont_start(0);
    else
        ladder_advance();
}

void end_of_match() {
    const int w = match_winner(), l = 1 - w;
    Revur& f = g_revur;
    if (g_dos_fe) {
        if ((g_dos_cont >> l) & 1)
            dcont_start(l);
        else
            dos_fe_return(w == 1 ? DOSFE_RES_P2 : DOSFE_RES_P1);
    } else if (g_debug_revur) {
        f.p[0].wins = 0;
        f.p[1].wins = 0;
        g_round = 0;
        next_round();
    } else if (g_endu) {
        endurance_result(w);
    } else if (g_tour) {
        tour_result(w);
    } else if (g_fe_mode == 2) {
        versus_end(w, l);
    } else if (g_fe_mode == 1) {
        ladder_end(w);
    } else {
        fe_enter_entry(0);
    }
}

// The end-of-round sequence has run out: the next round, the next endurance fighter, or the match is over.
void round_over() {
    Revur& f = g_revur;
    if (g_endu) {
        if (endurance_rotate(1 - match_winner())) return;
        g_match_over_t = MATCH_OVER_TICKS;
        return;
    }
    const int need = rounds_to_win();
    if (f.p[0].wins < need && f.p[1].wins < need)
        next_round();
    else
        g_match_over_t = MATCH_OVER_TICKS;
}

bool challenge_due() {
    const char* secs = getenv("ZV_CHALLENGE");
    return secs && challenger_ok() && g_ladder_time >= atof(secs);
}

} // namespace

int rounds_to_win() {
    return g_fe_mode == 0 ? 1 : g_cfg.rounds / 2 + 1;
}

void begin_match(int p1, int p2, int arena, int cpu1, int cpu2) {
    arena_load(&g_arena, arena);
    g_f[0].id = 0;
    fighter_load(&g_f[0], p1, g_arena.pal);
    fighter_load(&g_f[1], p2, g_arena.pal);
    Revur& f = g_revur;
    f.p[0].wins = f.p[1].wins = 0;
    f.p[0].cpu = cpu1 || env_set("ZV_AUTOTEST");
    f.p[1].cpu = (cpu2 || env_set("ZV_AUTOTEST")) && !(env_set("ZV_AUTOTEST") && env_set("ZV_AUTOWIN"));
    f.hold = 1;
    f.start_delay = START_DELAY_TICKS;
    f.round_secs = g_endu ? -1 : g_cfg.round_secs;
    g_revur_paused = 0;
    g_ringouts = g_cfg.ringouts;
    g_round = 1;
    f.ai_level = g_cfg.difficulty;
    g_match_over_t = 0;
    g_game = 1;
    g_yaw = -1.5708f, g_pitch = 0.28f, g_dist = 3.6f;
    restart_revur();
    camera_snap();
    set_state(ST_REVUR);
}

void restart_revur() {
    Revur& f = g_revur;
    for (int i = 0; i < 2; ++i) {
        Fighter& fi = g_f[i];
        Player& P = f.p[i];
        P.mesh = fi.nparts > 0 ? fi.parts : nullptr;
        P.nmesh = fi.nparts;
        revur_init_player(&P, &fi.moves, &fi.anim, &g_generic, fi.have_fi ? &fi.fi : nullptr);
    }
    revur_set_arena(&f, g_arena.have_fi ? &g_arena.fi : nullptr);
    f.ringouts = g_ringouts;
    f.land_half = g_arena.land_half;
    f.dos = g_dos;
    revur_reset(&f);
    floor_anim_reset();
    g_yaw_ofs = 0;
    sprfx_load(&g_pac, g_f[0].id, g_f[1].id, g_arena.id, g_arena.pal);
    f.nfx = 0;
    // The fighters beam into the ring (Vektra data only): hidden until the effect has played.
    if (g_dos) g_tele = 0;
    for (int i = 0; i < 2; ++i) {
        g_hidden[i] = (g_tele >> i) & 1;
        if (g_hidden[i]) sprfx_trigger(&f, i, TELEPORT_GROUP, TELEPORT_EFFECT);
    }
    g_tele = 3;
    music_play(g_dos ? 3 * (g_arena.id > 1 ? g_arena.id : 1) + 1 : g_arena.id + 2);
    const bool tour = g_tour != 0;
    sfx_bank_load(0, tour ? "tour" : "generic");
    g_bank0_front = 0;
    for (int i = 0; i < 2; ++i) {
        int id = g_f[i].id;
        f.name_snd[i] = tour && id >= 1 && id <= 11 ? id + 19 : 0;
        const char* name = g_f[i].have_fi && g_f[i].fi.name[0] ? g_f[i].fi.name : "drubal";
        sfx_bank_load(1 + i, name);
    }
    char arena_bank[16];
    snprintf(arena_bank, sizeof arena_bank, "b%d", g_arena.id);
    sfx_bank_load(3, arena_bank);
}

void match_tick() {
    Revur& f = g_revur;
    if (!g_revur_paused && g_arena.have_fi && g_arena.detail == 2 && g_arena.id != 5)
        floor_anim_tick(g_arena.fi, g_arena.nparts, g_arena.fa_acc, g_arena.fa_n);
    if (challenge_due()) {
        challenger_join();
        return;
    }
    if (f.winner < 0) {
        if (f.round_age >= f.start_delay && !g_revur_paused) g_ladder_time += tick_secs();
        if (g_match_over_t > 0 && --g_match_over_t == 0) end_of_match();
        return;
    }
    if (g_match_over_t == 0) {
        if (f.over_timer <= 0) round_over();
        return;
    }
    if (--g_match_over_t == 0) end_of_match();
}

void fx_tick() {
    Revur& f = g_revur;
    const long long pit = f.tick_pit > 0 ? f.tick_pit : REVUR_TICK_PIT;
    if ((g_hidden[0] || g_hidden[1]) && pit * f.round_age > TELEPORT_PIT) g_hidden[0] = g_hidden[1] = 0;
    sprfx_tick(&f, g_eye, g_cdir);
}

CamEnv camera_env() {
    return {g_dos, g_round};
}

void camera_snap() {
    camera_step(&g_revur, 1, camera_env());
}

} // namespace zv

#include "assets/pac.h"

namespace zv {

int fighter_exists(int id) {
    char n[80];
    const char* always[] = {"revur/fighters/fm%d.dat", "revur/fighters/f%d.ani", "revur/moves/f%d.hdr",
                            "revur/moves/f%d.ste"};
    for (const char* fmt : always) {
        snprintf(n, sizeof n, fmt, id);
        if (!pac_get(&g_pac, n)) return 0;
    }
    snprintf(n, sizeof n, "revur/fighters/f%d.cmp", id);
    return g_dos || pac_get(&g_pac, n) ? 1 : 0;
}

int next_existing_fighter(int id) {
    for (int step = 0; step < 20; ++step) {
        id = id >= 13 ? 1 : id + 1;
        if (fighter_exists(id)) break;
    }
    return id;
}

} // namespace zv

namespace zv {

bool offer_ticks(double* acc) {
    ContScreen& c = g_cont;
    DosContPrompt& d = g_dcont;
    if (!d.on && !c.on) return false;
    const bool dos = d.on;
    while (*acc >= tick_secs() && (dos ? d.on : c.on)) {
        dos ? dcont_tick() : cont_tick();
        *acc -= tick_secs();
    }
    if (!(dos ? d.on : c.on)) *acc = 0;
    return true;
}

} // namespace zv
