/*
 * Draws one frame for the game's current state: render clears the window, then hands the 3D front
 * end, video and credits to their own drawers and the fight to render_fight. There the camera is
 * set before the lights, whose directions are turned into eye space by its matrix; floor, shadows,
 * fighters, effects and overlay follow. Floor and fighter parts share draw_model, which batches
 * faces by GL state in the vertex stream. It reads its settings from globals such as g_draw_mode,
 * g_cur_pal and the g_skin_ values, so callers must set them first. The upload hooks need
 * gl_textures_init.
 */
#include "platform/render.h"

#include "core/files.h"
#include "core/ppm.h"
#include "core/switches.h"
#include "game/config.h"
#include "game/state.h"
#include "match/match.h"
#include "platform/app.h"
#include "platform/clips_gl.h"
#include "platform/fe_gl.h"
#include "platform/gl_stream.h"
#include "platform/overlay_gl.h"
#include "platform/sprfx_gl.h"
#include "present/fighter.h"
#include "present/scene.h"
#include "present/texture.h"
#include "present/view_math.h"
#include "shell/overlay_view.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zv {

namespace {

using ActiveTextureFn = void(APIENTRY*)(GLenum);

// The two-texture highlight: looked up once, and only switched on a change.
ActiveTextureFn g_active_tex = nullptr;
int g_hl_ok = -1; // -1 not yet looked up
int g_hl_on = 0;
unsigned g_hl_tex = 0;

// The skin data of the fighter being drawn.
int g_skin_mask = 0;
int g_skin_neck = 0;
// Indexed by bank, then by part, giving one u, v pair. It points into the fighter, so draw_fighter
// clears it when done.
const float (*g_skin_uv)[16][2] = nullptr;
const unsigned* g_skin_gen = nullptr;

// Set to 1 while draw_floor draws the arena's parts; draw_model passes it on to classify_face.
int g_floor_pass = 0;
// Unit vertex normals, grown to the largest mesh and reused.
std::vector<float> g_vn;
// World to eye space in GL's column order. set_view fills it for both cameras, and set_lights
// needs this frame's value.
float g_view[16];

constexpr float DEG_PER_RAD = 57.3f;
constexpr float HEAD_RAD = 0.01745329f;
constexpr int FLOOR_COLOUR = 32;
constexpr float GROUND_HALF = 400;
constexpr int WIRE_ARENA = 11;

bool detail_on(int k) {
    return g_cfg.det[k] != 0;
}

unsigned gl_upload(const TexImage& img) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (img.mipmaps) {
        // Must be set before glTexImage2D, because GL builds the smaller levels when level 0 is
        // loaded.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this line a texture with a single
        // level would be incomplete and not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.w, img.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return t;
}

void gl_delete(unsigned t) {
    GLuint g = t;
    glDeleteTextures(1, &g);
}

// Unit 0 multiplies the texture by the vertex colour; with the highlight, unit 1 fades the result towards
// the highlight colour by the vertex colour's alpha, the way the top rows of an 8-bit shade table do.
void hl_set(int on, unsigned tex) {
    // The lookup waits for the first call because it needs a current GL context. If it fails,
    // g_hl_ok stays 0 and later calls return at once, leaving unit 0 in its plain mode.
    if (g_hl_ok < 0) {
        g_active_tex = reinterpret_cast<ActiveTextureFn>(SDL_GL_GetProcAddress("glActiveTexture"));
        if (!g_active_tex)
            g_active_tex = reinterpret_cast<ActiveTextureFn>(SDL_GL_GetProcAddress("glActiveTextureARB"));
        g_hl_ok = g_active_tex && gl_stream_two_units() && !sw_on(SW_NOHIGHLIGHT);
    }
    if (!g_hl_ok) return;
    // With the highlight off the texture does not matter, so repeated calls to switch it off cost
    // nothing.
    if (on == g_hl_on && (!on || tex == g_hl_tex)) return;
    if (on) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
        // The vertex alpha carries the amount of highlight here, not opacity, so the resulting
        // alpha is taken from the texture alone.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        g_active_tex(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, tex);
        GLfloat c[4] = {1, 1, 1, 1};
        // The colour is read from the palette at the moment of switching on, white if there is
        // none. draw_model ends by switching off, so the next highlighted model picks up a changed
        // palette or g_hl_col.
        if (g_cur_pal) {
            const Rgb& p = g_cur_pal[g_hl_col & 255];
            c[0] = p.r / 255.0f, c[1] = p.g / 255.0f, c[2] = p.b / 255.0f;
        }
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        // Gives constant * a + previous * (1 - a), with a the vertex alpha: a highlight of 1, a
        // previous value of 0.4 and a = 0.25 make 0.55.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
        // Unit 0 must be active again on leaving, since the other texture calls in this code bind
        // without choosing a unit.
        g_active_tex(GL_TEXTURE0);
    } else {
        g_active_tex(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
        g_active_tex(GL_TEXTURE0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    g_hl_on = on;
    g_hl_tex = tex;
}

// The GL state one class of faces needs; switched only between triangle batches.
struct DrawState {
    // -1 matches no state a face can ask for, so the first face drawn always runs apply.
    int lit = -1;
    int tex = -1;
    int hl = -1;
    bool operator!=(const DrawState& o) const { return lit != o.lit || tex != o.tex || hl != o.hl; }
};

void apply(const DrawState& s) {
    if (s.lit)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    if (s.tex) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, GLuint(s.tex));
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // Comes after the bind because it changes the texture environment of unit 0 as well. It also
    // updates g_hl_on, which vertex_colour and batch_parts read, so apply has to run before the
    // colours of the new batch are worked out.
    hl_set(s.hl && s.tex, unsigned(s.tex));
}

// The colour of intensity l; a ramp without a palette shows the grey of the intensity.
void vertex_colour(const FaceClass& c, float l, float out[4]) {
    const ShadeRgba col = shade_color(c.sh, l, c.hl && g_hl_on);
    if (col.set)
        out[0] = col.r, out[1] = col.g, out[2] = col.b, out[3] = col.a;
    else
        out[0] = out[1] = out[2] = l, out[3] = 1;
}

void set3(float out[4], const float rgb[3]) {
    out[0] = rgb[0], out[1] = rgb[1], out[2] = rgb[2], out[3] = 1;
}

// The vertex arrays' parts a batch of state s uses: texture coordinates on one unit, or on both with the
// highlight.
unsigned batch_parts(const DrawState& s) {
    const unsigned uv = !s.tex ? 0u : s.hl && g_hl_on ? unsigned(GV_UV2) : unsigned(GV_UV);
    return GV_NORMAL | GV_COLOUR | uv;
}

// Draws one part under the current modelview matrix. The faces keep their order in the model, and
// a new batch starts when lighting, texture or highlight differs from the face before, so a model
// whose materials alternate costs more draw calls.
void draw_model(const Arena& arena, const Model& md, unsigned tex, int tile) {
    const size_t nv = md.verts.size();
    vertex_normals(md, &g_vn);
    float mv[16], M[3][3];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    // shade_l gets this matrix along with a normal, so the shading follows the part's present
    // rotation.
    normal_matrix(mv, M);

    FaceEnv env;
    env.draw_mode = g_draw_mode;
    env.dos = g_dos;
    env.floor_pass = g_floor_pass;
    env.arena_detail = arena.detail;
    // Texture coordinates are looked up by vertex index, so a list shorter than the vertices
    // counts as none.
    env.has_uv = !md.uvs.empty() && md.uvs.size() >= nv;
    env.tex = tex != 0;
    env.tile = tile;
    env.skin_mask = g_skin_mask;
    env.skin_neck = g_skin_neck;
    // Bank 0 and banks from NBANKS up are ruled out before g_skin_gen is indexed.
    env.gen_tex = g_skin_gen && g_skin_neck > 0 && g_skin_neck < NBANKS && g_skin_gen[g_skin_neck] != 0;
    env.bank_scale = g_cfg.bankscale;
    env.bank_tex = g_cfg.banktex;
    env.bank0 = g_bank0;
    env.mats = g_mats;
    env.nmats = g_nmats;
    env.pal = g_cur_pal;

    constexpr int MAX_MATS = 65;
    FaceClass cls[MAX_MATS];
    bool known[MAX_MATS] = {};
    // Slot 0 of cls is kept for faces without a usable material, which leaves 64 for named ones.
    const int nm = std::min(md.nmats(), MAX_MATS - 1);
    const bool smooth_normals = (g_draw_mode & DM_SMOOTH) != 0;

    // Faces of one state go into one batch, drawn when the state changes; the colour and normal carry
    // from face to face as GL's current values would.
    DrawState cur;
    float colour[4] = {1, 1, 1, 1}, normal[3] = {0, 0, 1};
    for (const Face& fc : md.faces) {
        // A face that points past the vertex list is dropped whole, before any of its corners is
        // read.
        if (fc.v[0] >= nv || fc.v[1] >= nv || fc.v[2] >= nv) continue;
        // Material numbers start at 1: with three materials, 3 uses mats[2], while 0 or 4 falls to
        // slot 0 and is classified under an empty name. The classification runs once per slot and
        // model, however many faces share it.
        const int k = fc.mat >= 1 && fc.mat <= nm ? fc.mat : 0;
        if (!known[k]) {
            cls[k] = classify_face(k ? md.mats[size_t(k - 1)].c_str() : "", env);
            known[k] = true;
        }
        const FaceClass& c = cls[k];
        DrawState want;
        want.lit = c.sh.kind == SH_GL;
        want.tex = c.tex == FT_NONE ? 0 : c.tex == FT_GEN ? int(g_skin_gen[c.bank]) : int(tex);
        want.hl = c.hl;
        if (want != cur) {
            // The waiting triangles go out before apply, while their own texture is bound and
            // g_hl_on still tells which coordinates they need.
            gl_stream_draw(GL_TRIANGLES, batch_parts(cur));
            apply(want);
            cur = want;
        }
        float fnrm[3];
        face_normal(md.verts[fc.v[0]], md.verts[fc.v[1]], md.verts[fc.v[2]], fnrm);
        const bool per_vertex = c.sh.smooth != 0;
        switch (c.sh.kind) {
        case SH_GL: set3(colour, c.rgb); break;
        case SH_FLAT: set3(colour, c.rgb); break;
        case SH_RAW: colour[0] = colour[1] = colour[2] = colour[3] = 1; break;
        default:
            // One shade from the face normal serves all three corners; a smooth class is shaded
            // corner by corner in the loop below.
            if (!per_vertex) vertex_colour(c, shade_l(c.sh, M, fnrm), colour);
            break;
        }
        // The face normal also serves a per-vertex class when DM_SMOOTH is off, so such a model
        // looks faceted under GL's lighting.
        if (!(per_vertex && smooth_normals)) normal[0] = fnrm[0], normal[1] = fnrm[1], normal[2] = fnrm[2];
        // The axis is chosen once per face, so its three corners are projected the same way and
        // the texture does not tear across the triangle.
        const int axis = c.tex == FT_GEN ? major_axis(fnrm) : 0;
        GlVert* out = gl_stream_add(3);
        for (int j = 0; j < 3; ++j) {
            const unsigned vi = fc.v[j];
            const float* vn = &g_vn[vi * 3];
            if (per_vertex) {
                if (c.sh.kind == SH_RAMP || c.sh.kind == SH_TEXLIT)
                    vertex_colour(c, shade_l(c.sh, M, vn), colour);
                if (smooth_normals) normal[0] = vn[0], normal[1] = vn[1], normal[2] = vn[2];
            }
            float uv[2] = {0, 0};
            if (c.tex == FT_MESH) {
                tile_uv(md.uvs[vi].u, md.uvs[vi].v, tile, uv);
            } else if (c.tex == FT_SKIN) {
                // The three corners get the same pair, so the whole face takes its colour from one
                // spot of the texture.
                uv[0] = g_skin_uv[c.bank][tile & 15][0], uv[1] = g_skin_uv[c.bank][tile & 15][1];
            } else if (c.tex == FT_GEN) {
                planar_uv(md.verts[vi], axis, uv);
            }
            const Vec3& p = md.verts[vi];
            out[j] = GlVert{p.x,       p.y,       p.z,       normal[0], normal[1], normal[2],
                            colour[0], colour[1], colour[2], colour[3], uv[0],     uv[1]};
        }
    }
    gl_stream_draw(GL_TRIANGLES, batch_parts(cur));
    // Puts unit 0 back to plain modulation and turns unit 1 off, as the code that draws next does
    // not do so itself.
    hl_set(0, 0);
}

// With ZV_MATTRACE the first fighter drawn lists, per part, its materials and how many faces use each.
void mat_trace(const Fighter& f) {
    static const bool want = sw_on(SW_MATTRACE);
    static bool done = false;
    if (!want || done) return;
    done = true;
    for (int p = 0; p < std::min(f.nparts, DRAW_PARTS); ++p) {
        const Model& m = f.parts[p];
        printf("part %d:", p);
        for (int k = 0; k < m.nmats(); ++k) {
            int n = 0;
            for (const Face& fc : m.faces) n += fc.mat == k + 1;
            printf(" %s=%d", m.mats[size_t(k)].c_str(), n);
        }
        printf("\n");
    }
    fflush(stdout);
}

void draw_fighter(const Arena& arena, Fighter& f, int side, const Pose& p) {
    if (f.nparts <= 0 || !p.fr) return;
    const int nb = std::min(f.nparts, DRAW_PARTS);
    // Switches 0 and 1 are texture and smoothing for side 0, switches 2 and 3 the same for side 1.
    g_draw_mode = (detail_on(side ? 2 : 0) ? DM_TEX : 0) | (detail_on(side ? 3 : 1) ? DM_SMOOTH : 0);
    g_skin_mask = 0;
    if (g_dos && g_cfg.bankmatch && !f.px.empty()) {
        // The skin is prepared when skin_ok is unset and then kept with the fighter, so later
        // frames just copy the pointers.
        if (!f.skin_ok) fighter_skin_prepare(&f, nb, arena.pal);
        g_skin_mask = f.skin_mask;
        g_skin_neck = f.neck_bank;
        g_skin_uv = f.skin_uv;
        g_skin_gen = f.gen_tex;
    }
    mat_trace(f);
    static const GLfloat GLOW[4] = {0.5f, 0.1f, 0.05f, 1}, NO_GLOW[4] = {0, 0, 0, 1};
    // Emission is material state that outlasts the draw, so it is set back to black below;
    // otherwise the glow would spread to whatever is lit next. It shows only on faces drawn with
    // GL lighting.
    if (p.flash) glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, GLOW);
    glPushMatrix();
    // GL applies the last transform first: the frame's root offset is added, then the yaw turns it
    // with the body, then the fighter is moved to its place in the world. With the first two lines
    // swapped, the yaw would swing the position around the world's origin.
    glTranslatef(p.wx, p.wy, p.wz);
    glRotatef(p.yaw, 0, 0, 1);
    glTranslatef(float(p.fr->root[0]) * ANI_UNIT, 0, float(p.fr->root[1]) * ANI_UNIT);
    for (int i = 0; i < nb; ++i) {
        float b[4][3];
        if (i == HEAD_PART && p.head != 0)
            ani_bone_matrix_x(p.fr, i, b, p.head * HEAD_RAD);
        else
            ani_bone_matrix(p.fr, i, b);
        // The rows of b become the columns of GL's matrix, so b[3] is the bone's translation.
        const GLfloat m[16] = {b[0][0], b[0][1], b[0][2], 0, b[1][0], b[1][1], b[1][2], 0,
                               b[2][0], b[2][1], b[2][2], 0, b[3][0], b[3][1], b[3][2], 1};
        glPushMatrix();
        glMultMatrixf(m);
        draw_model(arena, f.parts[i], f.tex, i);
        glPopMatrix();
    }
    glPopMatrix();
    if (p.flash) glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, NO_GLOW);
    // Without this the floor or the other fighter would be drawn with this one's skin data.
    g_skin_mask = 0, g_skin_neck = 0, g_skin_uv = nullptr, g_skin_gen = nullptr;
}

