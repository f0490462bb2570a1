// The CPU opponent: reads the transitions of its fighter's current state, scores the moves they lead to
// from the moves' AI bytes, the distance, the opponent's move and the difficulty level, and starts the
// chosen move directly. Every roll comes from rand().
#include "revur/revur.h"

#include "core/switches.h"
#include "revur/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

constexpr int MAX_WALK = 256;
constexpr int DEFENCE_SCORE = 5000;
constexpr int CONTEXT_SCORE = 999999;

int kind_of(const MoveDef* m) {
    return m ? m->ai[0] & 3 : 0;
}
bool high_of(const MoveDef* m) {
    return m && (m->ai[0] & 0x40);
}
// Draws 0 to 15, so p passes p + 1 times in 16: p = 3 gives one in four, 15 always passes.
bool roll(int p) {
    return (rand() & 15) <= p;
}

// rec stays -1 when nothing was found; slot names the AI byte that ai_think compares with the
// current move's own.
struct Choice {
    int rec = -1; // index in the moveset's state list
    int slot = 0;
    int score = 0;
};

// Defence: a transition to a block, preferring one of the awaited hit's height.
Choice ai_defend(Revur* f, int i, int threat, int slots, float dist, int lv) {
    Player& P = f->p[i];
    const Player& o = f->p[i ^ 1];
    Choice d;
    // The threat is the strike's frame plus one, so a strike on frame 12 gives 13 and can be
    // answered through frame 12.
    if (threat > o.frame && roll(AI_DEFEND_P[lv]) && dist < 2.1f) {
        for (int k = 0; k < MAX_WALK; ++k) {
            const StateRec& r = ms_state(cur_moveset(&P), P.sp + k);
            if (is_end_record(r)) break;
            const MoveDef* m = ms_move(P.ms, r.tgt);
            if (kind_of(m) != 2) continue;
            // Kept as a fallback while the walk goes on; later blocks replace it until one matches
            // the height.
            d = {P.sp + k, slots - 1 - (high_of(cur_move(&o)) ? 1 : 0), DEFENCE_SCORE};
            if (high_of(m) == (P.ai_def_hi != 0)) break;
        }
    }
    if (P.ai_def > 0) P.ai_def -= 1;
    return d;
}

// Scores the usable transitions from P.sp and keeps the highest, ties going to the later
// candidate. A score is the move's AI byte times the range and height factors and the situation
// weight, minus the opponent's byte in the same slot.
Choice ai_choose(Revur* f, int i, int threat, int sit, int range, int slots, int lv) {
    const Player& P = f->p[i];
    const Player& o = f->p[i ^ 1];
    const MoveSet* ms = cur_moveset(&P);
    const MoveDef* om = cur_move(&o);
    int bits = context_bits(f, i);
    int ost = cur_stance(&o) & 0x1F;
    int hi_row = high_of(om) ? 3 : 4;
    Choice best;
    for (int k = 0; k < MAX_WALK; ++k) {
        const StateRec& r = ms_state(ms, P.sp + k);
        if (is_end_record(r)) break;
        // A record with no mask but a context wins at once, ahead of scored moves, when its stance
        // and context hold.
        if (r.mask == 0 && r.ctx != 0) {
            if (stance_ok(r.cond, ost) && ctx_ok(r.ctx, bits)) return {P.sp + k, slots, CONTEXT_SCORE};
            continue;
        }
        const MoveDef* m = ms_move(P.ms, r.tgt);
        if (!m || r.val == 0xFF00 || r.mask == 0xFF00) continue;
        if (!stance_ok(r.cond, ost) || !ctx_ok(r.ctx, bits) || P.frame < r.minfr) continue;
        int w = 0;
        for (int b = 0; b < 7; ++b)
            if ((m->ai[6] & sit) & (1 << b)) w += AI_SIT_W[b] + lv;
        if (w == 0) w = 1;
        for (int j = 1; j < slots; ++j) {
            int v = m->ai[j] * AI_MUL[range][j] * AI_MUL[hi_row][j];
            if (w > 1) v *= w;
            v -= om ? om->ai[j] : 0;
            // The roll follows the score test, so rand() is drawn just for candidates that could
            // win; swapping the tests changes later rolls. A nonzero ai[7] must fit the frames
            // left: threat 13 at frame 5 admits up to 8.
            if (v >= best.score && roll(AI_ATTACK_P[lv]) && ai_edge(f, i, *m) && !(m->ai[0] & 0x80) &&
                (m->ai[7] == 0 || threat == 0 || m->ai[7] <= threat - o.frame))
                best = {P.sp + k, j, v};
        }
    }
    return best;
}

} // namespace

// Projects the fighter two units sideways (1 and 2) or backwards (3) and tests the point against a
// square of half side ring_half. With ring_half 5, backing off from x = -4 while facing +x reaches
// -6 and fails.
bool ai_edge(const Revur* f, int i, const MoveDef& m) {
    int k = (m.ai[0] >> 2) & 3;
    if (k == 0) return true;
    const Player& P = f->p[i];
    const Player& o = f->p[i ^ 1];
    float ux = std::cos(f->ang), uy = std::sin(f->ang);
    if (o.s - P.s <= 0) ux = -ux, uy = -uy;
    float x = P.tx, y = P.ty;
    if (k == 1)
        x += 2 * -uy, y += 2 * ux;
    else if (k == 2)
        x += 2 * uy, y += 2 * -ux;
    else
        x -= 2 * ux, y -= 2 * uy;
    return !(std::fabs(x) > f->ring_half || std::fabs(y) > f->ring_half);
}

