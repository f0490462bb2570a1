// The ladder's planet map: the scene "planets.dat" (fifteen meshes: the sun, four drifting rocks, an
// asteroid ring and the nine fighters' planets), the sun's texture, the backdrop panorama with the map's
// palette, the title, the panel, the faces and aiming mark, and the green terminal font.
//
// Mesh m is the map's actor 14 - m: actors 0 to 9 orbit, the others stand still. Planet j (fighter j + 1) is
// actor PLANET_ACTOR[j], so mesh 14 - PLANET_ACTOR[j].
#include "content.h"
#include "front_look.h"
#include "mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zvforge {

namespace {

constexpr float PI = 3.14159265f;
constexpr int PLANET_ACTOR[DOS_FIGHTERS] = {2, 4, 3, 5, 1, 6, 7, 8, 0};
constexpr int MESHES = 15;

// The map palette: the planets' ramps where their materials point (16 each from 0, 16, ..., 96 and from
// 114), the sun's fire, deep space, the terminal's background and green with its glow, steel for the panel.
constexpr int RAMP_BASE[8] = {0, 16, 32, 48, 64, 80, 96, 114};
constexpr int SUN = 130, SPACE = 160, TERM_BG = 165, NEBULA = 166, STARS = 230, GREEN = 240, PANEL = 248;
constexpr Colour RAMP_RGB[8][2] = {{{40, 4, 0}, {255, 150, 60}},    {{10, 24, 60}, {220, 240, 255}},
                                   {{26, 22, 20}, {190, 170, 150}}, {{6, 36, 10}, {150, 230, 120}},
                                   {{30, 8, 50}, {210, 150, 255}},  {{50, 20, 4}, {250, 190, 90}},
                                   {{0, 40, 50}, {140, 250, 250}},  {{40, 30, 0}, {255, 230, 120}}};

Palette map_palette() {
    Palette p{};
    for (int k = 0; k < 8; ++k) ramp(p, RAMP_BASE[k], 16, RAMP_RGB[k][0], RAMP_RGB[k][1]);
    ramp(p, SUN, 30, {120, 10, 0}, {255, 255, 200});
    ramp(p, SPACE, 5, {0, 0, 4}, {6, 4, 20});
    p[TERM_BG] = {0, 18, 6};
    ramp(p, NEBULA, 64, {8, 4, 24}, {90, 40, 120});
    ramp(p, STARS, 10, {70, 70, 90}, {255, 255, 255});
    p[GREEN] = {60, 220, 80};
    ramp(p, GREEN + 1, 7, {90, 235, 110}, {235, 255, 235});
    ramp(p, PANEL, 8, {16, 18, 26}, {200, 206, 220});
    return p;
}

// The nearest colour of `to` (outside the reserved entries) for each colour of `from`; 0 stays 0.
void remap(Canvas& c, const Palette& from, const Palette& to) {
    uint8_t table[256] = {};
    for (int i = 1; i < 256; ++i) {
        int best = 1, bd = std::numeric_limits<int>::max();
        for (int j = 1; j < 256; ++j) {
            if (j == TERM_BG || (j >= GREEN && j < PANEL)) continue;
            int dr = from[size_t(i)].r - to[size_t(j)].r, dg = from[size_t(i)].g - to[size_t(j)].g,
                db = from[size_t(i)].b - to[size_t(j)].b;
            int d = dr * dr + dg * dg + db * db;
            if (d < bd) bd = d, best = j;
        }
        table[i] = uint8_t(best);
    }
    for (uint8_t& v : c.px) v = table[v];
}

// A sphere of `rings` x `segs` quads around c; `mat_of(ring)` names the material of each band.
template <class MatOf> void sphere(Mesh& m, V3 c, float r, int rings, int segs, MatOf mat_of, bool textured) {
    const uint16_t first = uint16_t(m.verts.size());
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segs; ++j) {
            float th = PI * float(i) / float(rings), ph = 2 * PI * float(j) / float(segs);
            V3 p{c.x + r * std::sin(th) * std::cos(ph), c.y + r * std::cos(th),
                 c.z + r * std::sin(th) * std::sin(ph)};
            if (textured)
                m.vert(p, float(j) / float(segs), float(i) / float(rings));
            else
                m.verts.push_back(p);
        }
    for (int i = 0; i < rings; ++i) {
        uint16_t mat = m.mat(mat_of(i));
        for (int j = 0; j < segs; ++j) {
            uint16_t a = uint16_t(first + i * (segs + 1) + j), b = uint16_t(a + segs + 1);
            if (i > 0) m.tris.push_back({{a, uint16_t(a + 1), b}, mat});
            if (i < rings - 1) m.tris.push_back({{uint16_t(a + 1), uint16_t(b + 1), b}, mat});
        }
    }
}