void draw_shadow(const Pose& p) {
    const Model* sm = g_shadow.empty() ? nullptr : &g_shadow[0];
    if (!sm || !shadow_drawn(sm->verts.size(), p)) return;
    const size_t nv = sm->verts.size();
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The shadow is tested against depth but does not write it, and the negative offset below
    // pulls it towards the eye so that it does not flicker against the floor it lies on.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2, -2);
    glColor4f(0, 0, 0, SHADOW_ALPHA);
    for (const Face& fc : sm->faces) {
        GlVert* out = gl_stream_add(3);
        for (int j = 0; j < 3; ++j) {
            float w[3];
            // The remainder keeps a vertex number that is too large inside the list.
            shadow_vertex(sm->verts[fc.v[j] % nv], p.sx, p.sy, w);
            out[j].x = w[0], out[j].y = w[1], out[j].z = w[2];
        }
    }
    // No parts are requested, so the single colour set above applies to the whole shadow.
    gl_stream_draw(GL_TRIANGLES, 0);
    glPopAttrib();
}

void ground_quad(float z) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    const Rgb c = g_cur_pal ? g_cur_pal[FLOOR_COLOUR] : Rgb{};
    glColor3ub(c.r, c.g, c.b);
    glNormal3f(0, 0, 1);
    GlVert* q = gl_stream_add(4);
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) q[i].x = sx[i] * GROUND_HALF, q[i].y = sy[i] * GROUND_HALF, q[i].z = z;
    gl_stream_draw(GL_QUADS, 0);
}

