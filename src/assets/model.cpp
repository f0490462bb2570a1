// Meshes and materials from chunk files. Both readers stop quietly at the first thing they cannot use
// and return what they have read so far.
#include "assets/model.h"

#include "assets/chunk.h"
#include "core/bytes.h"
#include "core/names.h"

namespace zv {

// A FID_OLD_MODEL_2 chunk opens the next slot of out, and the mesh chunks after it fill the slot
// opened last, so chunk order decides which model gets the data. The result counts opened slots;
// when bad data ends the read, the last one may be only partly filled.
int model_load_all(const uint8_t* d, size_t n, Model* out, int max) {
    if (!d || n < 8) return 0;
    int started = 0;
    Chunk c;
    // The position stays 64-bit because a chunk's end may lie past the file; it is compared with n
    // before it is narrowed to size_t.
    for (uint64_t at = 0; at < n && chunk_at(d, n, size_t(at), &c); at = chunk_next(d, n, c)) {
        const size_t pl = c.payload;
        const uint32_t count = rd32be(d, n, pl);
        if (c.id == FID_OLD_MODEL_2) {
            if (started == max) return started;
            Model& m = out[started++];
            model_free(&m);
            rd_str(d, n, pl + 2, m.name, sizeof m.name);
            continue;
        }
        bool mesh_chunk = c.id == FID_VERTICES || c.id == FID_VERTEX_UV || c.id == FID_FACES ||
                          c.id == FID_FACE_MATERIAL || c.id == FID_MATERIAL_INDEX;
        if (!mesh_chunk) continue;
        // Mesh data ahead of the first model header has no slot to go to and ends the read.
        if (started == 0) return 0;
        Model& m = out[started - 1];
        switch (c.id) {
        case FID_VERTICES:
            // The count comes from the file, so it is checked against the bytes present before
            // resize allocates. The product is 64-bit: 0x20000000 vertices need 0x180000000 bytes,
            // which 32 bits would cut to 0x80000000.
            if (!fits(n, pl + 4, 12 * uint64_t(count))) return started;
            m.verts.resize(count);
            for (uint32_t i = 0; i < count; ++i) {
                size_t v = pl + 4 + 12 * size_t(i);
                m.verts[i] = {rdfbe(d, n, v), rdfbe(d, n, v + 4), rdfbe(d, n, v + 8)};
            }
            break;
        case FID_VERTEX_UV:
            if (!fits(n, pl + 4, 8 * uint64_t(count))) return started;
            m.uvs.resize(count);
            for (uint32_t i = 0; i < count; ++i) {
                size_t v = pl + 4 + 8 * size_t(i);
                m.uvs[i] = {rdfbe(d, n, v), rdfbe(d, n, v + 4)};
            }
            break;
        case FID_FACES:
            if (!fits(n, pl + 4, 9 * uint64_t(count))) return started;
            // New faces start with mat 0, so a FID_FACE_MATERIAL chunk takes effect only when it
            // comes after this one.
            m.faces.assign(count, Face{});
            for (uint32_t i = 0; i < count; ++i) {
                size_t f = pl + 4 + 9 * size_t(i);
                Face& face = m.faces[i];
                for (int k = 0; k < 3; ++k) face.v[k] = rd16be(d, n, f + 2 * k);
                face.smooth = rd16be(d, n, f + 6);
                face.flags = d[f + 8];
            }
            break;
        case FID_FACE_MATERIAL:
            if (!fits(n, pl + 8, 2 * uint64_t(count))) return started;
            // Entries beyond the last face are ignored, and faces without an entry keep the mat
            // they have.
            for (size_t i = 0; i < count && i < m.faces.size(); ++i)
                m.faces[i].mat = rd16be(d, n, pl + 8 + 2 * i);
            break;
        case FID_MATERIAL_INDEX: {
            if (count > 64) return started;
            m.mats.assign(count, std::string());
            size_t s = pl + 4;
            for (uint32_t i = 0; i < count; ++i) {
                char name[32];
                // The returned position is where the next name starts, so the names are read back
                // to back.
                s = rd_str(d, n, s, name, sizeof name);
                m.mats[i] = name;
            }
            break;
        }
        }
    }
    return started;
}

void model_free(Model* m) {
    *m = Model{};
}

int material_load_all(const uint8_t* d, size_t n, Material* out, int max) {
    if (!d) return 0;
    int count = 0;
    Chunk c;
    for (uint64_t at = 0; at < n && chunk_at(d, n, size_t(at), &c); at = chunk_next(d, n, c)) {
        const size_t pl = c.payload;
        if (c.id == FID_MATERIAL_OLDEST) {
            // A full array ends the read only when a further material turns up, so the last one
            // stored can still receive its colour map.
            if (count == max) return max;
            Material& m = out[count++];
            m = Material{};
            m.r = rd8(d, n, pl);
            m.g = rd8(d, n, pl + 1);
            m.b = rd8(d, n, pl + 2);
            m.opacity = rd8(d, n, pl + 3);
            m.ka = rdfbe(d, n, pl + 4);
            m.kd = rdfbe(d, n, pl + 8);
            m.ks = rdfbe(d, n, pl + 12);
            m.power = rdfbe(d, n, pl + 16);
            m.flags = rd16be(d, n, pl + 20);
            m.index_base = rd8(d, n, pl + 46);
            m.index_range = rd8(d, n, pl + 47);
            rd_str(d, n, pl + 48, m.name, sizeof m.name);
        } else if (c.id == FID_COLOUR_MAP_REF && count > 0) {
            rd_str(d, n, pl, out[count - 1].colour_map, sizeof out[count - 1].colour_map);
        }
    }
    return count;
}

// With duplicate names the first one wins. The pointer refers into the caller's array and lasts no
// longer than its elements.
const Material* material_find(const Material* m, int n, const char* name) {
    if (!m || !name) return nullptr;
    for (int i = 0; i < n; ++i)
        if (name_eq(m[i].name, name)) return &m[i];
    return nullptr;
}

} // namespace zv
