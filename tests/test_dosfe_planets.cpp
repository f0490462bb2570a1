// The ladder's planet map: the material table, the scene's centres and normals, the descriptions found in
// the program file, the software renderer (projection, depth, edges, clipping by dropping, shading, the sun
// without its texture), the selection's rules and the ladder's default opponent.
#include "assets/pac.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/menus.h"
#include "dosfe/planets.h"
#include "dosfe/screen.h"
#include "fixtures.h"
#include "mesh.h"

#include <gtest/gtest.h>
#include <memory>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zv::PV;
using zvforge::Mesh;

void clear_page(zv::DosMenus& menus, uint8_t v = 0) {
    memset(menus.pages.drawing, v, zv::SCR_SIZE);
    std::fill(std::begin(menus.planets.depth), std::end(menus.planets.depth), 1e30f);
}

int count(zv::DosMenus& menus, uint8_t v) {
    return int(std::count(menus.pages.drawing, menus.pages.drawing + zv::SCR_SIZE, v));
}

uint8_t at(zv::DosMenus& menus, int x, int y) {
    return menus.pages.drawing[y * zv::SCR_W + x];
}

// A scene of the given meshes, read the way the map reads planets.dat.
int scene(zv::DosMenus& menus, const std::vector<Mesh>& meshes) {
    zv::planets_free(menus);
    const zvforge::Bytes file = zvforge::model_file(meshes);
    return zv::planets_parse(menus, file.data(), file.size());
}

// A flat triangle facing the camera at distance `depth` down the -z axis, covering the screen's centre; a
// larger `scale` reaches farther out on the screen.
Mesh facing(float depth, const char* mat, bool uv = false, float scale = 1) {
    Mesh m;
    const uint16_t k = m.mat(mat);
    auto add = [&](zvforge::V3 p, float u, float v) {
        if (uv) return m.vert(p, u, v);
        m.verts.push_back(p);
        return uint16_t(m.verts.size() - 1);
    };
    const float r = depth * scale;
    const uint16_t a = add({-r, -r, -depth}, 0.1f, 0.1f), b = add({r, -r, -depth}, 0.2f, 0.1f),
                   c = add({0, r, -depth}, 0.1f, 0.2f);
    m.tris.push_back({{a, b, c}, k});
    return m;
}