void draw_floor(const Game& g) {
    g_cur_pal = g.assets->arena.pal;
    // At detail 0 a plain ground square replaces the arena's parts.
    if (g.assets->arena.detail == 0) {
        ground_quad(0);
        return;
    }
    // Switch 6 also controls draw_background, so with the panorama off this square fills the view
    // below the floor. It lies 0.05 beneath fall_depth: a depth of -3 puts it at -3.05.
    if (!detail_on(6)) ground_quad(g.revur.fall_depth - 0.05f);
    g_draw_mode = DM_SMOOTH | (detail_on(4) ? DM_TEX : 0);
    g_floor_pass = 1;
    for (int i = 0; i < g.assets->arena.nparts; ++i) {
        const Model& m = g.assets->arena.parts[i];
        glPushMatrix();
        if (g.assets->arena.detail == 2) {
            // A negative axis means the part stands still. Otherwise ax is the unit vector of that
            // axis: axis 1 with amount 30 turns the part 30 degrees about y, or moves it 30 units
            // along y.
            const FloorMotion fm = floor_motion(g.assets->arena.fi, i, g.assets->arena.nparts, g.match.fa_n);
            if (fm.axis >= 0) {
                const float ax[3] = {fm.axis == 0 ? 1.0f : 0, fm.axis == 1 ? 1.0f : 0,
                                     fm.axis == 2 ? 1.0f : 0};
                if (fm.rotate)
                    glRotatef(fm.amount, ax[0], ax[1], ax[2]);
                else
                    glTranslatef(ax[0] * fm.amount, ax[1] * fm.amount, ax[2] * fm.amount);
            }
        }
        const bool wire = g.assets->arena.id == WIRE_ARENA && strcmp(m.name, "J") == 0;
        if (wire) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        draw_model(g.assets->arena, m, g.assets->arena.floor_tex, i);
        // The polygon mode is global GL state, so it goes back to filled before the next part.
        if (wire) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glPopMatrix();
    }
    g_floor_pass = 0;
}

