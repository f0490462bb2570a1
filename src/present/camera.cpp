/*
 * Turns the fighters' positions into an eye point and a view direction. Move codes, the ring's
 * edge and a ring-out set target angles and a distance, and camera_step then brings the current
 * values to them according to cm_mode: 0 takes the automatic view outright, 1 eases yaw, pitch and
 * distance, 2 eases only yaw and pitch. The sources run in a fixed order on one shared Camera, so
 * a later one overwrites the targets of an earlier one. A fixed view and the shake are applied
 * last and leave the eased values alone.
 */
#include "present/camera.h"

#include "core/switches.h"
#include "present/camera_tables.h"
#include "revur/revur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

constexpr float DEG = 3.14159265f / 180.0f;

bool cam_trace() {
    static const bool on = sw_value(SW_CAMTRACE) != nullptr;
    return on;
}

// With cm_auto set, mode 2 takes its pitch and distance from the fighters' gap, so only the yaw
// and rate given here steer the way back. Preset 0 also stops the hold count and lets the edge
// view in again.
void default_view(Camera& c) {
    c.cm_preset = 0;
    c.cm_mode = 2;
    c.cm_focus = -1;
    c.cm_auto = 1;
    c.cm_ty = 90, c.cm_tp = 95, c.cm_td = 3, c.cm_rate = 32;
}

struct Place {
    float x, y, z;
};

Place place(const Revur* f, int i) {
    Place p;
    float yaw;
    revur_place(f, i, &p.x, &p.y, &p.z, &yaw);
    return p;
}

float pelvis_height(const Revur* f, int i) {
    float j[3];
    revur_joint(f, i, 7, j);
    return j[2];
}

// The move cameras of both fighters' current moves; true when a code was read this tick.
bool move_cameras(Camera& c, const Revur* f, const CamEnv& env) {
    const int c0 = player_move_cam(&f->p[0]), c1 = player_move_cam(&f->p[1]);
    int side, code;
    // The DOS rule takes the larger code, a tie going to fighter 1; otherwise fighter 0's code
    // wins whenever it has one. With codes 5 and 9, DOS plays 9 and the other rule plays 5.
    if (env.dos) {
        side = c1 >= c0 ? 1 : 0;
        code = std::max(c0, c1);
    } else {
        side = c0 ? 0 : 1;
        code = c0 ? c0 : c1;
    }
    if (!code) return false;
    c.cm_hold = 0;
    const int p = code & 0x7F;
    // A repeated code only restarts the hold. Without this return the random picks below would be
    // drawn again on every tick of the move.
    if (p == c.cm_preset) return true;
    int k = p;
    int focus = -1, mode = 2;
    if (env.dos) {
        // The low three bits become random within a group of eight: code 50 gives 48 to 55.
        if (p > 47) k = (code & 0x78) | (rand() % 8);
        if (side == 1) ++c.cm_p2set;
        if (code & 0x80) mode = 1, focus = side;
        // Must be set before cam_set_preset, which mirrors the yaw for this fighter.
        c.cm_who = side;
        c.cm_preset = p;
        cam_set_preset(c, f, 1000 + k % 70, focus, mode);
        if (cam_trace())
            printf("%d move cam: P%d preset %d away %d dir %.2f -> yaw %.0f pitch %.0f dist %.1f\n",
                   f->round_age, side + 1, k % 70, dos_faces_away(f, side), double(f->p[1].s - f->p[0].s),
                   double(c.cm_ty), double(c.cm_tp), double(c.cm_td));
        return true;
    }
    // Bit 0x40 asks for a random view and is itself dropped: code 0x4A gives 8 to 15.
    if (code & 0x40) k = (rand() % 8) | (code & 0x38);
    if ((code & 0x80) || k > 59) mode = 1, focus = side;
    c.cm_preset = p;
    cam_set_preset(c, f, k, focus, mode);
    return true;
}

