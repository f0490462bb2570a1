/*
 * Draws one frame with fixed-function GL and can read it back as an image. The frame is always
 * cleared, but camera, scene and overlay follow only in the ST_REVUR state. Scene geometry is
 * transformed and shaded on the CPU, so GL gets world-space vertices with finished colours, and
 * texturing and lighting are switched off first. The texture hooks query the driver when
 * installed, so a GL context must be current by then.
 */
#include "present/gl/render.h"

#include "present/fighter.h"
#include "present/texture.h"
#include "present/view_math.h"
#include "shell/config.h"
#include "shell/state.h"
#include "ui/gl/overlay_gl.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace zv {

namespace {

unsigned gl_upload(const TexImage& img) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // GL_GENERATE_MIPMAP has to be set before glTexImage2D, because the smaller levels are built
    // when level 0 is specified.
    if (img.mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete and not sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.w, img.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return t;
}

void gl_delete(unsigned t) {
    GLuint g = t;
    glDeleteTextures(1, &g);
}

// Look-at with z up from an eye along a unit direction.
void look_along(const float eye[3], const float dir[3]) {
    // dir must already have unit length, as it is not normalised here. The right vector is dir
    // cross z: looking along (0, 1, 0) gives right (1, 0, 0) and up (0, 0, 1).
    float f[3] = {dir[0], dir[1], dir[2]};
    float s[3] = {f[1], -f[0], 0};
    float sl = std::sqrt(s[0] * s[0] + s[1] * s[1]);
    // Looking straight up or down leaves no horizontal part, so x becomes the right vector and the
    // division below stays away from zero.
    if (sl < 1e-6f) s[0] = 1, sl = 1;
    for (float& v : s) v /= sl;
    float u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    const GLfloat m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    glMultMatrixf(m);
    glTranslatef(-eye[0], -eye[1], -eye[2]);
}

// The fight camera's view (with the DOS wide-screen band), or the model viewer's orbit.
void set_camera(int w, int h) {
    const FrameView v = fight_view(w, h, g_dos, g_cfg.wide, g_cfg.widefill);
    glViewport(v.vx, v.vy, v.vw, v.vh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(v.left, v.right, v.bottom, v.top, v.znear, v.zfar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (g_game) {
        look_along(g_eye, g_cdir);
        return;
    }
    // GL applies the last call to the vertices first: the model is lowered by 0.9, turned about z,
    // tipped so that z points up the screen, then pushed away by g_dist. The angles are in
    // radians, hence the 57.3.
    glTranslatef(0, -0.15f, -g_dist);
    glRotatef(g_pitch * 57.3f - 90, 1, 0, 0);
    glRotatef(g_view_yaw * 57.3f, 0, 0, 1);
    glTranslatef(0, 0, -0.9f);
}

void draw_model(const Model& md, const float m[4][3], float r, float g, float b) {
    glBegin(GL_TRIANGLES);
    for (const Face& fc : md.faces) {
        float w[3][3];
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            // A bad index drops the whole face before any vertex is sent, so the GL_TRIANGLES
            // stream stays in step in groups of three.
            if (fc.v[k] >= md.verts.size()) {
                ok = false;
                break;
            }
            const Vec3& v = md.verts[fc.v[k]];
            for (int j = 0; j < 3; ++j) w[k][j] = v.x * m[0][j] + v.y * m[1][j] + v.z * m[2][j] + m[3][j];
        }
        if (!ok) continue;
        float a[3], c[3];
        for (int j = 0; j < 3; ++j) a[j] = w[1][j] - w[0][j], c[j] = w[2][j] - w[0][j];
        float n[3] = {a[1] * c[2] - a[2] * c[1], a[2] * c[0] - a[0] * c[2], a[0] * c[1] - a[1] * c[0]};
        float nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The absolute value makes winding irrelevant: both sides of a face are equally bright. A
        // face pointing straight up gets 0.45 + 0.55 * 0.7 = 0.835, and one without area gets 0.6.
        float lit = nl > 0 ? 0.45f + 0.55f * std::fabs(n[2] * 0.7f + n[0] * 0.5f + n[1] * 0.5f) / nl : 0.6f;
        if (lit > 1) lit = 1;
        glColor3f(r * lit, g * lit, b * lit);
        for (auto& p : w) glVertex3fv(p);
    }
    glEnd();
}

void draw_fight() {
    static const float IDENT[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int i = 0; i < g_arena.nparts; ++i) draw_model(g_arena.parts[i], IDENT, 0.45f, 0.42f, 0.38f);
    static const float TINT[2][3] = {{0.85f, 0.55f, 0.4f}, {0.4f, 0.55f, 0.85f}};
    for (int i = 0; i < 2; ++i) {
        const Player& P = g_revur.p[i];
        for (int part = 0; part < P.nmesh && part < 16; ++part) {
            float m[4][3];
            revur_bone(&g_revur, i, part, m);
            draw_model(P.mesh[part], m, TINT[i][0], TINT[i][1], TINT[i][2]);
        }
    }
}

} // namespace

void gl_textures_init() {
    g_tex_upload = gl_upload;
    g_tex_delete = gl_delete;
    // Starting from zero means a query that yields nothing leaves g_tex_max as it was.
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    if (max > 0) g_tex_max = max;
}

void render(int w, int h) {
    glViewport(0, 0, w, h);
    glClearColor(0.08f, 0.08f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (g_state != ST_REVUR) return;
    set_camera(w, h);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    draw_fight();
    overlay_draw(w, h);
}

int screenshot_mode(const char* path, SDL_Window* win) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(win, &w, &h);
    if (w <= 0 || h <= 0) return 1;
    render(w, h);
    glFinish();
    std::vector<uint8_t> px(size_t(w) * h * 3);
    // Rows are packed without padding to match the buffer. With GL's default alignment of 4, a
    // width of 5 would write 16 bytes a row where 15 are allotted.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    FILE* f = fopen(path, "wb");
    if (!f) return 1;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    bool ok = true;
    // GL returns the bottom row first, while a PPM starts at the top.
    for (int y = h - 1; y >= 0 && ok; --y)
        ok = fwrite(&px[size_t(y) * w * 3], 1, size_t(w) * 3, f) == size_t(w) * 3;
    // fclose comes first in the condition, so the file is closed even after a short write, and a
    // failed final flush also counts as failure.
    return fclose(f) == 0 && ok ? 0 : 1;
}

} // namespace zv