const uint8_t ALL[zv::PM_ACTORS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
const float NO_ROT[zv::PM_ORBITS] = {};

TEST(DosFePlanets, MaterialTableHasItsFamiliesAndRows) {
    struct Row {
        const char* name;
        float ka, kd;
        int base, range;
    };
    const Row rows[] = {
        {"BANK1", 0.05f, 0.3f, 0, 15},     {"BANK8", 0.05f, 0.3f, 112, 15},
        {"TX2BANK5", 0.05f, 0.3f, 64, 15}, {"2ANK3", 0.05f, 0.3f, 32, 15},
        {"GFLOOR2", 0.05f, 0.3f, 16, 10},  {"TXFFLOOR8", 0.05f, 0.3f, 112, 10},
        {"SELECT", 0.05f, 0.3f, 0, 63},    {"SHADOW", 0.2f, 0.0f, 104, 1},
        {"2HADOW", 0.2f, 0.0f, 104, 1},    {"LETTERS", 0.55f, 0.1f, 16, 16},
        {"PLANETS", 0.55f, 0.2f, 0, 64},   {"THESUN", 0.55f, 0.55f, 0, 60},
        {"PLANETS7", 0.55f, 0.2f, 96, 16}, {"PLANETS8", 0.55f, 0.2f, 114, 16},
    };
    for (const Row& r : rows) {
        const zv::DosMat_* m = zv::mat_find(r.name);
        ASSERT_NE(m, nullptr) << r.name;
        EXPECT_FLOAT_EQ(m->ka, r.ka) << r.name;
        EXPECT_FLOAT_EQ(m->kd, r.kd) << r.name;
        EXPECT_EQ(m->base, r.base) << r.name;
        EXPECT_EQ(m->range, r.range) << r.name;
    }
    EXPECT_EQ(zv::mat_find("PLANETS9"), nullptr);
    EXPECT_EQ(zv::mat_find("bank1"), nullptr);
    EXPECT_STREQ(zv::DOS_MATERIALS[0].name, "BANK1");
    EXPECT_STREQ(zv::DOS_MATERIALS[95].name, "TXFFLOOR8");
    EXPECT_STREQ(zv::DOS_MATERIALS[zv::DOS_MAT_COUNT - 1].name, "PLANETS8");
}

TEST(DosFePlanets, LoadGivesCentresAndOutwardUnitNormals) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    // A box whose faces are wound either way: every normal still points away from the centre.
    Mesh box;
    const uint16_t k = box.mat("PLANETS3");
    for (int i = 0; i < 8; ++i)
        box.verts.push_back({1.0f + float(i & 1), 2.0f + float((i >> 1) & 1), 3.0f + float((i >> 2) & 1)});
    const uint16_t quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (int q = 0; q < 6; ++q) {
        const uint16_t* v = quads[q];
        if (q % 2)
            box.quad(v[3], v[2], v[1], v[0], k);
        else
            box.quad(v[0], v[1], v[2], v[3], k);
    }
    box.tris.push_back({{0, 1, 200}, k}); // a corner past the vertices: left out
    Mesh empty;
    ASSERT_EQ(scene(menus, {box, empty}), 2);
    EXPECT_FLOAT_EQ(menus.planets.centres[0].x, 1.5f);
    EXPECT_FLOAT_EQ(menus.planets.centres[0].y, 2.5f);
    EXPECT_FLOAT_EQ(menus.planets.centres[0].z, 3.5f);
    EXPECT_FLOAT_EQ(menus.planets.centres[1].x, 0.0f);
    ASSERT_EQ(menus.planets.normals[0].size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const zv::Vec3 n = menus.planets.normals[0][size_t(i)], p = menus.planets.meshes[0].verts[size_t(i)];
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-5f) << i;
        const float out = (p.x - 1.5f) * n.x + (p.y - 2.5f) * n.y + (p.z - 3.5f) * n.z;
        EXPECT_GT(out, 0.5f) << i;
    }
    zv::planets_free(menus);
}

TEST(DosFePlanets, ProjectionOfKnownPoints) {
    zv::PlanetCam cam{1, 2, 3};
    zv::Yaw ahead{0, 1};
    PV p{};
    ASSERT_TRUE(zv::planet_project(cam, ahead, {2, 3, 1}, &p));
    // Relative (1, 1, -2): one half of the focal length, to the right and up.
    EXPECT_NEAR(p.x, 1 * 0.5f * 2.4142137f / 1.46f * 160 + 160, 1e-3f);
    EXPECT_NEAR(p.y, 100 - 1 * 0.5f * 2.4142137f * 100, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    // Turned a quarter: what lies toward -x is straight ahead.
    zv::Yaw quarter{1, 0};
    ASSERT_TRUE(zv::planet_project({}, quarter, {-4, 0, 0}, &p));
    EXPECT_NEAR(p.x, 160.0f, 1e-4f);
    EXPECT_NEAR(p.y, 100.0f, 1e-4f);
    EXPECT_NEAR(p.z, 4.0f, 1e-5f);
    // The depth range: nearer than 0.1 or as far as 150 is out of view, and so is all behind.
    EXPECT_FALSE(zv::planet_project({}, ahead, {0, 0, -0.05f}, &p));
    EXPECT_TRUE(zv::planet_project({}, ahead, {0, 0, -0.2f}, &p));
    EXPECT_TRUE(zv::planet_project({}, ahead, {0, 0, -149.0f}, &p));
    EXPECT_FALSE(zv::planet_project({}, ahead, {0, 0, -150.0f}, &p));
    EXPECT_FALSE(zv::planet_project({}, ahead, {0, 0, 1.0f}, &p));
}

TEST(DosFePlanets, NearerTriangleWinsInEitherOrder) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    const PV far0{10, 10, 5, 0, 0}, far1{100, 10, 5, 0, 0}, far2{10, 100, 5, 0, 0};
    const PV near0{50, 50, 2, 0, 0}, near1{150, 50, 2, 0, 0}, near2{50, 150, 2, 0, 0};
    for (int order = 0; order < 2; ++order) {
        clear_page(menus);
        if (order == 0) zv::tri(menus, far0, far1, far2, zv::TRI_SHADE, 10, 4);
        zv::tri(menus, near0, near1, near2, zv::TRI_SHADE, 20, 4);
        if (order == 1) zv::tri(menus, far0, far1, far2, zv::TRI_SHADE, 10, 4);
        EXPECT_EQ(at(menus, 52, 52), 20) << order; // both cover it
        EXPECT_EQ(at(menus, 20, 20), 10) << order; // only the far one
        EXPECT_EQ(at(menus, 120, 60), 20) << order;
        EXPECT_FLOAT_EQ(menus.planets.depth[52 * zv::SCR_W + 52], 2.0f);
    }
}