// Near the ring's edge the camera swings round to look along it, more the closer the fighters are.
void edge_view(Camera& c, const Revur* f) {
    const float r = f->ring_half - 1.8f;
    Place a = place(f, 0), b = place(f, 1);
    auto near = [r](const Place& p) { return std::abs(p.x) > r || std::abs(p.y) > r; };
    auto reach = [](const Place& p) { return std::max(std::abs(p.x), std::abs(p.y)); };
    int s = 0;
    if (near(a) && near(b))
        s = reach(a) > reach(b) ? 1 : 2;
    else if (near(a))
        s = 1;
    else if (near(b))
        s = 2;
    const float gap = std::abs(f->p[1].s - f->p[0].s);
    // The default view is requested only on the tick the edge view ends; asking each tick would
    // keep restarting it.
    if (s == 0 || gap >= 4) {
        if (c.cm_edge) {
            default_view(c);
            if (cam_trace()) printf("%d edge view off (gap %.2f)\n", f->round_age, double(gap));
        }
        c.cm_edge = 0;
        return;
    }
    // Closer fighters turn the view further: a gap of 1.5 gives g = 2, so yaw 66 or 114 and pitch
    // 67. From 3.5 up to 4 the yaw stays 90.
    const float g = std::max(0.0f, 3.5f - gap);
    c.cm_mode = 2, c.cm_auto = 0, c.cm_focus = -1, c.cm_rate = 32;
    c.cm_ty = s == 1 ? 90 - 12 * g : 90 + 12 * g;
    c.cm_tp = 83 - 8 * g;
    if (s != c.cm_edge && cam_trace())
        printf("%d edge view: P%d gap %.2f -> yaw %.0f pitch %.0f\n", f->round_age, s, double(gap),
               double(c.cm_ty), double(c.cm_tp));
    c.cm_edge = s;
}

void ring_out_view(Camera& c, const Revur* f, bool code_read) {
    int out = f->p[0].ringout ? 0 : f->p[1].ringout ? 1 : -1;
    if (out < 0) {
        c.cm_ringcam = 0;
        return;
    }
    // cm_ringcam makes this a one-time setup per ring-out, and a move code read in the same tick
    // postpones it.
    if (c.cm_ringcam || code_read) return;
    c.cm_preset = 127, c.cm_mode = 1, c.cm_auto = 0, c.cm_focus = out;
    c.cm_ty = 90, c.cm_tp = 45, c.cm_td = 5.5f, c.cm_rate = 16;
    // Counting from -144 to past 48 holds this view for 193 ticks unless a move code comes.
    c.cm_hold = -144;
    c.cm_ringcam = 1;
}

} // namespace

float wrap180(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

// Covers 1/rate of the remaining way per call: from 0 to 64 at rate 32 the first step is 2, the
// next 1.9375. The lower bound on rate prevents a division by zero.
float ease(float cur, float tgt, float rate, float snap_step) {
    float diff = tgt - cur;
    float step = diff / std::max(rate, 0.5f);
    // Small differences and large steps both land on the target at once.
    if (std::abs(diff) < 0.05f || std::abs(step) > snap_step) return tgt;
    return cur + step;
}

// One number range spans three tables: 0 to 19, 20 to 127 and 1000 to 1069; any other k yields 0.
// j picks yaw, pitch, distance or rate, and only the first table stores its own rate.
float cam_preset(int k, int j) {
    if (k >= 0 && k < 20) {
        const CamRow& r = CAM_PRESET[k];
        const float v[4] = {r.yaw, r.pitch, r.dist, r.rate};
        return v[j & 3];
    }
    const CamView* v = nullptr;
    float rate = 32;
    if (k >= 20 && k < 128) v = &CAM_MOVE[k - 20];
    if (k >= 1000 && k < 1070) v = &DOS_MOVECAM[k - 1000], rate = 30;
    if (!v) return 0;
    const float c[4] = {v->yaw, v->pitch, v->dist, rate};
    return c[j & 3];
}

// Compares in 1/65536 units, so a gap that rounds to zero counts as facing away. Fighter 0 at 0
// with the other at 2 gives 1 for face 1 and 0 for face -1; turn_flag swaps the two.
int dos_faces_away(const Revur* f, int i) {
    long v = std::lround(double(f->p[0].s - f->p[1].s) * 65536.0);
    if (v == 0) return 1;
    const Player& p = f->p[i & 1];
    long face = p.turn_flag ? -p.face : p.face;
    return face * (i == 1 ? -v : v) < 1;
}

// A yaw of 60 becomes 60 or 120 for fighter 0, and 240 or 300 for fighter 1.
float dos_mirror_yaw(const Revur* f, float y, int who) {
    const float d = f->p[1].s - f->p[0].s;
    const int away = dos_faces_away(f, who);
    const bool mirrored = d >= 0 ? away : !away;
    if (who == 0) return mirrored ? 180 - y : y;
    return mirrored ? 360 - y : y + 180;
}

void cam_set_preset(Camera& c, const Revur* f, int k, int focus, int mode) {
    c.cm_mode = mode;
    c.cm_focus = focus;
    c.cm_auto = k == 0;
    if (k >= 0 && k < 128) {
        c.cm_ty = cam_preset(k, 0), c.cm_tp = cam_preset(k, 1), c.cm_td = cam_preset(k, 2),
        c.cm_rate = cam_preset(k, 3);
    } else {
        c.cm_ty = 90, c.cm_tp = 95, c.cm_td = 3, c.cm_rate = 32;
    }
    if (k >= 1000 && k < 1070) {
        // A row without a distance keeps the 90, 95 and 3 set above.
        if (cam_preset(k, 2) > 0)
            c.cm_ty = cam_preset(k, 0), c.cm_tp = cam_preset(k, 1), c.cm_td = cam_preset(k, 2);
        c.cm_rate = 30;
        c.cm_ty = dos_mirror_yaw(f, c.cm_ty, c.cm_who);
        // A whole turn leaves the picture unchanged but shortens the swing: from yaw 10 to 300 it
        // starts at 370 and turns 70 degrees instead of 290.
        if (k == 1000 && std::abs(c.cm_ty - c.cm_yaw) > 180) c.cm_yaw += c.cm_ty > c.cm_yaw ? 360 : -360;
        return;
    }
    if (focus == 1) c.cm_ty = 180 - c.cm_ty;
}

Camera::Camera() {
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 3; ++j) fixed[i][j] = cam_preset(8 + i, j);
}

