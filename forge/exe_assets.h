// The 3D menus' archive assets (models, materials, texture maps, palette, background, credits font)
// and the demo REVUR.EXE, registered with the data set.
#pragma once

#include "dataset.h"
#include "exe_models.h"
#include "formats.h"

#include <array>
#include <string>
#include <vector>

namespace zvforge {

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

// The menus' pictures (exe_pictures.cpp): palette, background, the lettering's font sheet in its plain or
// highlight face, and an arena's small view, all in the front-end palette.
Palette fe_demo_palette();
Bytes fe_background(int w, int h);
Bytes fe_font_sheet(bool lit);
Bytes fe_arena_picture(int arena, int w, int h);

} // namespace zvforge
