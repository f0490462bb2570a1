// The 3D menus' picture without GL: where the 640 x 480 menu area and the two side panels land in the
// window and how each of them projects, where every node of the menus' scene is placed through its chain of
// parents and whether it shows, which arena picture the four special screen materials carry, and how each
// face of a model looks. The GL side (platform/fe_gl) only hands these to the driver.
#pragma once

#include "assets/model.h"
#include "assets/pixmap.h"
#include "core/types.h"
#include "fe3d/fe_assets.h"
#include "fe3d/fe_vm.h"
#include "present/texture.h"

#include <cstdint>

namespace zv {

// The menus were drawn for a 640 x 480 screen; the area keeps that shape at any window size.
constexpr int FE_AREA_W = 640;
constexpr int FE_AREA_H = 480;

// The area's scale and its offsets from the window's top left corner, in window pixels.
struct FeLayout {
    double s = 0;
    double ox = 0, oy = 0;
};
// The largest 640 x 480 area that fits a window of w x h pixels, centred (black bars on two sides).
FeLayout fe_layout(int w, int h);

// A rectangle of the menu area in its own 640 x 480 pixels, counted from its top left: `bottom` is the
// rectangle's lower edge.
struct FeRect {
    float x, bottom, w, h;
};

// A viewport in GL's convention: window pixels from the bottom left.
struct FeViewport {
    int x = 0, y = 0, w = 0, h = 0;
};
FeViewport fe_viewport(const FeLayout& l, int win_h, const FeRect& r);

// The whole area: the background picture's place.
constexpr FeRect FE_AREA = {0, 480, 640, 480};

// One view of the scene: its world, its place in the area, its projection (an orthographic box, or a
// frustum given at its near plane) and the view translation loaded before its world is drawn.
struct FeView {
    int world;
    FeRect rect;
    int ortho;
    float half_w, half_h, znear, zfar;
    float shift[3];
};

// In drawing order: the narrow side panels with the fighters on their stands (world 1 on the right, world 2
// on the left), then the main world over the whole area.
// clang-format off
constexpr FeView FE_VIEWS[3] = {
    {1, {496, 459, 114, 442}, 1, 0.0487466f, 0.189f, 0.2f, 20, {-0.19f, 0, 0}},
    {2, {30, 459, 114, 442}, 1, 0.0487466f, 0.189f, 0.2f, 20, {0.19f, 0, 0}},
    {0, {0, 480, 640, 480}, 0, 0.0604752f, 0.0414214f, 0.1f, 50, {0, 0, -0.2f}},
};
// clang-format on

// Four rows of three for row vectors: rows 0 to 2 the rotation (scaled), row 3 the translation.
struct Mat43 {
    float m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
};

// Degrees per radian, as the menus convert the nodes' angles.
constexpr float FE_DEG_PER_RAD = 57.29578f;
// How far up the chain of transform parents a node's placement and visibility are followed.
constexpr int FE_MAX_ANCESTORS = 32;

// diag(scale) x Ry x Rx x Rz, translated to the node's position.
Mat43 fe_node_matrix(const FeNode& n);
// The transform of a point carried by a, then by b.
Mat43 mat43_mul(const Mat43& a, const Mat43& b);
// The column-major 4 x 4 matrix that glMultMatrixf takes.
void mat43_gl(const Mat43& a, float out[16]);
// A node's transform parent inside the scene, -1 for none or for an index outside the scene.
int fe_parent(const FeScene& sc, int i);
// A node shows when neither it nor any of its first FE_MAX_ANCESTORS ancestors is hidden.
bool fe_node_visible(const FeScene& sc, int i);
// The node's own matrix followed by those of its first FE_MAX_ANCESTORS ancestors.
Mat43 fe_node_world(const FeScene& sc, int i);

// One model to draw and where.
struct FeDrawItem {
    int node = 0;
    int world = 0;
    int model = 0; // index in the assets' models
    const Model* mesh = nullptr;
    Mat43 m;
};
// The frame's models in scene order, all worlds together; each world's drawing picks its own.
struct FeDrawList {
    int n = 0;
    FeDrawItem item[FE_MAX_ACTORS];
    Mat43 local[FE_MAX_ACTORS]; // every node's own matrix, shared by the chains that pass through it
};
// The nodes that show a model: neither they nor their ancestors are hidden, and their type has a model.
void fe_draw_items(const FeAssets& fe, const FeScene& sc, FeDrawList* out);

// The four screen materials that show the picture of the arena chosen on the menus instead of their own.
constexpr const char* FRONT[4] = {"FRONTA", "FRONTB", "FRONTC", "FRONTD"};
// The material whose picture shows when the background layer names arena 0.
constexpr const char* FE_BACKUP_MAT = "FRONTBACKUP";

struct FeFaceSwap {
    int front_mat[4] = {-2, -2, -2, -2}; // material of FRONT[i]: -2 not looked up yet, -1 absent
    int face_tex[4] = {-1, -1, -1, -1};  // the texture map it shows this frame, -1 its own
    int face_mode[4] = {};               // its background layer's mode; 0 also turns the picture upside down
};

// The first front-end material with this name in any letter case, -1 none.
int fe_mat_find(const FeAssets& fe, const char* name);
// Chooses this frame's pictures of the four screen materials from the scene's background layers.
void faces_update(const FeAssets& fe, const FeScene& sc, FeFaceSwap* fs);

// How the faces of one material are drawn.
constexpr float FE_GREY = 0.6f;
struct FeLook {
    int map = -1; // the texture map to show, -1 none; drawn textured only when its upload exists
    int mirror_u = 0, mirror_v = 0;
    float rgb[3] = {FE_GREY, FE_GREY, FE_GREY}; // the colour when drawn untextured
};

// A model names at most this many materials; a face's `mat` counts them from 1.
constexpr int FE_MODEL_MATS = 64;
// The model has a texture coordinate for every vertex.
bool fe_has_uv(const Model& m);
// The front-end material named exactly (letter case counts) by the model's material slot k, -1 none.
int fe_model_mat(const FeAssets& fe, const Model& m, int k);
// The look of front-end material mat (-1: none) on a model with or without texture coordinates.
FeLook fe_mat_look(const FeAssets& fe, int mat, bool has_uv, const FeFaceSwap& fs);
FeLook fe_face_look(const FeAssets& fe, const Model& m, const Face& f, const FeFaceSwap& fs);
// A vertex's texture coordinates as the look shows them.
void fe_look_uv(const FeLook& l, const Vec2& uv, float out[2]);

// fe_model_mat for every model and slot, resolved once for a set of assets: the name search is too slow to
// repeat for every model of every frame.
struct FeMatIndex {
    int16_t mat[256][FE_MODEL_MATS + 1];
};
void fe_mat_index(const FeAssets& fe, FeMatIndex* out);
inline int fe_index_mat(const FeMatIndex& x, int model, int k) {
    return model >= 0 && model < 256 && k >= 0 && k <= FE_MODEL_MATS ? x.mat[model][k] : -1;
}

// The picture of a texture map for upload: each pixel c becomes pal[c], opaque, except that colour 0 is
// transparent when key0 is set. Empty (w = 0) for a map without pixels, or whose pixel block does not hold
// all its rows.
TexImage fe_map_image(const Pixmap& pm, const Rgb* pal, bool key0);

} // namespace zv
