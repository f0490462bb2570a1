/*
 * Computes the fight's viewport and view frustum from the window size, and the movement of
 * animated floor parts. floor_anim_tick advances the per-slot counters, and floor_motion turns a
 * counter into an angle or a distance, so both must map parts to slots alike.
 */
#include "present/view_math.h"

#include <cmath>

namespace zv {

namespace {
constexpr float NEAR_Z = 0.05f, FAR_Z = 160.0f;

// Half the vertical field's tangent: 45 degrees on wide windows, and for narrow ones the horizontal field is
// kept instead.
float half_tan(float aspect) {
    // The two branches meet at 1.46, where 0.604752 / 1.46 is about 0.4142, so resizing shows no
    // jump.
    return aspect >= 1.46f ? 0.414214f : 0.604752f / aspect;
}
} // namespace

FrameView fight_view(int w, int h, bool dos, bool wide, bool fill) {
    FrameView v{0, 0, w, h, 0, 0, 0, 0, NEAR_Z, FAR_Z};
    float a = h > 0 ? float(w) / float(h) : 1;
    if (dos && wide) {
        float s = float(h) / 480.0f;
        if (640.0f * s > float(w)) s = float(w) / 640.0f;
        const float frame_h = 480.0f * s;
        // In a 640 x 480 window the band is 326 pixels high and starts 77 from the top, which
        // gives vy = 77 from the bottom.
        const int band_h = int(std::lround(frame_h * 136.0f / 200.0f));
        const float frame_top = (float(h) - frame_h) / 2;
        const int band_top = int(std::lround(frame_top + frame_h * 32.0f / 200.0f));
        const float ab = band_h > 0 ? float(w) / float(band_h) : 1;
        const float t = half_tan(ab);
        if (!fill) {
            v.vy = h - band_top - band_h;
            v.vh = band_h;
            v.right = t * ab * NEAR_Z, v.top = t * NEAR_Z;
        } else {
            v.right = t * ab * NEAR_Z;
            // The width seen stays that of the band; the full window only adds height above and
            // below.
            v.top = v.right / a;
        }
    } else {
        const float t = half_tan(a);
        v.right = t * a * NEAR_Z, v.top = t * NEAR_Z;
    }
    v.left = -v.right, v.bottom = -v.top;
    return v;
}

void floor_anim_tick(const FighterInfo& fi, int nparts, float fa_acc[18], int fa_n[18]) {
    int counted = 0;
    // Slots are used from 17 down, one for each part but part 0: 4 parts use 17, 16 and 15.
    for (int k = 17; k >= 0 && counted < nparts - 1; --k, ++counted) {
        fa_acc[k] += fi.fa_speed[k];
        if (std::abs(fa_acc[k]) >= std::abs(fi.fa_limit[k])) {
            // A slot with bit 7 clear starts over; one with it set stops itself and every lower slot this
            // tick.
            if (!(fi.fa_type[k] & 0x80)) {
                fa_acc[k] = 0;
                fa_n[k] = 0;
            } else {
                return;
            }
        }
        // A slot that has just started over also gets here, so its count is 1 after that tick.
        fa_n[k] += 1;
    }
}

FloorMotion floor_motion(const FighterInfo& fi, int i, int nparts, const int fa_n[18]) {
    FloorMotion m;
    const int k = i + 18 - nparts;
    if (i < 1 || k < 0 || k > 17 || fa_n[k] == 0) return m;
    const int type = fi.fa_type[k] & 0x7F;
    const float speed = fi.fa_speed[k];
    if (type >= 3 && type <= 5) {
        m.rotate = true;
        m.axis = type == 3 ? 0 : type == 4 ? 1 : 2;
        // The speed is cut to whole steps of 1/65536 turn before multiplying: speed 1 over 90
        // ticks gives 16380 steps, about 89.98 degrees.
        m.amount = float(long(std::trunc(speed * 182)) * fa_n[k]) * 360.0f / 65536.0f;
    } else {
        m.axis = type == 1 ? 0 : type == 2 ? 2 : 1;
        m.amount = float(double(long(std::trunc(speed * 65536)) * fa_n[k]) / 65536.0);
    }
    return m;
}

} // namespace zv
