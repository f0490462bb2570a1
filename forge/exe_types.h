// The object types of the demo menus: which model each type number stands for. The front-end models
// carry these types' names, and the strats spawn them by number, so both read them from here.
#pragma once

#include <string>

namespace zvforge {

enum FeType : int {
    FT_CUBE = 0,
    FT_PYRAMID = 1,
    FT_PANEL = 2, // a picture screen on the special face FRONTA
    FT_SHIP = 3,
    FT_PLANET = 4,
    FT_STAND = 5,
    FT_PANEL_B = 6, // the smaller screens on FRONTB, FRONTC and FRONTD
    FT_PANEL_C = 7,
    FT_PANEL_D = 8,
    FT_RING = 9,                  // a flat ring, under the title and the champions
    FT_FIGHTER = 10,              // FT_FIGHTER + id for the fighters 1 to 12 (the type of id 0 has no model)
    FT_GLYPH = 24,                // FT_GLYPH + c - 32 for the characters 32 to 96, in the plain face
    FT_GLYPH_LIT = FT_GLYPH + 65, // the same characters in the highlight face
    FT_NONE = 211,                // no model: actors that only hold or move others
};

constexpr int GLYPH_FIRST = 32, GLYPH_COUNT = 65;

// The model name of a type ("" for a type without a model of the demo).
std::string fe_model_name(int type);

} // namespace zvforge
