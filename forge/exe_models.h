// The demo menus' models and the lettering they share with the font sheet.
#pragma once

#include "exe_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zvforge {

struct FeMesh {
    std::string name;
    std::vector<std::array<float, 3>> verts;
    std::vector<std::array<float, 2>> uvs; // empty, or one per vertex
    std::vector<std::array<uint16_t, 3>> faces;
    std::vector<uint16_t> face_mats; // per face, 1-based index into mats, 0 for none
    std::vector<std::string> mats;
};

// The font sheet of the menu lettering: a cell of FONT_CELL pixels per character from 32 on, in rows of
// FONT_COLUMNS; a character tile is GLYPH_SIZE world units square.
constexpr int FONT_CELL = 16, FONT_COLUMNS = 16, FONT_SHEET_W = 256, FONT_SHEET_H = 128;
constexpr float GLYPH_SIZE = 0.1f;

// The 5 x 7 face of a character from 32 to 96 (bit 4 leftmost, seven rows), null for others.
const uint8_t* fe_menu_glyph(int c);

// The front-end meshes of the demo, each named as its object type (exe_types.h).
std::vector<FeMesh> fe_demo_meshes();

} // namespace zvforge