TEST(DosFePlanets, PixelCentresOnEdgesBelongToTheTriangle) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    // Edges along the pixel centres of row 0 and column 0, and the diagonal x + y = 11.
    const PV a{0.5f, 0.5f, 1, 0, 0}, b{10.5f, 0.5f, 1, 0, 0}, c{0.5f, 10.5f, 1, 0, 0};
    for (int winding = 0; winding < 2; ++winding) {
        clear_page(menus);
        if (winding == 0)
            zv::tri(menus, a, b, c, zv::TRI_SHADE, 7, 1);
        else
            zv::tri(menus, a, c, b, zv::TRI_SHADE, 7, 1);
        EXPECT_EQ(at(menus, 3, 0), 7) << winding;
        EXPECT_EQ(at(menus, 0, 3), 7) << winding;
        EXPECT_EQ(at(menus, 5, 5), 7) << winding;  // centre (5.5, 5.5) on the diagonal
        EXPECT_EQ(at(menus, 5, 6), 0) << winding;  // just past it
        EXPECT_EQ(at(menus, 11, 0), 0) << winding; // past the corner
        EXPECT_EQ(count(menus, 7), 66) << winding; // 11 + 10 + ... + 1
    }
    // A triangle without area draws nothing.
    clear_page(menus);
    zv::tri(menus, a, b, {20.5f, 0.5f, 1, 0, 0}, zv::TRI_SHADE, 7, 1);
    EXPECT_EQ(count(menus, 7), 0);
}

TEST(DosFePlanets, ShadeFillsTheRampUpToItsLastEntry) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    struct Case {
        float a;
        int want;
    };
    const Case cases[] = {{0.0f, 16}, {-3.0f, 16}, {0.53f, 24}, {0.99f, 31}, {1.0f, 31}, {7.0f, 31}};
    for (const Case& k : cases) {
        clear_page(menus);
        const PV p0{0, 0, 1, k.a, 0}, p1{40, 0, 1, k.a, 0}, p2{0, 40, 1, k.a, 0};
        zv::tri(menus, p0, p1, p2, zv::TRI_SHADE, 16, 16);
        EXPECT_EQ(at(menus, 5, 5), k.want) << k.a;
    }
    // The bottom row and what lies off the page stay untouched.
    clear_page(menus);
    zv::tri(menus, {-50, 150, 1, 0, 0}, {400, 150, 1, 0, 0}, {160, 260, 1, 0, 0}, zv::TRI_SHADE, 9, 1);
    EXPECT_EQ(at(menus, 160, 198), 9);
    EXPECT_EQ(at(menus, 160, 199), 0);
    EXPECT_EQ(at(menus, 0, 151), 9);
    EXPECT_EQ(at(menus, 319, 151), 9);
}

