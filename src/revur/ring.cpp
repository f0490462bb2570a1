// Placement on the fight line and the square ring: world positions of joints and bones, the outer wall,
// the ring guard, jump containment, ring-outs and the fall of a rung-out fighter.
#include "revur/revur.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int PELVIS = 7;
constexpr int FOOT_A = 1;
constexpr int FOOT_B = 9;
constexpr int HEAD = 15;

// Distance from the world origin in the square sense, so one comparison with a half width tests
// all four sides: (3, -5) gives 5.
float box_dist(const float p[3]) {
    return std::max(std::fabs(p[0]), std::fabs(p[1]));
}

// sin and cos of look_yaw: the yaw's direction is (-face sin ang, face cos ang) and has unit length.
void yaw_sc(const Revur* f, int i, float* sy, float* cy) {
    float fc = float(f->p[i].face);
    *sy = fc * std::cos(f->ang);
    *cy = -fc * std::sin(f->ang);
}

} // namespace

float look_yaw(const Revur* f, int i) {
    float fc = float(f->p[i].face);
    return std::atan2(fc * std::cos(f->ang), -fc * std::sin(f->ang));
}

// Takes a point in the animation's space to the world: the root offset is added, the yaw turns it,
// and the fighter's spot on the line places it. With ang 0 and face 1, q[1] = -1 lands one unit
// further along the line, so local -y is the way the fighter faces and local x is sideways.
void revur_to_world(const Revur* f, int i, const float q[3], float out[3]) {
    const Player& P = f->p[i];
    float s = std::sin(f->ang), c = std::cos(f->ang);
    float bx = f->ox + c * P.s, by = f->oy + s * P.s;
    float sy, cy;
    yaw_sc(f, i, &sy, &cy);
    const AniFrame* fr = player_frame(&P);
    float lx = q[0] + (fr ? float(fr->root[0]) * ANI_UNIT : 0.0f);
    out[0] = bx + cy * lx - sy * q[1];
    out[1] = by + sy * lx + cy * q[1];
    out[2] = q[2] + (fr ? float(fr->root[1]) * ANI_UNIT : 0.0f) + P.z;
}

void revur_joint(const Revur* f, int i, int part, float out[3]) {
    float q[3] = {0, 0, 0};
    if (const AniFrame* fr = player_frame(&f->p[i])) {
        // The translation row of the bone matrix, without building its rotation.
        const uint8_t* b = fr->bone[part & 15];
        // The bytes are signed and stored with height in the middle, hence the order 3, 5, 4.
        q[0] = float(int8_t(b[3])) * ANI_UNIT;
        q[1] = float(int8_t(b[5])) * ANI_UNIT;
        q[2] = float(int8_t(b[4])) * ANI_UNIT;
    }
    revur_to_world(f, i, q, out);
}

