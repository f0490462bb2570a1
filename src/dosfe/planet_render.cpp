// The planet map's software renderer: each actor's vertices turned by its orbit, lit by the sun at the
// origin and projected for the camera; each face whose corners are all in view rasterised with a depth test
// straight into the 8-bit page, shaded into its material's palette ramp or textured with the sun's picture.
#include "dosfe/planets.h"

#include "dosfe/menus.h"
#include "dosfe/screen.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr float PI_F = 3.14159265358979f;
constexpr float NEAR_Z = -0.1f, FAR_Z = -150.0f;
constexpr float FOCAL = 2.4142137f, ASPECT = 1.46f;
constexpr int LAST_ROW = 198; // the bottom row stays the backdrop's
// Kept below 1 so the top shade stays inside the ramp: with a range of 16, int(0.9999 * 16) is 15,
// while a full 1 would give 16, the first entry of the next ramp.
constexpr float SHADE_MAX = 0.9999f;
// A material name the table does not know.
constexpr DosMat_ FALLBACK = {"", {}, 0, 0.55f, 0.2f, 0, 0, 0, 0, 16};

// The table is constexpr, so it is ready before this lookup runs at start-up. draw_mesh recognises
// the sun by comparing this address, not the name.
const DosMat_* const g_sun = mat_find("THESUN");
// Per mesh, the table entry of each of its material names (null: not in the table).
std::vector<const DosMat_*> g_mats[PM_MAX];

// Texture coordinate t as a texel index: trunc(t x 256) mod 256.
int wrap256(float t) {
    const float s = t * float(PTEX_SIZE);
    // Written as a negated test so that NaN also ends here; neither NaN nor a huge value may reach
    // the integer cast.
    if (!(std::fabs(s) < 1e15f)) return 0;
    // The mask wraps negative values too: -0.25 becomes -64, then 192.
    return int(static_cast<long long>(s) & (PTEX_SIZE - 1));
}

float shade_clamp(float a) {
    return a > 0 ? (a < SHADE_MAX ? a : SHADE_MAX) : 0;
}

void draw_mesh(DosMenus& menus, int k, float phi_deg, const PlanetCam& cam, const Yaw& R) {
    const Model& m = menus.planets.meshes[k];
    const size_t nv = m.verts.size();
    // A mesh is skipped when the scratch or its normals do not match its vertex count, so
    // planets_reserve must run again whenever the meshes change.
    if (nv > menus.planets.vertices.size() || menus.planets.normals[k].size() != nv) return;
    const float phi = phi_deg * PI_F / 180.0f, t = std::cos(phi), v = std::sin(phi);
    for (size_t i = 0; i < nv; ++i) {
        const Vec3 p = m.verts[i], n = menus.planets.normals[k][i];
        // A turn of 90 degrees takes (1, 0, 0) to (0, 0, -1). planet_view_step counts on this
        // direction to follow a planet, so the two must change together.
        const Vec3 pr{p.x * t + p.z * v, p.y, p.z * t - p.x * v};
        const Vec3 nr{n.x * t + n.z * v, n.y, n.z * t - n.x * v};
        const float len = std::sqrt(pr.x * pr.x + pr.y * pr.y + pr.z * pr.z);
        DrawnVertex& o = menus.planets.vertices[i];
        // The cosine between the normal and the way to the sun: at (5, 0, 0) a normal of (-1, 0,
        // 0) gives 1 and one pointing away gives -1. A vertex at the origin has no such direction
        // and gets 0.
        o.light = len > 0 ? -(nr.x * pr.x + nr.y * pr.y + nr.z * pr.z) / len : 0;
        o.vis = planet_project(cam, R, pr, &o.p);
    }
    const bool has_uv = m.uvs.size() >= nv;
    const std::vector<const DosMat_*>& mats = g_mats[k];
    for (const Face& f : m.faces) {
        if (f.v[0] >= nv || f.v[1] >= nv || f.v[2] >= nv) continue;
        const DrawnVertex &a = menus.planets.vertices[f.v[0]], &b = menus.planets.vertices[f.v[1]],
                          &c = menus.planets.vertices[f.v[2]];
        if (!a.vis || !b.vis || !c.vis) continue;
        // Face materials count from 1, so 0 or a number past the list means none.
        const DosMat_* mat = f.mat >= 1 && f.mat <= mats.size() ? mats[f.mat - 1u] : nullptr;
        PV p[3] = {a.p, b.p, c.p};
        // The sun is not lit: its corners carry texture coordinates in a and b instead of a shade.
        // Without coordinates it falls through and is shaded like other materials.
        if (mat && has_uv && mat == g_sun) {
            for (int j = 0; j < 3; ++j) p[j].a = m.uvs[f.v[j]].u, p[j].b = m.uvs[f.v[j]].v;
            tri(menus, p[0], p[1], p[2], TRI_TEXTURE, 0, 0);
            continue;
        }
        if (!mat) mat = &FALLBACK;
        const DrawnVertex* src[3] = {&a, &b, &c};
        // For PLANETS2 a light of 0.5 gives 0.5 * 0.2 + 0.55 = 0.65, which tri turns into entry 16
        // + int(10.4) = 26; the dark side stays at entry 24.
        for (int j = 0; j < 3; ++j) p[j].a = std::max(src[j]->light, 0.0f) * mat->kd + mat->ka;
        tri(menus, p[0], p[1], p[2], TRI_SHADE, mat->base, mat->range);
    }
}

} // namespace

