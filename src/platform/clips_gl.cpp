/*
 * Draws a clip's picture or the credits canvas as one textured quad over a cleared window. Each
 * keeps its texture between frames and remembers the serial or change count it last uploaded, so
 * pixels go to GL only when the game's count differs. The textures are made on the first draw that
 * needs them, which takes a current GL context.
 */
#include "platform/clips_gl.h"

#include "game/game.h"
#include "match/credits.h"
#include "platform/gl_stream.h"
#include "platform/overlay_gl.h"
#include "platform/render.h"

#include <SDL_opengl.h>

#include <vector>

namespace zv {

namespace {

constexpr int CR_TEX_W = 1024, CR_TEX_H = 512;

struct ClipTexture {
    GLuint tex = 0;
    int tw = 0, th = 0;
    uint32_t clip = 0, frame = 0; // the clip and picture serials last uploaded
};
ClipTexture g_vid;

struct CreditsTexture {
    GLuint tex = 0;
    uint32_t dirty = 0; // the change count last uploaded
    std::vector<uint8_t> rgb;
};
CreditsTexture g_cr;

// The smallest power of two not below v, and 1 for v below 1: 320 gives 512, 200 gives 256.
int pow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

void textured_quad(GLuint tex, float x, float y, float w, float h, float u1, float v1) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex);
    glColor4f(1, 1, 1, 1);
    gl_stream_quad2d(x, y, x + w, y + h, 0, 0, u1, v1, 1);
    gl_stream_draw(GL_QUADS, GV_UV);
}

void clear(int w, int h) {
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

void video_draw(const Game& g, int w, int h) {
    clear(w, h);
    const Clips& c = g.clips;
    if (!c.vid.p || c.frame_w <= 0 || c.frame_h <= 0) return;
    if (!g_vid.tex) glGenTextures(1, &g_vid.tex);
    glBindTexture(GL_TEXTURE_2D, g_vid.tex);
    // Rows of 3-byte pixels follow each other unpadded; GL's default alignment of 4 would shear
    // widths that are no multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (g_vid.clip != c.clip_serial) {
        // Every clip starts on a black texture of its own size, rounded up to powers of two.
        g_vid.tw = pow2(c.frame_w), g_vid.th = pow2(c.frame_h);
        gl_clamp_filter(GL_LINEAR);
        std::vector<uint8_t> black(size_t(g_vid.tw) * size_t(g_vid.th) * 3, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, g_vid.tw, g_vid.th, 0, GL_RGB, GL_UNSIGNED_BYTE, black.data());
        g_vid.clip = c.clip_serial;
        // Forgets the previous clip's serial, so an equal one cannot hold back this clip's first
        // picture.
        g_vid.frame = 0;
    }
    // A buffer of another size is not uploaded, as GL could read past its end; the serial stays,
    // so the next draw tries again.
    if (g_vid.frame != c.frame_serial && c.frame.size() == size_t(c.frame_w) * size_t(c.frame_h) * 3) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, c.frame_w, c.frame_h, GL_RGB, GL_UNSIGNED_BYTE,
                        c.frame.data());
        g_vid.frame = c.frame_serial;
    }
    ui_begin(w, h);
    // A 320 x 200 picture lands at (0, 40), 640 x 400 large, with u1 = 320 / 512 = 0.625.
    textured_quad(g_vid.tex, float(320 - c.frame_w), float(240 - c.frame_h), float(2 * c.frame_w),
                  float(2 * c.frame_h), float(c.frame_w) / float(g_vid.tw),
                  float(c.frame_h) / float(g_vid.th));
    ui_end();
}

void credits_draw(const Game& g, const Rgb pal[256], int w, int h) {
    clear(w, h);
    const Credits& cr = g.credits;
    if (!g_cr.tex) {
        glGenTextures(1, &g_cr.tex);
        glBindTexture(GL_TEXTURE_2D, g_cr.tex);
        gl_clamp_filter(GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, CR_TEX_W, CR_TEX_H, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        g_cr.rgb.resize(size_t(CR_W) * CR_H * 3);
        // One off the current count, so the test below fills the still undefined texture at once.
        g_cr.dirty = cr.dirty - 1;
    }
    glBindTexture(GL_TEXTURE_2D, g_cr.tex);
    if (g_cr.dirty != cr.dirty) {
        credits_rgb(cr, pal, g_cr.rgb.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, CR_W, CR_H, GL_RGB, GL_UNSIGNED_BYTE, g_cr.rgb.data());
        g_cr.dirty = cr.dirty;
    }
    ui_begin(w, h);
    textured_quad(g_cr.tex, 0, 0, CR_W, CR_H, float(CR_W) / CR_TEX_W, float(CR_H) / CR_TEX_H);
    ui_end();
}

} // namespace zv
