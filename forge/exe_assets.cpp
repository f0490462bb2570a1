// The demo front-end assets and REVUR.EXE: the model, material and texture map files of the menus, their
// palette and background, the credits font sheet, and the program file with the strats.
#include "exe_assets.h"

#include "arena_look.h"
#include "content.h"
#include "exe_image.h"
#include "formats.h"

#include <cmath>
#include <cstdio>

namespace zvforge {

namespace {

// Builds the menus' models, materials, maps, palette and background in memory and registers them
// with the data set, then adds the program file. forge_fe3d drives it all: the two file writers
// turn descriptions into chunks, while the picture helpers return one palette index per pixel. The
// pieces meet by name, so a material's colour map has to match the name of a map packed into
// demo.pix. Their indices take their colours from the palette that is also stored as demo.pal.
constexpr uint32_t ID_END = 0, ID_MATERIAL = 4, ID_MATERIAL_INDEX = 22, ID_VERTICES = 23, ID_VERTEX_UV = 24,
                   ID_FACE_MATERIAL = 26, ID_COLOUR_MAP_REF = 28, ID_FACES = 53, ID_MODEL = 54;

// Fills a picture from one band of 32 palette entries, so band must stay within 0 to 7 for the
// index to fit a byte. Kind 0 is a checkerboard of 8-pixel squares with a diagonal ramp, 1 a ramp
// from top to bottom, anything else an XOR weave. Pixel (9, 3) of kind 0 in band 4 gives 16 + 12 =
// 28, stored as 128 + 28 = 156.
Bytes pattern(int w, int h, int band, int kind) {
    Bytes px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = kind == 0   ? ((x / 8 + y / 8) & 1) * 16 + (x + y) % 16
                    : kind == 1 ? (y * 31) / h
                                : (x ^ y) & 31;
            px[size_t(y) * w + x] = uint8_t(band * 32 + (v & 31));
        }
    return px;
}

// The credits font sheet: small letters in rows 0-15 (16 wide), big letters in rows 19-36 (20 wide),
// big digits in rows 36-53 (24 wide), small digits in rows 56-71 (16 wide).
Bytes font_sheet(int w, int h) {
    Bytes px(size_t(w) * h, 0);
    auto draw = [&](int glyph, int x0, int y0, int cell_w, int cell_h, uint8_t colour) {
        const uint8_t* g = fe_glyph(glyph);
        // Whole-pixel scaling of the 5 x 7 face; the divisors 6 and 8 leave a gap beside and below
        // the glyph. A 20 x 17 cell gives 3 x 2 blocks, so the letter covers 15 x 14 pixels.
        int sx = cell_w / 6, sy = cell_h / 8;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (g[r] & (16 >> c))
                    for (int dy = 0; dy < sy; ++dy)
                        for (int dx = 0; dx < sx; ++dx) {
                            int x = x0 + 1 + c * sx + dx, y = y0 + r * sy + dy;
                            // Clips at the right and bottom edges only, so x0 and y0 must not be
                            // negative.
                            if (x < w && y < h) px[size_t(y) * w + x] = colour;
                        }
    };
    // The steps of 16 and 20 must agree with the source columns and widths fe_data_image writes at
    // FONT_TABLE; changing one side alone would cut letters in the wrong place.
    for (int k = 0; k < 26; ++k) {
        draw(k, 16 * k, 0, 16, 16, 31);
        draw(k, 20 * k, 19, 20, 17, 95);
    }
    for (int d = 0; d < 10; ++d) {
        draw(26 + d, 24 * d, 37, 24, 17, 159);
        draw(26 + d, 16 * d, 56, 16, 16, 31);
    }
    return px;
}

} // namespace

// Each chunk's payload is built in p, which is emptied before the next so nothing carries over.
// Numbers are big-endian, unlike the little-endian program file, and each list is preceded by its
// count.
Bytes fe_model_file(const std::vector<FeMesh>& meshes) {
    ByteWriter w;
    for (const FeMesh& m : meshes) {
        ByteWriter p;
        p.u16be(0).cstr(m.name);
        put_chunk(w, ID_MODEL, p.b);
        p = {};
        p.u32be(uint32_t(m.verts.size()));
        for (auto& v : m.verts) p.f32be(v[0]).f32be(v[1]).f32be(v[2]);
        put_chunk(w, ID_VERTICES, p.b);
        // A mesh without coordinates gets no such chunk at all, rather than one with a count of
        // zero.
        if (!m.uvs.empty()) {
            p = {};
            p.u32be(uint32_t(m.uvs.size()));
            for (auto& t : m.uvs) p.f32be(t[0]).f32be(t[1]);
            put_chunk(w, ID_VERTEX_UV, p.b);
        }
        p = {};
        p.u32be(uint32_t(m.faces.size()));
        for (auto& f : m.faces) p.u16be(f[0]).u16be(f[1]).u16be(f[2]).u16be(1).u8(0);
        put_chunk(w, ID_FACES, p.b);
        p = {};
        p.u32be(uint32_t(m.mats.size()));
        for (auto& name : m.mats) p.cstr(name);
        put_chunk(w, ID_MATERIAL_INDEX, p.b);
        p = {};
        p.u32be(uint32_t(m.face_mats.size())).u32be(2);
        for (uint16_t k : m.face_mats) p.u16be(k);
        put_chunk(w, ID_FACE_MATERIAL, p.b);
    }
    // One end chunk closes the whole file, not each mesh, so an empty list still yields a
    // terminated file.
    put_chunk(w, ID_END, {});
    return w.b;
}

