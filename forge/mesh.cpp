/*
 * Builds triangle meshes out of tapered boxes, ellipsoids and flat rectangles, and turns finished
 * meshes into the bytes of a model file. The shape functions append to the Mesh they are given, so
 * one mesh can hold many shapes. Each looks up its material number first, then adds vertices and
 * joins the returned indices into triangles. Corner order decides which way a face points:
 * counterclockwise seen from outside.
 */
#include "mesh.h"

#include "formats.h"

#include <cmath>

namespace zvforge {

namespace {
constexpr uint32_t ID_FILE_INFO = 18, ID_MATERIAL_INDEX = 22, ID_VERTICES = 23, ID_VERTEX_UV = 24,
                   ID_FACE_MATERIAL = 26, ID_FACES = 53, ID_OLD_MODEL_2 = 54, ID_END = 0;
constexpr float PI = 3.14159265f;
} // namespace

// Returns the number of a material name, adding the name if it is new. Numbers count from 1, so
// the first name added gets 1 and a repeated name gets its earlier number.
uint16_t Mesh::mat(const std::string& m) {
    for (size_t i = 0; i < mats.size(); ++i)
        if (mats[i] == m) return uint16_t(i + 1);
    mats.push_back(m);
    return uint16_t(mats.size());
}

// Pushes one u and one v for each vertex, which keeps uv exactly twice as long as verts. The
// returned index counts from 0 and has 16 bits, so a mesh must stay within 65536 vertices.
uint16_t Mesh::vert(V3 p, float u, float v) {
    verts.push_back(p);
    uv.push_back(u);
    uv.push_back(v);
    return uint16_t(verts.size() - 1);
}

// Corners go round the edge in order. The cut runs from a to c, and both halves keep the winding
// of the four corners.
void Mesh::quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t m) {
    tris.push_back({{a, b, c}, m});
    tris.push_back({{a, c, d}, m});
}

// The half extents hx0, hy0 belong to the end at z0 and hx1, hy1 to the end at z1, which may lie
// below z0. The texture wraps once round the sides, a quarter each: with u from 0 to 1, side 2
// covers 0.5 to 0.75.
void add_taper(Mesh& m, float cx, float cy, float z0, float z1, float hx0, float hy0, float hx1, float hy1,
               const Paint& paint) {
    uint16_t side = m.mat(paint.side), cap = m.mat(paint.cap);
    // Four sides, each with its own vertices so that texture coordinates can differ per side.
    const float sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
    for (int s = 0; s < 4; ++s) {
        int t = (s + 1) % 4;
        float ua = paint.u0 + (paint.u1 - paint.u0) * float(s) / 4,
              ub = paint.u0 + (paint.u1 - paint.u0) * float(s + 1) / 4;
        uint16_t a = m.vert({cx + sx[s] * hx0, cy + sy[s] * hy0, z0}, ua, paint.v1);
        uint16_t b = m.vert({cx + sx[t] * hx0, cy + sy[t] * hy0, z0}, ub, paint.v1);
        uint16_t c = m.vert({cx + sx[t] * hx1, cy + sy[t] * hy1, z1}, ub, paint.v0);
        uint16_t d = m.vert({cx + sx[s] * hx1, cy + sy[s] * hy1, z1}, ua, paint.v0);
        // With z1 below z0 the same corner order would turn the sides inward, so it is reversed.
        bool up = z1 > z0;
        if (up)
            m.quad(a, b, c, d, side);
        else
            m.quad(a, d, c, b, side);
    }
    // All corners of both caps share the middle point of the paint's rectangle, so a cap shows one
    // spot of the texture.
    float umid = (paint.u0 + paint.u1) / 2, vmid = (paint.v0 + paint.v1) / 2;
    for (int end = 0; end < 2; ++end) {
        float z = end ? z1 : z0, hx = end ? hx1 : hx0, hy = end ? hy1 : hy0;
        uint16_t q[4];
        for (int s = 0; s < 4; ++s) q[s] = m.vert({cx + sx[s] * hx, cy + sy[s] * hy, z}, umid, vmid);
        // The end at z1 faces up when it is the higher one; otherwise the end at z0 does.
        bool facing_up = (end == 1) == (z1 > z0);
        if (facing_up)
            m.quad(q[0], q[1], q[2], q[3], cap);
        else
            m.quad(q[0], q[3], q[2], q[1], cap);
    }
}