// The panorama sits in eye space behind everything: it turns with the camera's yaw and rises and falls
// with its pitch. It is drawn after the floor, on the far plane and depth-tested, so that only the pixels
// the floor leaves open are textured: the same picture as drawing it first, for a share of the fill.
void draw_background(const Game& g) {
    if (!g.flow.show_bg || !g.assets->arena.bg_tex || !detail_on(6)) return;
    PanoVert rows[PANO_ROWS][2];
    panorama_band(g.cam.bg_turn, g.cam.cm_pitch_bg, rows);
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Puts the picture at depth 1, the value the clear left behind, so GL_LEQUAL passes just where
    // nothing nearer has been drawn; GL_LESS would reject it everywhere.
    glDepthRange(1, 1);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g.assets->arena.bg_tex);
    glColor4f(1, 1, 1, 1);
    glPushMatrix();
    glLoadIdentity();
    for (auto& r : rows)
        for (const PanoVert& v : r) {
            GlVert* o = gl_stream_add(1);
            o->x = v.x, o->y = v.y, o->z = v.z, o->u = v.u, o->v = v.v;
        }
    // A row supplies two vertices, and the strip joins each row to the one before it.
    gl_stream_draw(GL_QUAD_STRIP, GV_UV);
    glPopMatrix();
    glPopAttrib();
}

