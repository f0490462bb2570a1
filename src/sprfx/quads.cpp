// Camera-facing quads of the live sprites, and the screen angle of sprites fixed to a turning bone.
#include "sprfx/sprfx.h"

#include <cmath>

namespace zv {

namespace {

// Texture coordinates stop short of the edge so that no clamped border texel bleeds in.
constexpr float UV_EDGE = 0.96998596f;
constexpr float FIX = 1.0f / 65536.0f;

float dot3(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

void cam_axes(const float dir[3], float s[3], float u[3], float b[3]) {
    float d[3] = {dir[0], dir[1], dir[2]};
    float len = std::sqrt(dot3(d, d));
    if (len > 0)
        for (float& c : d) c /= len;
    float flat = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (flat > 1e-6f) {
        s[0] = d[1] / flat, s[1] = -d[0] / flat, s[2] = 0;
    } else {
        s[0] = 1, s[1] = 0, s[2] = 0;
    }
    u[0] = s[1] * d[2] - s[2] * d[1];
    u[1] = s[2] * d[0] - s[0] * d[2];
    u[2] = s[0] * d[1] - s[1] * d[0];
    b[0] = -d[0], b[1] = -d[1], b[2] = -d[2];
}

float euler_first(const float r[3][3], const float s[3], const float u[3], const float b[3], int code) {
    static constexpr int NEXT[4] = {1, 2, 0, 1};
    const int i = (code >> 2) % 3, j = NEXT[i], k = NEXT[i + 1];
    const bool repeated = (code & 2) != 0;
    // Camera axes laid so that the first axis is the view axis and (i, j, k) stays right-handed.
    const float* axis[3];
    axis[i] = b, axis[j] = s, axis[k] = u;
    // M[row][col]: component along axis row of the image of axis col (column vectors).
    float M[3][3];
    for (int col = 0; col < 3; ++col) {
        float w[3];
        for (int c = 0; c < 3; ++c)
            w[c] = axis[col][0] * r[0][c] + axis[col][1] * r[1][c] + axis[col][2] * r[2][c];
        for (int row = 0; row < 3; ++row) M[row][col] = dot3(axis[row], w);
    }
    if (repeated) {
        float sy = std::sqrt(M[i][j] * M[i][j] + M[i][k] * M[i][k]);
        if (sy > 0.0001f) return std::atan2(M[i][j], M[i][k]);
        return std::atan2(-M[j][k], M[j][j]);
    }
    float cy = std::sqrt(M[i][i] * M[i][i] + M[j][i] * M[j][i]);
    if (cy > 0.0001f) return std::atan2(M[k][j], M[k][k]);
    return std::atan2(-M[j][k], M[j][j]);
}

int sprfx_quads(const float eye[3], const float dir[3], SprQuad* out) {
    float rs[3], up[3], back[3];
    cam_axes(dir, rs, up, back);
    static constexpr float CORNER[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    int nq = 0;
    for (int i = 0; i < g_nspr; ++i) {
        const Spr& s = g_spr[i];
        if (!s.lib || s.frame < 1 || s.frame > s.lib->npix) continue;
        SprQuad& q = out[nq++];
        q.pic = &s.lib->pix[size_t(s.frame - 1)];
        float p[3] = {s.pos[0], s.pos[1], s.pos[2]};
        if (s.extra != 0) {
            float to_eye[3] = {eye[0] - p[0], eye[1] - p[1], eye[2] - p[2]};
            float len = std::sqrt(dot3(to_eye, to_eye));
            if (len > 0)
                for (int k = 0; k < 3; ++k) p[k] += to_eye[k] / len * s.extra;
        }
        const float ca = std::cos(s.angle), sa = std::sin(s.angle);
        for (int c = 0; c < 4; ++c) {
            const float x = CORNER[c][0], y = CORNER[c][1];
            q.uv[c][0] = x * UV_EDGE;
            q.uv[c][1] = (1 - y) * UV_EDGE;
            const float h = (float(s.m[0]) * x + float(s.m[2]) * y + float(s.m[4])) * FIX;
            const float v = (float(s.m[1]) * x + float(s.m[3]) * y + float(s.m[5])) * FIX;
            const float hr = ca * h - sa * v, vr = sa * h + ca * v;
            for (int k = 0; k < 3; ++k) q.v[c][k] = p[k] + hr * rs[k] + vr * up[k];
        }
    }
    return nq;
}

} // namespace zv
