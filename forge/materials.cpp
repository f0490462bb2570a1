// The fight scene's material library ("revur/boutgfx/material.mat", Vektra data only; its presence is what
// tells the two editions apart). The bank families follow the palettes' banks, which start at index 10.
#include "arena_look.h"
#include "content.h"
#include "formats.h"

namespace zvforge {

namespace {

constexpr uint32_t ID_MATERIAL_OLDEST = 4, ID_COLOUR_MAP_REF = 28, ID_END = 0;

struct Mat {
    std::string name;
    float ka, kd, ks, power;
    uint16_t flags;
    int base, range;
    Colour colour = {255, 255, 255};
};

// Writes one material as a chunk: colour, four lighting factors, flags, 24 zero bytes, then
// palette base, range and name. Base and range take one byte each, so both must stay within 0 to
// 255.
void put_material(ByteWriter& w, const Mat& m) {
    ByteWriter p;
    p.u8(m.colour.r).u8(m.colour.g).u8(m.colour.b).u8(255);
    p.f32be(m.ka).f32be(m.kd).f32be(m.ks).f32be(m.power).u16be(m.flags);
    for (int i = 0; i < 24; ++i) p.u8(0);
    p.u8(uint8_t(m.base)).u8(uint8_t(m.range)).cstr(m.name);
    put_chunk(w, ID_MATERIAL_OLDEST, p.b);
    // Only a name that starts with TX gets a second chunk, written right after its material:
    // TXBANK3 refers to the texture BANK3_tex.
    if (m.name.rfind("TX", 0) == 0) {
        ByteWriter t;
        t.cstr(m.name.substr(2) + "_tex");
        put_chunk(w, ID_COLOUR_MAP_REF, t.b);
    }
}

} // namespace

void forge_materials(DataSet& ds) {
    std::vector<Mat> mats;
    const int b0 = bank0(false);
    // Number n takes the nth run of 16 palette indices, so BANK3 starts at b0 + 32, as do its
    // siblings in the other families.
    for (const char* family : {"BANK", "FBANK", "2ANK", "2BANK", "TXBANK", "TXFBANK", "TX2ANK", "TX2BANK"})
        for (int n = 1; n <= 8; ++n)
            mats.push_back({family + std::to_string(n), 0.05f, 0.3f, 0.99f, 20, 1, b0 + 16 * (n - 1), 15});
    for (const char* family : {"GFLOOR", "TXGFLOOR", "FFLOOR", "TXFFLOOR"})
        for (int n = 1; n <= 8; ++n) {
            // Both FFLOOR families get 1, GFLOOR gets 5 and TXGFLOOR gets 37, which is 5 with bit
            // 32 added.
            uint16_t flags =
                std::string(family).find("GFLOOR") == std::string::npos ? 1 : (family[0] == 'T' ? 37 : 5);
            mats.push_back(
                {family + std::to_string(n), 0.05f, 0.3f, 0.99f, 20, flags, b0 + 16 * (n - 1), 10});
        }
    mats.push_back({"SHADOW", 0.2f, 0, 0.99f, 20, 0, b0 + 16 * (B_STEEL - 1), 1, {0, 0, 0}});
    // Starts 12 entries into its bank instead of at the bank's first index.
    mats.push_back({"LASER", 0.8f, 0.2f, 0.5f, 50, 0, b0 + 16 * (B_RED - 1) + 12, 1, {255, 60, 40}});
    mats.push_back({"FLOOR_COLOUR", 0.5f, 0.3f, 0, 20, 0, b0 + 16 * (B_EARTH - 1), 8, {120, 90, 60}});
    ByteWriter w;
    for (const Mat& m : mats) put_material(w, m);
    // The empty end chunk has to come after the last material.
    put_chunk(w, ID_END, {});
    ds.add("revur/boutgfx/material.mat", w.b, VEKTRA);
}

} // namespace zvforge
