/*
 * Works out where the menu picture goes and what it shows, as plain values that a drawing layer
 * can use. fe_layout fits the area into the window and fe_viewport places each panel in it. For a
 * frame, fe_draw_items walks the scene and gives every visible model its matrix through the parent
 * chain. faces_update must run before the look functions, because they read the picture swaps it
 * leaves in FeFaceSwap. Counts and indices taken from the scene and assets are clamped or checked
 * before they index an array.
 */
#include "present/fe_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zv {

namespace {

int scene_count(const FeScene& sc) {
    return std::clamp(sc.count, 0, FE_MAX_ACTORS);
}

int mat_count(const FeAssets& fe) {
    return std::clamp(fe.nmats, 0, 300);
}

Mat43 rotation(const float r[3][3]) {
    Mat43 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.m[i][j] = r[i][j];
    return m;
}

// The node's matrix through its ancestors, with `local` giving the matrix of one node.
template <class Local> Mat43 chain_world(const FeScene& sc, int i, const Local& local) {
    // Points are row vectors, so the node's own matrix comes first and each parent is multiplied
    // on the right, moving outwards.
    Mat43 w = local(i);
    int p = fe_parent(sc, i);
    // The step limit also ends the walk when parent links form a loop.
    for (int k = 0; k < FE_MAX_ANCESTORS && p >= 0; ++k, p = fe_parent(sc, p)) w = mat43_mul(w, local(p));
    return w;
}

} // namespace

FeLayout fe_layout(int w, int h) {
    FeLayout l;
    // An empty window leaves the scale at 0, which fe_viewport answers with an empty viewport.
    if (w <= 0 || h <= 0) return l;
    double s = double(h) / FE_AREA_H;
    // Height decides first, then width if the area would be too wide. A 1920 x 1080 window gives
    // 2.25 and ox = 240; a 600 x 800 window would need 1066 pixels across, so the scale drops to
    // 0.9375 and oy = 175.
    if (FE_AREA_W * s > w) s = double(w) / FE_AREA_W;
    l.s = s;
    l.ox = (w - FE_AREA_W * s) / 2;
    l.oy = (h - FE_AREA_H * s) / 2;
    return l;
}

FeViewport fe_viewport(const FeLayout& l, int win_h, const FeRect& r) {
    FeViewport v;
    if (l.s <= 0) return v;
    v.x = int(std::lround(l.ox + r.x * l.s));
    // Flips from top-down to bottom-up. With a 1080 pixel high window at scale 2.25, a lower edge
    // of 459 gives 1080 - 1032.75, rounded to 47.
    v.y = int(std::lround(win_h - l.oy - r.bottom * l.s));
    v.w = int(std::lround(r.w * l.s));
    v.h = int(std::lround(r.h * l.s));
    return v;
}

Mat43 fe_node_matrix(const FeNode& n) {
    const float ax = n.rot[0] / FE_DEG_PER_RAD, ay = n.rot[1] / FE_DEG_PER_RAD,
                az = n.rot[2] / FE_DEG_PER_RAD;
    const float cx = std::cos(ax), sx = std::sin(ax);
    const float cy = std::cos(ay), sy = std::sin(ay);
    const float cz = std::cos(az), sz = std::sin(az);
    const float ry[3][3] = {{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}};
    const float rx[3][3] = {{1, 0, 0}, {0, cx, sx}, {0, -sx, cx}};
    const float rz[3][3] = {{cz, sz, 0}, {-sz, cz, 0}, {0, 0, 1}};
    Mat43 m = mat43_mul(mat43_mul(rotation(ry), rotation(rx)), rotation(rz));
    for (int i = 0; i < 3; ++i) {
        // Scaling the rows of the finished rotation stretches the node along its own axes before
        // it turns; row 3 is left out so the position is not scaled.
        for (int j = 0; j < 3; ++j) m.m[i][j] *= n.scale[i];
        m.m[3][i] = n.pos[i];
    }
    return m;
}

Mat43 mat43_mul(const Mat43& a, const Mat43& b) {
    Mat43 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            // The missing fourth column counts as 0, 0, 0, 1, so only the translation row picks up
            // b's translation.
            float v = i == 3 ? b.m[3][j] : 0;
            for (int k = 0; k < 3; ++k) v += a.m[i][k] * b.m[k][j];
            r.m[i][j] = v;
        }
    return r;
}

void mat43_gl(const Mat43& a, float out[16]) {
    for (int i = 0; i < 4; ++i) {
        // A row-vector matrix stored by rows has the same memory layout as GL's column-vector
        // matrix stored by columns, so nothing is transposed and the translation lands in out[12]
        // to out[14].
        for (int j = 0; j < 3; ++j) out[4 * i + j] = a.m[i][j];
        out[4 * i + 3] = i == 3 ? 1.0f : 0.0f;
    }
}

int fe_parent(const FeScene& sc, int i) {
    if (i < 0 || i >= scene_count(sc)) return -1;
    const int p = sc.n[i].parent;
    return p >= 0 && p < scene_count(sc) ? p : -1;
}

bool fe_node_visible(const FeScene& sc, int i) {
    if (i < 0 || i >= scene_count(sc) || sc.n[i].hidden) return false;
    int p = fe_parent(sc, i);
    for (int k = 0; k < FE_MAX_ANCESTORS && p >= 0; ++k, p = fe_parent(sc, p))
        if (sc.n[p].hidden) return false;
    return true;
}

