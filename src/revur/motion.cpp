// The physical side of a tick: motion modes, jumps, root motion, floor contact and falling, body radius,
// spacing of the two fighters and stun decay.
#include "revur/revur.h"

#include "core/switches.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

constexpr int PELVIS = 7;
// Speed gained per 1/48 step, about 0.204; falling then moves z by vz / 48.
constexpr float GRAVITY_TICK = 9.8f / 48.0f;
constexpr float NOTHING_FOUND = 1e9f;

bool jumping_mode(int mode) {
    return mode >= 1 && mode <= 3;
}

// The height coefficients of bone k: z of a local point v is v.x * a + v.y * b + v.z * c + d.
struct ZRow {
    float a, b, c, d;
};

// Keeps just the z column of the bone matrix, which is enough to find the height of a vertex.
ZRow bone_z(const AniFrame* fr, int k) {
    float m[4][3];
    ani_bone_matrix(fr, k, m);
    return {m[0][2], m[1][2], m[2][2], m[3][2]};
}

// Lowest z of a part's vertices in the fighter's animation space; the pelvis skips its lowest flaps
// (local y below -0.15 or z below -0.16) unless all are wanted.
bool part_min(const Model& model, const ZRow& r, bool pelvis_filter, float* out) {
    bool found = false;
    float lo = 0;
    for (const Vec3& v : model.verts) {
        if (pelvis_filter && (v.y < -0.15f || v.z < -0.16f)) continue;
        float z = v.x * r.a + v.y * r.b + v.z * r.c + r.d;
        if (!found || z < lo) lo = z;
        found = true;
    }
    *out = lo;
    // False when the model has no vertices or the filter dropped them all; the 0 in out is then no
    // height.
    return found;
}

// Heights here leave out the root height and P.z, which the callers add.
struct PartMins {
    int n = 0;
    float min[16] = {};     // filtered, valid where has[k]
    float min_all[16] = {}; // without the pelvis filter
    bool has[16] = {};
    bool has_all[16] = {};
};

// Per-part minimums with a frame and part models; false when the fighter has neither.
bool part_minimums(const Player& P, PartMins* pm, bool want_all) {
    const AniFrame* fr = player_frame(&P);
    if (!fr || !P.mesh || P.nmesh <= 0) return false;
    pm->n = std::min(P.nmesh, 16);
    for (int k = 0; k < pm->n; ++k) {
        const Model& model = P.mesh[k];
        if (model.verts.empty()) continue;
        ZRow r = bone_z(fr, k);
        pm->has[k] = part_min(model, r, k == PELVIS, &pm->min[k]);
        if (want_all) pm->has_all[k] = part_min(model, r, false, &pm->min_all[k]);
    }
    return true;
}

float root_height(const Player& P) {
    const AniFrame* fr = player_frame(&P);
    return fr ? float(fr->root[1]) * ANI_UNIT : 0.0f;
}

// These heights are used as they stand, without adding root_height or P.z.
float joints_lowest(const Revur* f, int i) {
    float lo = 0;
    for (int k = 0; k < 16; ++k) {
        float w[3];
        revur_joint(f, i, k, w);
        if (k == 0 || w[2] < lo) lo = w[2];
    }
    return lo;
}

void lie_trace(const Revur* f, int i, float used) {
    const Player& P = f->p[i];
    PartMins pm;
    bool meshes = part_minimums(P, &pm, true);
    float base = root_height(P) + P.z;
    float all = used;
    int all_part = -1;
    if (meshes) {
        all = NOTHING_FOUND + base;
        for (int k = 0; k < pm.n; ++k)
            if (pm.has_all[k] && (all_part < 0 || pm.min_all[k] + base < all)) {
                all = pm.min_all[k] + base;
                all_part = k;
            }
    }
    const AniClip* clip = player_clip(&P);
    printf("lie P%d move %d stance %d clip %d (%s) frame %d z %.3f lowest(filtered) %.3f lowest(all) %.3f "
           "part %d\n",
           i + 1, P.move, cur_stance(&P) & 0x1F, P.clip, clip ? clip->name : "-", P.frame, P.z, used, all,
           all_part);
    printf("   parts:");
    if (meshes)
        for (int k = 0; k < pm.n; ++k)
            if (pm.has_all[k]) printf(" %d:%.2f", k, pm.min_all[k] + base);
    printf("\n");
}

