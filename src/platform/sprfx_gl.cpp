// Fixed-function OpenGL for the sprite effects: a thin layer over the pure pixels and quads.
#include "platform/sprfx_gl.h"
#include "platform/gl_stream.h"
#include "platform/render.h"
#include "sprfx/sprfx.h"

#include <GL/gl.h>

namespace zv {

namespace {

void release(unsigned tex) {
    GLuint t = tex;
    glDeleteTextures(1, &t);
}

SprQuad g_quads[SPR_MAX];

} // namespace

void sprfx_upload() {
    static int uploaded_gen = -1;
    if (uploaded_gen == g_lib_gen) return;
    uploaded_gen = g_lib_gen;
    sprfx_tex_release = release;
    for (SLib& l : g_lib)
        for (SPix& p : l.pix) {
            if (p.tex || p.rgba.empty()) continue;
            p.tex = gl_upload_nearest(p.w, p.h, p.rgba.data());
        }
}

void sprfx_draw(const float eye[3], const float dir[3]) {
    const int n = sprfx_quads(eye, dir, g_quads);
    if (n == 0) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    // Pool order, with a run of quads that share a picture drawn as one batch.
    for (int i = 0; i < n; ++i) {
        const SprQuad& q = g_quads[i];
        if (i == 0 || q.pic->tex != g_quads[i - 1].pic->tex) {
            gl_stream_draw(GL_QUADS, GV_UV);
            glBindTexture(GL_TEXTURE_2D, q.pic->tex);
        }
        GlVert* out = gl_stream_add(4);
        for (int c = 0; c < 4; ++c) {
            out[c].x = q.v[c][0], out[c].y = q.v[c][1], out[c].z = q.v[c][2];
            out[c].u = q.uv[c][0], out[c].v = q.uv[c][1];
        }
    }
    gl_stream_draw(GL_QUADS, GV_UV);
    glPopAttrib();
}

} // namespace zv
