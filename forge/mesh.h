// Meshes for the demo data: simple solids built in a part's own frame, and the chunk files that hold them.
#pragma once

#include "byte_writer.h"

#include <string>
#include <vector>

namespace zvforge {

struct V3 {
    float x = 0, y = 0, z = 0;
};

struct Mesh {
    std::string name;
    std::vector<V3> verts;
    std::vector<float> uv; // u, v per vertex; empty for meshes without texture coordinates
    struct Tri {
        uint16_t v[3];
        uint16_t mat; // 1-based index into mats, 0 for none
    };
    std::vector<Tri> tris;
    std::vector<std::string> mats;

    // The 1-based index of a material name, added on first use.
    uint16_t mat(const std::string& m);
    // A quad a-b-c-d (counter-clockwise seen from outside) as two triangles.
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t m);
    uint16_t vert(V3 p, float u, float v);
};

// How the faces of one solid are coloured: the material of its sides, its top and bottom caps, and the
// texture rectangle (within the part's 64 x 64 tile, 0..1) that its sides map onto.
struct Paint {
    std::string side, cap;
    float u0 = 0.1f, v0 = 0.1f, u1 = 0.9f, v1 = 0.9f;
};

// A tapered box from z0 to z1 along the part's z axis: half sizes (hx0, hy0) at z0 and (hx1, hy1) at z1,
// centred on (cx, cy).
void add_taper(Mesh& m, float cx, float cy, float z0, float z1, float hx0, float hy0, float hx1, float hy1,
               const Paint& paint);
// An octagonal ellipsoid-like solid around a centre, for heads, fists and joints.
void add_blob(Mesh& m, V3 c, float rx, float ry, float rz, const Paint& paint, int rings = 4);
// A flat horizontal rectangle at height z facing up, textured over [u0, u1] x [v0, v1].
void add_plate(Mesh& m, float x0, float y0, float x1, float y1, float z, const std::string& mat, float u0 = 0,
               float v0 = 0, float u1 = 1, float v1 = 1);

// A model file: one mesh chunk group per mesh, closed by an end chunk.
Bytes model_file(const std::vector<Mesh>& meshes);

} // namespace zvforge