// The viewer's backdrop is a flat picture over the whole window, drawn before the floor. With
// depth testing and writing off, whatever follows covers it. A window without height counts as
// square, which avoids a division by zero.
void draw_viewer_background(const Game& g, int w, int h) {
    if (!g.flow.show_bg || !g.assets->arena.bg_tex) return;
    const ViewerBg b = viewer_background(g.cam.pitch, g.cam.view_yaw, h > 0 ? float(w) / float(h) : 1);
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g.assets->arena.bg_tex);
    glColor4f(1, 1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gl_stream_quad2d(0, b.y0, 1, b.y1, b.u0, 1, b.u1, 0, 1);
    gl_stream_draw(GL_QUADS, GV_UV);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The matrix mode is not among the saved attributes, and the floor's pushes after this must
    // act on the modelview stack.
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void set_view(const Game& g, int w, int h) {
    const FrameView v = fight_view(w, h, g_dos, g_cfg.wide, g_cfg.widefill);
    glViewport(v.vx, v.vy, v.vw, v.vh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(v.left, v.right, v.bottom, v.top, v.znear, v.zfar);
    glMatrixMode(GL_MODELVIEW);
    if (g.flow.game) {
        look_at_matrix(g.cam.eye, g.cam.cdir, g_view);
        glLoadMatrixf(g_view);
        return;
    }
    glLoadIdentity();
    // Read from the last call up: the scene drops by 0.9 so that it turns about a point at that
    // height, the yaw turns it about z, the -90 degrees bring z up to the screen's y, and the last
    // step moves it away by dist. The camera's angles are in radians, hence the factor.
    glTranslatef(0, -0.15f, -g.cam.dist);
    glRotatef(g.cam.pitch * DEG_PER_RAD - 90, 1, 0, 0);
    glRotatef(g.cam.view_yaw * DEG_PER_RAD, 0, 0, 1);
    glTranslatef(0, 0, -0.9f);
    // Reads the product back so that the viewer's lights use the same matrix as its drawing.
    glGetFloatv(GL_MODELVIEW_MATRIX, g_view);
}

void set_lights(const Game& g) {
    static const GLfloat POS[4] = {0.4f, -0.6f, 1.0f, 0}, AMB[4] = {0.45f, 0.45f, 0.45f, 1},
                         DIF[4] = {0.8f, 0.8f, 0.8f, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, POS); // carried into eye space by the view just loaded
    glLightfv(GL_LIGHT0, GL_AMBIENT, AMB);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, DIF);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // The parameters are chosen before GL_COLOR_MATERIAL is enabled, because once it is on the
    // current colour flows into the material at once. This is how the vertex colours reach the lit
    // faces.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_RESCALE_NORMAL);
    if (g_dos) {
        static float dir[3] = {0, 0, 0};
        // A zero vector means no direction has been read yet; once dos_light_dir gives a non-zero
        // one it is kept for the rest of the run. The turn into eye space is repeated every frame,
        // since the camera moves.
        if (dir[0] == 0 && dir[1] == 0 && dir[2] == 0) dos_light_dir(sw_value(SW_LIGHTDIR), dir);
        to_eye(g_view, dir, g_light_eye);
    } else {
        static const float UP[3] = {0, 0, 1};
        to_eye(g_view, UP, g_light_eye);
    }
    g_light_s = light_strength(g_dos, &g_fe.exe, g.assets->arena.id);
}

void render_fight(const Game& g, int w, int h) {
    set_view(g, w, h);
    set_lights(g);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    g_cur_pal = g.assets->arena.pal;
    if (!g.flow.game) draw_viewer_background(g, w, h);
    draw_floor(g);
    // The floor is opaque and writes depth; nothing drawn so far blends.
    if (g.flow.game) draw_background(g);
    Pose poses[2];
    for (int i = 0; i < 2; ++i)
        poses[i] = g.flow.game ? game_pose(g.revur, i) : viewer_pose(g.assets->fighter[i], i ? 1 : -1);
    // Both shadows come before either fighter, so they darken the floor and the bodies then cover
    // them. The hidden flags count only in a game; the viewer shows both.
    for (int i = 0; i < 2; ++i)
        if (!(g.flow.game && g.match.hidden[i])) draw_shadow(poses[i]);
    g_cur_pal = g.assets->arena.pal;
    for (int i = 0; i < 2; ++i)
        if (!(g.flow.game && g.match.hidden[i]))
            draw_fighter(g.assets->arena, g.assets->fighter[i], i, poses[i]);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    if (g.flow.game) {
        sprfx_upload(); // once after each load of the libraries
        sprfx_draw(g.cam.eye, g.cam.cdir);
    }
    g_draw_mode = DM_TEX;
    // The overlay covers the whole window, over the finished 3D picture.
    glViewport(0, 0, w, h);
    overlay_draw(overlay_view_now(g), w, h);
}

} // namespace

