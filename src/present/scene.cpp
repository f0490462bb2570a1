/*
 * Turns material names, meshes, angles and fighter state into plain values that a renderer can
 * pass to GL. A face is classified by trying rules from the most specific to the most general:
 * skin bank, floor pass, shaded bank, then the material table. Vertex normals, texture
 * coordinates, shadow, background, view matrix and light are separate calculations. No mutable
 * state is kept here; results are returned or written to the caller's buffers.
 */
#include "present/scene.h"

#include "fe3d/exe_data.h"
#include "present/fighter.h"
#include "revur/revur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zv {

namespace {

constexpr float PI = 3.14159265f;
constexpr int FLOOR_FLAT_COLOUR = 32, LASER_COLOUR = 100;

bool starts(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

void set_rgb(FaceClass* c, const Rgb& p) {
    c->rgb[0] = p.r / 255.0f, c->rgb[1] = p.g / 255.0f, c->rgb[2] = p.b / 255.0f;
}

FaceClass flat(int index, const Rgb* pal) {
    FaceClass c;
    c.sh.kind = SH_FLAT;
    c.sh.base = index;
    if (pal) set_rgb(&c, pal[index]);
    return c;
}

// Banks are numbered from 1 and spaced 16 palette entries apart. With bank0 10, bank 3 starts at
// 10 + 32 = 42, and its range of 10 reaches entry 52.
FaceClass ramp(int n, int bank0, bool smooth, float ka, float kd, float ks) {
    FaceClass c;
    c.sh.kind = SH_RAMP;
    c.sh.smooth = smooth;
    c.sh.base = bank0 + 16 * (n - 1);
    c.sh.range = 10;
    c.sh.ka = ka, c.sh.kd = kd, c.sh.ks = ks, c.sh.pw = 20;
    return c;
}

// The floor pass's own names; false when the name is none of them.
bool floor_face(std::string_view name, const FaceEnv& e, FaceClass* out) {
    const int n = mat_bank(name);
    if ((starts(name, "TXFFLOOR") || starts(name, "TXGFLOOR")) && n) {
        const bool g = name[2] == 'G';
        // The mesh's picture is used as it is when texturing is on and both coordinates and a
        // texture exist. Otherwise the face falls back to a palette ramp, smooth for the G family
        // and flat for the F family.
        if ((e.draw_mode & DM_TEX) && e.has_uv && e.tex) {
            *out = FaceClass{};
            out->sh.kind = SH_RAW;
            out->tex = FT_MESH;
        } else if (g) {
            *out = ramp(n, e.bank0, true, 0.35f, 0.3f, 0.99f);
        } else {
            *out = ramp(n, e.bank0, false, 0.15f, 0.45f, 0.15f);
        }
        return true;
    }
    if ((starts(name, "GFLOOR") || starts(name, "FFLOOR")) && n) {
        *out = ramp(n, e.bank0, name[0] == 'G', 0.2f, 0.2f, 0.96f);
        return true;
    }
    // At a higher arena detail this name is not claimed here and goes on to the later rules of
    // classify_face.
    if (name == "FLOOR_COLOUR" && e.arena_detail <= 1) {
        *out = flat(FLOOR_FLAT_COLOUR, e.pal);
        return true;
    }
    if (name == "LASER") {
        *out = flat(LASER_COLOUR, e.pal);
        return true;
    }
    return false;
}

// A "BANK" face of a fighter with skin data: drawn as the textured bank, lit a little less or more as the
// bank_scale setting asks.
bool skin_face(std::string_view name, const FaceEnv& e, FaceClass* out) {
    if (!e.skin_mask || !e.tex || !(e.draw_mode & DM_TEX) || !starts(name, "BANK")) return false;
    const int n = mat_bank(name);
    // Bit n stands for bank n, so BANK3 needs the value 8 in the mask; bit 0 is not used, because
    // mat_bank gives 0 for no bank.
    if (!n || !(e.skin_mask & (1 << n))) return false;
    FaceClass c;
    bank_shade(name, false, e.dos, e.bank0, e.draw_mode, &c.sh);
    // bank_shade was told the face is untextured and chose the strongly shining DOS constants. The
    // skin is textured, so the textured set replaces them.
    if (e.dos) c.sh.ka = 0.45f, c.sh.kd = 0.35f, c.sh.ks = 0, c.sh.pw = 100;
    c.sh.kind = c.sh.smooth ? SH_TEXLIT : SH_RAW;
    // The scale is a percentage of the ambient and diffuse parts: at 120 an ambient of 0.45
    // becomes 0.54. The specular part is left alone.
    c.sh.ka *= float(e.bank_scale) / 100.0f;
    c.sh.kd *= float(e.bank_scale) / 100.0f;
    c.hl = c.sh.kind == SH_TEXLIT;
    c.bank = n;
    // The generated texture covers the neck bank on parts other than the head; the head keeps its
    // sample from the sheet.
    c.tex = e.bank_tex && n == e.skin_neck && e.gen_tex && e.tile != HEAD_PART ? FT_GEN : FT_SKIN;
    *out = c;
    return true;
}

} // namespace

// The order of the rules matters, since a BANK name would also satisfy bank_shade and lose its
// skin. A rule that declines leaves c untouched, so the next one starts from the defaults. A null
// name is treated as empty.
FaceClass classify_face(const char* cname, const FaceEnv& e) {
    const std::string_view name = cname ? cname : "";
    const bool textured = (e.draw_mode & DM_TEX) && e.has_uv && e.tex;
    FaceClass c;
    if (skin_face(name, e, &c)) return c;
    if (e.floor_pass && floor_face(name, e, &c)) return c;
    // A TX bank without a usable texture comes back as a ramp and must not ask for mesh
    // coordinates.
    if (bank_shade(name, textured, e.dos, e.bank0, e.draw_mode, &c.sh)) {
        c.tex = c.sh.kind == SH_RAMP ? FT_NONE : FT_MESH;
        c.hl = c.sh.kind == SH_TEXLIT;
        return c;
    }
    c.sh.kind = SH_GL;
    c.sh.smooth = (e.draw_mode & DM_SMOOTH) != 0;
    // material_find gets a bare pointer; this works because name spans the whole terminated
    // string, so it must not be shortened on the way here.
    const Material* m = e.mats && e.nmats > 0 ? material_find(e.mats, e.nmats, name.data()) : nullptr;
    if (!m) {
        c.rgb[0] = c.rgb[1] = c.rgb[2] = 0.6f;
    } else if (e.pal && m->index_range) {
        // The material's single colour is taken three quarters of the way up its palette range:
        // base 16 and range 15 give entry 16 + 11 = 27. The mask keeps the index inside the 256
        // colours.
        set_rgb(&c, e.pal[(m->index_base + (3 * m->index_range) / 4) & 255]);
    } else {
        c.rgb[0] = m->r / 255.0f, c.rgb[1] = m->g / 255.0f, c.rgb[2] = m->b / 255.0f;
    }
    if (starts(name, "TX") && textured) c.tex = FT_MESH;
    return c;
}

void vertex_normals(const Model& m, std::vector<float>* buf) {
    const size_t nv = m.verts.size();
    if (buf->size() < nv * 3) buf->resize(nv * 3);
    float* vn = buf->data();
    // A kept buffer still holds the previous mesh's sums, so the part used now is cleared.
    // Anything beyond nv * 3 is stale.
    std::fill(vn, vn + nv * 3, 0.0f);
    for (const Face& fc : m.faces) {
        if (fc.v[0] >= nv || fc.v[1] >= nv || fc.v[2] >= nv) continue;
        float n[3];
        // Each face counts equally, whatever its area. A face without area yields a zero normal
        // and adds nothing.
        face_normal(m.verts[fc.v[0]], m.verts[fc.v[1]], m.verts[fc.v[2]], n);
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) vn[fc.v[k] * 3 + size_t(j)] += n[j];
    }
    for (size_t v = 0; v < nv; ++v) {
        float* n = vn + v * 3;
        const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A vertex that no valid face uses, or whose normals cancel out, keeps a zero normal;
        // shade_l gives such a vertex its ambient level alone.
        if (l > 0) n[0] /= l, n[1] /= l, n[2] /= l;
    }
}

