// The move state machine: starting moves, events, input transitions and the end of a move.
#include "revur/revur.h"
#include "revur/tables.h"

#include <cmath>
#include <cstdlib>

namespace zv {

namespace {

// Bounds the records handled in one call, since events can start moves whose own records are due
// at once.
constexpr int MAX_EVENTS = 64;
constexpr int MAX_WALK = 256;

Player& opp(Revur* f, int i) {
    return f->p[i ^ 1];
}

// The sideways drift of the old animation becomes part of the fight line, so the new move starts where the
// fighter was seen standing.
void bake_lateral(Revur* f, int i) {
    Player& P = f->p[i];
    const Player& o = opp(f, i);
    const AniFrame* fr = player_frame(&P);
    if (!fr) return;
    float rx = float(fr->root[0]) * ANI_UNIT;
    float gap = std::fabs(o.s - P.s);
    // Without a noticeable sideways angle, or with the fighters almost on one spot, the line is
    // left alone; the direction between them would be unreliable.
    if (gap < 0.05f || std::fabs(std::atan2(rx, gap)) <= 0.02f) return;
    const float zero[3] = {0, 0, 0};
    float w[3];
    revur_to_world(f, i, zero, w);
    float ca = std::cos(f->ang), sa = std::sin(f->ang);
    float Ox = f->ox + o.s * ca, Oy = f->oy + o.s * sa;
    float dx = w[0] - Ox, dy = w[1] - Oy;
    float L = std::sqrt(dx * dx + dy * dy);
    if (L < 0.0001f) return;
    // The sign keeps the fighter on the same side of the opponent, so the order of the two s
    // values survives the turn.
    float sign = P.s - o.s >= 0 ? 1.0f : -1.0f;
    float ux = sign * dx / L, uy = sign * dy / L;
    f->ang = std::atan2(uy, ux);
    // The opponent keeps his s and world position; the line now runs through both. With a gap of 1
    // and a drift of 0.2 the new gap is about 1.02.
    P.s = o.s + sign * L;
    f->ox = Ox - o.s * ux;
    f->oy = Oy - o.s * uy;
}

} // namespace

const MoveSet* cur_moveset(const Player* p) {
    return p->cur ? p->cur : p->ms;
}

const MoveDef* cur_move(const Player* p) {
    return ms_move(cur_moveset(p), p->move);
}

int cur_stance(const Player* p) {
    const MoveDef* m = cur_move(p);
    return m ? m->stance : 0;
}

int cur_cls(const Player* p) {
    const MoveDef* m = cur_move(p);
    return m ? m->cls : 0;
}

const StateRec& rec_at_sp(const Player* p) {
    return ms_state(cur_moveset(p), p->sp);
}

// Codes 1 to 127 go to the fighter's own bank and 128 to 239 to the arena's, where 128 becomes
// index 1. Other codes are silent.
void fighter_sound(Revur* f, int i, int code) {
    SoundRequest r;
    if (code >= 1 && code <= 127) {
        r = {uint8_t(i + 1), uint8_t(code)};
    } else if (code >= 128 && code <= 239) {
        r = {3, uint8_t(code - 127)};
    } else {
        return;
    }
    if (f->nsnd < MAX_SOUNDS) f->snd[f->nsnd++] = r;
}

// Bit 1 means the fighters are close, bit 2 that the opponent is behind this fighter, bit 4 that
// this fighter is behind the opponent.
int context_bits(const Revur* f, int i) {
    const Player& P = f->p[i];
    const Player& o = f->p[i ^ 1];
    int bits = 0;
    if (std::fabs(o.s - P.s) < P.radius + o.radius + 0.29f) bits |= 1;
    if (float(P.face) * (o.s - P.s) < 0) bits |= 2;
    if (float(o.face) * (P.s - o.s) < 0) bits |= 4;
    return bits;
}

// Zero accepts any stance, 0x03 only stance 3, and 0x13 anything but 3.
bool stance_ok(uint8_t cond, int ost) {
    if (cond == 0) return true;
    if (!(cond & 0x10)) return ost == cond;
    return ost != (cond & 0x0F);
}

// The low half picks the context bits to test and the high half gives their wanted values. 0x13
// tests bits 1 and 2 and wants only bit 1: close, with the opponent not behind. Zero passes in any
// context.
bool ctx_ok(uint8_t ctx, int bits) {
    return (ctx >> 4) == (ctx & bits);
}

// Starts move m for fighter i from the owner's moveset, which lets a thrower play his own data on
// the victim. An unknown move returns 0 before anything is changed.
int start_move_t(Revur* f, int i, int m, int owner) {
    Player& P = f->p[i];
    const Player& src = f->p[owner & 1];
    const MoveSet* ms = src.ms;
    if (!ms_move(ms, m)) return 0;
    if (P.health < 1 && i == owner && P.move >= 0) {
        const MoveDef* now = cur_move(&P);
        // The knocked-out fighter falls instead; a moveset without that fall keeps the move asked for.
        if (((now && now->cls == 3) || P.move == MOVE_KO_REPLACED) && ms_move(ms, MOVE_KO_FALL))
            m = MOVE_KO_FALL;
    }
    // Must run while the old clip and frame are still set, because it reads their root offset. It
    // also comes before the turn, which would mirror that offset.
    bake_lateral(f, i);
    if (P.turn_flag) {
        P.face = -P.face;
        P.turn_flag = 0;
    }
    const MoveDef& md = ms->moves[size_t(m)];
    P.sp = md.state;
    P.cur = ms;
    P.owner = owner & 1;
    P.move = m;
    P.cont_hit = 0;
    P.solid = 1;
    if (P.have_prev_box) {
        P.have_prev_box = 0;
        P.prev_raw = HitBox{};
    }
    P.ev_lock = 0;
    P.edge_guard = 1;
    const StateRec& first = ms_state(ms, P.sp);
    // A clip of 255 keeps the running clip and its frame. Otherwise values from 200 up index the
    // owner's clips, so 203 is his clip 3.
    if (md.clip != 255) {
        if (md.clip < 200) {
            P.aset = P.generic;
            P.clip = md.clip;
        } else {
            P.aset = src.own;
            P.clip = md.clip - 200;
        }
        P.frame = first.fr;
    }
    const AniFrame* fr = player_frame(&P);
    // Read after the clip switch, so it holds the new frame's value and not the old one's.
    P.last_fwd = fr ? fr->root[2] : 0;
    set_mode_from_op(f, i, first.op, 1);
    // The bound on m protects the table lookup.
    P.in_react = (!f->dos && m < 128 && REACT_MOVE[size_t(m)]) ? 1 : 0;
    // Moves opening with a mash record keep the count, so presses carry over between them.
    if (first.op < 204 || first.op > 206) P.mash = 0;
    fighter_sound(f, i, md.sound);
    return 1;
}

// Runs the records from sp whose frame has been reached, leaving sp at the first one not yet due
// or at the end record. While ev_lock is set, records other than throws and the unlocking codes
// are passed over without effect.
void process_events(Revur* f, int i) {
    Player& P = f->p[i];
    int oi = i ^ 1;
    for (int n = 0; n < MAX_EVENTS; ++n) {
        const MoveSet* ms = cur_moveset(&P);
        const StateRec r = ms_state(ms, P.sp);
        if (is_end_record(r) || P.frame < r.fr) return;
        int m0 = P.move;
        bool stop_on_change = false;
        bool throw_mark = r.cond == 8;
        if (throw_mark && r.op != 233) {
            // A throw uses two records: this one names the thrower's move and the next the
            // victim's.
            const StateRec t = ms_state(ms, P.sp + 1);
            Player& o = f->p[oi];
            if ((cur_stance(&o) & 0x3F) != 8 && !o.ringout) {
                start_move_t(f, oi, t.tgt, i);
                start_move_t(f, i, r.tgt, i);
                // Both flags are set after the moves start, because start_move_t writes in_react
                // and solid itself.
                o.in_react = 1;
                P.solid = 0;
                f->thrower = i + 1;
                return;
            }
        } else if (throw_mark) {
            // code 233 marked as a throw: a record that does nothing
        } else if (r.op == 0 || r.op >= 241) {
            P.ev_lock = 0;
        } else if (!P.ev_lock) {
            int op = r.op;
            if (op <= 99) {
                if (P.cont_hit == 0) {
                    // The frame is pulled back to the record's own, so the hit is tested in the
                    // intended pose even if playback ran past it.
                    P.frame = r.fr;
                    hit_test(f, i, damage_of(f, i, op), r.cond >> 6);
                    P.ev_lock = 1;
                } else {
                    P.cont_hit = op;
                }
                f->hit_dir[i] = r.cond >> 6;
                stop_on_change = true;
            } else if (op <= 149) {
                // The amount is the code less its base: 120 here and 170 below both take 20
                // health, but only this range shakes the camera.
                P.health -= op - 100;
                P.frame = r.fr;
                f->cam_shake = 1;
            } else if (op <= 199) {
                P.health -= op - 150;
                P.frame = r.fr;
            } else if (op >= 204 && op <= 206) {
                // Without fighter information the threshold is 25, and code 204 halves it to 12.
                int need = P.fi ? P.fi->mash[op - 204] : 25;
                if (op == 204) need /= 2;
                if (P.mash >= need) {
                    P.mash = 0;
                    start_move_t(f, i, r.tgt, i);
                    return;
                }
            } else if (op >= 208 && op <= 210) {
                set_mode_from_op(f, i, op, 0);
                stop_on_change = true;
            } else {
                switch (op) {
                case 212: P.cont_hit = -1; break;
                case 216: P.turn_flag = !P.turn_flag; break;
                case 217: P.solid = !P.solid; break;
                case 218: P.edge_guard = !P.edge_guard; break;
                case 220: P.health = P.health + 30 > 120 ? 120 : P.health + 30; break;
                case 222: fighter_sound(f, i, r.tgt); break;
                case 224: P.frame = r.fr; break;
                case 225:
                    if (f->nfx < MAX_EFFECTS)
                        f->fx[f->nfx++] = {int8_t(i), int8_t(r.cond & 0x3F), uint8_t(r.tgt & 0xFF)};
                    break;
                case 232: {
                    Player& o = f->p[oi];
                    // The wanted gap is in 1/128 units. Half the error goes to each fighter: for a
                    // gap of 0.6 and a wanted 1.0, both move 0.2 apart.
                    float want = float(r.tgt * 512) / 65536.0f;
                    if (f->thrower == 2) want += 0.1f;
                    float d = o.s - P.s;
                    float c = (want - std::fabs(d)) / 2;
                    if (d < 0) c = -c;
                    P.s -= c;
                    o.s += c;
                    break;
                }
                default: break;
                }
            }
        }
        if (P.health < 0) {
            P.health = 0;
            if (P.move != m0) return;
        }
        // If a hit or mode change started another move, sp already points at that move's first
        // record, and advancing would skip it.
        if (stop_on_change && P.move != m0) return;
        if (cur_moveset(&P) != ms) return;
        P.sp += 1;
    }
}

int input_transitions(Revur* f, int i) {
    Player& P = f->p[i];
    if (P.ringout) return 0;
    // The low byte holds buttons that changed this tick, the high byte those held now. For button
    // 0x10, a fresh press gives 0x1010, holding it 0x1000 and releasing it 0x0010, so a record's
    // mask and value can tell these apart.
    unsigned key = ((P.in ^ P.prev_in) & 0x3F) | ((P.in & 0x3F) << 8);
    // A buffered press counts as both fresh and held.
    if (P.pend) key |= P.pend | (P.pend << 8);
    int bits = context_bits(f, i);
    int ost = cur_stance(&f->p[i ^ 1]) & 0x1F;
    const MoveSet* ms = cur_moveset(&P);
    int base = P.sp;
    for (int k = 0; k < MAX_WALK; ++k) {
        // The first matching record wins, so their order in the data is the priority.
        const StateRec& r = ms_state(ms, base + k);
        if (is_end_record(r)) break;
        if (P.frame < r.minfr) continue;
        if (r.op == 223) {
            // This code needs just one of its buttons held; value, stance and context are not
            // looked at.
            if ((r.mask >> 8) & (P.in & 0x3F)) {
                start_move_t(f, i, r.tgt, i);
                return 1;
            }
        } else if ((r.mask & key) == r.val && stance_ok(r.cond, ost) && ctx_ok(r.ctx, bits)) {
            start_move_t(f, i, r.tgt, i);
            P.pend = 0;
            return 1;
        }
    }
    return 0;
}

void check_end(Revur* f, int i) {
    Player& P = f->p[i];
    const MoveSet* ms = cur_moveset(&P);
    // Used when no end record turns up within the walk; ms_state keeps even this index in range.
    int at = P.sp + MAX_WALK;
    for (int k = 0; k < MAX_WALK; ++k)
        if (is_end_record(ms_state(ms, P.sp + k))) {
            at = P.sp + k;
            break;
        }
    const StateRec E = ms_state(ms, at);
    const AniClip* clip = player_clip(&P);
    int n = clip ? clip->nframes : 1;
    bool jumping = P.mode >= 1 && P.mode <= 3 && P.z > 0;
    // Code 201 ends the move at once, except in the air. Otherwise it waits for the end record's
    // frame or the clip's last frame less fbias: 20 frames and a bias of 2 end it at 17. An
    // all-zero end record leads to move 0.
    if (!jumping && E.op == 201) {
        // ends at once, facing kept
    } else if (P.frame >= E.fr || P.frame >= n - 1 - P.fbias) {
        if (E.cond == 10) P.face = -P.face;
    } else {
        return;
    }
    // Code 203 hands the next move to the other fighter's moveset.
    start_move_t(f, i, E.tgt, E.op == 203 ? (P.owner ^ 1) : i);
    // Records due on the new move's opening frame run now instead of a tick late, and again below
    // if input or the AI replaces it straight away.
    process_events(f, i);
    int started = 0;
    if (!P.cpu)
        started = input_transitions(f, i);
    else if (rec_at_sp(&P).fr == 0)
        started = ai_think(f, i);
    if (started) process_events(f, i);
}

} // namespace zv