// Where actor l's planet stands before its orbit turns it: farther out for the slower orbits.
V3 orbit_spot(int actor) {
    float r = 1.3f + 0.55f * float(actor), a = 0.9f * float(actor) + 0.4f;
    return {r * std::cos(a), 0.08f * std::sin(float(actor) * 2.1f), r * std::sin(a)};
}

std::vector<Mesh> scene() {
    std::vector<Mesh> meshes(MESHES);
    for (int k = 0; k < MESHES; ++k) meshes[size_t(k)].name = "pl" + std::to_string(k);
    sphere(
        meshes[0], {0, 0, 0}, 0.6f, 8, 16, [](int) { return std::string("THESUN"); }, true);
    for (int k = 1; k <= 4; ++k) {
        float a = 1.7f * float(k);
        V3 c{7.5f * std::cos(a), 0.5f * float(k % 2 ? 1 : -1), 7.5f * std::sin(a)};
        sphere(
            meshes[size_t(k)], c, 0.08f + 0.02f * float(k), 3, 5, [](int) { return std::string("PLANETS"); },
            false);
    }
    // The asteroid ring: small rocks around the outermost orbit.
    for (int k = 0; k < 18; ++k) {
        float a = 2 * PI * float(k) / 18, r = 6.6f + 0.3f * std::sin(float(k) * 2.7f);
        sphere(
            meshes[5], {r * std::cos(a), 0.1f * std::sin(float(k)), r * std::sin(a)}, 0.05f, 2, 4,
            [](int) { return std::string("LETTERS"); }, false);
    }
    for (int j = 0; j < DOS_FIGHTERS; ++j) {
        const int actor = PLANET_ACTOR[j];
        Mesh& m = meshes[size_t(14 - actor)];
        const V3 c = orbit_spot(actor);
        if (j == 8) {
            // The final opponent's world: a banded giant with a thin ring.
            sphere(
                m, c, 0.3f, 10, 16, [](int ring) { return "PLANETS" + std::to_string(1 + (ring * 5) % 8); },
                false);
            uint16_t mat = m.mat("LETTERS");
            for (int s = 0; s < 24; ++s) {
                float a0 = 2 * PI * float(s) / 24, a1 = 2 * PI * float(s + 1) / 24;
                uint16_t v0 = m.vert({c.x + 0.42f * std::cos(a0), c.y, c.z + 0.42f * std::sin(a0)}, 0, 0);
                uint16_t v1 = m.vert({c.x + 0.52f * std::cos(a0), c.y, c.z + 0.52f * std::sin(a0)}, 0, 0);
                uint16_t v2 = m.vert({c.x + 0.52f * std::cos(a1), c.y, c.z + 0.52f * std::sin(a1)}, 0, 0);
                uint16_t v3 = m.vert({c.x + 0.42f * std::cos(a1), c.y, c.z + 0.42f * std::sin(a1)}, 0, 0);
                m.quad(v0, v1, v2, v3, mat);
            }
            m.uv.clear();
        } else {
            const std::string mat = "PLANETS" + std::to_string(j + 1);
            sphere(
                m, c, 0.12f + 0.015f * float(j % 4), 8, 12, [&](int) { return mat; }, false);
        }
    }
    return meshes;
}

// The sun's texture: turbulent fire in the sun's ramp.
Bytes sun_texture() {
    Bytes t(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float u = 2 * PI * float(x) / 256, v = PI * float(y) / 256;
            float f = 0.5f + 0.22f * std::sin(3 * u + 2 * std::sin(5 * v)) + 0.16f * std::sin(7 * u - 4 * v) +
                      0.1f * std::sin(13 * u + 9 * v) +
                      float(noise(unsigned(x), unsigned(y), 21) % 16) / 160.f;
            t[size_t(y * 256 + x)] = uint8_t(SUN + std::clamp(int(f * 30), 0, 29));
        }
    return t;
}

