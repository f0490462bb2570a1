// The demo front-end assets and REVUR.EXE: simple lit meshes for the menu objects, their materials
// and texture maps, a palette, a background and the credits font sheet.
#include "exe_assets.h"

#include "content.h"
#include "exe_image.h"
#include "formats.h"

#include <cmath>
#include <cstdio>

namespace zvforge {

namespace {

constexpr uint32_t ID_END = 0, ID_MATERIAL = 4, ID_MATERIAL_INDEX = 22, ID_VERTICES = 23, ID_VERTEX_UV = 24,
                   ID_FACE_MATERIAL = 26, ID_COLOUR_MAP_REF = 28, ID_FACES = 53, ID_MODEL = 54;

FeMesh box(const std::string& name, float sx, float sy, float sz, const std::string& mat) {
    FeMesh m;
    m.name = name;
    m.mats = {mat};
    // Four vertices per side so that every side carries the whole texture.
    const int axes[6][3] = {{0, 1, 2}, {0, 1, 2}, {1, 2, 0}, {1, 2, 0}, {2, 0, 1}, {2, 0, 1}};
    const float half[3] = {sx / 2, sy / 2, sz / 2};
    for (int side = 0; side < 6; ++side) {
        float sign = side % 2 ? -1.0f : 1.0f;
        const int* ax = axes[side];
        uint16_t first = uint16_t(m.verts.size());
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corner) {
            std::array<float, 3> v{};
            v[ax[0]] = c[0] * half[ax[0]] * sign;
            v[ax[1]] = c[1] * half[ax[1]];
            v[ax[2]] = half[ax[2]] * sign;
            m.verts.push_back(v);
            m.uvs.push_back({(c[0] + 1) / 2, (1 - c[1]) / 2});
        }
        m.faces.push_back({first, uint16_t(first + 1), uint16_t(first + 2)});
        m.faces.push_back({first, uint16_t(first + 2), uint16_t(first + 3)});
    }
    m.face_mats.assign(m.faces.size(), 1);
    return m;
}

FeMesh sphere(const std::string& name, float r, int rings, int segs, const std::string& mat) {
    FeMesh m;
    m.name = name;
    m.mats = {mat};
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segs; ++j) {
            double th = M_PI * i / rings, ph = 2 * M_PI * j / segs;
            m.verts.push_back(
                {float(r * sin(th) * cos(ph)), float(r * cos(th)), float(r * sin(th) * sin(ph))});
            m.uvs.push_back({float(j) / segs, float(i) / rings});
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segs; ++j) {
            uint16_t a = uint16_t(i * (segs + 1) + j), b = uint16_t(a + segs + 1);
            m.faces.push_back({a, b, uint16_t(a + 1)});
            m.faces.push_back({uint16_t(a + 1), b, uint16_t(b + 1)});
        }
    m.face_mats.assign(m.faces.size(), 1);
    return m;
}

FeMesh ship() {
    FeMesh m;
    m.name = "SHIP";
    m.mats = {"SHIPSKIN", "CANOPY"};
    m.verts = {{0, 0, 0.6f}, {-0.45f, 0, -0.3f}, {0.45f, 0, -0.3f}, {0, 0.15f, -0.2f}, {0, -0.08f, -0.2f}};
    m.uvs = {{0.5f, 0}, {0, 1}, {1, 1}, {0.5f, 0.8f}, {0.5f, 0.9f}};
    m.faces = {{0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 4, 1}, {0, 2, 4}, {1, 4, 2}};
    m.face_mats = {1, 1, 2, 1, 1, 1};
    return m;
}

FeMesh pyramid() {
    FeMesh m;
    m.name = "PYRAMID";
    m.mats = {"GOLD"};
    m.verts = {
        {0, 0.5f, 0}, {-0.4f, -0.3f, -0.4f}, {0.4f, -0.3f, -0.4f}, {0.4f, -0.3f, 0.4f}, {-0.4f, -0.3f, 0.4f}};
    m.faces = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {1, 2, 3}, {1, 3, 4}};
    m.face_mats.assign(m.faces.size(), 1);
    return m;
}