Mat43 fe_node_world(const FeScene& sc, int i) {
    if (i < 0 || i >= scene_count(sc)) return Mat43{};
    return chain_world(sc, i, [&](int k) { return fe_node_matrix(sc.n[k]); });
}

void fe_draw_items(const FeAssets& fe, const FeScene& sc, FeDrawList* out) {
    out->n = 0;
    const int count = scene_count(sc);
    // Every node's own matrix once: the chains share their ancestors.
    for (int i = 0; i < count; ++i) out->local[i] = fe_node_matrix(sc.n[i]);
    // This needs the finished local array, since a parent may stand after its child in the scene.
    // Each node adds at most one item, so the list cannot outgrow FE_MAX_ACTORS.
    for (int i = 0; i < count; ++i) {
        const FeNode& nd = sc.n[i];
        const Model* mesh = fe_type_model(&fe, nd.type);
        if (!mesh || !fe_node_visible(sc, i)) continue;
        FeDrawItem& it = out->item[out->n++];
        it.node = i;
        it.world = nd.world;
        it.model = fe.type_model[nd.type];
        it.mesh = mesh;
        it.m = chain_world(sc, i, [&](int k) -> const Mat43& { return out->local[k]; });
    }
}

int fe_mat_find(const FeAssets& fe, const char* name) {
    for (int m = 0; m < mat_count(fe); ++m)
        if (fe_name_eq(fe.mats[m].name, name)) return m;
    return -1;
}

void faces_update(const FeAssets& fe, const FeScene& sc, FeFaceSwap* fs) {
    for (int i = 0; i < 4; ++i) {
        // The search runs once per record; a record kept across a change of assets would hold
        // stale indices unless it is reset to -2.
        if (fs->front_mat[i] == -2) fs->front_mat[i] = fe_mat_find(fe, FRONT[i]);
        fs->face_tex[i] = -1;
        const int src = sc.face_src[i];
        if (src < 0) continue;
        char name[24];
        if (src == 0)
            snprintf(name, sizeof name, "%s", FE_BACKUP_MAT);
        else
            snprintf(name, sizeof name, "ARENA%d", src);
        const int m = fe_mat_find(fe, name);
        if (m < 0 || fs->front_mat[i] < 0) continue;
        fs->face_tex[i] = fe.mat_map[m];
        fs->face_mode[i] = sc.face_mode[i];
    }
}

bool fe_has_uv(const Model& m) {
    return !m.uvs.empty() && m.uvs.size() >= m.verts.size();
}

int fe_model_mat(const FeAssets& fe, const Model& m, int k) {
    // Slots count from 1, so slot 0 means no material.
    if (k < 1 || k > m.nmats()) return -1;
    const std::string& name = m.mats[size_t(k - 1)];
    for (int j = 0; j < mat_count(fe); ++j)
        if (name == fe.mats[j].name) return j;
    return -1;
}

FeLook fe_mat_look(const FeAssets& fe, int mat, bool has_uv, const FeFaceSwap& fs) {
    FeLook l;
    if (mat < 0 || mat >= mat_count(fe)) return l;
    const Material& m = fe.mats[mat];
    l.rgb[0] = m.r / 255.0f;
    l.rgb[1] = m.g / 255.0f;
    l.rgb[2] = m.b / 255.0f;
    if (!has_uv) return l;
    l.map = fe.mat_map[mat];
    for (int i = 0; i < 4; ++i)
        if (fs.front_mat[i] >= 0 && fs.front_mat[i] == mat && fs.face_tex[i] >= 0) {
            l.map = fs.face_tex[i];
            l.mirror_u = 1;
            l.mirror_v = fs.face_mode[i] == 0;
            break;
        }
    // A map number past the loaded maps falls back to the plain colour.
    if (l.map >= std::clamp(fe.nmaps, 0, 256)) l.map = -1;
    return l;
}

FeLook fe_face_look(const FeAssets& fe, const Model& m, const Face& f, const FeFaceSwap& fs) {
    return fe_mat_look(fe, fe_model_mat(fe, m, f.mat), fe_has_uv(m), fs);
}

void fe_look_uv(const FeLook& l, const Vec2& uv, float out[2]) {
    out[0] = l.mirror_u ? 1 - uv.u : uv.u;
    out[1] = l.mirror_v ? 1 - uv.v : uv.v;
}

void fe_mat_index(const FeAssets& fe, FeMatIndex* out) {
    const int nmodels = std::clamp(fe.nmodels, 0, 256);
    // All 256 rows are filled, unused ones with -1, so fe_index_mat needs no model count.
    for (int m = 0; m < 256; ++m)
        for (int k = 0; k <= FE_MODEL_MATS; ++k)
            out->mat[m][k] = int16_t(m < nmodels ? fe_model_mat(fe, fe.models[m], k) : -1);
}

TexImage fe_map_image(const Pixmap& pm, const Rgb* pal, bool key0) {
    TexImage img;
    const int w = pm.width, h = pm.height, stride = pm.row_bytes;
    // The last row may lack its padding: width 5, height 3 and stride 8 need 8 * 2 + 5 = 21 bytes.
    if (w <= 0 || h <= 0 || stride < w || pm.pixels.size() < size_t(stride) * size_t(h - 1) + size_t(w))
        return img;
    img.w = w;
    img.h = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    uint8_t* o = img.rgba.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = pm.pixels.data() + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x, o += 4) {
            const uint8_t c = row[x];
            o[0] = pal[c].r;
            o[1] = pal[c].g;
            o[2] = pal[c].b;
            o[3] = key0 && c == 0 ? 0 : 255;
        }
    }
    return img;
}

} // namespace zv