// The backdrop: 640 x 200 of deep space with a nebula band and stars, seamless left to right.
Canvas panorama() {
    Canvas c(640, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) {
            float a = 2 * PI * float(x) / 640;
            float band = 100 + 30 * std::sin(a * 2) + 12 * std::sin(a * 5 + 1);
            float d = std::abs(float(y) - band) / 45.f;
            float cloud = (1 - d) * (0.6f + 0.25f * std::sin(a * 9 + float(y) * 0.07f) +
                                     0.15f * std::sin(a * 23 - float(y) * 0.11f));
            uint8_t v = uint8_t(SPACE + std::min(4, y / 40));
            if (cloud > 0) v = uint8_t(NEBULA + std::clamp(int(cloud * 63), 0, 63));
            unsigned n = noise(unsigned(x), unsigned(y), 31);
            if (n < 2) v = uint8_t(STARS + (n ? 9 : 4));
            c.set(x, y, v);
        }
    for (int x = 0; x < 640; ++x) c.set(x, 0, SPACE); // the first row fills the sky above the view
    return c;
}

Canvas map_title(const Palette& pal) {
    Palette menu = menu_palette({0, 0, 0}, {0, 0, 0});
    Canvas c(200, 14);
    const std::string t = "CHOOSE YOUR OPPONENT";
    shaded_text(c, t, 100 - shaded_width(t, 1) / 2, 0, 1, 2,
                {GOLD + 7, GOLD + 6, GOLD + 5, GOLD + 4, GOLD + 3}, steel(0));
    remap(c, menu, pal);
    return c;
}

Canvas map_panel(const Palette& pal) {
    Palette menu = menu_palette({0, 0, 0}, {0, 0, 0});
    Canvas c(320, 54);
    steel_panel(c, 0, 0, 320, 54);
    inset(c, 22, 10, 62, 42, steel(1)); // the face
    inset(c, 67, 8, 299, 48, steel(1)); // the description
    remap(c, menu, pal);
    for (int y = 8; y < 48; ++y)
        for (int x = 67; x < 299; ++x) c.set(x, y, TERM_BG);
    return c;
}

// Nine faces 40 x 32 side by side, then the aiming mark 32 x 32 at column 360.
Canvas map_faces(const Palette& pal) {
    Palette menu = menu_palette({0, 0, 0}, {0, 0, 0});
    Canvas c(392, 32);
    for (int f = 1; f <= DOS_FIGHTERS; ++f) fighter_face(c, 40 * (f - 1), 0, f);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float r = std::hypot(float(x) - 15.5f, float(y) - 15.5f);
            bool ring = r > 11 && r < 13.5f,
                 tick = (std::abs(x * 2 - 31) < 2 || std::abs(y * 2 - 31) < 2) && r > 6 && r < 16;
            if (ring || tick) c.set(360 + x, y, uint8_t(GOLD + 7));
        }
    remap(c, menu, pal);
    return c;
}

} // namespace

void forge_front_planets(DataSet& ds) {
    const Palette pal = map_palette();
    ds.add("revur/fighters/planets.dat", model_file(scene()), DOS);
    ds.add("revur/fighters/planets.cmp", cmp_encode(sun_texture(), true), DOS);
    auto pic = [&](const char* name, const Canvas& c) {
        ds.add(name, cmp_encode(dos_picture(c.w, c.h, pal, c.px), true), DOS);
    };
    pic("revur/fighters/planetsb.cmp", panorama());
    pic("revur/fighters/planettl.cmp", map_title(pal));
    pic("revur/fighters/planetpa.cmp", map_panel(pal));
    pic("revur/fighters/planetch.cmp", map_faces(pal));
    Canvas font(SHEET_W, 24);
    term_font(font, 0, GREEN, TERM_BG);
    ds.add("revur/fonts/grnfont.cmp", cmp_encode(font.px, true), DOS);
}

} // namespace zvforge
