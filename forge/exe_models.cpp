// The demo menus' models: simple solids for the decoration, picture screens for the special faces, the
// fighters standing in their rest pose for the side panels, and one flat tile per character of the
// two faces of the menu lettering.
#include "exe_models.h"

#include "fighter_body.h"

#include <cmath>
#include <cstdio>

namespace zvforge {

namespace {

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
    m.name = fe_model_name(FT_SHIP);
    m.mats = {"SHIPSKIN", "CANOPY"};
    m.verts = {{0, 0, 0.6f}, {-0.45f, 0, -0.3f}, {0.45f, 0, -0.3f}, {0, 0.15f, -0.2f}, {0, -0.08f, -0.2f}};
    m.uvs = {{0.5f, 0}, {0, 1}, {1, 1}, {0.5f, 0.8f}, {0.5f, 0.9f}};
    m.faces = {{0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 4, 1}, {0, 2, 4}, {1, 4, 2}};
    m.face_mats = {1, 1, 2, 1, 1, 1};
    return m;
}

FeMesh pyramid() {
    FeMesh m;
    m.name = fe_model_name(FT_PYRAMID);
    m.mats = {"GOLD"};
    m.verts = {
        {0, 0.5f, 0}, {-0.4f, -0.3f, -0.4f}, {0.4f, -0.3f, -0.4f}, {0.4f, -0.3f, 0.4f}, {-0.4f, -0.3f, 0.4f}};
    m.faces = {{0, 2, 1}, {0, 3, 2}, {0, 4, 3}, {0, 1, 4}, {1, 2, 3}, {1, 3, 4}};
    m.face_mats.assign(m.faces.size(), 1);
    return m;
}

// A flat quad in the x-y plane facing +z, drawn from both sides (the renderer culls back faces).
void add_card(FeMesh& m, float x0, float y0, float x1, float y1, float z, float u0, float v0, float u1,
              float v1, uint16_t mat) {
    uint16_t a = uint16_t(m.verts.size());
    m.verts.insert(m.verts.end(), {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
    m.uvs.insert(m.uvs.end(), {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}});
    m.faces.insert(m.faces.end(), {{a, uint16_t(a + 1), uint16_t(a + 2)},
                                   {a, uint16_t(a + 2), uint16_t(a + 3)},
                                   {a, uint16_t(a + 2), uint16_t(a + 1)},
                                   {a, uint16_t(a + 3), uint16_t(a + 2)}});
    m.face_mats.insert(m.face_mats.end(), 4, mat);
}

// A picture screen: the picture on a special face, in a frame. The renderer mirrors a special face's
// coordinates in u (and in v for layer mode 0); the strats show pictures in mode 1, so the picture's u
// runs from right to left here and it reads the right way round on the screen.
FeMesh screen(const std::string& name, const std::string& face, float w, float h) {
    FeMesh m;
    m.name = name;
    m.mats = {face, "FRAME"};
    add_card(m, -w / 2, -h / 2, w / 2, h / 2, 0.01f, 1, 0, 0, 1, 1);
    const float b = 0.04f;
    add_card(m, -w / 2 - b, -h / 2 - b, w / 2 + b, -h / 2, 0, 0, 0, 1, 1, 2);
    add_card(m, -w / 2 - b, h / 2, w / 2 + b, h / 2 + b, 0, 0, 0, 1, 1, 2);
    add_card(m, -w / 2 - b, -h / 2, -w / 2, h / 2, 0, 0, 0, 1, 1, 2);
    add_card(m, w / 2, -h / 2, w / 2 + b, h / 2, 0, 0, 0, 1, 1, 2);
    return m;
}

// A flat ring lying in the x-z plane.
FeMesh ring() {
    FeMesh m;
    m.name = fe_model_name(FT_RING);
    m.mats = {"GOLD", "RINGGLOW"};
    const int segs = 24;
    for (int k = 0; k <= segs; ++k) {
        double a = 2 * M_PI * k / segs;
        for (float r : {0.42f, 0.5f}) m.verts.push_back({float(r * cos(a)), 0, float(r * sin(a))});
        m.uvs.push_back({float(k) / segs, 0});
        m.uvs.push_back({float(k) / segs, 1});
    }
    for (int k = 0; k < segs; ++k) {
        uint16_t a = uint16_t(2 * k), b = uint16_t(a + 1), c = uint16_t(a + 2), d = uint16_t(a + 3);
        uint16_t mat = uint16_t(1 + k % 2);
        m.faces.insert(m.faces.end(), {{a, b, d}, {a, d, c}, {a, d, b}, {a, c, d}});
        m.face_mats.insert(m.face_mats.end(), 4, mat);
    }
    return m;
}

// A fighter in the rest pose of the shared skeleton, as one mesh in the menus' axes: the fighter's
// left (model x) to +x, up (model z) to +y and facing the viewer (model -y) towards +z.
FeMesh fighter(int id) {
    FeMesh out;
    out.name = fe_model_name(FT_FIGHTER + id);
    std::vector<Mesh> parts = fighter_meshes(id, Detail::Medium, false);
    V3 at[PARTS];
    for (int p = 0; p < PARTS; ++p) {
        V3 s{};
        for (int j = p, n = 0; j >= 0 && n < PARTS; j = SKELETON[size_t(j)].parent, ++n) {
            s.x += SKELETON[size_t(j)].x;
            s.y += SKELETON[size_t(j)].y;
            s.z += SKELETON[size_t(j)].z;
        }
        at[p] = s;
    }
    // The feet's soles stand on y = 0.
    float sole = 0;
    for (int p = 0; p < PARTS; ++p)
        for (const V3& v : parts[size_t(p)].verts) sole = std::min(sole, at[p].z + v.z);
    for (int p = 0; p < PARTS; ++p) {
        const Mesh& m = parts[size_t(p)];
        uint16_t first = uint16_t(out.verts.size());
        for (const V3& v : m.verts)
            out.verts.push_back({at[p].x + v.x, at[p].z + v.z - sole, -(at[p].y + v.y)});
        for (const Mesh::Tri& t : m.tris) {
            out.faces.push_back(
                {uint16_t(first + t.v[0]), uint16_t(first + t.v[1]), uint16_t(first + t.v[2])});
            uint16_t mat = 0;
            if (t.mat > 0) {
                const std::string& name = m.mats[t.mat - 1];
                size_t k = 0;
                while (k < out.mats.size() && out.mats[k] != name) ++k;
                if (k == out.mats.size()) out.mats.push_back(name);
                mat = uint16_t(k + 1);
            }
            out.face_mats.push_back(mat);
        }
    }
    return out;
}

// One character tile: a card over the character's cell of the font sheet.
FeMesh glyph(int c, bool lit) {
    FeMesh m;
    m.name = fe_model_name((lit ? FT_GLYPH_LIT : FT_GLYPH) + c - GLYPH_FIRST);
    m.mats = {lit ? "FONTLIT" : "FONT"};
    const int cell = c - GLYPH_FIRST;
    const float u0 = float(cell % FONT_COLUMNS) * FONT_CELL / FONT_SHEET_W,
                v0 = float(cell / FONT_COLUMNS) * FONT_CELL / FONT_SHEET_H;
    const float du = float(FONT_CELL) / FONT_SHEET_W, dv = float(FONT_CELL) / FONT_SHEET_H;
    const float h = GLYPH_SIZE / 2;
    add_card(m, -h, -h, h, h, 0, u0, v0, u0 + du, v0 + dv, 1);
    return m;
}

} // namespace

std::string fe_model_name(int type) {
    char name[32];
    switch (type) {
    case FT_CUBE: return "CUBE";
    case FT_PYRAMID: return "PYRAMID";
    case FT_PANEL: return "PANEL";
    case FT_SHIP: return "SHIP";
    case FT_PLANET: return "PLANET";
    case FT_STAND: return "STAND";
    case FT_PANEL_B: return "PANELB";
    case FT_PANEL_C: return "PANELC";
    case FT_PANEL_D: return "PANELD";
    case FT_RING: return "RING";
    }
    if (type > FT_FIGHTER && type <= FT_FIGHTER + FIGHTERS) {
        snprintf(name, sizeof name, "FIGHTER%02d", type - FT_FIGHTER);
        return name;
    }
    // The space has no tile: its types name nothing.
    for (int lit = 0; lit < 2; ++lit) {
        int c = type - (lit ? FT_GLYPH_LIT : FT_GLYPH) + GLYPH_FIRST;
        if (c > GLYPH_FIRST && c < GLYPH_FIRST + GLYPH_COUNT) {
            snprintf(name, sizeof name, lit ? "GLYPHLIT%02X" : "GLYPH%02X", c);
            return name;
        }
    }
    return "";
}

std::vector<FeMesh> fe_demo_meshes() {
    std::vector<FeMesh> m = {box(fe_model_name(FT_CUBE), 0.5f, 0.5f, 0.5f, "CRATE"),
                             pyramid(),
                             screen(fe_model_name(FT_PANEL), "FRONTA", 1.2f, 0.8f),
                             ship(),
                             sphere(fe_model_name(FT_PLANET), 0.5f, 8, 12, "PLANET"),
                             box(fe_model_name(FT_STAND), 0.8f, 0.1f, 0.8f, "STAND"),
                             screen(fe_model_name(FT_PANEL_B), "FRONTB", 0.6f, 0.4f),
                             screen(fe_model_name(FT_PANEL_C), "FRONTC", 0.6f, 0.4f),
                             screen(fe_model_name(FT_PANEL_D), "FRONTD", 0.6f, 0.4f),
                             ring()};
    for (int id = 1; id <= FIGHTERS; ++id) m.push_back(fighter(id));
    for (int lit = 0; lit < 2; ++lit)
        for (int c = GLYPH_FIRST + 1; c < GLYPH_FIRST + GLYPH_COUNT; ++c) m.push_back(glyph(c, lit));
    return m;
}

} // namespace zvforge
