// The arenas: palettes, panoramas, floor meshes and textures, the fight's material library and the shadow.
#include "arena_look.h"
#include "content.h"
#include "mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zvforge {

namespace {

constexpr float PI = 3.14159265f;
constexpr int BG_W = 640, BG_H = 200;

// The pattern is used as a printf format, so it must hold exactly one int conversion. With %x,
// arenas 10 and 11 become "a" and "b", which keeps the number to one character. Results over 63
// characters are cut.
std::string hex_name(const char* pattern, int n) {
    char s[64];
    snprintf(s, sizeof s, pattern, n);
    return s;
}

std::string bank_mat(const char* family, int bank) {
    return family + std::to_string(bank);
}

// The panorama: sky, a band of scenery silhouettes and the far ground, repeating every 640 pixels.
Bytes panorama(int arena, bool dos) {
    const ArenaLook& look = ARENA_LOOKS[arena];
    const int s0 = scenery0(dos);
    Bytes px(BG_W * BG_H);
    for (int x = 0; x < BG_W; ++x) {
        // One full turn over the width. The sine terms below use whole multiples of t, so they
        // meet again at the right edge and the picture repeats without a seam.
        float t = 2 * PI * float(x) / BG_W;
        float h = 0;
        switch (look.scenery_kind) {
        case 0:
            h = 40 + 22 * std::sin(3 * t + arena) + 12 * std::sin(7 * t + 1.3f * arena) +
                5 * std::sin(19 * t);
            break;
        // Columns 23 pixels wide: of every five, three are towers 30 to 74 pixels high and two
        // stay at 12.
        case 1: h = ((x / 23 + arena) % 5 < 3) ? 30 + float(((x / 23) * 37 + arena * 11) % 45) : 12; break;
        case 2: h = 22 + 14 * std::sin(2 * t + arena) + 9 * std::sin(5 * t + 0.7f); break;
        default:
            // A spire 5 pixels wide stands in the middle of each 40-pixel stretch; 640 / 40 is
            // whole, so the spacing also holds across the wrap.
            h = 20 + (std::abs((x % 40) - 20) < 3 ? 40 + float((x / 40 * 13) % 30) : 0) + 6 * std::sin(4 * t);
            break;
        }
        const int horizon = 140;
        for (int y = 0; y < BG_H; ++y) {
            // Each pixel is an index into the scenery ramps that arena_palette fills. The min()
            // calls keep a taller picture or scenery from running into the next ramp.
            uint8_t v;
            if (y >= horizon)
                v = uint8_t(s0 + 32 + std::min(15, (y - horizon) / 4)); // ground, lighter nearer
            else if (y >= horizon - int(h))
                v = uint8_t(s0 + 48 + std::min(15, (horizon - y) / 6)); // silhouettes
            else
                v = uint8_t(s0 + std::min(31, y * 32 / horizon)); // sky
            // A sun or moon.
            float dx = float(x - 470), dy = float(y - 45);
            // A disc of radius just under 15 around (470, 45), written last so that it covers what
            // lies there. A tint with blue above 240 gives white, otherwise yellow.
            if (dx * dx + dy * dy < 220) v = uint8_t(ui_colour(dos, look.tint.b > 240 ? 1 : 2));
            px[size_t(y * BG_W + x)] = v;
        }
    }
    return px;
}

// The floor texture: sixteen 64 x 64 tiles; the ring cloth, the apron, the trim and the outside ground.
Bytes floor_texture(int arena, bool dos) {
    const ArenaLook& look = ARENA_LOOKS[arena];
    Bytes px(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Tiles count row by row, four to a row: x = 200, y = 10 is tile 3, at tx = 8, ty =
            // 10.
            int tile = (y / 64) * 4 + x / 64, tx = x % 64, ty = y % 64;
            int shade;
            switch (tile) {
            case 0: shade = 6 + ((tx / 16 + ty / 16) % 2) * 2 + ((tx + ty) % 9 == 0); break; // ring cloth
            case 3: shade = 3 + ((tx * 5 + ty * 3) % 7 == 0) * 2 + (ty / 32); break;         // ground
            default: shade = 5 + (tx % 16 == 0 || ty % 16 == 0 ? -2 : 0); break;             // stone
            }
            // The outside ground is earth in every arena; the other fifteen tiles follow the
            // ring's own bank.
            int bank = tile == 3 ? B_EARTH : look.floor_bank;
            px[size_t(y * 256 + x)] = bank_index(dos, bank, std::clamp(shade, 0, 15));
        }
    return px;
}

// Builds cells x cells quads. Cells don't share vertices, because each one shows the whole 0 to 1
// texture range and neighbours need different coordinates on their common edge.
Mesh ring_surface(const ArenaLook& look, int cells) {
    Mesh m;
    m.name = "ring";
    uint16_t mat = m.mat(bank_mat("TXGFLOOR", look.floor_bank));
    const float r = look.ring_half, step = 2 * r / float(cells);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            float x0 = -r + step * float(i), y0 = -r + step * float(j);
            // Corners run counterclockwise seen from above, so the face looks up; another order
            // would turn it over.
            uint16_t a = m.vert({x0, y0, 0}, 0, 1), b = m.vert({x0 + step, y0, 0}, 1, 1);
            uint16_t c = m.vert({x0 + step, y0 + step, 0}, 1, 0), d = m.vert({x0, y0 + step, 0}, 0, 0);
            m.quad(a, b, c, d, mat);
        }
    return m;
}

