// The fight camera: a virtual operator that keeps both fighters in view from the side of the fight line,
// eases towards presets that moves ask for, and switches to the edge and ring-out views. One step per fight
// tick; the renderer and the sprite effects read the eye point and look direction it leaves.
#pragma once

namespace zv {

struct Revur;

// The camera's state; angles in degrees.
extern float g_cam_line;
extern int g_cam_track;
extern float g_cam_D;
extern float g_cam_x, g_cam_y;
extern float g_cm_yaw, g_cm_pitch, g_cm_dist;
extern float g_cm_ty, g_cm_tp, g_cm_td;
extern float g_cm_rate;
extern int g_cm_mode, g_cm_auto, g_cm_focus, g_cm_preset, g_cm_hold, g_cm_ringcam, g_cm_edge;
extern int g_cm_who, g_cm_p2set;
extern int g_fixed_view, g_fixed_k;
extern float g_fixed[8][3];
extern float g_shake_amp, g_shake_dec, g_shake_ph;
// Viewer adjustments: extra yaw in radians, distance numerator and pitch term (neutral 0, 3.6, 0.28), and the
// model viewer's orbit yaw.
extern float g_yaw_ofs, g_dist, g_pitch;
extern float g_yaw;
// Results.
extern float g_eye[3], g_cdir[3];
extern float g_view_yaw, g_bg_turn, g_cm_pitch_bg;

// What the camera needs to know beyond the fight: the data set, and the match's round for the opening swing.
struct CamEnv {
    int dos = 0;
    int round = 0;
};

void camera_reset();
void camera_step(Revur* f, int snap, const CamEnv& env);
void cam_set_preset(const Revur* f, int k, int focus, int mode);
int dos_faces_away(const Revur* f, int i);
float ease(float cur, float tgt, float rate, float snap_step);
float wrap180(float a);
// Row k, column j (yaw, pitch, distance, rate) of the preset tables: 0 to 19 the presets, 20 to 127 the move
// cameras, 1000 + r the DOS move cameras.
float cam_preset(int k, int j);
float dos_mirror_yaw(const Revur* f, float y, int who);

} // namespace zv
