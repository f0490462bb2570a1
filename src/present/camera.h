// The fight camera: a virtual operator that keeps both fighters in view from the side of the fight line,
// eases towards presets that moves ask for, and switches to the edge and ring-out views. One step per fight
// tick; the renderer and the sprite effects read the eye point and look direction it leaves.
#pragma once

namespace zv {

struct Revur;

// The camera's state; angles in degrees. A fresh record is the camera before the first fight.
struct Camera {
    float cam_line = 0; // smoothed heading of the fight line
    int cam_track = 0;  // 1 while the line heading is being caught up
    float cam_D = 0;    // smoothed distance between the fighters
    float cam_x = 0, cam_y = 0;
    float cm_yaw = 90, cm_pitch = 88, cm_dist = 3.4f;
    float cm_ty = 90, cm_tp = 95, cm_td = 3;
    float cm_rate = 32;
    int cm_mode = 0, cm_auto = 0, cm_focus = -1, cm_preset = 0, cm_hold = 0, cm_ringcam = 0, cm_edge = 0;
    int cm_who = 0, cm_p2set = 0;
    // The optional fixed view: entry fixed_k - 8 of eight (yaw, pitch, distance) rows, from the presets 8
    // to 15.
    int fixed_view = 0, fixed_k = 8;
    float fixed[8][3] = {};
    float shake_amp = 0, shake_dec = 0, shake_ph = 0;
    // Viewer adjustments: extra yaw in radians, distance numerator and pitch term (neutral 0, 3.6, 0.28), and
    // the model viewer's orbit yaw.
    float yaw_ofs = 0, dist = 3.6f, pitch = 0.28f;
    float yaw = 0;
    // Results: the eye point and look direction, and the background's yaw (radians, negated), turn and pitch.
    float eye[3] = {}, cdir[3] = {};
    float view_yaw = 0, bg_turn = 0, cm_pitch_bg = 0;
    // The squared pelvis height in the distance, and the opening swing of a DOS round.
    float cam_h2 = 0;
    int intro = 0;

    Camera();
};

// What the camera needs to know beyond the fight: the data set, and the match's round for the opening swing.
struct CamEnv {
    int dos = 0;
    int round = 0;
};

void camera_step(Camera& c, Revur* f, int snap, const CamEnv& env);
void cam_set_preset(Camera& c, const Revur* f, int k, int focus, int mode);
int dos_faces_away(const Revur* f, int i);
float ease(float cur, float tgt, float rate, float snap_step);
float wrap180(float a);
// Row k, column j (yaw, pitch, distance, rate) of the preset tables: 0 to 19 the presets, 20 to 127 the move
// cameras, 1000 + r the DOS move cameras.
float cam_preset(int k, int j);
float dos_mirror_yaw(const Revur* f, float y, int who);

} // namespace zv