Mesh apron(const ArenaLook& look) {
    Mesh m;
    m.name = "apron";
    uint16_t mat = m.mat(bank_mat("GFLOOR", look.floor_bank));
    const float r = look.ring_half, z1 = look.fall_depth;
    const float cx[4] = {r, -r, -r, r}, cy[4] = {r, r, -r, -r};
    // Each wall runs from corner s to the next one, wrapping from 3 to 0, and from the fall depth
    // up to the ring's level at z = 0. The corner order makes the walls face outwards.
    for (int s = 0; s < 4; ++s) {
        int t = (s + 1) % 4;
        uint16_t a = m.vert({cx[s], cy[s], z1}, 0, 1), b = m.vert({cx[t], cy[t], z1}, 1, 1);
        uint16_t c = m.vert({cx[t], cy[t], 0}, 1, 0), d = m.vert({cx[s], cy[s], 0}, 0, 0);
        m.quad(a, b, c, d, mat);
    }
    return m;
}

Mesh trim(const ArenaLook& look) {
    Mesh m;
    m.name = "trim";
    const float r = look.ring_half, w = 0.12f;
    Paint p{bank_mat("FFLOOR", 4), bank_mat("FFLOOR", 4)};
    // The first two bars are longer by w at each end and so take the corners; the other two stop
    // at r.
    add_taper(m, 0, r, 0, 0.05f, r + w, w, r + w, w, p);
    add_taper(m, 0, -r, 0, 0.05f, r + w, w, r + w, w, p);
    add_taper(m, r, 0, 0, 0.05f, w, r, w, r, p);
    add_taper(m, -r, 0, 0, 0.05f, w, r, w, r, p);
    return m;
}

// Needs land_half greater than ring_half; floor_meshes skips arenas where it is 0.
Mesh ground(const ArenaLook& look) {
    Mesh m;
    m.name = "ground";
    const float r = look.ring_half, l = look.land_half, z = look.fall_depth;
    // Four plates around the ring's foot, out to the edge of the landing area.
    add_plate(m, -l, r, l, l, z, bank_mat("TXFFLOOR", B_EARTH));
    // Two plates span the full width and the next two only fill the sides between -r and r, so
    // nothing overlaps. For the harbour (r 4.2, l 9) that is 18 x 4.8 and 4.8 x 8.4.
    add_plate(m, -l, -l, l, -r, z, bank_mat("TXFFLOOR", B_EARTH));
    add_plate(m, r, -r, l, r, z, bank_mat("TXFFLOOR", B_EARTH));
    add_plate(m, -l, -r, -r, r, z, bank_mat("TXFFLOOR", B_EARTH));
    return m;
}