// Lays rings + 1 rows of vertices from top to bottom. Each row has SEG + 1 of them: the last
// repeats the first position but carries u1, so the texture closes without running backwards. It
// takes at least 2 rings to get any triangles.
void add_blob(Mesh& m, V3 c, float rx, float ry, float rz, const Paint& paint, int rings) {
    uint16_t side = m.mat(paint.side);
    constexpr int SEG = 8;
    std::vector<uint16_t> idx;
    for (int r = 0; r <= rings; ++r) {
        float th = PI * float(r) / float(rings); // 0 at the top
        for (int s = 0; s <= SEG; ++s) {
            float ph = 2 * PI * float(s) / SEG;
            V3 p{c.x + rx * std::sin(th) * std::cos(ph), c.y + ry * std::sin(th) * std::sin(ph),
                 c.z + rz * std::cos(th)};
            float u = paint.u0 + (paint.u1 - paint.u0) * float(s) / SEG;
            float v = paint.v0 + (paint.v1 - paint.v0) * float(r) / float(rings);
            idx.push_back(m.vert(p, u, v));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < SEG; ++s) {
            uint16_t a = idx[r * (SEG + 1) + s], b = idx[r * (SEG + 1) + s + 1];
            uint16_t d = idx[(r + 1) * (SEG + 1) + s], e = idx[(r + 1) * (SEG + 1) + s + 1];
            // The first and last rows each collapse to a point, so the triangle with two corners
            // there has no area and is left out. With 4 rings that leaves 48 triangles.
            if (r > 0) m.tris.push_back({{a, d, b}, side});
            if (r < rings - 1) m.tris.push_back({{b, d, e}, side});
        }
}

// A single face, pointing up when x1 > x0 and y1 > y0. The v coordinate runs against y: v1 lies at
// y0.
void add_plate(Mesh& m, float x0, float y0, float x1, float y1, float z, const std::string& mat, float u0,
               float v0, float u1, float v1) {
    uint16_t k = m.mat(mat);
    uint16_t a = m.vert({x0, y0, z}, u0, v1), b = m.vert({x1, y0, z}, u1, v1);
    uint16_t c = m.vert({x1, y1, z}, u1, v0), d = m.vert({x0, y1, z}, u0, v0);
    m.quad(a, b, c, d, k);
}

// Each mesh writes its name, materials, vertices, texture coordinates, faces and face materials in
// that order; one end chunk closes the whole file.
Bytes model_file(const std::vector<Mesh>& meshes) {
    ByteWriter w;
    put_chunk(w, ID_FILE_INFO, {0, 0, 0, 2, 0, 0, 0, 2});
    for (const Mesh& m : meshes) {
        ByteWriter head;
        head.u16be(0).cstr(m.name);
        put_chunk(w, ID_OLD_MODEL_2, head.b);
        ByteWriter names;
        names.u32be(uint32_t(m.mats.size()));
        for (const std::string& n : m.mats) names.cstr(n);
        put_chunk(w, ID_MATERIAL_INDEX, names.b);
        ByteWriter v;
        v.u32be(uint32_t(m.verts.size()));
        for (const V3& p : m.verts) v.f32be(p.x).f32be(p.y).f32be(p.z);
        put_chunk(w, ID_VERTICES, v.b);
        if (!m.uv.empty()) {
            ByteWriter t;
            t.u32be(uint32_t(m.uv.size() / 2));
            for (float f : m.uv) t.f32be(f);
            put_chunk(w, ID_VERTEX_UV, t.b);
        }
        ByteWriter f;
        f.u32be(uint32_t(m.tris.size()));
        for (const Mesh::Tri& t : m.tris) f.u16be(t.v[0]).u16be(t.v[1]).u16be(t.v[2]).u16be(1).u8(0);
        put_chunk(w, ID_FACES, f.b);
        // Face materials are stored packed: the reader resumes right after the entries.
        ByteWriter fm;
        fm.u32be(uint32_t(m.tris.size())).u32be(2);
        // Entries follow the order of tris, so entry i belongs to face i, and its number counts
        // from 1 into the names above.
        for (const Mesh::Tri& t : m.tris) fm.u16be(t.mat);
        put_chunk(w, ID_FACE_MATERIAL, fm.b);
    }
    put_chunk(w, ID_END, {});
    return w.b;
}

} // namespace zvforge