void camera_step(Camera& c, Revur* f, int snap, const CamEnv& env) {
    // 1. Where the fighters stand, and the line from fighter 0 towards fighter 1.
    const Place a = place(f, 0), b = place(f, 1);
    float dx, dy;
    revur_line_dir(f, &dx, &dy);
    if (f->p[1].s - f->p[0].s < 0) dx = -dx, dy = -dy;
    const float sep = std::hypot(b.x - a.x, b.y - a.y);

    // 2. Distance between the fighters, their heights included.
    if (snap || std::abs(f->p[1].s - f->p[0].s) < 3) {
        float h = std::max(pelvis_height(f, 0), pelvis_height(f, 1));
        c.cam_h2 = h * h;
    }
    const float D = std::sqrt(c.cam_h2 + sep * sep);
    const float heading = std::atan2(dy, dx) / DEG;
    if (snap) {
        c.cam_D = D;
        c.cam_track = 0, c.cm_mode = 0, c.cm_preset = 0, c.cm_ringcam = 0, c.cm_edge = 0, c.cm_focus = -1;
    } else if (std::abs(D - c.cam_D) > 0.01f) {
        c.cam_D = D;
    }

    // 3. The opening swing of a DOS round.
    if (snap && env.dos) {
        c.cam_line = heading;
        // The first two rounds start from row 1 or 2, later ones from rows 3 to 7.
        const int r = env.round < 2 ? rand() % 2 : 2 + rand() % 5;
        const CamRow& row = CAM_PRESET[1 + r];
        c.cm_yaw = row.yaw, c.cm_pitch = row.pitch, c.cm_dist = row.dist, c.cm_rate = row.rate;
        // The intro branch is tested before snap below, so the swing starts from this row instead
        // of jumping to the automatic view.
        c.intro = 1;
    }

    // 4. The line heading, followed only through large turns.
    if (snap) {
        c.cam_line = heading;
    } else {
        float diff = wrap180(heading - c.cam_line);
        // Following starts above 30 degrees and ends below 1, so small sidesteps do not turn the
        // camera. A difference of 40 turns it 1.25 degrees in the first tick.
        if (std::abs(diff) > 30) c.cam_track = 1;
        if (c.cam_track) {
            c.cam_line = wrap180(c.cam_line + diff / 32);
            if (std::abs(diff) < 1) c.cam_track = 0, c.cam_line = heading;
        }
    }

    // 5 to 7. Move cameras, the return to the default view, the edge view and the ring-out view.
    const bool code = move_cameras(c, f, env);
    if (!code) {
        // The preset outlives its last code by 48 ticks; the 49th without one starts the return.
        if (c.cm_preset != 0 && ++c.cm_hold > 48) default_view(c);
        if (c.cm_preset == 0 && !f->p[0].ringout && !f->p[1].ringout && !f->no_floor && !snap)
            edge_view(c, f);
    }
    ring_out_view(c, f, code);

    // 8 and 9. Automatic pitch and distance, and easing towards the targets.
    const float P = std::max(0.0f, 95 - c.cam_D / 0.3f);
    const float Dd = 0.9f * c.cam_D + 1.6f;
    const float r = std::max(c.cm_rate, 0.5f);
    if (c.intro) {
        c.cm_yaw = ease(c.cm_yaw, 90, r, 45);
        c.cm_pitch = ease(c.cm_pitch, P, r, 15);
        c.cm_dist = ease(c.cm_dist, Dd, r, 15);
        c.cm_focus = -1;
        if (std::abs(c.cm_yaw - 90) < 0.1f && std::abs(c.cm_pitch - P) < 0.1f &&
            std::abs(c.cm_dist - Dd) < 0.05f)
            c.intro = 0, c.cm_mode = 0;
    } else if (snap || c.cm_mode == 0) {
        c.cm_yaw = 90, c.cm_pitch = P, c.cm_dist = Dd, c.cm_focus = -1;
    } else if (c.cm_mode == 2) {
        const float tp = c.cm_auto ? P : c.cm_tp;
        c.cm_yaw = ease(c.cm_yaw, c.cm_ty, r, 45);
        c.cm_pitch = ease(c.cm_pitch, tp, r, 15);
        c.cm_dist = Dd;
        if (c.cm_auto && std::abs(c.cm_yaw - c.cm_ty) < 0.1f && std::abs(c.cm_pitch - tp) < 0.1f)
            c.cm_mode = 0;
    } else {
        c.cm_yaw = ease(c.cm_yaw, c.cm_ty, r, 45);
        c.cm_pitch = ease(c.cm_pitch, c.cm_tp, r, 15);
        c.cm_dist = ease(c.cm_dist, c.cm_td, r, 15);
    }

    // 10. A fixed view overrides everything while the bout runs.
    float yaw = c.cm_yaw, pitch = c.cm_pitch, dist = c.cm_dist;
    int focus = c.cm_focus;
    // Only the local copies change, so the eased camera runs on underneath and is current when the
    // fixed view ends.
    if (c.fixed_view && f->winner < 0) {
        const float* v = c.fixed[std::clamp(c.fixed_k - 8, 0, 7)];
        yaw = v[0], pitch = v[1], dist = v[2], focus = -1;
    }

    // 11. Shake.
    float offset = 0;
    // The request is consumed here and the first offset comes one tick later. The amplitude stays
    // positive for 12 ticks, with eight ticks to a full wave.
    if (f->cam_shake) {
        f->cam_shake = 0;
        c.shake_ph = 45, c.shake_amp = 0.092f, c.shake_dec = 0.008f;
    } else if (c.shake_amp > 0) {
        offset = c.shake_amp * std::sin(c.shake_ph * DEG);
        c.shake_ph += 45;
        c.shake_amp -= c.shake_dec;
    }

    // 12. The look point.
    const float lx = focus == 0 ? a.x : focus == 1 ? b.x : (a.x + b.x) / 2;
    const float ly = focus == 0 ? a.y : focus == 1 ? b.y : (a.y + b.y) / 2;
    // Movement is measured from the last accepted point, so slow drift still adds up and is
    // followed.
    if (snap || std::abs(lx - c.cam_x) > 0.01f) c.cam_x = lx;
    if (snap || std::abs(ly - c.cam_y) > 0.01f) c.cam_y = ly;

    // 13. Eye and direction.
    const float d = (c.dist / 3.6f) * dist;
    const float pt = pitch - (c.pitch - 0.28f) * 57.3f;
    const float yw = c.cam_line - (yaw - 90) + c.yaw_ofs * 57.29578f;
    const float sy = std::sin(yw * DEG), cy = std::cos(yw * DEG), sp = std::sin(pt * DEG),
                cp = std::cos(pt * DEG);
    // Pitch counts from straight overhead, and yaw 90 looks square onto the fighters' line. With
    // heading 0, pitch 90 and d = 4 the eye stands 4 towards negative y at height 0.5.
    c.eye[0] = c.cam_x + sy * sp * d;
    c.eye[1] = c.cam_y - cy * sp * d;
    c.eye[2] = cp * d + 0.5f + offset;
    const float e = (pt - 4 + 13.733f - 90) * DEG;
    // The horizontal part points from the eye back to the look point. The shake is not in it, so a
    // shake shifts the eye without tilting the view.
    c.cdir[0] = -sy * std::cos(e);
    c.cdir[1] = cy * std::cos(e);
    c.cdir[2] = std::sin(e);
    c.cm_pitch_bg = pt;
    c.bg_turn = yw;
    c.view_yaw = -yw * DEG;
}

} // namespace zv