// Corner posts, and for animated arenas a turning ornament on each and a bobbing lantern.
std::vector<Mesh> decorations(int arena, bool high) {
    const ArenaLook& look = ARENA_LOOKS[arena];
    std::vector<Mesh> out;
    const float r = look.ring_half + 0.1f;
    Mesh posts;
    posts.name = "posts";
    for (int k = 0; k < 4; ++k) {
        // The two low bits of k choose the signs, giving each corner once: 0 is (-r, -r), 1 is (r,
        // -r).
        float x = (k & 1) ? r : -r, y = (k & 2) ? r : -r;
        add_taper(posts, x, y, look.fall_depth, 1.2f, 0.1f, 0.1f, 0.07f, 0.07f,
                  {bank_mat("2BANK", B_STEEL), bank_mat("2BANK", B_STEEL)});
    }
    out.push_back(posts);
    if (arena == 3) {
        Mesh laser;
        laser.name = "laser";
        add_taper(laser, 0, r, 1.1f, 1.14f, r, 0.015f, r, 0.015f, {"LASER", "LASER"});
        add_taper(laser, 0, -r, 1.1f, 1.14f, r, 0.015f, r, 0.015f, {"LASER", "LASER"});
        out.push_back(laser);
    }
    // Only arena 11 gets this support, reaching from -6 up to the floor level outside its ring at
    // -3.
    if (arena == 11) {
        Mesh j;
        j.name = "J";
        add_taper(j, 0, 0, -6, look.fall_depth, 2.5f, 2.5f, 1.0f, 1.0f,
                  {bank_mat("FBANK", B_STEEL), bank_mat("FBANK", B_STEEL)});
        out.push_back(j);
    }
    if (high && look.animated) {
        // Animated parts are the last meshes of the file: the engine pairs them with the last animation
        // slots.
        Mesh spinner;
        spinner.name = "spinner";
        add_blob(spinner, {0, 0, 0}, 0.25f, 0.25f, 0.25f, {bank_mat("FBANK", B_GOLD), ""}, 3);
        for (V3& v : spinner.verts) v.z *= 0.3f, v.x += 0.35f; // an off-centre disc: its turning shows
        // The lift must follow the squash above: the other way round, the height of 2.6 would
        // shrink to 0.78.
        for (V3& v : spinner.verts) v.z += 2.6f;
        out.push_back(spinner);
        Mesh lantern;
        lantern.name = "lantern";
        add_blob(lantern, {r + 0.8f, 0, 1.8f}, 0.15f, 0.15f, 0.22f, {bank_mat("FBANK", B_RED), ""}, 3);
        out.push_back(lantern);
    }
    return out;
}

// The high version has a ring of 64 cells instead of 16, and the moving parts if the arena has
// any. Decorations must be appended last, or the animated meshes would no longer end the file.
std::vector<Mesh> floor_meshes(int arena, bool high) {
    const ArenaLook& look = ARENA_LOOKS[arena];
    std::vector<Mesh> m = {ring_surface(look, high ? 8 : 4), apron(look), trim(look)};
    if (look.land_half > 0) m.push_back(ground(look));
    for (Mesh& d : decorations(arena, high)) m.push_back(std::move(d));
    return m;
}

// The shadow: a flat disc around the pelvis' ground point.
Mesh shadow_mesh() {
    Mesh m;
    m.name = "shadow";
    uint16_t mat = m.mat("SHADOW");
    uint16_t c = m.vert({0, 0, 0}, 0.5f, 0.5f);
    constexpr int N = 16;
    for (int i = 0; i < N; ++i) {
        float a = 2 * PI * float(i) / N;
        m.vert({0.22f * std::cos(a), 0.18f * std::sin(a), 0}, 0, 0);
    }
    // Vertex 0 is the centre and 1 to 16 the rim; the modulo joins the last triangle back to
    // vertex 1.
    for (int i = 0; i < N; ++i) m.tris.push_back({{c, uint16_t(1 + i), uint16_t(1 + (i + 1) % N)}, mat});
    return m;
}

} // namespace

// Palettes are separate files only for Vektra; the DOS panorama gets its palette through
// dos_picture. The panorama is therefore drawn twice, since its sun has a different index in each
// palette.
void forge_arenas(DataSet& ds) {
    for (int a = 0; a < ARENAS; ++a) {
        ds.add(hex_name("revur/bgrounds/picp%x.cmp", a),
               palette_file(hex_name("picp%x", a), arena_palette(a, false)), VEKTRA);
        ds.add(hex_name("revur/bgrounds/pic%x.cmp", a), cmp_encode(panorama(a, false)), VEKTRA);
        ds.add(hex_name("revur/bgrounds/pic%x.cmp", a),
               cmp_encode(dos_picture(BG_W, BG_H, arena_palette(a, true), panorama(a, true)), true), DOS);
        ds.add(hex_name("revur/floors/floor_m%x.dat", a), model_file(floor_meshes(a, false)));
        ds.add(hex_name("revur/floors/floor_h%x.dat", a), model_file(floor_meshes(a, true)));
        // Both detail levels get the same picture. Each name is added once per platform, with
        // pixels for that platform's bank positions.
        for (const char* pattern : {"revur/floors/floor_m%x.cmp", "revur/floors/floor_h%x.cmp"}) {
            ds.add(hex_name(pattern, a), cmp_encode(floor_texture(a, false)), VEKTRA);
            ds.add(hex_name(pattern, a), cmp_encode(floor_texture(a, true), true), DOS);
        }
    }
    ds.add("revur/fighters/shadow0.dat", model_file({shadow_mesh()}));
}

} // namespace zvforge
