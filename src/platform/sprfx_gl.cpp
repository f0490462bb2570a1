// Fixed-function OpenGL for the sprite effects: a thin layer over the pure pixels and quads.
#include "platform/sprfx_gl.h"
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
    unsigned bound = 0;
    bool open = false;
    for (int i = 0; i < n; ++i) {
        const SprQuad& q = g_quads[i];
        if (!open || q.pic->tex != bound) {
            if (open) glEnd();
            bound = q.pic->tex;
            glBindTexture(GL_TEXTURE_2D, bound);
            glBegin(GL_QUADS);
            open = true;
        }
        for (int c = 0; c < 4; ++c) {
            glTexCoord2f(q.uv[c][0], q.uv[c][1]);
            glVertex3fv(q.v[c]);
        }
    }
    if (open) glEnd();
    glPopAttrib();
}

} // namespace zv
