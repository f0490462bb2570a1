/*
 * Runs fights with no display: it loads two fighters, the shared animations and an arena's
 * constants from an archive, wires them into one Revur record and ticks it. sim_setup has to
 * succeed before sim_run, and revur_simulate chains the two. The record holds raw pointers to data
 * owned by the surrounding SimFight, so loading is finished before the wiring starts. Randomness
 * comes from the process-wide rand(), so any other caller of it during a run changes the outcome.
 */
#include "revur/sim.h"

#include "revur/checksum.h"

#include <cstdlib>

namespace zv {

namespace {

constexpr int MAX_PARTS = 32;
constexpr const char* REASONS[3] = {"knock-out", "ring-out", "time-out"};

const uint8_t* get(const Pac* pac, const char* fmt, int id, size_t* n) {
    char name[80];
    snprintf(name, sizeof name, fmt, id);
    return pac_get(pac, name, n);
}

} // namespace

// Moves and animations are required. Fighter information and meshes are optional, and their
// absence leaves have_fi 0 or parts empty.
int sim_load_fighter(const Pac* pac, int id, SimFighter* out) {
    *out = SimFighter{};
    out->id = id;
    size_t hn = 0, sn = 0, an = 0, fn = 0, mn = 0;
    const uint8_t* h = get(pac, "revur/moves/f%d.hdr", id, &hn);
    const uint8_t* s = get(pac, "revur/moves/f%d.ste", id, &sn);
    if (!h || !s || !moveset_load(&out->ms, h, hn, s, sn)) return 0;
    const uint8_t* a = get(pac, "revur/fighters/f%d.ani", id, &an);
    if (!a || !ani_load(a, an, &out->anim)) return 0;
    if (const uint8_t* fi = get(pac, "revur/fighters/fi%d.cmp", id, &fn))
        out->have_fi = fighter_info_load(&out->fi, fi, fn);
    if (const uint8_t* m = get(pac, "revur/fighters/fm%d.dat", id, &mn)) {
        out->parts.resize(MAX_PARTS);
        int n = model_load_all(m, mn, out->parts.data(), MAX_PARTS);
        // Cut to the number loaded; a zero or negative result means no meshes. The vector must not
        // be resized after sim_setup, which hands out a pointer to its data.
        out->parts.resize(size_t(n > 0 ? n : 0));
    }
    return 1;
}

int sim_setup(SimFight* sf, const Pac* pac, const SimSetup& s, FILE* err) {
    size_t gn = 0;
    const uint8_t* g = pac_get(pac, "revur/fighters/f0.ani", &gn);
    if (!g || !ani_load(g, gn, &sf->generic)) {
        if (err) fprintf(err, "f0.ani missing\n");
        return 0;
    }
    for (int k = 0; k < 2; ++k)
        if (!sim_load_fighter(pac, s.fighter[k], &sf->fighter[k])) {
            if (err) fprintf(err, "fighter %d cannot be loaded\n", s.fighter[k]);
            return 0;
        }
    size_t an = 0;
    const uint8_t* a = get(pac, "revur/fighters/fi%d.cmp", s.arena, &an);
    sf->have_arena = a ? fighter_info_load(&sf->arena, a, an) : 0;

    Revur& f = sf->f;
    f = Revur{};
    for (int k = 0; k < 2; ++k) {
        SimFighter& sfk = sf->fighter[k];
        Player& P = f.p[k];
        P.cpu = s.cpu[k];
        P.mesh = sfk.parts.empty() ? nullptr : sfk.parts.data();
        P.nmesh = int(sfk.parts.size());
        revur_init_player(&P, &sfk.ms, &sfk.anim, &sf->generic, sfk.have_fi ? &sfk.fi : nullptr);
    }
    revur_set_arena(&f, sf->have_arena ? &sf->arena : nullptr);
    f.ai_level = s.ai_level;
    f.dos = s.dos;
    f.ringouts = s.ringouts;
    f.round_secs = s.round_secs;
    f.tick_pit = REVUR_TICK_PIT;
    // Seeding comes before the reset, so any random draw made while starting the round repeats as
    // well.
    srand(s.seed);
    revur_reset(&f);
    // Requests queued while setting up are dropped, so the first tick starts with empty queues.
    f.nsnd = 0;
    f.nfx = 0;
    return 1;
}

void sim_run(SimFight* sf, int ticks, FILE* out, SimResult* res) {
    Revur& f = sf->f;
    SimResult r;
    for (int t = 1; t <= ticks; ++t) {
        // Taken before the tick so that only the change from undecided to decided counts; the
        // winner then stays set through the end sequence.
        int before = f.winner;
        revur_tick(&f);
        // The host would play these; a headless run drops them.
        f.nsnd = 0;
        f.nfx = 0;
        if (before < 0 && f.winner >= 0) {
            r.rounds += 1;
            r.wins[f.winner & 1] += 1;
            // A reason outside the table is counted as 0, which keeps the index valid.
            r.reasons[f.ko_reason >= 0 && f.ko_reason < 3 ? f.ko_reason : 0] += 1;
            if (out)
                fprintf(out, "round %d: P%d wins by %s at tick %d, health %d:%d\n", r.rounds, f.winner + 1,
                        REASONS[f.ko_reason >= 0 && f.ko_reason < 3 ? f.ko_reason : 0], t, f.p[0].health,
                        f.p[1].health);
        }
    }
    r.checksum = revur_checksum(&f);
    if (out)
        fprintf(out, "ticks %d rounds %d wins %d:%d checksum %016llx\n", ticks, r.rounds, r.wins[0],
                r.wins[1], (unsigned long long)r.checksum);
    if (res) *res = r;
}

int revur_simulate(const Pac* pac, const SimSetup& s, FILE* out, SimResult* res) {
    SimFight sf;
    if (!sim_setup(&sf, pac, s, out)) return 0;
    sim_run(&sf, s.ticks, out, res);
    return 1;
}

} // namespace zv