Palette demo_palette() {
    Palette pal{};
    for (int i = 0; i < 256; ++i) {
        int band = i / 32, l = (i % 32) * 8 + 7;
        const int tint[8][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
        pal[i] = {uint8_t(tint[band][0] ? l : l / 4), uint8_t(tint[band][1] ? l : l / 4),
                  uint8_t(tint[band][2] ? l : l / 4)};
    }
    pal[0] = {0, 0, 0};
    return pal;
}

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
        int sx = cell_w / 6, sy = cell_h / 8;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (g[r] & (16 >> c))
                    for (int dy = 0; dy < sy; ++dy)
                        for (int dx = 0; dx < sx; ++dx) {
                            int x = x0 + 1 + c * sx + dx, y = y0 + r * sy + dy;
                            if (x < w && y < h) px[size_t(y) * w + x] = colour;
                        }
    };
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
        if (!m.colour_map.empty()) {
            ByteWriter r;
            r.cstr(m.colour_map);
            put_chunk(w, ID_COLOUR_MAP_REF, r.b);
        }
    }
    put_chunk(w, ID_END, {});
    return w.b;
}

std::vector<FeMesh> fe_demo_meshes() {
    // Index i carries the name of object type i.
    std::vector<FeMesh> m = {
        box(fe_type_name(0), 0.5f, 0.5f, 0.5f, "CRATE"),   pyramid(),
        box(fe_type_name(2), 1.2f, 0.8f, 0.05f, "FRONTA"), ship(),
        sphere(fe_type_name(4), 0.5f, 8, 12, "PLANET"),    box(fe_type_name(5), 0.8f, 0.1f, 0.8f, "STAND")};
    return m;
}

void forge_fe3d(DataSet& ds) {
    const std::string dir = "revur/frontend/";
    ds.add(dir + "crshipl1.dat", fe_model_file(fe_demo_meshes()), VEKTRA);

    std::vector<FeMaterialDesc> mats = {
        {"CRATE", 200, 150, 90, "crate"},        {"GOLD", 230, 190, 40, ""},
        {"SHIPSKIN", 180, 180, 200, "hull"},     {"CANOPY", 40, 80, 200, ""},
        {"PLANET", 90, 140, 220, "planet"},      {"STAND", 120, 120, 120, ""},
        {"FRONTA", 255, 255, 255, "screen"},     {"FRONTB", 255, 255, 255, "screen"},
        {"FRONTC", 255, 255, 255, "screen"},     {"FRONTD", 255, 255, 255, "screen"},
        {"FRONTBACKUP", 255, 255, 255, "backup"}};
    for (int a = 0; a < 4; ++a) {
        char name[16], map[16];
        snprintf(name, sizeof name, "ARENA%d", a);
        snprintf(map, sizeof map, "arena%d", a);
        mats.push_back({name, 255, 255, 255, map});
    }
    ds.add(dir + "demo.mat", fe_material_file(mats), VEKTRA);

    Bytes maps;
    auto add_map = [&](const std::string& name, int band, int kind) {
        Bytes f = pixelmap_file(name, 64, 64, pattern(64, 64, band, kind));
        maps.insert(maps.end(), f.begin(), f.end());
    };
    add_map("crate", 4, 0);
    add_map("hull", 0, 2);
    add_map("planet", 3, 1);
    add_map("screen", 5, 2);
    add_map("backup", 7, 0);
    for (int a = 0; a < 4; ++a) add_map("arena" + std::to_string(a), 1 + a, a % 3);
    ds.add(dir + "demo.pix", maps, VEKTRA);

    Palette pal = demo_palette();
    ds.add(dir + "demo.pal", palette_file("demo", pal), VEKTRA);
    ds.add(dir + "back1.pix", pixelmap_file("back1", 320, 240, pattern(320, 240, 3, 1), &pal), VEKTRA);
    ds.add(dir + "text.pix", pixelmap_file("text", 640, 72, font_sheet(640, 72), &pal), VEKTRA);

    std::string err;
    ExeImage img = fe_data_image(FE_DEMO_STRATS, &err);
    if (!err.empty()) {
        fprintf(stderr, "zvforge: demo strats: %s\n", err.c_str());
        return;
    }
    // A DOS installation has the program too: its ladder map reads the planet descriptions from it.
    ds.add_loose("REVUR.EXE", pe_file(img, EXE_BSS), BOTH);
}

} // namespace zvforge