void revur_bone(const Revur* f, int i, int part, float m[4][3]) {
    float b[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    if (const AniFrame* fr = player_frame(&f->p[i])) ani_bone_matrix(fr, part & 15, b);
    float sy, cy;
    yaw_sc(f, i, &sy, &cy);
    // Each rotation row is turned about the vertical axis only, so its height component passes
    // through unchanged. The position row comes from revur_joint, which already includes root
    // offset and yaw.
    for (int r = 0; r < 3; ++r) {
        m[r][0] = b[r][0] * cy - b[r][1] * sy;
        m[r][1] = b[r][0] * sy + b[r][1] * cy;
        m[r][2] = b[r][2];
    }
    revur_joint(f, i, part, m[3]);
}

// Gives the base point on the line without the animation's root offset, unlike revur_to_world.
void revur_place(const Revur* f, int i, float* wx, float* wy, float* wz, float* yaw_deg) {
    const Player& P = f->p[i];
    *wx = f->ox + P.s * std::cos(f->ang);
    *wy = f->oy + P.s * std::sin(f->ang);
    *wz = P.z;
    *yaw_deg = look_yaw(f, i) * 57.29578f;
}

void revur_line_dir(const Revur* f, float* ux, float* uy) {
    *ux = std::cos(f->ang);
    *uy = std::sin(f->ang);
}

// Turns the line while fighter k keeps both his s and his world position. With the origin at (0,
// 0), ang 0, s = 2 and a quarter turn, the pivot is (2, 0) and the origin moves to (2, -2); the
// other fighter swings around the pivot.
void rotate_line_around(Revur* f, int k, float a) {
    const Player& P = f->p[k];
    float px = f->ox + P.s * std::cos(f->ang), py = f->oy + P.s * std::sin(f->ang);
    f->ang += a;
    f->ox = px - P.s * std::cos(f->ang);
    f->oy = py - P.s * std::sin(f->ang);
}

float revur_head_turn(const Revur* f, int i) {
    const MoveDef* m = cur_move(&f->p[i]);
    if (m && (m->flags & 0x20)) return 0;
    float own[3], other[3];
    revur_joint(f, i, HEAD, own);
    revur_joint(f, i ^ 1, HEAD, other);
    // Heads 0.5 apart in height give about 14.3. Upwards there is no cap; downwards the value is
    // doubled unless the stance number is 3, then held at -20.
    float t = (other[2] - own[2]) * 28.636364f;
    if (t < 0) {
        if ((cur_stance(&f->p[i]) & 0x3F) != 3) t *= 2;
        t = std::max(t, -20.0f);
    }
    return t;
}

// Sets the floor height under fighter i and, while the round is undecided, ends it when he has
// left the ring. Jumping over the edge alone does not lose: the pelvis or a foot must also be near
// the floor.
void ring_out_check(Revur* f, int i) {
    Player& P = f->p[i];
    Player& o = f->p[i ^ 1];
    if (f->no_floor) {
        P.floor_h = 0;
        return;
    }
    float pel[3], a[3], b[3];
    revur_joint(f, i, PELVIS, pel);
    revur_joint(f, i, FOOT_A, a);
    revur_joint(f, i, FOOT_B, b);
    bool pelvis_outside = box_dist(pel) > f->ring_half - 0.1f;
    // Latched here and not cleared in this function. It is set before the ringouts test because
    // outer_wall reads it in either case.
    if (pelvis_outside) P.pelvis_out = 1;
    bool feet_out = box_dist(a) > f->ring_half || box_dist(b) > f->ring_half;
    if (!f->ringouts) {
        P.floor_h = 0;
        return;
    }
    P.floor_h = feet_out || pelvis_outside ? f->fall_depth : 0.0f;
    if (f->winner != -1) return;
    const Player& p0 = f->p[0];
    const Player& p1 = f->p[1];
    // Only the fighter whose tracked position is farther from the centre can lose, so both cannot
    // be rung out together. A tie picks fighter 1.
    int farther = p0.tx * p0.tx + p0.ty * p0.ty > p1.tx * p1.tx + p1.ty * p1.ty ? 0 : 1;
    if (farther != i) return;
    // X means the opponent is behind this fighter, Y that the opponent's pelvis has not been out.
    // With the opponent in front and still inside, a low pelvis gives move 9 and an upright
    // fighter move 7.
    bool X = (o.s - P.s) * float(P.face) < 0;
    bool Y = o.pelvis_out == 0;
    int move = -1;
    if (pel[2] < 0.15f && P.pelvis_out)
        move = X != Y ? 9 : 10;
    else if (pel[2] >= 0.15f && feet_out && (a[2] < 0.2f || b[2] < 0.2f))
        move = X == Y ? 6 : 7;
    if (move < 0) return;
    start_move_t(f, i, move, i);
    // From here input_transitions and ring_edge leave this fighter alone. Setting winner below
    // keeps a later call from adding a second win.
    P.ringout = 1;
    f->ko_reason = 1;
    f->winner = i ^ 1;
    o.wins += 1;
    f->over_timer = OVER_TICKS;
}

namespace {

// DOS-accurate: a rung-out body sunk into the ring's edge is slid outwards.
void edge_slide(Revur* f, int i) {
    Player& P = f->p[i];
    int nj = std::min(P.nmesh, 16);
    // Ten steps of 0.05 bound the slide to 0.5 per call, so a body that stays sunk cannot loop
    // forever.
    for (int round = 0; round < 10; ++round) {
        bool sunk = false;
        for (int j = 0; j < nj && !sunk; ++j) {
            float w[3];
            revur_joint(f, i, j, w);
            sunk = w[2] < -0.03f && box_dist(w) < f->ring_half;
        }
        if (!sunk) return;
        float pel[3];
        revur_joint(f, i, PELVIS, pel);
        float m1 = box_dist(pel);
        // Tries one direction and measures: if the pelvis came closer to the centre, taking back
        // 0.1 leaves a net step of 0.05 the other way.
        P.s += 0.05f;
        revur_joint(f, i, PELVIS, pel);
        if (box_dist(pel) < m1) P.s -= 0.1f;
    }
}

} // namespace

void ring_out_fall(Revur* f, int i) {
    Player& P = f->p[i];
    float pel[3];
    revur_joint(f, i, PELVIS, pel);
    float m = box_dist(pel);
    // The floor is 0 inside the ring and fall_depth outside it. Past the edge of the land, when
    // land_half is set, it drops to -25.
    float target = 0;
    if (m > f->ring_half) {
        target = f->fall_depth;
        if (f->land_half > 0 && m > f->land_half - 0.2f) target = -25.0f;
    }
    float low = lowest_joint(f, i);
    if (low > target + 0.002f || P.vz > 0) {
        // Steps at 48 ticks a second: from rest the first tick adds about -0.204 to the speed and
        // lowers the body by about 0.004.
        P.vz -= 9.8f / 48.0f;
        P.z += P.vz / 48.0f;
    }
    // Measured again because z has just changed; the body is then lifted by exactly the depth it
    // sank.
    low = lowest_joint(f, i);
    if (low < target) {
        P.vz = 0;
        P.z += target - low;
    }
    if (f->dos && !f->no_floor && P.mesh && P.nmesh > 0) edge_slide(f, i);
}

namespace {

// Correction along the line that brings coordinate v back within +-lim, for the line component k.
float back_inside(float v, float lim, float k) {
    if (std::fabs(k) <= 0.05f) return 0;
    if (v > lim) return (lim - v) / k;
    if (v < -lim) return (-lim - v) / k;
    return 0;
}

void outer_wall(Revur* f, int i) {
    Player& P = f->p[i];
    const Player& o = f->p[i ^ 1];
    float W = f->ring_half + 1.3f;
    // The wall stands 1.3 outside the ring. On a line square to it, a margin of 0.5 lets the
    // pelvis go 0.8 past the ring's edge, while 1.8 stops it 0.5 short of that edge.
    float margin = (o.pelvis_out || (P.edge_guard && !f->ringouts)) ? 1.8f : 0.5f;
    float pel[3];
    revur_joint(f, i, PELVIS, pel);
    float c = std::cos(f->ang), s = std::sin(f->ang);
    float t[4] = {0, 0, 0, 0};
    if (c != 0) {
        t[0] = (W + pel[0]) / c;
        t[1] = (pel[0] - W) / c;
    }
    if (s != 0) {
        t[2] = (W + pel[1]) / s;
        t[3] = (pel[1] - W) / s;
    }
    // A positive t is the distance to a wall towards lower s, a negative one towards higher s; b
    // and a become the nearest of each. Zero entries, left by an axis the line does not cross,
    // count as neither. With a = -0.34 and margin 0.5, s drops by 0.16.
    float b = 65535.0f, a = -65535.0f;
    for (float v : t) {
        if (v > 0) b = std::min(b, v);
        if (v < 0) a = std::max(a, v);
    }
    if (b < margin) P.s += margin - b;
    if (a + margin > 0) P.s -= a + margin;
}

void ring_guard(Revur* f, int i) {
    Player& P = f->p[i];
    static constexpr int JOINTS[3] = {PELVIS, FOOT_A, FOOT_B};
    float c = std::cos(f->ang), s = std::sin(f->ang);
    for (int round = 0; round < 3; ++round) {
        // Each pass applies only the largest correction over the three joints, then measures
        // again, as that shift moves all of them.
        float best = 0;
        for (int j : JOINTS) {
            float w[3];
            revur_joint(f, i, j, w);
            float tx = back_inside(w[0], f->ring_half, c);
            float ty = back_inside(w[1], f->ring_half, s);
            float corr = std::fabs(tx) >= std::fabs(ty) ? tx : ty;
            if (std::fabs(corr) > std::fabs(best)) best = corr;
        }
        if (best == 0) return;
        P.s += best;
    }
}

void jump_contain(Revur* f, int i) {
    Player& P = f->p[i];
    float R = f->ring_half - 0.3f;
    float c = std::cos(f->ang), s = std::sin(f->ang);
    // The first pass normally cures x and the second y, because one pass corrects a single axis.
    for (int round = 0; round < 2; ++round) {
        float pel[3];
        revur_joint(f, i, PELVIS, pel);
        float t;
        if (std::fabs(c) > 0.05f && (pel[0] > R || pel[0] < -R))
            t = back_inside(pel[0], R, c);
        else if (std::fabs(s) > 0.05f && (pel[1] > R || pel[1] < -R))
            t = back_inside(pel[1], R, s);
        else
            return;
        if (t == 0) return;
        P.s += t;
    }
}

} // namespace

void ring_edge(Revur* f, int i) {
    Player& P = f->p[i];
    if (f->no_floor || P.ringout || (cur_stance(&P) & 0x3F) == 8) return;
    outer_wall(f, i);
    // Only a human-controlled fighter is held back from the edge, and not while reacting to a hit,
    // so blows can still drive him out.
    if (f->ring_guard && f->ringouts && !P.cpu && !P.in_react) ring_guard(f, i);
    if (P.mode >= 1 && P.mode <= 3) jump_contain(f, i);
}

// Follows the pelvis with a dead zone of 0.1 per axis and closes a quarter of the excess per call:
// from tx 0 with the pelvis at 1.0, tx becomes 0.225. ring_out_check compares these smoothed
// positions.
void track_pelvis(Revur* f, int i) {
    Player& P = f->p[i];
    float pel[3];
    revur_joint(f, i, PELVIS, pel);
    if (pel[0] > P.tx + 0.1f) P.tx += (pel[0] - (P.tx + 0.1f)) * 0.25f;
    if (pel[0] < P.tx - 0.1f) P.tx -= ((P.tx - 0.1f) - pel[0]) * 0.25f;
    if (pel[1] > P.ty + 0.1f) P.ty += (pel[1] - (P.ty + 0.1f)) * 0.25f;
    if (pel[1] < P.ty - 0.1f) P.ty -= ((P.ty - 0.1f) - pel[1]) * 0.25f;
}

} // namespace zv
