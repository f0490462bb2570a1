/*
 * Turns the overlay's command list into quads for OpenGL's fixed-function pipeline. overlay_draw
 * has the layout fill a list, opens a virtual screen, sends the commands as plain rectangles or
 * sprite pieces, and closes the screen again. Both kinds pass through use_texture and then
 * add_quad, so vertices pile up in the shared stream until flush draws them. Drawing calls belong
 * between ui_begin or ui_begin_dos and ui_end: the begin call saves the GL state, and ui_end draws
 * the last batch before putting it back.
 */
#include "platform/overlay_gl.h"

#include "platform/gl_stream.h"
#include "platform/render.h"
#include "ui/layout.h"

#include <SDL_opengl.h>

#include <algorithm>

namespace zv {

namespace {

// The overlay's quads gather into one batch while they share a texture (0: a plain rectangle); the batch
// is drawn when the texture changes and when the overlay ends. Each vertex carries its colour.
unsigned g_batch_tex = 0;

void flush() {
    gl_stream_draw(GL_QUADS, GV_COLOUR | (g_batch_tex ? unsigned(GV_UV) : 0u));
}

// An empty stream sets the state again even for the same texture, since g_batch_tex may date from
// an earlier frame. The flush comes before the bind because the waiting quads need their own
// texture and the old g_batch_tex.
void use_texture(unsigned tex) {
    if (gl_stream_size() > 0 && tex == g_batch_tex) return;
    flush();
    if (tex) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, tex);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    g_batch_tex = tex;
}

void add_quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const float rgba[4]) {
    GlVert* q = gl_stream_add(4);
    const float px[4] = {x0, x1, x1, x0}, py[4] = {y0, y0, y1, y1};
    const float pu[4] = {u0, u1, u1, u0}, pv[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i)
        q[i] = GlVert{px[i], py[i], 0, 0, 0, 1, rgba[0], rgba[1], rgba[2], rgba[3], pu[i], pv[i]};
}

unsigned gl_sprite_upload(const SpritePixels& p) {
    return gl_upload_nearest(p.tw, p.th, p.rgba.data());
}

// The game links this file; its sprites are uploaded through GL from the first arena load on.
const bool g_hooked = (g_sprite_upload = gl_sprite_upload, true);

// The picture rectangle (sx, sy, sw, sh) as a quad of sw x sh times sc from (x, y).
void quad(const Sprite* s, int sx, int sy, int sw, int sh, float x, float y, float sc, float a) {
    if (!s || !s->ok) return;
    // A piece that runs over the picture's edge is cut, not stretched: with s->w = 64, sx = 50 and
    // sw = 30, sw becomes 14.
    sx = std::clamp(sx, 0, s->w), sy = std::clamp(sy, 0, s->h);
    sw = std::min(sw, s->w - sx), sh = std::min(sh, s->h - sy);
    if (sw <= 0 || sh <= 0) return;
    // s->u1 and s->v1 are the texture coordinates of the picture's right and bottom edges, so ku
    // and kv are steps per picture pixel: w = 100 and u1 = 0.5 put column 50 at 0.25.
    const float ku = s->u1 / float(s->w), kv = s->v1 / float(s->h);
    const float u0 = float(sx) * ku, u1 = float(sx + sw) * ku;
    const float v0 = float(sy) * kv, v1 = float(sy + sh) * kv;
    const float x1 = x + float(sw) * sc, y1 = y + float(sh) * sc;
    use_texture(s->tex);
    const float white[4] = {1, 1, 1, a};
    add_quad(x, y, x1, y1, u0, v0, u1, v1, white);
}

} // namespace

void ui_begin(int w, int h) {
    (void)g_hooked;
    const OverlaySpace sp = overlay_space(w, h);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_VIEWPORT_BIT | GL_TEXTURE_BIT);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The offset is applied before the scale and so counts in window pixels: virtual x lands at ox
    // + x * sc.
    glTranslatef(sp.ox, sp.oy, 0);
    glScalef(sp.sc, sp.sc, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void ui_begin_dos(int w, int h) {
    ui_begin(w, h);
    // Stretches 320 x 200 onto 640 x 480: (320, 200) becomes (640, 480).
    glScalef(2.0f, 2.4f, 1);
}

void ui_end() {
    flush();
    // glPopAttrib does not bring back the matrix mode here, so the modelview stack is popped last
    // to leave that mode current.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void ui_draw(const Sprite* s, float x, float y, float sc, float a) {
    if (s) quad(s, 0, 0, s->w, s->h, x, y, sc, a);
}

void ui_draw_c(const Sprite* s, float x, float y, float sc, float a) {
    if (s) quad(s, 0, 0, s->w, s->h, x - float(s->w) * sc / 2, y - float(s->h) * sc / 2, sc, a);
}

void ui_draw_part(const Sprite* s, int sx0, int sx1, float x, float y, float sc, float a) {
    if (s && sx0 < sx1) quad(s, sx0, 0, sx1 - sx0, s->h, x, y, sc, a);
}

void ui_draw_sub(const Sprite* s, int sx, int sy, int sw, int sh, float x, float y) {
    quad(s, sx, sy, sw, sh, x, y, 1, 1);
}

void ui_rect(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
    use_texture(0);
    const float rgba[4] = {r, g, b, a};
    add_quad(x0, y0, x1, y1, 0, 0, 0, 0, rgba);
}

void overlay_draw(const OverlayView& v, int w, int h) {
    static OverlayList list; // one frame's commands, kept between frames so drawing allocates nothing
    overlay_layout(v, &list);
    if (list.dos)
        ui_begin_dos(w, h);
    else
        ui_begin(w, h);
    for (int i = 0; i < list.n; ++i) {
        const OverlayCmd& c = list.c[i];
        if (c.kind == OC_RECT) {
            ui_rect(c.x, c.y, c.x1, c.y1, c.r, c.g, c.b, 1);
            continue;
        }
        // Centres on the size of the cut piece: sw = 40 at sc = 2 around x = 320 starts at 280.
        const float x = c.centred ? c.x - float(c.sw) * c.sc / 2 : c.x;
        const float y = c.centred ? c.y - float(c.sh) * c.sc / 2 : c.y;
        quad(c.s, c.sx, c.sy, c.sw, c.sh, x, y, c.sc, c.a);
    }
    ui_end();
}

} // namespace zv