int major_axis(const float n[3]) {
    const float a[3] = {std::fabs(n[0]), std::fabs(n[1]), std::fabs(n[2])};
    if (a[0] >= a[1] && a[0] >= a[2]) return 0;
    return a[1] >= a[2] ? 1 : 2;
}

void planar_uv(const Vec3& v, int axis, float out[2]) {
    constexpr float K = 9;
    if (axis == 0)
        out[0] = v.y * K, out[1] = v.z * K;
    else if (axis == 1)
        out[0] = v.x * K, out[1] = v.z * K;
    else
        out[0] = v.x * K, out[1] = v.y * K;
}

void tile_uv(float u, float v, int tile, float out[2]) {
    constexpr float LO = 1.0f / 128, HI = 127.0f / 128;
    u = u < LO ? LO : u > HI ? HI : u;
    v = v < LO ? LO : v > HI ? HI : v;
    if (!(u == u)) u = LO; // a NaN coordinate stays inside the tile
    if (!(v == v)) v = LO;
    // Tiles run along the rows, and the row wraps after the fourth. Tile 6 is column 2, row 1, so
    // the coordinate (0.5, 0.5) lands at (0.625, 0.375).
    const int t = tile < 0 ? 0 : tile;
    out[0] = (u + float(t % 4)) / 4;
    out[1] = (v + float((t / 4) % 4)) / 4;
}