Bytes fe_material_file(const std::vector<FeMaterialDesc>& mats) {
    ByteWriter w;
    for (const FeMaterialDesc& m : mats) {
        ByteWriter p;
        p.u8(m.r).u8(m.g).u8(m.b).u8(255).f32be(0.4f).f32be(0.7f).f32be(0.1f).f32be(20.0f).u16be(0);
        for (int k = 0; k < 24; ++k) p.u8(0);
        p.u8(0).u8(32).cstr(m.name);
        put_chunk(w, ID_MATERIAL, p.b);
        // The reference holds just the map's name and not the material's, so it has to follow its
        // own material directly.
        if (!m.colour_map.empty()) {
            ByteWriter r;
            r.cstr(m.colour_map);
            put_chunk(w, ID_COLOUR_MAP_REF, r.b);
        }
    }
    put_chunk(w, ID_END, {});
    return w.b;
}

void forge_fe3d(DataSet& ds) {
    const std::string dir = "revur/frontend/";
    ds.add(dir + "crshipl1.dat", fe_model_file(fe_demo_meshes()), VEKTRA);

    std::vector<FeMaterialDesc> mats = {{"CRATE", 200, 150, 90, "crate"},
                                        {"GOLD", 230, 190, 40, ""},
                                        {"SHIPSKIN", 180, 180, 200, "hull"},
                                        {"CANOPY", 40, 80, 200, ""},
                                        {"PLANET", 90, 140, 220, "planet"},
                                        {"STAND", 120, 120, 140, ""},
                                        {"FRAME", 200, 170, 60, ""},
                                        {"RINGGLOW", 120, 200, 255, ""},
                                        {"FONT", 255, 255, 255, "font"},
                                        {"FONTLIT", 255, 255, 255, "fontlit"},
                                        {"FRONTA", 255, 255, 255, "screen"},
                                        {"FRONTB", 255, 255, 255, "screen"},
                                        {"FRONTC", 255, 255, 255, "screen"},
                                        {"FRONTD", 255, 255, 255, "screen"},
                                        {"FRONTBACKUP", 255, 255, 255, "backup"}};
    for (int a = 0; a < ARENAS; ++a) {
        char name[16], map[16];
        snprintf(name, sizeof name, "ARENA%d", a % 100); // the bound tells the compiler the name fits
        snprintf(map, sizeof map, "arena%d", a % 100);
        mats.push_back({name, 255, 255, 255, map});
    }
    // The fighters stand untextured in their banks' colours, under the material names of their parts.
    for (const char* family : {"BANK", "2BANK", "FBANK", "TXBANK"})
        for (int bank = 1; bank <= 8; ++bank) {
            Colour c = bank_colour(bank);
            // The family's first letter picks the shade: TXBANK 0.8, FBANK 0.9, BANK and 2BANK
            // full. The casts below drop fractions, so a channel of 255 becomes 229 for FBANK.
            float k = family[0] == 'T' ? 0.8f : family[0] == 'F' ? 0.9f : 1.0f;
            mats.push_back(
                {family + std::to_string(bank), uint8_t(c.r * k), uint8_t(c.g * k), uint8_t(c.b * k), ""});
        }
    ds.add(dir + "demo.mat", fe_material_file(mats), VEKTRA);

    Bytes maps;
    // Appends each map to one buffer, which becomes the single file demo.pix. No palette is passed
    // here, unlike for back1 and text below. The size given must be the one px was drawn with.
    auto add_map = [&](const std::string& name, int w, int h, const Bytes& px) {
        Bytes f = pixelmap_file(name, w, h, px);
        maps.insert(maps.end(), f.begin(), f.end());
    };
    add_map("crate", 64, 64, pattern(64, 64, 4, 0));
    add_map("hull", 64, 64, pattern(64, 64, 0, 2));
    add_map("planet", 64, 64, pattern(64, 64, 3, 1));
    add_map("screen", 64, 64, pattern(64, 64, 5, 2));
    add_map("backup", 64, 64, pattern(64, 64, 7, 0));
    add_map("font", FONT_SHEET_W, FONT_SHEET_H, fe_font_sheet(false));
    add_map("fontlit", FONT_SHEET_W, FONT_SHEET_H, fe_font_sheet(true));
    for (int a = 0; a < ARENAS; ++a)
        add_map("arena" + std::to_string(a), 64, 48, fe_arena_picture(a, 64, 48));
    ds.add(dir + "demo.pix", maps, VEKTRA);

    Palette pal = fe_demo_palette();
    ds.add(dir + "demo.pal", palette_file("demo", pal), VEKTRA);
    ds.add(dir + "back1.pix", pixelmap_file("back1", 320, 240, fe_background(320, 240), &pal), VEKTRA);
    ds.add(dir + "text.pix", pixelmap_file("text", 640, 72, font_sheet(640, 72), &pal), VEKTRA);

    std::string err;
    // A failed assembly or layout returns an empty image, so the message must be checked before
    // pe_file wraps it. On failure the assets added above stay registered and only the program
    // file is left out.
    ExeImage img = fe_data_image(fe_demo_strats(), &err);
    if (!err.empty()) {
        fprintf(stderr, "zvforge: demo strats: %s\n", err.c_str());
        return;
    }
    // A DOS installation has the program too: its ladder map reads the planet descriptions from it.
    ds.add_loose("REVUR.EXE", pe_file(img, EXE_BSS), BOTH);
}

} // namespace zvforge