void standing(Revur* f, int i) {
    Player& P = f->p[i];
    P.vz = 0;
    bool lying_loser = f->dos && f->winner >= 0 && f->winner != i && (cur_stance(&P) & 0x1F) == 7;
    float low = lying_loser ? lowest_support(f, i) : lowest_joint(f, i);
    if (f->winner >= 0 && f->winner != i && f->round_age % 20 == 0 && sw_value(SW_LIETRACE))
        lie_trace(f, i, low);
    // A part below the floor lifts the fighter at once by the full depth, while a gap closes by at
    // most 0.07 a tick, or in full while land_snap lasts. With low 0.2 and z 0.5, z becomes 0.43,
    // or 0.3 with a snap.
    if (low < 0) {
        P.z -= low;
        if (P.land_snap > 0) P.land_snap -= 1;
    } else if (P.z <= 0) {
        if (P.land_snap > 0) P.land_snap -= 1;
    } else {
        // Limited by P.z, so sinking stops at z = 0 even if the pose keeps its lowest part higher.
        float d = std::min(low, P.z);
        if (P.land_snap > 0) {
            P.z -= d;
            P.land_snap -= 1;
        } else {
            P.z -= std::min(d, 0.07f);
        }
    }
}

// Gravity runs while the body is more than 0.002 above floor_h or still rising. The lowest point
// is measured again after the move, and any overshoot is put back onto the floor.
void falling(Revur* f, int i) {
    Player& P = f->p[i];
    float low = lowest_joint(f, i);
    if (P.floor_h + 0.002f < low || P.vz > 0) {
        P.vz -= GRAVITY_TICK;
        P.z += P.vz / 48.0f;
    }
    low = lowest_joint(f, i);
    if (low < P.floor_h) {
        P.vz = 0;
        P.z += P.floor_h - low;
    }
}

// Returns true while the fighter is still in the air.
bool jump_step(Revur* f, int i, float dir) {
    Player& P = f->p[i];
    float v = 0.7f, g = -1.4f, k = 8.0f;
    if (P.fi) {
        v = P.fi->jump_v;
        g = P.fi->jump_g;
        k = P.fi->jump_s;
    }
    P.jt += 1.0f / 32.0f;
    // Height comes from the jump time, not from adding up speeds. With the defaults the peak is at
    // jt 0.5, after 16 ticks: (-0.175 + 0.35) * 8 + 0.3 = 1.7.
    P.z = (g * P.jt * P.jt / 2 + P.jt * v) * k + 0.3f;
    if (P.mode == 2 || P.mode == 3) P.s += dir * P.vel / 32.0f;
    float low = lowest_joint(f, i);
    if (low < 0) P.z -= low;
    // Landing is barred until the tenth tick, so a low pose at take-off does not end the jump. low
    // is the value from before the lift above.
    if (P.jt > 0.3f && (low < 0 || P.z <= 0.3f)) {
        P.z = std::max(P.z, 0.0f);
        P.mode = 0;
        P.vel = 0;
        // Lets standing drop the remaining height in full over its next four ticks instead of
        // easing it down.
        P.land_snap = 4;
        return false;
    }
    return true;
}

} // namespace

void set_mode_from_op(Revur* f, int i, int op, int at_start) {
    Player& P = f->p[i];
    float gap = std::fabs(f->p[i ^ 1].s - P.s);
    switch (op) {
    case 208:
        if (!jumping_mode(P.mode)) P.jt = 0;
        P.mode = 1;
        break;
    case 209:
        if (!jumping_mode(P.mode)) P.jt = 0;
        if (P.mode != 2) P.mode = 2, P.vel = 2;
        break;
    case 210:
        if (!jumping_mode(P.mode)) P.jt = 0;
        if (P.mode != 3) P.mode = 3, P.vel = -2;
        break;
    case 213:
        if (P.mode != 4) P.mode = 4, P.vel = gap;
        break;
    case 214:
        if (P.mode != 5) P.mode = 5, P.vel = gap + 1;
        break;
    case 215:
        if (P.mode != 6) P.mode = 6, P.vel = gap - 1;
        break;
    default:
        // At the start of a move, other ops end the mode, except 202, which carries it over.
        if (at_start && op != 202) P.mode = 0, P.vel = 0;
        break;
    }
    P.vel = std::clamp(P.vel, -2.0f, 2.0f);
}

// Measures model vertices when there are any and joints otherwise. If no part yields a height, the
// result stays near 1e9, far above the floor.
float lowest_joint(const Revur* f, int i) {
    const Player& P = f->p[i];
    PartMins pm;
    if (!part_minimums(P, &pm, false)) return joints_lowest(f, i);
    float lo = NOTHING_FOUND;
    for (int k = 0; k < pm.n; ++k)
        if (pm.has[k]) lo = std::min(lo, pm.min[k]);
    return lo + root_height(P) + P.z;
}

// For part heights -0.9, -0.7 and -0.2 over a base of 0.8 this gives 0.1, where lowest_joint gives
// -0.1; standing then lets the lowest part dip into the floor.
float lowest_support(const Revur* f, int i) {
    const Player& P = f->p[i];
    PartMins pm;
    if (!part_minimums(P, &pm, false)) return joints_lowest(f, i);
    float lo = NOTHING_FOUND, second = NOTHING_FOUND;
    int found = 0;
    for (int k = 0; k < pm.n; ++k) {
        if (!pm.has[k]) continue;
        ++found;
        if (pm.min[k] < lo) {
            second = lo;
            lo = pm.min[k];
        } else if (pm.min[k] < second) {
            second = pm.min[k];
        }
    }
    // The body rests on its second-lowest part.
    return (found >= 2 ? second : lo) + root_height(P) + P.z;
}

