// The 3D menus' archive assets (models, materials, texture maps, palette, background, credits font)
// and the demo REVUR.EXE, registered with the data set.
#pragma once

#include "dataset.h"

#include <array>
#include <string>
#include <vector>

namespace zvforge {

struct FeMesh {
    std::string name;
    std::vector<std::array<float, 3>> verts;
    std::vector<std::array<float, 2>> uvs; // empty, or one per vertex
    std::vector<std::array<uint16_t, 3>> faces;
    std::vector<uint16_t> face_mats; // per face, index into mats
    std::vector<std::string> mats;
};

struct FeMaterialDesc {
    std::string name;
    uint8_t r, g, b;
    std::string colour_map; // empty for none
};

// A mesh file of the chunk format: per mesh its name, vertices, coordinates, faces, material names
// and face materials, closed by an end chunk.
Bytes fe_model_file(const std::vector<FeMesh>& meshes);
// A material file: one material chunk per entry, each followed by its colour map reference.
Bytes fe_material_file(const std::vector<FeMaterialDesc>& mats);

// The front-end meshes of the demo, whose names are those of the first object types.
std::vector<FeMesh> fe_demo_meshes();

} // namespace zvforge