TEST(DosFePlanets, TriangleReachingBehindTheCameraIsDroppedWhole) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    Mesh m;
    const uint16_t k = m.mat("PLANETS2");
    m.verts = {{-1, -1, -2}, {1, -1, -2}, {0, 1, 0.5f}}; // the third corner behind the camera
    m.tris.push_back({{0, 1, 2}, k});
    Mesh ok = facing(3, "PLANETS2");
    ASSERT_EQ(scene(menus, {m}), 1);
    clear_page(menus);
    zv::planets_render(menus, NO_ROT, ALL, {}, {0, 1});
    EXPECT_EQ(count(menus, 0), zv::SCR_SIZE);
    // The same material in full view is drawn.
    ASSERT_EQ(scene(menus, {ok}), 1);
    clear_page(menus);
    zv::planets_render(menus, NO_ROT, ALL, {}, {0, 1});
    EXPECT_GT(count(menus, 0), 0);
    EXPECT_LT(count(menus, 0), zv::SCR_SIZE);
    EXPECT_GE(at(menus, 160, 100), 16);
    EXPECT_LT(at(menus, 160, 100), 32);
    zv::planets_free(menus);
}

TEST(DosFePlanets, SunWithoutTextureWritesOnlyDepth) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    // Actor 13 (mesh 1) is the sun in front, drawn first; actor 14 (mesh 0) a larger planet behind it.
    ASSERT_EQ(scene(menus, {facing(6, "PLANETS", false, 1.5f), facing(2, "THESUN", true)}), 2);
    ASSERT_TRUE(menus.planets.sun_texture.empty());
    clear_page(menus, 250);
    zv::planets_render(menus, NO_ROT, ALL, {}, {0, 1});
    EXPECT_EQ(at(menus, 160, 100), 250);                               // the backdrop shows through the sun
    EXPECT_FLOAT_EQ(menus.planets.depth[100 * zv::SCR_W + 160], 2.0f); // which still hides the planet
    EXPECT_EQ(at(menus, 5, 5), 250);                                   // outside both
    const int planet_only = zv::SCR_SIZE - count(menus, 250);
    EXPECT_GT(planet_only, 0); // the planet's rim around the sun
    // With a texture the sun shows its texels, at row trunc(b x 256), column trunc(a x 256).
    menus.planets.sun_texture.assign(256 * 256, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            menus.planets.sun_texture[size_t(y * 256 + x)] = uint8_t(130 + (y >= 32) + 2 * (x >= 32));
    clear_page(menus, 250);
    zv::planets_render(menus, NO_ROT, ALL, {}, {0, 1});
    const uint8_t v = at(menus, 160, 100);
    EXPECT_GE(v, 130);
    EXPECT_LE(v, 133);
    EXPECT_EQ(at(menus, 5, 5), 250);
    // Hiding the sun's actor shows the planet behind.
    uint8_t vis[zv::PM_ACTORS];
    std::copy(std::begin(ALL), std::end(ALL), vis);
    vis[13] = 0;
    clear_page(menus, 250);
    zv::planets_render(menus, NO_ROT, vis, {}, {0, 1});
    EXPECT_LT(at(menus, 160, 100), 64);
    zv::planets_free(menus);
}

TEST(DosFePlanets, OrbitTurnsOnlyTheFirstTenActors) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    // Mesh 10 is actor 4, which orbits; mesh 0 is actor 14, which stands still. Both lie ahead of the camera
    // at the same depth, and actor 4, drawn first, keeps the pixels they share.
    std::vector<Mesh> meshes(11);
    meshes[0] = facing(3, "PLANETS1");
    meshes[10] = facing(3, "PLANETS5");
    ASSERT_EQ(scene(menus, meshes), 11);
    float rot[zv::PM_ORBITS] = {};
    clear_page(menus);
    zv::planets_render(menus, rot, ALL, {}, {0, 1});
    EXPECT_GE(at(menus, 160, 100), 64); // PLANETS5's ramp
    EXPECT_LT(at(menus, 160, 100), 80);
    // Half an orbit takes actor 4 behind the camera; actor 14 stays.
    rot[4] = 180.0f;
    clear_page(menus);
    zv::planets_render(menus, rot, ALL, {}, {0, 1});
    EXPECT_GT(at(menus, 160, 100), 0);
    EXPECT_LT(at(menus, 160, 100), 16);
    zv::planets_free(menus);
}

