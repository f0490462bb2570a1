/*
 * Runs a match around the fight engine and picks the way out when it ends. begin_match loads the
 * assets, resets the match and calls restart_revur, which prepares fight, effects, music and sound
 * banks. match_tick then waits for a winner and for over_timer, lets round_over start another
 * round or set match_over_t, and calls end_of_match once that pause has run down. The last
 * functions look fighters up in the archive and drive the continue offers.
 */
#include "match/match.h"

#include "assets/pac.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/switches.h"
#include "game/config.h"
#include "game/state.h"
#include "match/exits.h"
#include "present/fighter.h"
#include "present/view_math.h"
#include "sprfx/sprfx.h"
#include "ui/sprites.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zv {

namespace {

// The teleport-in effect: the ground spawner's group and the effect number.
constexpr int TELEPORT_GROUP = -2;
constexpr int TELEPORT_EFFECT = 45;
// Ticks a hidden fighter waits for its teleport effect, in PIT counts (about 1.75 s).
constexpr long long TELEPORT_PIT = 2087321;

void floor_anim_reset(Game& g) {
    for (float& a : g.match.fa_acc) a = 0;
    for (int& n : g.match.fa_n) n = 0;
}

void next_round(Game& g) {
    // The round number goes up before camera_snap, because camera_env passes it to the camera. The
    // wins are left as they are.
    g.match.round += 1;
    revur_reset(&g.revur);
    floor_anim_reset(g);
    sprfx_clear();
    g.cam.yaw_ofs = 0;
    camera_snap(g);
}

// The side that won the match. The last round's winner; should a restart have cleared it during the
// end-of-match pause, the side with more wins (a tie goes to player 1, as it does for a round).
int match_winner(const Game& g) {
    const Revur& f = g.revur;
    if (f.winner == 0 || f.winner == 1) return f.winner;
    return f.p[1].wins > f.p[0].wins ? 1 : 0;
}

void versus_end(Game& g, int w, int l) {
    // champ_side is -1 after a fresh versus_start, so the first win takes the else branch and
    // starts the streak at 1.
    if (w == g.versus.champ_side) {
        g.versus.champ_streak += 1;
    } else {
        g.versus.champ_side = w;
        g.versus.champ_streak = 1;
    }
    if (!g.revur.p[l].cpu) {
        cont_start(g, l);
    } else {
        // Lets the next versus_start keep the streak instead of clearing it.
        g.versus.champ_keep = 1;
        fe_enter_entry(g, 4);
    }
}

void ladder_end(Game& g, int w) {
    if (w == 1)
        g.revur.p[0].cpu ? fe_enter_entry(g, 0) : cont_start(g, 0);
    else
        ladder_advance(g);
}

void end_of_match(Game& g) {
    const int w = match_winner(g), l = 1 - w;
    Revur& f = g.revur;
    if (g_dos_fe) {
        // dos_cont holds one bit per side. When side 0 wins, the loser is side 1, so bit value 2
        // offers the prompt and a clear bit returns DOSFE_RES_P1.
        if ((g.match.dos_cont >> l) & 1)
            dcont_start(g, l);
        else
            dos_fe_return(g, w == 1 ? DOSFE_RES_P2 : DOSFE_RES_P1);
    } else if (g.flow.debug_revur) {
        f.p[0].wins = 0;
        f.p[1].wins = 0;
        g.match.round = 0;
        next_round(g);
    } else if (g.endurance.endu) {
        endurance_result(g, w);
    } else if (g.tournament.tour) {
        tour_result(g, w);
    } else if (g.flow.fe_mode == 2) {
        versus_end(g, w, l);
    } else if (g.flow.fe_mode == 1) {
        ladder_end(g, w);
    } else {
        fe_enter_entry(g, 0);
    }
}

// The end-of-round sequence has run out: the next round, the next endurance fighter, or the match is over.
void round_over(Game& g) {
    Revur& f = g.revur;
    if (g.endurance.endu) {
        // Only 0, a team with nobody left, ends the match. On 1 the next member is already in the
        // ring, and on -1 match_refused has already left the match, so no pause may be started.
        if (endurance_rotate(g, 1 - match_winner(g)) == 0) g.match.match_over_t = MATCH_OVER_TICKS;
        return;
    }
    const int need = rounds_to_win(g);
    if (f.p[0].wins < need && f.p[1].wins < need)
        next_round(g);
    else
        g.match.match_over_t = MATCH_OVER_TICKS;
}

bool challenge_due(const Game& g) {
    const char* secs = sw_value(SW_CHALLENGE);
    return secs && challenger_ok(g) && g.ladder.ladder_time >= atof(secs);
}

} // namespace

