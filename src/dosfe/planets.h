// The ladder's planet map: the scene of the fighters' planets around their sun, the materials it is shaded
// with, the small software renderer that draws it into the 8-bit page, and the map screen itself.
#pragma once

#include "assets/model.h"
#include "core/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

struct DosMenus;

struct DosFeRevur;

// A material of the DOS game's table; the renderer reads ka, kd, base and range.
struct DosMat_ {
    const char* name;
    uint8_t colour[3];
    uint8_t opacity;
    float ka, kd, ks, power;
    uint16_t flags;
    int base, range;
};
constexpr int DOS_MAT_COUNT = 110;
extern const DosMat_ DOS_MATERIALS[DOS_MAT_COUNT];
// The first entry named `name`, or null.
const DosMat_* mat_find(const char* name);

// The scene, loaded once and kept for the run.
constexpr int PM_MAX = 24;        // meshes read
constexpr int PM_ACTORS = 15;     // actor l is mesh 14 - l
constexpr int PM_ORBITS = 10;     // actors 0 to 9 circle the sun
constexpr int PM_FIXED_MESH = 15; // drawn unrotated when the scene has it
constexpr int PDESC_COUNT = 9, PDESC_LEN = 256, PTEX_SIZE = 256;

// Loads the scene, the sun's texture and the descriptions once; later calls return at once. The result is
// menus.planets.mesh_count.
int planets_load(DosMenus& menus);
// Forgets the scene so the next planets_load reads it again.
void planets_free(DosMenus& menus);
// The meshes of a "planets.dat" image with their centres and normals; the number read.
int planets_parse(DosMenus& menus, const uint8_t* d, size_t n);
// The nine descriptions from a REVUR.EXE image: 256-byte blocks from the first "Vulkara  :" that leaves
// room for all nine; 0 (and empty texts) without it.
int pdesc_find(DosMenus& menus, const uint8_t* d, size_t n);

// Sizes the renderer's per-vertex scratch for the scene's largest mesh and looks up each mesh's materials.
void planets_reserve(DosMenus& menus);

// A vertex ready to rasterise: screen position, distance from the camera, and the shade (a) or the
// texture coordinates (a, b).
struct PV {
    float x, y, z, a, b;
};
// One vertex of the actor being drawn: where it lands, its light, whether it is in view.
struct DrawnVertex {
    PV p;
    float light;
    bool vis;
};
enum : int { TRI_SHADE = 0, TRI_TEXTURE = 1 };
// One triangle into menus.pages.drawing with the depth test against menus.planets.depth. Mode TRI_SHADE
// writes base + the shade into `range` entries; TRI_TEXTURE the sun's texel, or only the depth when there is
// no texture.
void tri(DosMenus& menus, const PV& p0, const PV& p1, const PV& p2, int mode, int base, int range);

// The camera: its position and its yaw as sine and cosine.
struct PlanetCam {
    float x = 0, y = 0, z = 0;
};
struct Yaw {
    float s = 0, c = 1;
};
// A point in view: screen position and depth; false when it lies outside the depth range.
bool planet_project(const PlanetCam& cam, const Yaw& R, Vec3 p, PV* out);
// Draws actors 0 to 14 with vis[l] set (their orbit angles rot[0..9] in degrees) and mesh 15.
void planets_render(DosMenus& menus, const float* rot, const uint8_t* vis, const PlanetCam& cam,
                    const Yaw& R);

// The map: planet j stands for fighter j + 1 and is actor ACTOR[j].
constexpr int PLANET_COUNT = 9, FINAL_PLANET = 8;
constexpr int ORDER[PLANET_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int ACTOR[PLANET_COUNT] = {2, 4, 3, 5, 1, 6, 7, 8, 0};
// The map's camera: it eases toward the selected planet and the chosen distance.
constexpr float ZOOM_OPEN = 5.0f;
struct PlanetView {
    Vec3 aim;               // the point the camera turns to; the sun's centre when the map opens
    float dist = ZOOM_OPEN; // its distance
    float zoom = ZOOM_OPEN; // the distance chosen
    float theta = 0;        // the yaw in degrees, which also turns the backdrop
    PlanetCam cam;
    Yaw yaw;
};
// One frame of `n` animation steps: the orbits go on, the camera eases toward planet `sel`.
void planet_view_step(DosMenus& menus, PlanetView& m, int sel, uint32_t n);
// Clears the depth buffer and draws the scene as the view sees it (vis: the actors shown).
void planet_draw(DosMenus& menus, const PlanetView& m, const uint8_t* vis);

// The selection after a Left (dir +1) or Right (dir -1) from planet `sel`: the next planet of 0 to 7 round
// the circle whose fighter is not beaten; the final opponent's planet never moves.
int planet_step(int sel, int dir, unsigned beaten);
// The planet the map opens on for the default opponent.
int planet_first(int def);
// The map screen: the fighter picked, or `def` when left with Escape.
int planet_screen(DosMenus& menus, int def);

// The ladder's step: the default opponent (moving past the player's own fighter) and the fight request.
int ladder_default(DosMenus& menus);
void ladder_request(DosMenus& menus, DosFeRevur* out);

} // namespace zv
