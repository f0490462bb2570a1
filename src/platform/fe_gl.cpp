#include "platform/fe_gl.h"

#include "fe3d/fe_assets.h"
#include "fe3d/fe_vm.h"
#include "platform/gl_stream.h"
#include "platform/render.h"
#include "present/fe_view.h"
#include "present/shading.h"

#include <SDL_opengl.h>

namespace zv {

namespace {

// One texture per front-end texture map (0: none), and the background's.
unsigned g_tex[256];
unsigned g_back = 0;
// The screen materials' arena pictures: front_mat, face_tex and face_mode are the renderer's g_front_mat,
// g_face_tex and g_face_mode.
FeFaceSwap g_faces;
// Resolved with the textures, for the assets they came from.
FeMatIndex g_mat_index;
// The frame's models; kept here so that a frame allocates nothing.
FeDrawList g_items;

unsigned upload(const Pixmap& pm, const Rgb* pal, bool key0) {
    const TexImage img = fe_map_image(pm, pal, key0);
    if (img.w <= 0) return 0;
    // Errors left by earlier calls must not be taken for this upload's.
    for (int k = 0; k < 16 && glGetError() != GL_NO_ERROR; ++k) {
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    gl_clamp_filter(GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.w, img.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // A picture the driver refuses (larger than its largest texture) has no upload: its faces show their
    // material's colour instead of an empty texture.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &t);
        return 0;
    }
    return t;
}

void release(unsigned* t) {
    if (!*t) return;
    const GLuint g = *t;
    glDeleteTextures(1, &g);
    *t = 0;
}

void set_viewport(const FeViewport& v) {
    glViewport(v.x, v.y, v.w, v.h);
}

void draw_background(const FeLayout& l, int h) {
    set_viewport(fe_viewport(l, h, FE_AREA));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    if (g_back) {
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, g_back);
        glColor4f(1, 1, 1, 1);
        gl_stream_quad2d(0, 0, 1, 1, 0, 0, 1, 1, 1);
        gl_stream_draw(GL_QUADS, GV_UV);
        glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_DEPTH_TEST);
}

void draw_faces(unsigned tex) {
    gl_stream_draw(GL_TRIANGLES, GV_NORMAL | GV_COLOUR | (tex ? unsigned(GV_UV) : 0u));
}

// The faces of one model, batched between changes of texture.
void draw_model(const FeAssets& fe, const FeDrawItem& it) {
    const Model& md = *it.mesh;
    const size_t nv = md.verts.size();
    const bool has_uv = fe_has_uv(md);
    FeLook looks[FE_MODEL_MATS + 1];
    bool known[FE_MODEL_MATS + 1] = {};
    unsigned cur = 0;
    bool first = true;
    for (const Face& fc : md.faces) {
        if (fc.v[0] >= nv || fc.v[1] >= nv || fc.v[2] >= nv) continue;
        // Slots past the model's names name no material: slot 0's look, grey.
        const int k = fc.mat <= FE_MODEL_MATS ? fc.mat : 0;
        if (!known[k]) {
            looks[k] = fe_mat_look(fe, fe_index_mat(g_mat_index, it.model, k), has_uv, g_faces);
            known[k] = true;
        }
        const FeLook& lk = looks[k];
        const unsigned tex = lk.map >= 0 ? g_tex[lk.map] : 0;
        if (first || tex != cur) {
            draw_faces(cur);
            if (tex) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, tex);
                glEnable(GL_ALPHA_TEST);
            } else {
                glDisable(GL_TEXTURE_2D);
                glDisable(GL_ALPHA_TEST);
            }
            first = false;
            cur = tex;
        }
        static const float WHITE[3] = {1, 1, 1};
        const float* rgb = tex ? WHITE : lk.rgb;
        float n[3];
        face_normal(md.verts[fc.v[0]], md.verts[fc.v[1]], md.verts[fc.v[2]], n);
        GlVert* out = gl_stream_add(3);
        for (int j = 0; j < 3; ++j) {
            const uint16_t vi = fc.v[j];
            float uv[2] = {0, 0};
            if (tex) fe_look_uv(lk, md.uvs[vi], uv);
            const Vec3& p = md.verts[vi];
            out[j] = GlVert{p.x, p.y, p.z, n[0], n[1], n[2], rgb[0], rgb[1], rgb[2], 1, uv[0], uv[1]};
        }
    }
    draw_faces(cur);
}

void draw_world(const FeAssets& fe, int world) {
    static const GLfloat DIR[4] = {0.5f, 0.5f, 0.7071f, 0}, AMB[4] = {0.5f, 0.5f, 0.5f, 1},
                         DIF[4] = {0.6f, 0.6f, 0.6f, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, DIR);
    glLightfv(GL_LIGHT0, GL_AMBIENT, AMB);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, DIF);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glEnable(GL_NORMALIZE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glAlphaFunc(GL_GREATER, 0.5f);
    for (int i = 0; i < g_items.n; ++i) {
        const FeDrawItem& it = g_items.item[i];
        if (it.world != world) continue;
        float m[16];
        mat43_gl(it.m, m);
        glPushMatrix();
        glMultMatrixf(m);
        draw_model(fe, it);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_ALPHA_TEST);
        glPopMatrix();
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
}

void draw_view(const FeAssets& fe, const FeLayout& l, int h, const FeView& v) {
    const FeViewport vp = fe_viewport(l, h, v.rect);
    set_viewport(vp);
    // Each view is drawn over everything before it and only inside its viewport, so only there is the
    // depth emptied: the viewport does not bound a clear, the scissor does.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.w, vp.h);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (v.ortho)
        glOrtho(-v.half_w, v.half_w, -v.half_h, v.half_h, v.znear, v.zfar);
    else
        glFrustum(-v.half_w, v.half_w, -v.half_h, v.half_h, v.znear, v.zfar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(v.shift[0], v.shift[1], v.shift[2]);
    draw_world(fe, v.world);
}

} // namespace

void fe_gl_init(const FeAssets& fe) {
    fe_gl_free();
    const int nmaps = fe.nmaps < 256 ? fe.nmaps : 256;
    for (int k = 0; k < nmaps; ++k) g_tex[k] = upload(fe.maps[k], fe.pal, true);
    g_back = upload(fe.back, fe.pal, false);
    g_faces = FeFaceSwap{};
    fe_mat_index(fe, &g_mat_index);
}

void fe_gl_free() {
    for (unsigned& t : g_tex) release(&t);
    release(&g_back);
}

void fe_gl_render(const FeAssets& fe, const FeScene& sc, int w, int h) {
    const FeLayout l = fe_layout(w, h);
    faces_update(fe, sc, &g_faces);
    fe_draw_items(fe, sc, &g_items);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    draw_background(l, h);
    for (const FeView& v : FE_VIEWS) draw_view(fe, l, h, v);
    glViewport(0, 0, w, h);
}

} // namespace zv