int rounds_to_win(const Game& g) {
    // The demo is decided by one win. Otherwise it takes more than half the rounds: 3 gives 2, 5
    // gives 3, 7 gives 4.
    return g.flow.fe_mode == 0 ? 1 : g_cfg.rounds / 2 + 1;
}

LoadOpts match_load_opts() {
    LoadOpts o;
    o.pac = &g_pac;
    o.dos = g_dos;
    o.floor_detail = g_cfg.det[5];
    o.lod[0] = g_cfg.lod[0], o.lod[1] = g_cfg.lod[1];
    return o;
}

namespace {

int load_fight(Game& g, int p1, int p2, int arena) {
    std::string why;
    if (!fight_load(g.assets->fighter, &g.assets->arena, p1, p2, arena, match_load_opts(), &why)) {
        ui_free();
        fprintf(stderr, "cannot start the fight: %s\n", why.c_str());
        return 0;
    }
    ui_load_edition(&g_pac, g.assets->arena.pal, g_dos);
    return 1;
}

} // namespace

int begin_match(Game& g, int p1, int p2, int arena, int cpu1, int cpu2) {
    if (!load_fight(g, p1, p2, arena)) return 0;
    Revur& f = g.revur;
    f.p[0].wins = f.p[1].wins = 0;
    f.p[0].cpu = cpu1 || sw_on(SW_AUTOTEST);
    // Autotest makes both sides CPU, but together with autowin it leaves side 1 without one.
    f.p[1].cpu = (cpu2 || sw_on(SW_AUTOTEST)) && !(sw_on(SW_AUTOTEST) && sw_on(SW_AUTOWIN));
    f.hold = 1;
    f.start_delay = START_DELAY_TICKS;
    // Endurance replaces the round time setting with -1, so endu has to be set before begin_match
    // is called.
    f.round_secs = g.endurance.endu ? -1 : g_cfg.round_secs;
    g.flow.revur_paused = 0;
    g.match.ringouts = g_cfg.ringouts;
    g.match.round = 1;
    f.ai_level = g_cfg.difficulty;
    g.match.match_over_t = 0;
    g.flow.game = 1;
    g.cam.yaw = -1.5708f, g.cam.pitch = 0.28f, g.cam.dist = 3.6f;
    restart_revur(g);
    camera_snap(g);
    set_state(g, ST_REVUR);
    return 1;
}

int reload_match(Game& g, int p1, int p2, int arena) {
    // The ids are copied first because load_fight works on the very assets they are read from.
    const int was[3] = {g.assets->fighter[0].id, g.assets->fighter[1].id, g.assets->arena.id};
    int ok = load_fight(g, p1, p2, arena);
    // What was loaded a moment ago loads again, so a set the data lacks leaves the fight as it was rather
    // than half replaced.
    if (!ok && !load_fight(g, was[0], was[1], was[2])) return 0;
    restart_revur(g);
    return ok;
}

