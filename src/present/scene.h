// The fight scene's decisions, kept apart from the GL calls that carry them out: how each face is shaded
// and textured, where texture coordinates land in a tiled sheet, the poses of the fighters, the blob
// shadow, the background panorama, the view matrix and the light. The GL layer only feeds these to the
// driver.
#pragma once

#include "assets/ani.h"
#include "assets/model.h"
#include "core/types.h"
#include "present/shading.h"

#include <string_view>
#include <vector>

namespace zv {

struct Fighter;
struct Revur;
struct ExeData;

// What is needed to place one fighter.
struct Pose {
    const AniFrame* fr = nullptr; // null: draw nothing
    float wx = 0, wy = 0, wz = 0; // root position, z up
    float yaw = 0;                // degrees about z
    float sx = 0, sy = 0;         // ground point of the pelvis, where the shadow goes
    int flash = 0;                // hit flash counter
    float head = 0;               // extra head turn in degrees
};

// The fight's fighter i, read from the bout.
Pose game_pose(const Revur& f, int i);
// The model viewer's fighter at side -1 or 1, from its clip and animation time.
Pose viewer_pose(const Fighter& f, int side);

// A fighter draws at most this many parts, each placed by its own bone.
constexpr int DRAW_PARTS = 16;
constexpr int HEAD_PART = 14;

// Where a face's texture coordinates come from.
enum : int {
    FT_NONE = 0, // untextured
    FT_MESH = 1, // the mesh's own coordinates in its tile of the bound texture
    FT_SKIN = 2, // one sample point of the fighter's sheet for every vertex
    FT_GEN = 3,  // the generated skin texture, planar coordinates
};

// Everything a face's class depends on besides its material name.
struct FaceEnv {
    int draw_mode = DM_TEX;
    int dos = 0;
    int floor_pass = 0;
    int arena_detail = 2;
    int has_uv = 0; // the mesh has a coordinate for every vertex
    int tex = 0;    // a texture is bound for the mesh
    int tile = 0;   // the part index
    int skin_mask = 0;
    int skin_neck = 0;
    int gen_tex = 0; // the neck bank has a generated texture
    int bank_scale = 100;
    int bank_tex = 1;
    int bank0 = 10;
    const Material* mats = nullptr;
    int nmats = 0;
    const Rgb* pal = nullptr;
};

// How the faces of one material are drawn.
struct FaceClass {
    Shade sh;
    int tex = FT_NONE;
    int bank = 0;             // skin faces: the bank whose sample they take
    int hl = 0;               // the two-texture highlight is on
    float rgb[3] = {1, 1, 1}; // SH_GL: the material colour; SH_FLAT: the palette colour
};

FaceClass classify_face(const char* name, const FaceEnv& env);

// Unit vertex normals (3 floats a vertex) of a mesh: the sums of the unit normals of the faces that use each
// vertex, normalised. Faces with a vertex index out of range are left out. The buffer only ever grows, so a
// renderer that keeps it allocates nothing once it has seen its largest mesh.
void vertex_normals(const Model& m, std::vector<float>* buf);

// The largest axis (0 x, 1 y, 2 z) of a normal by magnitude; ties go to the lower axis.
int major_axis(const float n[3]);
// Planar coordinates of a vertex for the generated skin: the two coordinates off the major axis, times 9.
void planar_uv(const Vec3& v, int axis, float out[2]);
// A mesh coordinate moved into tile `tile` of a 4 x 4 tiled texture, clamped half a texel inside it.
void tile_uv(float u, float v, int tile, float out[2]);

// The blob shadow: a shadow mesh vertex flattened onto the ground under the pelvis.
constexpr float SHADOW_SCALE = 1.6f, SHADOW_Z = 0.003f, SHADOW_MIN_WZ = -0.05f, SHADOW_ALPHA = 0.45f;
void shadow_vertex(const Vec3& v, float sx, float sy, float out[3]);
bool shadow_drawn(size_t shadow_verts, const Pose& p);

// The panorama: 5 rows in eye space, each with both ends (x = -400 and 400), and the rows' texture
// coordinates for a camera yaw and pitch in degrees.
struct PanoVert {
    float x, y, z, u, v;
};
constexpr int PANO_ROWS = 5;
void panorama_band(float yaw_deg, float pitch_deg, PanoVert out[PANO_ROWS][2]);

// The model viewer's background: window fractions (from the bottom) and texture coordinates.
struct ViewerBg {
    float y0, y1; // bottom and top of the quad, window fractions
    float u0, u1; // horizontal texture coordinates left and right
};
ViewerBg viewer_background(float pitch, float view_yaw, float aspect);

// A column-major look-at rotation with z up, followed by a translation by the negated eye.
void look_at_matrix(const float eye[3], const float dir[3], float out[16]);
// A direction carried into eye space by a column-major view matrix, normalised.
void to_eye(const float view[16], const float w[3], float out[3]);
// The 3 x 3 part of a column-major modelview matrix as the row-vector matrix that shade_l takes.
void normal_matrix(const float mv[16], float m[3][3]);

// The light: strength and world direction for the arena. exe: the program's loaded data section or null.
constexpr float DOS_LIGHT_DIR[3] = {0.74235f, -0.34622f, 0.57358f};
float light_strength(bool dos, const ExeData* exe, int arena);
// The DOS light's world direction: "x,y,z" from the text when it parses, else the default.
void dos_light_dir(const char* text, float out[3]);

} // namespace zv
