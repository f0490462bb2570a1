/*
 * Turns keyframed joint angles into the bytes of an animation file. For each frame of a clip,
 * ani_file takes an eased pose from pose_at, places the 16 parts with pose_parts, works out the
 * root height and packs each part with encode_part. Matrices act on column vectors until
 * encode_part transposes them for the file. Part positions are relative to the root, whose own
 * motion is stored separately.
 */
#include "skeleton_anim.h"

#include "fighter_body.h"
#include "revur_formats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zvforge {

namespace {

constexpr float TWO_PI = 6.28318531f;
// World units per file step, about 0.0062, so a signed byte reaches from about -0.793 to 0.787.
constexpr float FILE_UNIT = 203.0f / 32768.0f;

struct M3 {
    float a[3][3];
};

M3 mul(const M3& x, const M3& y) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.a[i][j] = x.a[i][0] * y.a[0][j] + x.a[i][1] * y.a[1][j] + x.a[i][2] * y.a[2][j];
    return r;
}

M3 rot_x(float t) {
    float c = std::cos(t), s = std::sin(t);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
M3 rot_y(float t) {
    float c = std::cos(t), s = std::sin(t);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
M3 rot_z(float t) {
    float c = std::cos(t), s = std::sin(t);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

// A hanging limb swung forward (towards -y) by a, and out to its own side by o.
M3 limb(float a, float o, int side) {
    // The limb points down, so a negative turn about y carries it towards +x, the left side; the
    // right side needs the opposite sign. The outward turn is applied first, then the forward
    // swing.
    return mul(rot_x(-a), rot_y(side == 0 ? -o : o));
}

float ease(float t) {
    // The slope is zero at both ends, so motion starts and stops softly at each key; 0.25 gives
    // 0.156 and 0.5 stays 0.5.
    return t * t * (3 - 2 * t);
}

// Angles are blended as plain numbers with no wrap, so yaw keyed from 0 to 6.28 makes a full turn.
// A field added to Pose needs its own line here, or it keeps the value of a.
Pose mix(const Pose& a, const Pose& b, float t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    Pose r = a;
    r.root_x = lerp(a.root_x, b.root_x);
    r.root_y = lerp(a.root_y, b.root_y);
    r.root_z = lerp(a.root_z, b.root_z);
    r.yaw = lerp(a.yaw, b.yaw);
    r.hips_lean = lerp(a.hips_lean, b.hips_lean);
    r.lean = lerp(a.lean, b.lean);
    r.twist = lerp(a.twist, b.twist);
    r.head_nod = lerp(a.head_nod, b.head_nod);
    r.head_turn = lerp(a.head_turn, b.head_turn);
    for (int s = 0; s < 2; ++s) {
        r.hip[s] = lerp(a.hip[s], b.hip[s]);
        r.hip_out[s] = lerp(a.hip_out[s], b.hip_out[s]);
        r.knee[s] = lerp(a.knee[s], b.knee[s]);
        r.ankle[s] = lerp(a.ankle[s], b.ankle[s]);
        r.shoulder[s] = lerp(a.shoulder[s], b.shoulder[s]);
        r.shoulder_out[s] = lerp(a.shoulder_out[s], b.shoulder_out[s]);
        r.elbow[s] = lerp(a.elbow[s], b.elbow[s]);
    }
    // A flag cannot be blended, so it switches halfway between the keys.
    r.ground = t < 0.5f ? a.ground : b.ground;
    return r;
}

// The lowest point of the feet (the soles below the ankles) relative to the root, before root motion.
float sole_height(const PartPlace parts[16]) {
    float low = 1e9f;
    for (int p : {P_FOOT_L, P_FOOT_R}) {
        const PartPlace& f = parts[p];
        for (float y : {0.06f, -0.15f}) {
            // The sole's corners at local z -0.07, carried by the foot's rotation.
            float z = f.p[2] + f.m[2][1] * y + f.m[2][2] * -0.07f;
            low = std::min(low, z);
        }
    }
    return low;
}

} // namespace

void pose_parts(const Pose& pose, PartPlace out[16]) {
    M3 local[16];
    // The crown and the fists get no rotation of their own below; the identity makes them follow
    // their parents.
    for (M3& m : local) m = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    local[P_PELVIS] = mul(rot_z(pose.yaw), rot_x(pose.hips_lean));
    local[P_CHEST] = mul(rot_x(pose.lean), rot_z(pose.twist));
    local[P_HEAD] = mul(rot_x(pose.head_nod), rot_z(pose.head_turn));
    const int thigh[2] = {P_THIGH_L, P_THIGH_R}, shin[2] = {P_SHIN_L, P_SHIN_R},
              foot[2] = {P_FOOT_L, P_FOOT_R};
    const int uarm[2] = {P_UARM_L, P_UARM_R}, farm[2] = {P_FARM_L, P_FARM_R};
    for (int s = 0; s < 2; ++s) {
        local[thigh[s]] = limb(pose.hip[s], pose.hip_out[s], s);
        // The sign is flipped so that a positive knee angle folds the shin backwards, while a
        // positive elbow angle brings the forearm forward.
        local[shin[s]] = limb(-pose.knee[s], 0, s);
        local[foot[s]] = rot_x(pose.ankle[s]);
        local[uarm[s]] = limb(pose.shoulder[s], pose.shoulder_out[s], s);
        local[farm[s]] = limb(pose.elbow[s], 0, s);
    }
    // Parents come before children in this order.
    const int order[16] = {P_PELVIS, P_CHEST,  P_HEAD,    P_CROWN,  P_UARM_L, P_FARM_L,  P_FIST_L, P_UARM_R,
                           P_FARM_R, P_FIST_R, P_THIGH_L, P_SHIN_L, P_FOOT_L, P_THIGH_R, P_SHIN_R, P_FOOT_R};
    M3 world[16];
    for (int p : order) {
        const Joint& j = SKELETON[size_t(p)];
        PartPlace& o = out[p];
        if (j.parent < 0) {
            world[p] = local[p];
            // The pose's root offset is left out here; ani_file adds it, after measuring the soles
            // against this zero point.
            o.p[0] = o.p[1] = o.p[2] = 0;
        } else {
            const M3& pm = world[j.parent];
            const float off[3] = {j.x, j.y, j.z};
            for (int i = 0; i < 3; ++i)
                o.p[i] = out[j.parent].p[i] + pm.a[i][0] * off[0] + pm.a[i][1] * off[1] + pm.a[i][2] * off[2];
            // The joint's own rotation turns the part and its children but not the joint's
            // position, which depends on the parent alone.
            world[p] = mul(pm, local[p]);
        }
        memcpy(o.m, world[p].a, sizeof o.m);
    }
}

// Needs keys in ascending frame order. Frames before the first key or after the last hold that
// key's pose, and a clip without keys gives the default pose. Two keys on one frame make a cut:
// that frame shows the first, later ones start from the second.
Pose pose_at(const Clip& clip, int frame) {
    const std::vector<Key>& k = clip.keys;
    if (k.empty()) return {};
    if (frame <= k.front().frame) return k.front().pose;
    for (size_t i = 1; i < k.size(); ++i)
        if (frame <= k[i].frame) {
            // The frame is past the previous key here, so t is above 0 and at most 1; frame 3
            // between keys at 0 and 12 gives 0.25.
            float t = float(frame - k[i - 1].frame) / float(std::max(1, k[i].frame - k[i - 1].frame));
            return mix(k[i - 1].pose, k[i].pose, ease(t));
        }
    return k.back().pose;
}

void encode_part(const PartPlace& place, uint8_t out[6]) {
    // The file's rotation acts on row vectors and is built as Rz(beta) Rx(alpha) Ry(gamma): the transpose of
    // our column rotation. Its entries give the three angles back.
    float r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = place.m[j][i];
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    float alpha = std::asin(std::clamp(-r[2][1], -1.0f, 1.0f));
    float gamma = std::atan2(r[2][0], r[2][2]);
    float beta = std::atan2(r[0][1], r[1][1]);
    auto angle_byte = [](float a) {
        // The remainder of a negative number is negative, hence the second step into 0 to 255. The
        // byte counts downwards: angle 0 gives 255, a quarter turn 191 and minus a quarter turn
        // 63.
        long steps = std::lround(a * 256.0f / TWO_PI);
        return uint8_t(255 - (((steps % 256) + 256) % 256));
    };
    auto offset_byte = [](float v) {
        // Offsets out of range stick at the limit instead of wrapping to the opposite side; 0.5 is
        // stored as 81.
        return uint8_t(int8_t(std::clamp(std::lround(v / FILE_UNIT), -128L, 127L)));
    };
    out[0] = angle_byte(alpha);
    out[1] = angle_byte(beta);
    out[2] = angle_byte(gamma);
    out[3] = offset_byte(place.p[0]);
    out[4] = offset_byte(place.p[2]);
    out[5] = offset_byte(place.p[1]);
}

Bytes ani_file(const std::vector<Clip>& clips) {
    PartPlace rest[16];
    pose_parts(Pose{}, rest);
    // The soles' height in the default pose stands for the floor in every grounded frame.
    const float rest_sole = sole_height(rest);
    std::vector<AniClipRecord> out;
    for (const Clip& c : clips) {
        AniClipRecord rec{c.name, std::vector<AniPose>(size_t(c.frames))};
        for (int f = 0; f < c.frames; ++f) {
            Pose pose = pose_at(c, f);
            PartPlace parts[16];
            pose_parts(pose, parts);
            // If bent knees lift the soles by 0.2 relative to the root, the root sinks by 0.2 and
            // the feet stay on the floor. Airborne poses use root_z alone.
            float up = pose.root_z + (pose.ground ? rest_sole - sole_height(parts) : 0.0f);
            AniPose& a = rec.frames[size_t(f)];
            // Height comes second, as in the part offsets, but these are full 32-bit values and
            // need no clamp.
            a.root = {int32_t(std::lround(pose.root_x / FILE_UNIT)), int32_t(std::lround(up / FILE_UNIT)),
                      int32_t(std::lround(pose.root_y / FILE_UNIT))};
            for (int p = 0; p < 16; ++p) encode_part(parts[p], a.bone[size_t(p)].data());
        }
        out.push_back(std::move(rec));
    }
    return ani_set_file(out);
}

} // namespace zvforge