// A program file with text around the block of descriptions.
std::vector<uint8_t> exe_with(size_t before, size_t after, bool decoy_late) {
    std::vector<uint8_t> d(before, 'x');
    for (int i = 0; i < 9; ++i) {
        std::string block = i == 0 ? "Vulkara  :|the first" : "planet " + std::to_string(i);
        block.resize(256, i == 8 ? 'z' : '\0'); // the last block without its NUL
        d.insert(d.end(), block.begin(), block.end());
    }
    d.insert(d.end(), after, 'y');
    if (decoy_late) {
        const char* mark = "Vulkara  :";
        d.insert(d.end(), mark, mark + 10);
    }
    return d;
}

TEST(DosFePlanets, DescriptionsAreFoundAfterTheMarker) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    auto d = exe_with(1000, 0, false);
    ASSERT_EQ(zv::pdesc_find(menus, d.data(), d.size()), 1);
    EXPECT_STREQ(menus.planets.descriptions[0], "Vulkara  :|the first");
    EXPECT_STREQ(menus.planets.descriptions[3], "planet 3");
    EXPECT_EQ(strlen(menus.planets.descriptions[8]), 256u);
    EXPECT_EQ(menus.planets.descriptions[8][0], 'p');
    // A marker closer to the end than nine blocks is not taken; the one before it is.
    d = exe_with(7, 50, true);
    ASSERT_EQ(zv::pdesc_find(menus, d.data(), d.size()), 1);
    EXPECT_STREQ(menus.planets.descriptions[1], "planet 1");
    // Only a late one: no descriptions.
    std::vector<uint8_t> late(3000, 'q');
    memcpy(late.data() + 1000, "Vulkara  :", 10);
    EXPECT_EQ(zv::pdesc_find(menus, late.data(), late.size()), 0);
    EXPECT_STREQ(menus.planets.descriptions[0], "");
    EXPECT_EQ(zv::pdesc_find(menus, nullptr, 0), 0);
    // Exactly nine blocks at the very end still count.
    d = exe_with(0, 0, false);
    EXPECT_EQ(zv::pdesc_find(menus, d.data(), d.size()), 1);
}

// The demo's scene from a DOS folder; without REVUR.EXE beside it the map keeps empty descriptions; a
// damaged planets.dat gives no map at all.
TEST(DosFePlanets, LoadFromTheDataFolder) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    zv::Pac pac;
    const std::string dos = zvtest::demo_dir() + "/dos";
    ASSERT_EQ(zv::pac_open_dir(&pac, dos.c_str()), 1);
    const std::string root = dos + "/";
    menus.host.pac = &pac;
    menus.host.root = root.c_str();
    zv::planets_free(menus);
    EXPECT_EQ(zv::planets_load(menus), 15);
    EXPECT_EQ(menus.planets.sun_texture.size(), 65536u);
    EXPECT_EQ(std::string(menus.planets.descriptions[0]).rfind("Vulkara  :", 0), 0u)
        << menus.planets.descriptions[0];
    EXPECT_GT(strlen(menus.planets.descriptions[8]), 10u);
    zvtest::TempDir empty;
    const std::string none = empty.str() + "/";
    menus.host.root = none.c_str();
    EXPECT_EQ(zv::planets_load(menus), 15); // loaded once: the second call changes nothing
    EXPECT_GT(strlen(menus.planets.descriptions[0]), 0u);
    zv::planets_free(menus);
    EXPECT_EQ(zv::planets_load(menus), 15);
    for (const auto& d : menus.planets.descriptions) EXPECT_STREQ(d, "");
    zv::pac_close(&pac);

    zvtest::TempDir broken;
    std::filesystem::create_directories(broken.path / "REVUR" / "FIGHTERS");
    std::ofstream(broken.path / "REVUR" / "FIGHTERS" / "planets.dat") << "not a model file at all";
    ASSERT_EQ(zv::pac_open_dir(&pac, broken.str().c_str()), 1);
    zv::planets_free(menus);
    EXPECT_EQ(zv::planets_load(menus), 0);
    EXPECT_EQ(menus.planets.mesh_count, 0);
    zv::planets_free(menus);
    zv::pac_close(&pac);
    zv::cmp_dos_bias = 0; // the DOS folder's bias stays with the folder's tests
    menus.host = zv::DosFeHost{};
}