// Gives the frame of the opponent's coming strike plus one, 0 for none, or 100 when a strike is
// open and the first record's op is 212. The first walk replays the records before the current
// frame: ops 1 to 119 open a strike, 0 closes it.
int ai_threat(Revur* f, int i) {
    Player& P = f->p[i];
    const Player& o = f->p[i ^ 1];
    const MoveDef* om = cur_move(&o);
    if (kind_of(om) != 1) return 0;
    const MoveSet* oms = cur_moveset(&o);
    int at = om->state;
    const StateRec& first = ms_state(oms, at);
    int F = o.frame;
    bool use_directly = false;
    if (first.fr < F) {
        bool open = false;
        for (int k = 0; k < MAX_WALK; ++k, ++at) {
            const StateRec& r = ms_state(oms, at);
            if (is_end_record(r) || r.fr >= F) break;
            if (r.op >= 1 && r.op <= 119)
                open = true;
            else if (r.op == 0)
                open = false;
        }
        if (open && first.op == 212) return 100;
        use_directly = open;
    }
    if (!use_directly) {
        for (int k = 0; k < MAX_WALK; ++k, ++at) {
            const StateRec& r = ms_state(oms, at);
            if ((r.op >= 1 && r.op <= 120) || is_end_record(r)) break;
        }
    }
    const StateRec& r = ms_state(oms, at);
    if (r.op == 0) return 0;
    P.ai_def_hi = high_of(om) ? 1 : 0;
    return r.fr + 1;
}

// The bit positions must agree with ai[6] of the moves and with the order of AI_SIT_W, which
// ai_choose indexes by bit.
int ai_situation(const Revur* f, int i, int threat) {
    const Player& o = f->p[i ^ 1];
    const MoveDef* om = cur_move(&o);
    int sit = 0;
    int cls = om ? om->cls : 0;
    if (om && cls == 2) sit |= 1;
    if (om && cls == 1) sit |= 2;
    if (om && cls == 3) sit |= 4;
    if (o.stun != 0) sit |= 8;
    if (o.guard != 0) sit |= 16;
    if (kind_of(om) == 1 && threat != 0) sit |= high_of(om) ? 32 : 64;
    return sit;
}

int ai_think(Revur* f, int i) {
    Player& P = f->p[i];
    const Player& o = f->p[i ^ 1];
    if (P.ringout || f->winner >= 0 || f->round_age < f->start_delay) return 0;
    // Targets are looked up in P.ms, so no choice is made while another moveset is current.
    if (P.cur && P.cur != P.ms) return 0;
    if ((cur_stance(&P) & 0x3F) == 8 || (cur_stance(&o) & 0x3F) == 8) return 0;
    int lv = std::clamp(f->ai_level, 0, 7);
    float dist = std::fabs(o.s - P.s);
    int range = dist < 0.8f ? 0 : dist < 1.0f ? 1 : 2;
    int slots = range == 0 ? 6 : range == 1 ? 4 : 2;

    // A negative product means the opponent is behind: 2 units ahead on the line with face -1
    // gives -2. The first kind 3 move found starts without a roll.
    if ((o.s - P.s) * float(P.face) < 0) {
        for (int k = 0; k < MAX_WALK; ++k) {
            const StateRec& r = ms_state(cur_moveset(&P), P.sp + k);
            if (is_end_record(r)) break;
            if (kind_of(ms_move(P.ms, r.tgt)) == 3 && ms_move(P.ms, r.tgt)) {
                start_move_t(f, i, r.tgt, i);
                return 1;
            }
        }
    }

    int T = ai_threat(f, i);
    int sit = ai_situation(f, i, T);

    int op = rec_at_sp(&P).op;
    if (op >= 204 && op <= 206) {
        P.mash += AI_MASH[lv];
        return 0;
    }

    // Reaction delay out of an idle move: the arming call already counts one down, so level 7 acts
    // on the second call and level 0 on the ninth.
    if (kind_of(cur_move(&P)) == 0 && !(P.ai_armed && P.ai_wait == 0)) {
        if (!P.ai_armed && P.ai_wait == 0) {
            P.ai_armed = 1;
            P.ai_wait = 8 - lv;
        }
        P.ai_wait -= 1;
        return 0;
    }

    int result = 0, offset = 0;
    // Each pass reads P.sp and the current move afresh, so one call can chain up to three moves.
    for (int pass = 0; pass < 3; ++pass) {
        Choice def;
        if (!(offset == 0 && T == 0 && P.ai_def == 0)) def = ai_defend(f, i, T, slots, dist, lv);
        Choice best = ai_choose(f, i, T, sit, range, slots, lv);
        Choice chosen = best;
        bool defence_roll = false;
        if (best.rec < 0) {
            if (T == 0) return result;
            chosen = Choice{};
            defence_roll = true;
        } else if (best.score < 1000 && T != 0) {
            defence_roll = true;
        }
        // A won roll drops the attack even if no block was found; the empty choice then ends the
        // call. ai_def keeps ai_defend running on later calls until it has counted down.
        if (defence_roll && roll(AI_DEFEND_P[lv])) {
            chosen = def.rec >= 0 ? def : Choice{};
            P.ai_def = T + 1;
        }
        if (chosen.score == 0 || chosen.rec < 0) return result;
        offset = chosen.rec - P.sp;
        const MoveDef* now = cur_move(&P);
        int now_score = now ? now->ai[chosen.slot] : 0;
        if (now_score < chosen.score) {
            start_move_t(f, i, ms_state(cur_moveset(&P), chosen.rec).tgt, i);
            P.ai_armed = 0;
            result = 1;
            if (sw_value(SW_AITRACE))
                fprintf(stderr, "AI P%d range %d slot %d score %d -> %s\n", i + 1, range, chosen.slot,
                        chosen.score, player_move_name(&P));
        }
    }
    return result;
}

} // namespace zv
