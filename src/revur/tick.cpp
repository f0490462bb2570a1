// Round set-up and the order of work in one fight tick.
#include "revur/revur.h"

#include <cmath>

namespace zv {

void revur_init_player(Player* pl, const MoveSet* ms, const AniSet* own, const AniSet* generic,
                       const FighterInfo* fi) {
    // The assignment of a fresh Player below clears every field, so wins, cpu and the mesh pair
    // are saved here and put back after it. A new field that has to survive a change of fighter
    // needs the same treatment.
    int wins = pl->wins, cpu = pl->cpu, nmesh = pl->nmesh;
    const Model* mesh = pl->mesh;
    *pl = Player{};
    pl->wins = wins;
    pl->cpu = cpu;
    pl->mesh = mesh;
    pl->nmesh = nmesh;
    pl->ms = ms;
    pl->cur = ms;
    pl->own = own;
    pl->cur_own = own;
    pl->generic = generic;
    pl->fi = fi;
}

void revur_set_arena(Revur* f, const FighterInfo* afi) {
    if (afi) {
        // Only a ring_half above 0.5 is taken from the arena: 0.6 is kept, 0.5 becomes
        // DEFAULT_RING_HALF. fall_depth is copied as it is.
        f->ring_half = afi->ring_half <= 0.5f ? DEFAULT_RING_HALF : afi->ring_half;
        f->fall_depth = afi->fall_depth;
    } else {
        f->ring_half = DEFAULT_RING_HALF;
        f->fall_depth = -1.0f;
    }
}

// Starts a round but leaves wins, cpu and the move sets alone, so revur_init_player has to run
// first: cur is restored from ms here.
void revur_reset(Revur* f) {
    f->clock_acc = 0;
    int fbias = f->dos ? 2 : 0;
    f->ko_reason = 0;
    f->round_age = 0;
    f->round_timer = f->round_secs < 1 ? 2880 : f->round_secs * CLOCK_UNITS_PER_SEC;
    f->winner = -1;
    f->over_timer = 0;
    for (int k = 0; k < 2; ++k) {
        f->acombo[k] = f->acombo_shown[k] = f->acombo_t[k] = 0;
        f->acombo_slide[k] = f->acombo_phase[k] = f->best_combo[k] = 0;
    }
    f->ox = f->oy = 0;
    f->ang = 1.5707963f;
    if (f->ring_half <= 0) f->ring_half = DEFAULT_RING_HALF;
    for (int k = 0; k < 2; ++k) {
        Player& P = f->p[k];
        P.fbias = fbias;
        P.s = k == 0 ? -1.0f : 1.0f;
        P.face = k == 0 ? 1 : -1;
        P.turn_flag = 0;
        P.health = 120;
        P.in = P.prev_in = 0;
        P.move = -1;
        P.aset = nullptr;
        P.cur = P.ms;
        P.owner = k;
        P.mode = 0;
        P.land_snap = 0;
        P.ringout = 0;
        P.vz = 0;
        P.floor_h = 0;
        P.have_prev_box = 0;
        P.stun = 0;
        P.mash = 0;
        P.in_react = 0;
        P.combo = 0;
        P.pend = 0;
        P.pend_t = 0;
        P.pelvis_out = 0;
        P.vel = 0;
        P.jt = 0;
        P.z = 0;
        P.radius = 0.3f;
    }
    f->hit_pending[0] = f->hit_pending[1] = 0;
    // The neutral moves start after the loop, which sets move to -1 and aset to null and would
    // wipe a move begun earlier.
    start_move_t(f, 0, MOVE_NEUTRAL, 0);
    start_move_t(f, 1, MOVE_NEUTRAL, 1);
    f->last_gap = f->p[1].s - f->p[0].s;
    for (int k = 0; k < 2; ++k) {
        float pel[3];
        revur_joint(f, k, 7, pel);
        f->p[k].tx = pel[0];
        f->p[k].ty = pel[1];
    }
}

namespace {

// Keeps presses of the two 0x30 buttons in pend for input_buffer ticks. With a buffer of 3, a
// press is seen on its own tick and the next two, then dropped. Ageing comes before the new press
// is added, so that press gets the full count; it also renews a button already waiting.
void buffer_input(Revur* f, Player& P) {
    if (P.cpu || f->input_buffer <= 0) {
        P.pend = 0;
        return;
    }
    if (P.pend && --P.pend_t < 1) P.pend = 0;
    unsigned fresh = P.in & ~P.prev_in & 0x30;
    if (fresh) {
        P.pend |= fresh;
        P.pend_t = f->input_buffer;
    }
}

// An op above 240 becomes the guard and one below 200 ends it; from 200 to 240 the earlier guard
// stays.
void set_guard(Player& P) {
    int op = rec_at_sp(&P).op;
    if (op > 240)
        P.guard = op;
    else if (op < 200)
        P.guard = 0;
}

void player_step(Revur* f, int i) {
    Player& P = f->p[i];
    // Counts each tick on which the input changed, so a press and its later release add 2.
    if (P.in != P.prev_in) P.mash += 1;
    buffer_input(f, P);
    process_events(f, i);
    // cont_hit is tried again every tick until hit_test reports success, then cleared so that it
    // lands once.
    if (P.cont_hit > 0 && hit_test(f, i, damage_of(f, i, P.cont_hit), f->hit_dir[i])) P.cont_hit = 0;
    set_guard(P);
    int started = P.cpu ? ai_think(f, i) : input_transitions(f, i);
    // A move started in this step gets its first events now instead of one tick late.
    if (started) process_events(f, i);
    check_end(f, i);
    // Must come last: buffer_input and the mash count compare against the previous tick's input.
    P.prev_in = P.in;
}

} // namespace

void revur_tick(Revur* f) {
    int fbias = f->dos ? 2 : 0;
    f->p[0].fbias = f->p[1].fbias = fbias;
    // Blanked before player_step reads it. With a start_delay of 3, the ticks that begin at ages
    // 0, 1 and 2 ignore input.
    if (f->winner >= 0 || f->round_age < f->start_delay) f->p[0].in = f->p[1].in = 0;
    for (int i = 0; i < 2; ++i)
        if (!f->p[i].ringout) ring_out_check(f, i);
    for (int i = 0; i < 2; ++i) player_step(f, i);
    // Pending hits wait until both players have stepped, so player 0's step never sees the outcome
    // of a hit from the same tick.
    for (int i = 0; i < 2; ++i)
        if (f->hit_pending[i]) resolve_hit(f, i);
    if (f->dos)
        for (int i = 0; i < 2; ++i) combo_tick(f, i);
    for (int i = 0; i < 2; ++i) revur_motion(f, i);
    for (int i = 0; i < 2; ++i) body_radius(f, i);
    spacing(f);
    for (int i = 0; i < 2; ++i) ring_edge(f, i);
    for (int i = 0; i < 2; ++i) track_pelvis(f, i);
    // The edge is checked a second time because track_pelvis runs after the first check.
    for (int i = 0; i < 2; ++i) ring_edge(f, i);
    for (int i = 0; i < 2; ++i) stun_decay(f, i);
    f->round_age += 1;
    if (f->round_age == 48) common_sound(f, 19);
    if (f->round_age == 105) common_sound(f, 1);
    if (f->winner == -1)
        round_clock(f);
    else
        round_over(f);
}

// The biased frame is clamped to the clip: with 10 frames and the DOS bias of 2, frame 9 asks for
// 11 and gets 9. Null when there is no clip or it has no frames.
const AniFrame* player_frame(const Player* p) {
    const AniClip* c = player_clip(p);
    if (!c || c->nframes <= 0 || !c->frames) return nullptr;
    int k = p->frame + p->fbias;
    if (k < 0) k = 0;
    if (k > c->nframes - 1) k = c->nframes - 1;
    return &c->frames[k];
}

// Null until a move has set aset, or when clip is out of range. The result points into the set's
// own vector and is valid only as long as that vector is unchanged.
const AniClip* player_clip(const Player* p) {
    if (!p->aset || p->clip < 0 || size_t(p->clip) >= p->aset->clips.size()) return nullptr;
    return &p->aset->clips[size_t(p->clip)];
}

const char* player_move_name(const Player* p) {
    const MoveDef* m = cur_move(p);
    return m ? m->name : "?";
}

int player_move_cam(const Player* p) {
    const MoveDef* m = cur_move(p);
    return m ? m->cam : 0;
}

} // namespace zv