TEST(DosFePlanets, SelectionCirclesTheUnbeatenPlanets) {
    struct Case {
        int sel, dir;
        unsigned beaten;
        int want;
    };
    const Case cases[] = {
        {0, 1, 0x001, 1},  {7, 1, 0x001, 1},  // wraps past 7, skipping the player's own
        {0, -1, 0x001, 7}, {1, -1, 0x001, 7}, // Right steps down, round from 0 to 7
        {2, 1, 0x0FB, 2},  {2, -1, 0x0FB, 2}, // all others beaten: it stays
        {3, 1, 0x0F0, 0},  {5, -1, 0x05F, 7}, // several skipped
        {8, 1, 0x000, 8},  {8, -1, 0x0FF, 8}, // the final opponent's planet is fixed
        {6, 1, 0x000, 7},  {7, 1, 0x000, 0},  // never onto the final planet
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::planet_step(c.sel, c.dir, c.beaten), c.want)
            << c.sel << " " << c.dir << " " << c.beaten;
    EXPECT_EQ(zv::planet_first(9), 8);
    EXPECT_EQ(zv::planet_first(6), 5);
}

TEST(DosFePlanets, LadderSkipsThePlayersOwnFighter) {
    const std::unique_ptr<zv::DosMenus> menus_owned = std::make_unique<zv::DosMenus>(); // a fresh record
    zv::DosMenus& menus = *menus_owned;
    std::copy(std::begin(zv::LADDER_START), std::end(zv::LADDER_START), menus.flow.ladder);
    menus.flow.fighters[0] = 7;
    menus.flow.ladder_pos = 0;
    EXPECT_EQ(zv::ladder_default(menus), 6);
    EXPECT_EQ(menus.flow.ladder_pos, 1);
    menus.flow.fighters[0] = 3;
    menus.flow.ladder_pos = 2;
    EXPECT_EQ(zv::ladder_default(menus), 2);
    EXPECT_EQ(menus.flow.ladder_pos, 2);
    menus.flow.fighters[0] = 9; // at the end the position stops at 8
    menus.flow.ladder_pos = 8;
    EXPECT_EQ(zv::ladder_default(menus), 9);
    EXPECT_EQ(menus.flow.ladder_pos, 8);

    menus.flow.fighters[0] = 4;
    menus.flow.fighters[1] = 5;
    menus.flow.credits[0] = 0;
    zv::DosFeRevur r;
    r.demo = 1;
    zv::ladder_request(menus, &r);
    EXPECT_EQ(r.p1, 4);
    EXPECT_EQ(r.p2, 5);
    EXPECT_EQ(r.arena, 5);
    EXPECT_EQ(r.cpu1, 0);
    EXPECT_EQ(r.cpu2, 1);
    EXPECT_EQ(r.demo, 0);
    EXPECT_EQ(r.level, -1);
    EXPECT_EQ(r.hc[0], -1);
    EXPECT_EQ(r.cont, 0);
    EXPECT_EQ(menus.flow.humans, 1);
    EXPECT_EQ(menus.flow.phase, zv::PHASE_FIGHT);
    menus.flow.credits[0] = 2;
    zv::ladder_request(menus, &r);
    EXPECT_EQ(r.cont, 1);
}

} // namespace