void revur_motion(Revur* f, int i) {
    Player& P = f->p[i];
    const Player& o = f->p[i ^ 1];
    P.frame += 1;
    if (const AniClip* clip = player_clip(&P)) {
        int n = clip->nframes;
        // Holds the clip's last frame, counting the bias: 20 frames with a bias of 5 stop at 14.
        if (P.frame >= n - P.fbias) P.frame = std::max(0, n - 1 - P.fbias);
    }
    const AniFrame* fr = player_frame(&P);
    int rf = fr ? fr->root[2] : 0;
    // Root motion is the change since the last tick, so last_fwd must follow the frame. The 64-bit
    // subtraction cannot overflow for int values.
    P.s -= float(int64_t(rf) - int64_t(P.last_fwd)) * float(P.face) * ANI_UNIT;
    P.last_fwd = rf;
    if (P.hit_flash > 0) P.hit_flash -= 1;
    float dir = o.s - P.s < 0 ? -1.0f : 1.0f;
    if (P.mode >= 4 && P.mode <= 6) P.s += dir * P.vel / 32.0f;
    // In the air the floor steps are skipped; on the landing tick jump_step returns false and they
    // run at once.
    if (jumping_mode(P.mode) && jump_step(f, i, dir)) return;
    if (P.ringout)
        ring_out_fall(f, i);
    else if (P.floor_h < 0)
        falling(f, i);
    else
        standing(f, i);
}

void body_radius(Revur* f, int i) {
    Player& P = f->p[i];
    const MoveDef* m = cur_move(&P);
    float target = 0.3f;
    if (m && m->cls < 6 && P.fi && P.fi->body_r[m->cls] > 0) target = P.fi->body_r[m->cls];
    // Moves towards the target by at most 0.02 a tick, so 0.3 to 0.4 takes five ticks and a class
    // change causes no sudden shove.
    P.radius += std::clamp(target - P.radius, -0.02f, 0.02f);
}

namespace {

// The merged centre is the mean of the centres of parts 15 and 4.
float body_height(const Revur* f, int i) {
    HitBox a, b;
    part_box(f, i, 15, &a);
    part_box(f, i, 4, &b);
    box_merge(&a, b);
    return a.c[2];
}

// Moves the fighters by d0 and d1; a fighter of class 3 stands firm and the other takes its share.
void shove(Revur* f, float d0, float d1) {
    bool firm0 = cur_cls(&f->p[0]) == 3, firm1 = cur_cls(&f->p[1]) == 3;
    if (firm0 && firm1) return;
    // The free fighter takes both shares, so the gap changes by the same amount: -0.1 and 0.1
    // become 0 and 0.2.
    if (firm0) d1 -= d0, d0 = 0;
    if (firm1) d0 -= d1, d1 = 0;
    f->p[0].s += d0;
    f->p[1].s += d1;
}

} // namespace

// Pushes overlapping bodies apart and keeps them on their sides. Each takes 30% of the overlap:
// radii of 0.3 at a gap of 0.4 overlap by 0.2, move 0.06 each and end at 0.52.
void spacing(Revur* f) {
    Player& a = f->p[0];
    Player& b = f->p[1];
    if (a.ringout || b.ringout) return;
    float g = b.s - a.s;
    float L = f->last_gap;
    if (a.solid && b.solid && std::fabs(body_height(f, 0) - body_height(f, 1)) < 0.65f) {
        float pen = std::fabs(g) - (a.radius + b.radius);
        if (pen < 0) {
            pen *= 0.3f;
            // The side comes from last_gap, not from the present gap, so fighters who slid through
            // each other are pushed back the way they came.
            if (L > 0)
                shove(f, pen, -pen);
            else
                shove(f, -pen, pen);
        }
        // Swapped sides: both go back to one point; next tick's push parts them on their old sides.
        if ((g < 0) != (L < 0)) shove(f, g / 2, -g / 2);
        if (L == 0) f->last_gap = g;
    } else {
        // Followed while the bodies cannot block each other, which is how a jump over the opponent
        // changes sides; during blocking a nonzero value stays frozen.
        f->last_gap = g;
    }
    if (f->no_floor) {
        // Without a floor the fighters are held within 8 units, both giving way equally: a gap of
        // 10 moves each by 1.
        float gap = std::fabs(b.s - a.s);
        if (gap > 8) {
            float half = (gap - 8) / 2;
            float toward = b.s - a.s < 0 ? -1.0f : 1.0f;
            a.s += toward * half;
            b.s -= toward * half;
        }
    }
}

void stun_decay(Revur* f, int i) {
    Player& P = f->p[i];
    P.stun -= P.fi ? P.fi->stun_decay * 5 : 2.0f;
    P.stun = std::clamp(P.stun, 0.0f, 64.0f);
}

} // namespace zv
