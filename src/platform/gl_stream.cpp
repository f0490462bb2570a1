#include "platform/gl_stream.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <vector>

namespace zv {

namespace {

using ClientActiveTextureFn = void(APIENTRY*)(GLenum);

std::vector<GlVert> g_verts;
size_t g_n = 0;
// The second texture unit's coordinates come from the same array; looked up once.
ClientActiveTextureFn g_client_active = nullptr;
bool g_looked_up = false;

void look_up() {
    if (!g_looked_up) {
        g_client_active =
            reinterpret_cast<ClientActiveTextureFn>(SDL_GL_GetProcAddress("glClientActiveTexture"));
        if (!g_client_active)
            g_client_active =
                reinterpret_cast<ClientActiveTextureFn>(SDL_GL_GetProcAddress("glClientActiveTextureARB"));
        g_looked_up = true;
    }
}

void second_unit(bool on, const GlVert* v) {
    look_up();
    if (!g_client_active) return;
    g_client_active(GL_TEXTURE1);
    if (on) {
        glTexCoordPointer(2, GL_FLOAT, sizeof(GlVert), &v->u);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    g_client_active(GL_TEXTURE0);
}

} // namespace

bool gl_stream_two_units() {
    look_up();
    return g_client_active != nullptr;
}

GlVert* gl_stream_add(size_t n) {
    if (g_n + n > g_verts.size()) g_verts.resize(std::max(g_n + n, g_verts.size() * 2));
    GlVert* v = g_verts.data() + g_n;
    g_n += n;
    return v;
}

size_t gl_stream_size() {
    return g_n;
}

void gl_stream_draw(unsigned mode, unsigned parts) {
    if (g_n == 0) return;
    const GlVert* v = g_verts.data();
    constexpr GLsizei STRIDE = sizeof(GlVert);
    glVertexPointer(3, GL_FLOAT, STRIDE, &v->x);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (parts & GV_NORMAL) {
        glNormalPointer(GL_FLOAT, STRIDE, &v->nx);
        glEnableClientState(GL_NORMAL_ARRAY);
    }
    if (parts & GV_COLOUR) {
        glColorPointer(4, GL_FLOAT, STRIDE, &v->r);
        glEnableClientState(GL_COLOR_ARRAY);
    }
    if (parts & (GV_UV | GV_UV2)) {
        glTexCoordPointer(2, GL_FLOAT, STRIDE, &v->u);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (parts & GV_UV2) second_unit(true, v);
    glDrawArrays(GLenum(mode), 0, GLsizei(g_n));
    if (parts & GV_UV2) second_unit(false, v);
    // Arrays left on would be read by the next batch, and the arrays leave the current normal and colour
    // undefined: each batch switches on only what it hands over, and the last vertex's normal and colour
    // stay current, as they would after the same vertices given one by one.
    glDisableClientState(GL_VERTEX_ARRAY);
    const GlVert& last = v[g_n - 1];
    if (parts & GV_NORMAL) {
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(last.nx, last.ny, last.nz);
    }
    if (parts & GV_COLOUR) {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(last.r, last.g, last.b, last.a);
    }
    if (parts & (GV_UV | GV_UV2)) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    g_n = 0;
}

void gl_stream_quad2d(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      float a) {
    GlVert* q = gl_stream_add(4);
    const float px[4] = {x0, x1, x1, x0}, py[4] = {y0, y0, y1, y1};
    const float pu[4] = {u0, u1, u1, u0}, pv[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) q[i] = GlVert{px[i], py[i], 0, 0, 0, 1, 1, 1, 1, a, pu[i], pv[i]};
}

} // namespace zv
