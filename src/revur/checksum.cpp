/*
 * Feeds the state of a fight, value by value, into a Hasher and returns its 64-bit result.
 * Pointers first pass through which, which replaces them with small codes, so memory addresses
 * stay out of the sum. hash_player covers one fighter and serves both entry points; the fight-wide
 * one adds the line, timers, queued sounds and effects, and the counters kept per side. Nothing in
 * the fight is changed.
 */
#include "revur/checksum.h"

#include "core/hash.h"

namespace zv {

namespace {

// Which fighter's data a pointer refers to: 0 none, 1 player 1's, 2 player 2's, 3 shared, 4 anything else.
template <class T> int which(const T* p, const T* a, const T* b, const T* shared = nullptr) {
    if (!p) return 0;
    // The order settles ties: if both fighters use the same data, both get 1.
    if (p == a) return 1;
    if (p == b) return 2;
    if (p == shared) return 3;
    return 4;
}

// a and b are the fight's two players whichever one P is, so a code means the same in both passes.
void hash_player(Hasher& h, const Revur* f, const Player& P) {
    const Player& a = f->p[0];
    const Player& b = f->p[1];
    h.i(which(P.ms, a.ms, b.ms));
    h.i(which(P.cur, a.ms, b.ms));
    h.i(which(P.own, a.own, b.own, a.generic));
    h.i(which(P.generic, a.own, b.own, a.generic));
    h.i(which(P.cur_own, a.own, b.own, a.generic));
    h.i(which(P.fi, a.fi, b.fi));
    h.i(P.move);
    h.i(P.sp);
    h.i(P.frame);
    h.i(P.fbias);
    h.i(which(P.aset, a.own, b.own, a.generic));
    h.i(P.clip);
    h.i(P.owner);
    h.f(P.s);
    h.i(P.face);
    h.i(P.turn_flag);
    h.i(P.health);
    h.u32(P.in);
    h.u32(P.prev_in);
    h.i(P.cpu);
    h.i(P.ai_wait);
    h.i(P.ai_armed);
    h.i(P.guard);
    h.i(P.ai_def);
    h.i(P.ai_def_hi);
    h.f(P.stun);
    h.i(P.in_react);
    h.i(P.combo);
    h.i(P.mash);
    h.i(P.last_fwd);
    h.i(P.hit_flash);
    h.i(P.wins);
    h.i(P.cont_hit);
    h.i(P.mode);
    h.f(P.vel);
    h.f(P.jt);
    h.f(P.z);
    h.f(P.radius);
    h.i(P.solid);
    h.i(P.land_snap);
    h.i(P.ringout);
    h.f(P.vz);
    h.i(P.have_prev_box);
    // The box goes in even while have_prev_box is 0, so leftover values count too.
    for (int k = 0; k < 3; ++k) {
        h.f(P.prev_raw.c[k]);
        h.f(P.prev_raw.mn[k]);
        h.f(P.prev_raw.mx[k]);
    }
    h.i(P.ev_lock);
    h.i(P.edge_guard);
    h.i(P.pelvis_out);
    h.u32(P.pend);
    h.i(P.pend_t);
    h.f(P.floor_h);
    h.f(P.tx);
    h.f(P.ty);
    h.i(which(P.mesh, a.mesh, b.mesh));
    h.i(P.nmesh);
}

} // namespace

uint64_t player_checksum(const Revur* f, int i) {
    Hasher h;
    hash_player(h, f, f->p[i & 1]);
    return h.h;
}

uint64_t revur_checksum(const Revur* f) {
    Hasher h;
    hash_player(h, f, f->p[0]);
    hash_player(h, f, f->p[1]);
    h.f(f->ox);
    h.f(f->oy);
    h.f(f->ang);
    h.f(f->ring_half);
    h.f(f->fall_depth);
    h.f(f->land_half);
    // A braced list needs a single element type, so ints are grouped and floats get their own
    // calls.
    for (int v : {f->ringouts, f->round_timer, f->over_timer, f->winner, f->ko_reason}) h.i(v);
    h.f(f->last_gap);
    for (int v :
         {f->round_age, f->start_delay, f->round_secs, f->hold, f->ai_level, f->tick_pit, f->clock_acc,
          f->ring_guard, f->no_floor, f->thrower, f->input_buffer, f->cam_shake, f->nsnd, f->dos, f->nfx})
        h.i(v);
    // Entries past the count are stale and stay out; the second limit keeps the index inside the
    // array.
    for (int k = 0; k < f->nsnd && k < MAX_SOUNDS; ++k) {
        h.byte(f->snd[k].bank);
        h.byte(f->snd[k].index);
    }
    for (int k = 0; k < f->nfx && k < MAX_EFFECTS; ++k) {
        h.byte(uint8_t(f->fx[k].player));
        h.byte(uint8_t(f->fx[k].group));
        h.byte(f->fx[k].id);
    }
    for (int k = 0; k < 2; ++k) {
        for (int v : {f->handicap[k], f->name_snd[k], f->hit_pending[k], f->hit_damage[k], f->hit_zone[k],
                      f->hit_dir[k], f->hit_react[k], f->acombo[k], f->acombo_shown[k], f->acombo_t[k],
                      f->acombo_slide[k], f->acombo_phase[k], f->best_combo[k], f->hit_part[k]})
            h.i(v);
    }
    return h.h;
}

} // namespace zv
