/*
 * Runs fights without a window for a fixed number of ticks and reports the rounds, the wins and a
 * closing checksum. There are two ways in: revur_simulate loads a bare fight through sim_setup and
 * ticks it in sim_run, while game_simulate builds a whole Game and steps it through fight_step.
 * Both seed rand() before the fight starts and share note_round and report.
 */
#include "shell/sim.h"

#include "game/state.h"
#include "match/match.h"
#include "match/step.h"
#include "revur/checksum.h"
#include "shell/settings.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace zv {

namespace {

// Indexed by ko_reason; note_round keeps the index within 0 to 2.
constexpr const char* REASONS[3] = {"knock-out", "ring-out", "time-out"};

} // namespace

// Also runs when sim_setup fails halfway, so its early returns need no clean-up of their own.
SimFight::~SimFight() {
    for (Fighter& k : fighter) fighter_free(&k);
    arena_free(&arena);
}

int sim_setup(SimFight* sf, const Pac* pac, const SimSetup& s, FILE* err) {
    size_t gn = 0;
    const uint8_t* g = pac_get(pac, "revur/fighters/f0.ani", &gn);
    if (!g || !ani_load(g, gn, &sf->generic)) {
        if (err) fprintf(err, "f0.ani missing\n");
        return 0;
    }
    LoadOpts o;
    o.pac = pac;
    o.dos = s.dos;
    std::string why;
    if (!fight_load(sf->fighter, &sf->arena, s.fighter[0], s.fighter[1], s.arena, o, &why)) {
        if (err) fprintf(err, "%s\n", why.c_str());
        return 0;
    }
    Revur& f = sf->f;
    // Clears everything left from an earlier fight, so it must come before the fields set below.
    f = Revur{};
    for (int k = 0; k < 2; ++k) f.p[k].cpu = s.cpu[k];
    fight_init(&f, sf->fighter, sf->arena, &sf->generic, s.dos, s.ringouts);
    f.ai_level = s.ai_level;
    f.round_secs = s.round_secs;
    f.tick_pit = REVUR_TICK_PIT;
    // Seeded before revur_reset, so that any rand() drawn there already follows the seed.
    srand(s.seed);
    revur_reset(&f);
    f.nsnd = 0;
    f.nfx = 0;
    return 1;
}

namespace {

// Counts and reports a round when the tick just run decided it.
void note_round(SimResult& r, const Revur& f, int before, int t, FILE* out) {
    // A negative winner means the round is open. Only the step from open to decided counts, so a
    // winner that stands for many ticks is counted once: before -1 and winner 1 add one to wins[1]
    // and print P2.
    if (before >= 0 || f.winner < 0) return;
    const int why = f.ko_reason >= 0 && f.ko_reason < 3 ? f.ko_reason : 0;
    r.rounds += 1;
    r.wins[f.winner & 1] += 1;
    r.reasons[why] += 1;
    if (out)
        fprintf(out, "round %d: P%d wins by %s at tick %d, health %d:%d\n", r.rounds, f.winner + 1,
                REASONS[why], t, f.p[0].health, f.p[1].health);
}

void report(const SimResult& r, int ticks, FILE* out, SimResult* res) {
    if (out)
        fprintf(out, "ticks %d rounds %d wins %d:%d checksum %016llx\n", ticks, r.rounds, r.wins[0],
                r.wins[1], (unsigned long long)r.checksum);
    if (res) *res = r;
}

} // namespace

// Ticks count from 1; with 0 ticks the checksum is that of the fight as set up.
void sim_run(SimFight* sf, int ticks, FILE* out, SimResult* res) {
    Revur& f = sf->f;
    SimResult r;
    for (int t = 1; t <= ticks; ++t) {
        const int before = f.winner;
        revur_tick(&f);
        // The host would play these; a headless run drops them.
        f.nsnd = 0;
        f.nfx = 0;
        note_round(r, f, before, t, out);
    }
    r.checksum = revur_checksum(&f);
    report(r, ticks, out, res);
}

// Uses the global archive and g_generic, and takes the CPU level and the tick length from g_cfg,
// so the outcome depends on the loaded settings too.
int game_simulate(const SimSetup& s, FILE* out, SimResult* res) {
    size_t n = 0;
    const uint8_t* a = pac_get(&g_pac, "revur/fighters/f0.ani", &n);
    if (!a || !ani_load(a, n, &g_generic)) {
        if (out) fprintf(out, "f0.ani missing\n");
        return 0;
    }
    auto game = std::make_unique<Game>();
    Game& g = *game;
    cfg_apply_game(g);
    g.flow.debug_revur = 1;
    srand(s.seed);
    if (!begin_match(g, s.fighter[0], s.fighter[1], s.arena, s.cpu[0], s.cpu[1])) return 0;
    SimResult r;
    for (int t = 1; t <= s.ticks; ++t) {
        const int before = g.revur.winner;
        fight_step(g, FightHooks{});
        note_round(r, g.revur, before, t, out);
    }
    // Covers the whole Game, so it is not comparable with the fight-only checksum of sim_run, even
    // for the same setup.
    r.checksum = game_checksum(g);
    report(r, s.ticks, out, res);
    return 1;
}

int revur_simulate(const Pac* pac, const SimSetup& s, FILE* out, SimResult* res) {
    SimFight sf;
    if (!sim_setup(&sf, pac, s, out)) return 0;
    sim_run(&sf, s.ticks, out, res);
    return 1;
}

} // namespace zv