void restart_revur(Game& g) {
    Revur& f = g.revur;
    fight_init(&f, g.assets->fighter, g.assets->arena, &g_generic, g_dos, g.match.ringouts);
    revur_reset(&f);
    floor_anim_reset(g);
    g.cam.yaw_ofs = 0;
    sprfx_load(&g_pac, g.assets->fighter[0].id, g.assets->fighter[1].id, g.assets->arena.id,
               g.assets->arena.pal);
    f.nfx = 0;
    // The fighters beam into the ring (Vektra data only): hidden until the effect has played.
    if (g_dos) g.match.tele = 0;
    // tele has one bit per side and counts for this restart only: endurance_rotate sets 2 to hide
    // just side 1, and the mask goes back to 3 below for the next restart.
    for (int i = 0; i < 2; ++i) {
        g.match.hidden[i] = (g.match.tele >> i) & 1;
        if (g.match.hidden[i]) sprfx_trigger(&f, i, TELEPORT_GROUP, TELEPORT_EFFECT);
    }
    g.match.tele = 3;
    // With the DOS data arenas 0 and 1 share track 4 and arena 5 plays track 16; with the Vektra
    // data arena 5 plays track 7.
    music_play(g_dos ? 3 * (g.assets->arena.id > 1 ? g.assets->arena.id : 1) + 1 : g.assets->arena.id + 2);
    const bool tour = g.tournament.tour != 0;
    sfx_bank_load(0, tour ? "tour" : "generic");
    g.match.bank0_front = 0;
    for (int i = 0; i < 2; ++i) {
        int id = g.assets->fighter[i].id;
        f.name_snd[i] = tour && id >= 1 && id <= 11 ? id + 19 : 0;
        const char* name = g.assets->fighter[i].have_fi && g.assets->fighter[i].fi.name[0]
                               ? g.assets->fighter[i].fi.name
                               : "drubal";
        sfx_bank_load(1 + i, name);
    }
    char arena_bank[16];
    snprintf(arena_bank, sizeof arena_bank, "b%d", g.assets->arena.id);
    sfx_bank_load(3, arena_bank);
}

void match_tick(Game& g) {
    Revur& f = g.revur;
    if (!g.flow.revur_paused && g.assets->arena.have_fi && g.assets->arena.detail == 2 &&
        g.assets->arena.id != 5)
        floor_anim_tick(g.assets->arena.fi, g.assets->arena.nparts, g.match.fa_acc, g.match.fa_n);
    if (challenge_due(g)) {
        challenger_join(g);
        return;
    }
    if (f.winner < 0) {
        // The ladder clock leaves out the start delay, paused ticks and the time after a round is
        // won.
        if (f.round_age >= f.start_delay && !g.flow.revur_paused) g.ladder.ladder_time += tick_secs();
        if (g.match.match_over_t > 0 && --g.match.match_over_t == 0) end_of_match(g);
        return;
    }
    if (g.match.match_over_t == 0) {
        // round_over may set 144 on this tick; the countdown below begins on the next one, and
        // end_of_match runs on the 144th tick after this.
        if (f.over_timer <= 0) round_over(g);
        return;
    }
    if (--g.match.match_over_t == 0) end_of_match(g);
}

void fx_tick(Game& g) {
    Revur& f = g.revur;
    const long long pit = f.tick_pit > 0 ? f.tick_pit : REVUR_TICK_PIT;
    // Age times tick length gives the elapsed PIT counts, so the wait lasts the same real time
    // whatever tick length the speed setting chose.
    if ((g.match.hidden[0] || g.match.hidden[1]) && pit * f.round_age > TELEPORT_PIT)
        g.match.hidden[0] = g.match.hidden[1] = 0;
    sprfx_tick(&f, g.cam.eye, g.cam.cdir);
}

CamEnv camera_env(const Game& g) {
    return {g_dos, g.match.round};
}

void camera_snap(Game& g) {
    camera_step(g.cam, &g.revur, 1, camera_env(g));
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
    // Twenty steps pass over all 13 ids, so from a start of 1 to 13 an existing fighter is found,
    // possibly the starting one itself.
    for (int step = 0; step < 20; ++step) {
        id = id >= 13 ? 1 : id + 1;
        if (fighter_exists(id)) break;
    }
    return id;
}

} // namespace zv

namespace zv {

bool offer_ticks(Game& g, double* acc) {
    ContScreen& c = g.cont;
    DosContPrompt& d = g.dcont;
    if (!d.on && !c.on) return false;
    // The offer is chosen once, so a DOS prompt that ends inside the loop does not hand its
    // remaining ticks to the other screen.
    const bool dos = d.on;
    while (*acc >= tick_secs() && (dos ? d.on : c.on)) {
        dos ? dcont_tick(g) : cont_tick(g);
        *acc -= tick_secs();
    }
    // Leftover time is dropped so that the fight does not resume with a burst of catch-up ticks.
    // While the offer stays up, 2.5 ticks of time run two and keep the half.
    if (!(dos ? d.on : c.on)) *acc = 0;
    return true;
}

} // namespace zv
