// Meshes (".dat") and material libraries (".mat") read from chunk files.
#pragma once

#include "core/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct Face {
    uint16_t v[3] = {};
    uint16_t smooth = 0;
    uint8_t flags = 0;
    uint16_t mat = 0; // index into the model's mats
};

// Counts are the array sizes. uvs may be shorter than verts (or empty) when the file says so:
// renderers must check uvs.size() before reading a vertex's coordinates.
struct Model {
    char name[32] = {};
    std::vector<Vec3> verts;
    std::vector<Vec2> uvs;
    std::vector<Face> faces;
    std::vector<std::string> mats; // at most 64 names, each at most 31 characters
    int nverts() const { return int(verts.size()); }
    int nfaces() const { return int(faces.size()); }
    int nmats() const { return int(mats.size()); }
};

struct Material {
    char name[32] = {};
    uint8_t r = 0, g = 0, b = 0;
    uint8_t opacity = 0;
    float ka = 0, kd = 0, ks = 0;
    float power = 0;
    uint16_t flags = 0;
    uint8_t index_base = 0, index_range = 0;
    char colour_map[32] = {};
};

int model_load_all(const uint8_t* d, size_t n, Model* out, int max);
void model_free(Model* m);
int material_load_all(const uint8_t* d, size_t n, Material* out, int max);
const Material* material_find(const Material* m, int n, const char* name);

} // namespace zv