// Changes whichever texture is bound, so the bind has to come first. The one filter serves both
// directions, so it must be GL_NEAREST or GL_LINEAR; the mipmap filters are not valid for
// magnifying.
void gl_clamp_filter(int filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

unsigned gl_upload_nearest(int w, int h, const unsigned char* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    gl_clamp_filter(GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return t;
}

// Needs a current GL context, and has to run before textures are made through these hooks. If GL
// reports no size limit, g_tex_max keeps its earlier value.
void gl_textures_init() {
    g_tex_upload = gl_upload;
    g_tex_delete = gl_delete;
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    if (max > 0) g_tex_max = max;
}

void render(const Game& g, int w, int h) {
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    // glClear obeys the depth mask, so a mask left off would keep the last frame's depth.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (g.flow.state == ST_FE3D && g_fe_ok) {
        // One scene buffer for the program: extracting a frame allocates nothing.
        static FeScene scene;
        fe_vm_scene_lerp(&g.vm, &scene, g.flow.fe_alpha);
        fe_gl_render(g_fe, scene, w, h);
        return;
    }
    if (g.flow.state == ST_VIDEO) {
        video_draw(g, w, h);
        return;
    }
    if (g.flow.state == ST_CREDITS) {
        credits_draw(g, g_fe.pal, w, h);
        return;
    }
    // Any other state, and ST_FE3D while g_fe_ok is unset, ends here with the window cleared to
    // black.
    if (g.flow.state != ST_REVUR) return;
    render_fight(g, w, h);
}

int screenshot_mode(const Game& g, const char* path, SDL_Window* win) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(win, &w, &h);
    if (w <= 0 || h <= 0) {
        fprintf(stderr, "screenshot: cannot write %s: the window has no drawable area (%dx%d)\n", path, w, h);
        return 1;
    }
    // Draws a fresh frame and reads it back before any swap, so the pixels come from this very
    // picture. The result is 0 when the file was written and 1 on failure.
    render(g, w, h);
    glFinish();
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 3);
    // Rows are read without padding. With w = 638 a row takes 1914 bytes, which the default
    // alignment of 4 would round up to 1916 and so overrun px.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    const std::vector<uint8_t> file = ppm_bytes(w, h, px.data(), true);
    std::string why;
    if (write_file_atomic(path, file.data(), file.size(), &why)) return 0;
    fprintf(stderr, "screenshot: cannot write %s: %s\n", path, why.c_str());
    return 1;
}

} // namespace zv