void planets_reserve(DosMenus& menus) {
    size_t most = 0;
    for (int k = 0; k < PM_MAX; ++k) {
        // Lists past mesh_count are emptied too, since an earlier scene may have had more meshes.
        // Unknown names are stored as null below, which keeps the positions in step with the face
        // material numbers.
        g_mats[k].clear();
        if (k >= menus.planets.mesh_count) continue;
        most = std::max(most, menus.planets.meshes[k].verts.size());
        for (const std::string& name : menus.planets.meshes[k].mats)
            g_mats[k].push_back(mat_find(name.c_str()));
    }
    menus.planets.vertices.assign(most, DrawnVertex{});
}

bool planet_project(const PlanetCam& cam, const Yaw& R, Vec3 p, PV* out) {
    const float dx = p.x - cam.x, dy = p.y - cam.y, dz = p.z - cam.z;
    const float xc = R.c * dx - R.s * dz, yc = dy, zc = R.s * dx + R.c * dz;
    // The camera looks along negative z, so points in view have a negative zc; the depth handed on
    // is -zc, smaller when nearer.
    if (!(zc > FAR_Z && zc < NEAR_Z)) return false;
    // A point 1 above the view axis at distance 2.4142137 lands at 100 - 100 = 0, the top edge of
    // the page.
    const float u = -1.0f / zc;
    *out = PV{xc * u * FOCAL / ASPECT * 160.0f + 160.0f, 100.0f - yc * u * FOCAL * 100.0f, -zc, 0, 0};
    return true;
}

void tri(DosMenus& menus, const PV& p0, const PV& p1, const PV& p2, int mode, int base, int range) {
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    // Drops slivers whose inverse area would blow up, and NaN corners as well, because the test is
    // negated.
    if (!(std::fabs(area) >= 1e-6f)) return;
    const float fy0 = std::max(0.0f, std::floor(std::min({p0.y, p1.y, p2.y})));
    const float fy1 = std::min(std::ceil(std::max({p0.y, p1.y, p2.y})), float(LAST_ROW));
    const float fx0 = std::max(0.0f, std::floor(std::min({p0.x, p1.x, p2.x})));
    const float fx1 = std::min(std::ceil(std::max({p0.x, p1.x, p2.x})), float(SCR_W - 1));
    // Also true for a triangle wholly off the page, whose clamped box is empty; past this point
    // the limits fit the page and can be cast to int.
    if (!(fy0 <= fy1 && fx0 <= fx1)) return;
    // The sign lets both windings through, so no face is culled for turning its back; the depth
    // test alone decides what shows.
    const float sign = area > 0 ? 1.0f : -1.0f, inv = 1.0f / area;
    const bool textured = mode == TRI_TEXTURE, paint = !textured || !menus.planets.sun_texture.empty();
    for (int y = int(fy0); y <= int(fy1); ++y) {
        const float py = float(y) + 0.5f;
        for (int x = int(fx0); x <= int(fx1); ++x) {
            const float px = float(x) + 0.5f;
            // Each weight's numerator takes the area's sign inside the triangle and is 0 on its edges.
            const float e0 = (p1.x - px) * (p2.y - py) - (p2.x - px) * (p1.y - py);
            const float e1 = (p2.x - px) * (p0.y - py) - (p0.x - px) * (p2.y - py);
            const float e2 = (p0.x - px) * (p1.y - py) - (p1.x - px) * (p0.y - py);
            if (e0 * sign < 0 || e1 * sign < 0 || e2 * sign < 0) continue;
            const float w0 = e0 * inv, w1 = e1 * inv, w2 = e2 * inv;
            // Depth, shade and texture coordinates are all blended linearly across the screen,
            // without perspective correction.
            const float z = w0 * p0.z + w1 * p1.z + w2 * p2.z;
            const int at = y * SCR_W + x;
            // Strictly nearer wins, so where two triangles share an edge or lie at equal depth the
            // one drawn first keeps the pixel.
            if (!(z < menus.planets.depth[at])) continue;
            menus.planets.depth[at] = z;
            if (!paint) continue;
            const float a = w0 * p0.a + w1 * p1.a + w2 * p2.a;
            if (textured) {
                const float b = w0 * p0.b + w1 * p1.b + w2 * p2.b;
                menus.pages.drawing[at] =
                    menus.planets.sun_texture[size_t(wrap256(b)) * PTEX_SIZE + size_t(wrap256(a))];
            } else {
                menus.pages.drawing[at] = uint8_t(base + int(shade_clamp(a) * float(range)));
            }
        }
    }
}

void planets_render(DosMenus& menus, const float* rot, const uint8_t* vis, const PlanetCam& cam,
                    const Yaw& R) {
    for (int l = 0; l < PM_ACTORS; ++l) {
        // Actor 0 is mesh 14 and actor 14 is mesh 0; a scene with fewer meshes lacks the
        // low-numbered actors first.
        const int k = PM_ACTORS - 1 - l;
        if (k >= menus.planets.mesh_count || !vis[l]) continue;
        draw_mesh(menus, k, l < PM_ORBITS ? rot[l] : 0.0f, cam, R);
    }
    if (menus.planets.mesh_count > PM_FIXED_MESH) draw_mesh(menus, PM_FIXED_MESH, 0.0f, cam, R);
}

} // namespace zv