void shadow_vertex(const Vec3& v, float sx, float sy, float out[3]) {
    out[0] = sx + v.x * SHADOW_SCALE;
    out[1] = sy + v.y * SHADOW_SCALE;
    out[2] = SHADOW_Z;
}

// Without an animation frame there is no fighter to cast a shadow, and a root below SHADOW_MIN_WZ
// has sunk under the ground the shadow lies on.
bool shadow_drawn(size_t shadow_verts, const Pose& p) {
    return shadow_verts > 0 && p.fr && p.wz >= SHADOW_MIN_WZ;
}

void panorama_band(float yaw_deg, float pitch_deg, PanoVert out[PANO_ROWS][2]) {
    struct Row {
        float y, z, v;
    };
    // Neighbouring rows with equal v stretch one line of the picture. The image itself spans the
    // strip between 54.2 and -46.1; the strips above and below continue its edges.
    static constexpr Row ROWS[PANO_ROWS] = {{125.2f, -74, 0.0015f},
                                            {54.2f, -145, 0.0015f},
                                            {-46.1f, -145, 0.9985f},
                                            {-117.1f, -74, 0.9985f},
                                            {-183.3f, -7.8f, 0.9985f}};
    constexpr float HALF = 400, SPAN = 320;
    // The yaw becomes a fraction of a turn counted from 90 degrees, and floor keeps it from 0 up
    // to 1 for negative yaws too: yaw 0 gives -0.25, then 0.75, an offset of 240.
    const float turn = (yaw_deg - 90) / 360;
    const float o = (turn - std::floor(turn)) * SPAN;
    // The height follows the cosine of the pitch, so looking up and looking down by the same angle
    // move the band alike. Pitch 0 raises it by 136, pitch 60 by 73.5.
    const float raise = 100 - (178 - std::round(250 * std::cos(pitch_deg * PI / 180))) / 2;
    for (int r = 0; r < PANO_ROWS; ++r) {
        // The band is 800 wide and the picture repeats every 320, so u covers 2.5 repeats and
        // leaves the 0 to 1 range; the texture must wrap horizontally.
        out[r][0] = {-HALF, ROWS[r].y + raise, ROWS[r].z, (-o - HALF) / SPAN, ROWS[r].v};
        out[r][1] = {HALF, ROWS[r].y + raise, ROWS[r].z, (HALF - o) / SPAN, ROWS[r].v};
    }
}

ViewerBg viewer_background(float pitch, float view_yaw, float aspect) {
    ViewerBg b;
    b.y0 = 0.3f - 0.6f * pitch;
    b.y1 = 1;
    b.u0 = -view_yaw / (2 * PI);
    // A full turn of view_yaw shifts the picture by one width, and the window shows the share of a
    // turn that its view angle covers, about 0.139 at aspect 1.
    b.u1 = b.u0 + 2 * std::atan(0.4663f * aspect) / (2 * PI);
    return b;
}

void look_at_matrix(const float eye[3], const float dir[3], float out[16]) {
    float f[3] = {dir[0], dir[1], dir[2]};
    const float fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    if (fl > 0)
        for (float& c : f) c /= fl;
    float s[3] = {f[1], -f[0], 0};
    float sl = std::sqrt(s[0] * s[0] + s[1] * s[1]);
    if (sl < 1e-6f) s[0] = 1, s[1] = 0, sl = 1; // looking straight up or down: any right vector will do
    for (float& c : s) c /= sl;
    const float u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    const float m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
    memcpy(out, m, sizeof m);
    // The translation is the negated eye carried through the rotation. The third term is positive
    // because that row of the matrix holds -f, so the two signs cancel.
    out[12] = -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2]);
    out[13] = -(u[0] * eye[0] + u[1] * eye[1] + u[2] * eye[2]);
    out[14] = f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2];
}

