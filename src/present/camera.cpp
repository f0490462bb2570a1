#include "present/camera.h"

#include "present/camera_tables.h"
#include "revur/revur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv {

float g_cam_line = 0;
int g_cam_track = 0;
float g_cam_D = 0;
float g_cam_x = 0, g_cam_y = 0;
float g_cm_yaw = 90, g_cm_pitch = 88, g_cm_dist = 3.4f;
float g_cm_ty = 90, g_cm_tp = 95, g_cm_td = 3;
float g_cm_rate = 32;
int g_cm_mode = 0, g_cm_auto = 0, g_cm_focus = -1, g_cm_preset = 0, g_cm_hold = 0, g_cm_ringcam = 0,
    g_cm_edge = 0;
int g_cm_who = 0, g_cm_p2set = 0;
int g_fixed_view = 0, g_fixed_k = 8;
float g_fixed[8][3];
float g_shake_amp = 0, g_shake_dec = 0, g_shake_ph = 0;
float g_yaw_ofs = 0, g_dist = 3.6f, g_pitch = 0.28f;
float g_yaw = 0;
float g_eye[3], g_cdir[3];
float g_view_yaw = 0, g_bg_turn = 0, g_cm_pitch_bg = 0;

namespace {

constexpr float DEG = 3.14159265f / 180.0f;
int s_intro = 0;
float s_cam_h2 = 0;

bool cam_trace() {
    static const bool on = getenv("ZV_CAMTRACE") != nullptr;
    return on;
}

void default_view() {
    g_cm_preset = 0;
    g_cm_mode = 2;
    g_cm_focus = -1;
    g_cm_auto = 1;
    g_cm_ty = 90, g_cm_tp = 95, g_cm_td = 3, g_cm_rate = 32;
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
bool move_cameras(const Revur* f, const CamEnv& env) {
    const int c0 = player_move_cam(&f->p[0]), c1 = player_move_cam(&f->p[1]);
    int side, code;
    if (env.dos) {
        side = c1 >= c0 ? 1 : 0;
        code = std::max(c0, c1);
    } else {
        side = c0 ? 0 : 1;
        code = c0 ? c0 : c1;
    }
    if (!code) return false;
    g_cm_hold = 0;
    const int p = code & 0x7F;
    if (p == g_cm_preset) return true;
    int k = p;
    int focus = -1, mode = 2;
    if (env.dos) {
        if (p > 47) k = (code & 0x78) | (rand() % 8);
        if (side == 1) ++g_cm_p2set;
        if (code & 0x80) mode = 1, focus = side;
        g_cm_who = side;
        g_cm_preset = p;
        cam_set_preset(f, 1000 + k % 70, focus, mode);
        if (cam_trace())
            printf("%d move cam: P%d preset %d away %d dir %.2f -> yaw %.0f pitch %.0f dist %.1f\n",
                   f->round_age, side + 1, k % 70, dos_faces_away(f, side), double(f->p[1].s - f->p[0].s),
                   double(g_cm_ty), double(g_cm_tp), double(g_cm_td));
        return true;
    }
    if (code & 0x40) k = (rand() % 8) | (code & 0x38);
    if ((code & 0x80) || k > 59) mode = 1, focus = side;
    g_cm_preset = p;
    cam_set_preset(f, k, focus, mode);
    return true;
}

// Near the ring's edge the camera swings round to look along it, more the closer the fighters are.
void edge_view(const Revur* f) {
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
    if (s == 0 || gap >= 4) {
        if (g_cm_edge) {
            default_view();
            if (cam_trace()) printf("%d edge view off (gap %.2f)\n", f->round_age, double(gap));
        }
        g_cm_edge = 0;
        return;
    }
    const float g = std::max(0.0f, 3.5f - gap);
    g_cm_mode = 2, g_cm_auto = 0, g_cm_focus = -1, g_cm_rate = 32;
    g_cm_ty = s == 1 ? 90 - 12 * g : 90 + 12 * g;
    g_cm_tp = 83 - 8 * g;
    if (s != g_cm_edge && cam_trace())
        printf("%d edge view: P%d gap %.2f -> yaw %.0f pitch %.0f\n", f->round_age, s, double(gap),
               double(g_cm_ty), double(g_cm_tp));
    g_cm_edge = s;
}

void ring_out_view(const Revur* f, bool code_read) {
    int out = f->p[0].ringout ? 0 : f->p[1].ringout ? 1 : -1;
    if (out < 0) {
        g_cm_ringcam = 0;
        return;
    }
    if (g_cm_ringcam || code_read) return;
    g_cm_preset = 127, g_cm_mode = 1, g_cm_auto = 0, g_cm_focus = out;
    g_cm_ty = 90, g_cm_tp = 45, g_cm_td = 5.5f, g_cm_rate = 16;
    g_cm_hold = -144;
    g_cm_ringcam = 1;
}

} // namespace

float wrap180(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

float ease(float cur, float tgt, float rate, float snap_step) {
    float diff = tgt - cur;
    float step = diff / std::max(rate, 0.5f);
    // Small differences and large steps both land on the target at once.
    if (std::abs(diff) < 0.05f || std::abs(step) > snap_step) return tgt;
    return cur + step;
}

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

int dos_faces_away(const Revur* f, int i) {
    long v = std::lround(double(f->p[0].s - f->p[1].s) * 65536.0);
    if (v == 0) return 1;
    const Player& p = f->p[i & 1];
    long face = p.turn_flag ? -p.face : p.face;
    return face * (i == 1 ? -v : v) < 1;
}

float dos_mirror_yaw(const Revur* f, float y, int who) {
    const float d = f->p[1].s - f->p[0].s;
    const int away = dos_faces_away(f, who);
    const bool mirrored = d >= 0 ? away : !away;
    if (who == 0) return mirrored ? 180 - y : y;
    return mirrored ? 360 - y : y + 180;
}

void cam_set_preset(const Revur* f, int k, int focus, int mode) {
    g_cm_mode = mode;
    g_cm_focus = focus;
    g_cm_auto = k == 0;
    if (k >= 0 && k < 128) {
        g_cm_ty = cam_preset(k, 0), g_cm_tp = cam_preset(k, 1), g_cm_td = cam_preset(k, 2),
        g_cm_rate = cam_preset(k, 3);
    } else {
        g_cm_ty = 90, g_cm_tp = 95, g_cm_td = 3, g_cm_rate = 32;
    }
    if (k >= 1000 && k < 1070) {
        if (cam_preset(k, 2) > 0)
            g_cm_ty = cam_preset(k, 0), g_cm_tp = cam_preset(k, 1), g_cm_td = cam_preset(k, 2);
        g_cm_rate = 30;
        g_cm_ty = dos_mirror_yaw(f, g_cm_ty, g_cm_who);
        if (k == 1000 && std::abs(g_cm_ty - g_cm_yaw) > 180) g_cm_yaw += g_cm_ty > g_cm_yaw ? 360 : -360;
        return;
    }
    if (focus == 1) g_cm_ty = 180 - g_cm_ty;
}

void camera_reset() {
    g_cam_line = 0, g_cam_track = 0, g_cam_D = 0, g_cam_x = g_cam_y = 0;
    g_cm_yaw = 90, g_cm_pitch = 88, g_cm_dist = 3.4f;
    g_cm_ty = 90, g_cm_tp = 95, g_cm_td = 3, g_cm_rate = 32;
    g_cm_mode = 0, g_cm_auto = 0, g_cm_focus = -1, g_cm_preset = 0, g_cm_hold = 0, g_cm_ringcam = 0,
    g_cm_edge = 0;
    g_cm_who = 0, g_cm_p2set = 0;
    g_fixed_view = 0, g_fixed_k = 8;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 3; ++j) g_fixed[i][j] = cam_preset(8 + i, j);
    g_shake_amp = g_shake_dec = g_shake_ph = 0;
    g_yaw_ofs = 0, g_dist = 3.6f, g_pitch = 0.28f;
    s_intro = 0, s_cam_h2 = 0;
}

void camera_step(Revur* f, int snap, const CamEnv& env) {
    // 1. Where the fighters stand, and the line from fighter 0 towards fighter 1.
    const Place a = place(f, 0), b = place(f, 1);
    float dx, dy;
    revur_line_dir(f, &dx, &dy);
    if (f->p[1].s - f->p[0].s < 0) dx = -dx, dy = -dy;
    const float sep = std::hypot(b.x - a.x, b.y - a.y);

    // 2. Distance between the fighters, their heights included.
    if (snap || std::abs(f->p[1].s - f->p[0].s) < 3) {
        float h = std::max(pelvis_height(f, 0), pelvis_height(f, 1));
        s_cam_h2 = h * h;
    }
    const float D = std::sqrt(s_cam_h2 + sep * sep);
    const float heading = std::atan2(dy, dx) / DEG;
    if (snap) {
        g_cam_D = D;
        g_cam_track = 0, g_cm_mode = 0, g_cm_preset = 0, g_cm_ringcam = 0, g_cm_edge = 0, g_cm_focus = -1;
    } else if (std::abs(D - g_cam_D) > 0.01f) {
        g_cam_D = D;
    }

    // 3. The opening swing of a DOS round.
    if (snap && env.dos) {
        g_cam_line = heading;
        const int r = env.round < 2 ? rand() % 2 : 2 + rand() % 5;
        const CamRow& row = CAM_PRESET[1 + r];
        g_cm_yaw = row.yaw, g_cm_pitch = row.pitch, g_cm_dist = row.dist, g_cm_rate = row.rate;
        s_intro = 1;
    }

    // 4. The line heading, followed only through large turns.
    if (snap) {
        g_cam_line = heading;
    } else {
        float diff = wrap180(heading - g_cam_line);
        if (std::abs(diff) > 30) g_cam_track = 1;
        if (g_cam_track) {
            g_cam_line = wrap180(g_cam_line + diff / 32);
            if (std::abs(diff) < 1) g_cam_track = 0, g_cam_line = heading;
        }
    }

    // 5 to 7. Move cameras, the return to the default view, the edge view and the ring-out view.
    const bool code = move_cameras(f, env);
    if (!code) {
        if (g_cm_preset != 0 && ++g_cm_hold > 48) default_view();
        if (g_cm_preset == 0 && !f->p[0].ringout && !f->p[1].ringout && !f->no_floor && !snap) edge_view(f);
    }
    ring_out_view(f, code);

    // 8 and 9. Automatic pitch and distance, and easing towards the targets.
    const float P = std::max(0.0f, 95 - g_cam_D / 0.3f);
    const float Dd = 0.9f * g_cam_D + 1.6f;
    const float r = std::max(g_cm_rate, 0.5f);
    if (s_intro) {
        g_cm_yaw = ease(g_cm_yaw, 90, r, 45);
        g_cm_pitch = ease(g_cm_pitch, P, r, 15);
        g_cm_dist = ease(g_cm_dist, Dd, r, 15);
        g_cm_focus = -1;
        if (std::abs(g_cm_yaw - 90) < 0.1f && std::abs(g_cm_pitch - P) < 0.1f &&
            std::abs(g_cm_dist - Dd) < 0.05f)
            s_intro = 0, g_cm_mode = 0;
    } else if (snap || g_cm_mode == 0) {
        g_cm_yaw = 90, g_cm_pitch = P, g_cm_dist = Dd, g_cm_focus = -1;
    } else if (g_cm_mode == 2) {
        const float tp = g_cm_auto ? P : g_cm_tp;
        g_cm_yaw = ease(g_cm_yaw, g_cm_ty, r, 45);
        g_cm_pitch = ease(g_cm_pitch, tp, r, 15);
        g_cm_dist = Dd;
        if (g_cm_auto && std::abs(g_cm_yaw - g_cm_ty) < 0.1f && std::abs(g_cm_pitch - tp) < 0.1f)
            g_cm_mode = 0;
    } else {
        g_cm_yaw = ease(g_cm_yaw, g_cm_ty, r, 45);
        g_cm_pitch = ease(g_cm_pitch, g_cm_tp, r, 15);
        g_cm_dist = ease(g_cm_dist, g_cm_td, r, 15);
    }

    // 10. A fixed view overrides everything while the bout runs.
    float yaw = g_cm_yaw, pitch = g_cm_pitch, dist = g_cm_dist;
    int focus = g_cm_focus;
    if (g_fixed_view && f->winner < 0) {
        const float* v = g_fixed[std::clamp(g_fixed_k - 8, 0, 7)];
        yaw = v[0], pitch = v[1], dist = v[2], focus = -1;
    }

    // 11. Shake.
    float offset = 0;
    if (f->cam_shake) {
        f->cam_shake = 0;
        g_shake_ph = 45, g_shake_amp = 0.092f, g_shake_dec = 0.008f;
    } else if (g_shake_amp > 0) {
        offset = g_shake_amp * std::sin(g_shake_ph * DEG);
        g_shake_ph += 45;
        g_shake_amp -= g_shake_dec;
    }

    // 12. The look point.
    const float lx = focus == 0 ? a.x : focus == 1 ? b.x : (a.x + b.x) / 2;
    const float ly = focus == 0 ? a.y : focus == 1 ? b.y : (a.y + b.y) / 2;
    if (snap || std::abs(lx - g_cam_x) > 0.01f) g_cam_x = lx;
    if (snap || std::abs(ly - g_cam_y) > 0.01f) g_cam_y = ly;

    // 13. Eye and direction.
    const float d = (g_dist / 3.6f) * dist;
    const float pt = pitch - (g_pitch - 0.28f) * 57.3f;
    const float yw = g_cam_line - (yaw - 90) + g_yaw_ofs * 57.29578f;
    const float sy = std::sin(yw * DEG), cy = std::cos(yw * DEG), sp = std::sin(pt * DEG),
                cp = std::cos(pt * DEG);
    g_eye[0] = g_cam_x + sy * sp * d;
    g_eye[1] = g_cam_y - cy * sp * d;
    g_eye[2] = cp * d + 0.5f + offset;
    const float e = (pt - 4 + 13.733f - 90) * DEG;
    g_cdir[0] = -sy * std::cos(e);
    g_cdir[1] = cy * std::cos(e);
    g_cdir[2] = std::sin(e);
    g_cm_pitch_bg = pt;
    g_bg_turn = yw;
    g_view_yaw = -yw * DEG;
}

} // namespace zv