void to_eye(const float view[16], const float w[3], float out[3]) {
    float e[3];
    // The translation in elements 12 to 14 is left out, because a direction does not depend on
    // where the eye is.
    for (int i = 0; i < 3; ++i) e[i] = view[i] * w[0] + view[4 + i] * w[1] + view[8 + i] * w[2];
    const float l = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    // A zero direction has no length to divide by and becomes (0, 0, 1), pointing at the viewer.
    for (int i = 0; i < 3; ++i) out[i] = l > 0 ? e[i] / l : (i == 2 ? 1.0f : 0.0f);
}

void normal_matrix(const float mv[16], float m[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = mv[i * 4 + j];
}

float light_strength(bool dos, const ExeData* exe, int arena) {
    if (dos) return 1;
    if (exe && arena >= 0 && arena < 256) {
        // The table holds one 4-byte float per arena, and the strength is its reciprocal: 0.9
        // gives about 1.111. memcpy reads it without assuming alignment.
        if (const uint8_t* p = exe_ptr(exe, EXE_ARENA_LIGHT + 4 * uint32_t(arena), 4)) {
            float v;
            memcpy(&v, p, 4);
            // Only a figure a light could have: anything else is some other table's bytes.
            if (std::isfinite(v) && std::fabs(v) >= 1e-3f && std::fabs(v) <= 1e3f) return 1 / v;
        }
    }
    // A negative strength flips the sign of the diffuse term in shade_l, so faces turned away from
    // the light direction are the ones lit.
    return arena == 0 || arena == 8 || arena == 9 ? -1.6667f : 1.1111f;
}

void dos_light_dir(const char* text, float out[3]) {
    float v[3];
    // Adding the components lets one test catch a NaN or an infinity in any of them. A zero vector
    // is refused as it has no direction; other lengths are passed on without normalising.
    if (text && sscanf(text, "%f,%f,%f", &v[0], &v[1], &v[2]) == 3 && std::isfinite(v[0] + v[1] + v[2]) &&
        v[0] * v[0] + v[1] * v[1] + v[2] * v[2] > 0) {
        memcpy(out, v, sizeof v);
        return;
    }
    memcpy(out, DOS_LIGHT_DIR, sizeof v);
}

Pose game_pose(const Revur& f, int i) {
    Pose p;
    const Player& P = f.p[i];
    p.fr = player_frame(&P);
    revur_place(&f, i, &p.wx, &p.wy, &p.wz, &p.yaw);
    float j[3];
    revur_joint(&f, i, 7, j);
    p.sx = j[0], p.sy = j[1];
    p.flash = P.hit_flash;
    // DOS fighters turn their heads towards each other while the round runs.
    if (f.dos && f.winner < 0) p.head = revur_head_turn(&f, i);
    return p;
}

Pose viewer_pose(const Fighter& f, int side) {
    Pose p;
    // An unusable clip returns the default pose, whose null frame means nothing is drawn.
    if (f.clip < 0 || f.clip >= f.anim.nclips || size_t(f.clip) >= f.anim.clips.size()) return p;
    const AniClip& c = f.anim.clips[size_t(f.clip)];
    if (c.nframes <= 0 || !c.frames) return p;
    const float t = 48 * f.time;
    // Clips play at 48 frames a second and loop: time 1.5 is frame 72, which is frame 22 of a
    // 50-frame clip. The remainder of a negative time is negative, so the line below lifts it into
    // range.
    long k = std::isfinite(t) ? long(t) % c.nframes : 0;
    if (k < 0) k += c.nframes;
    // The pose points into the fighter's own animation, so it must not outlive that clip or its
    // reloading.
    p.fr = &c.frames[k];
    const float face = side > 0 ? -1.0f : 1.0f;
    const float d2 = float(p.fr->root[2] - c.frames[0].root[2]);
    // The root's movement since the first frame is mirrored by side, so both fighters move
    // relative to the way they face, starting 0.75 either side of the centre.
    p.wy = 0.75f * float(side) - d2 * face * ANI_UNIT;
    p.sx = float(p.fr->root[0]) * -face * ANI_UNIT;
    p.sy = p.wy;
    p.yaw = side > 0 ? 0 : 180;
    return p;
}

} // namespace zv
