// The 3D menus' picture without a display: the letterboxed area and the side panels, node placement through
// the parents, the hidden-ancestor rule, the screens' arena pictures, each face's look and the texture
// pixels.
#include "present/fe_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace zv;

namespace {

// Hand-made front-end assets: named materials and maps, models with one face per material slot, types.
struct Menu {
    std::unique_ptr<FeAssets> fe = std::make_unique<FeAssets>();

    Menu() {
        for (int& m : fe->mat_map) m = -1;
        for (int& t : fe->type_model) t = -1;
        for (int i = 0; i < 256; ++i) fe->pal[i] = {uint8_t(i), uint8_t(255 - i), 7};
    }
    int add_map(const char* name) {
        Pixmap& p = fe->maps[fe->nmaps];
        snprintf(p.name, sizeof p.name, "%s", name);
        p.type = 3;
        p.width = p.height = p.row_bytes = 2;
        p.pixels = {1, 2, 3, 4};
        return fe->nmaps++;
    }
    int add_mat(const char* name, Rgb c, int map) {
        Material& m = fe->mats[fe->nmats];
        snprintf(m.name, sizeof m.name, "%s", name);
        m.r = c.r, m.g = c.g, m.b = c.b;
        fe->mat_map[fe->nmats] = map;
        return fe->nmats++;
    }
    // One triangle per slot 0 to the number of names, all over the same three vertices.
    int add_model(const char* name, std::vector<std::string> mats, size_t nuv) {
        Model& m = fe->models[fe->nmodels];
        snprintf(m.name, sizeof m.name, "%s", name);
        m.verts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        m.uvs.assign(nuv, Vec2{0.25f, 0.1f});
        m.mats = std::move(mats);
        for (size_t k = 0; k <= m.mats.size(); ++k) {
            Face f;
            f.v[0] = 0, f.v[1] = 1, f.v[2] = 2;
            f.mat = uint16_t(k);
            m.faces.push_back(f);
        }
        return fe->nmodels++;
    }
};

std::unique_ptr<FeScene> scene(int count) {
    auto sc = std::make_unique<FeScene>();
    sc->count = count;
    for (int i = 0; i < count; ++i) {
        FeNode& n = sc->n[i];
        n.scale[0] = n.scale[1] = n.scale[2] = 1;
    }
    return sc;
}

void expect_rows(const Mat43& m, const float want[4][3]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.m[i][j], want[i][j], 1e-5) << "row " << i << " column " << j;
}

void expect_viewport(const FeViewport& v, int x, int y, int w, int h) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.w, w);
    EXPECT_EQ(v.h, h);
}

} // namespace

TEST(FeLayout, AreaIsTheLargest640By480ThatFitsCentred) {
    struct Case {
        int w, h;
        int x, y, vw, vh; // the area's viewport, from the bottom left
    } cases[] = {
        {1920, 1080, 240, 0, 1440, 1080}, // bars left and right
        {800, 800, 0, 100, 800, 600},     // bars above and below
        {640, 480, 0, 0, 640, 480},       {1400, 960, 60, 0, 1280, 960},
        {1280, 1200, 0, 120, 1280, 960},  {0, 0, 0, 0, 0, 0}, // a minimised window draws nothing
        {-10, 480, 0, 0, 0, 0},           {640, -1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        expect_viewport(fe_viewport(fe_layout(c.w, c.h), c.h, FE_AREA), c.x, c.y, c.vw, c.vh);
    }
    const FeLayout l = fe_layout(1920, 1080);
    EXPECT_DOUBLE_EQ(l.s, 2.25);
    EXPECT_DOUBLE_EQ(l.ox, 240);
    EXPECT_DOUBLE_EQ(l.oy, 0);
    const FeLayout tall = fe_layout(800, 800);
    EXPECT_DOUBLE_EQ(tall.s, 1.25);
    EXPECT_DOUBLE_EQ(tall.oy, 100);
}

TEST(FeLayout, ViewsInDrawingOrderWithTheirPanels) {
    ASSERT_EQ(FE_VIEWS[0].world, 1);
    ASSERT_EQ(FE_VIEWS[1].world, 2);
    ASSERT_EQ(FE_VIEWS[2].world, 0);
    struct Case {
        int w, h;
        int x1, x2, y, pw, ph; // the panels of world 1 and world 2 share y and size
    } cases[] = {
        {640, 480, 496, 30, 21, 114, 442},
        {1400, 960, 60 + 992, 60 + 60, 42, 228, 884},
        {1280, 1200, 992, 60, 120 + 42, 228, 884},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const FeLayout l = fe_layout(c.w, c.h);
        expect_viewport(fe_viewport(l, c.h, FE_VIEWS[0].rect), c.x1, c.y, c.pw, c.ph);
        expect_viewport(fe_viewport(l, c.h, FE_VIEWS[1].rect), c.x2, c.y, c.pw, c.ph);
        const FeViewport area = fe_viewport(l, c.h, FE_AREA), main = fe_viewport(l, c.h, FE_VIEWS[2].rect);
        expect_viewport(main, area.x, area.y, area.w, area.h);
    }
    // The panels' orthographic boxes have the panels' own shape, so the fighters are not stretched.
    for (int k = 0; k < 2; ++k) {
        const FeView& v = FE_VIEWS[k];
        EXPECT_TRUE(v.ortho);
        EXPECT_NEAR(v.half_w / v.half_h, v.rect.w / v.rect.h, 1e-5);
    }
    EXPECT_FLOAT_EQ(FE_VIEWS[0].shift[0], -0.19f);
    EXPECT_FLOAT_EQ(FE_VIEWS[1].shift[0], 0.19f);
    EXPECT_FALSE(FE_VIEWS[2].ortho);
    EXPECT_FLOAT_EQ(FE_VIEWS[2].shift[2], -0.2f);
}

TEST(FeNodeMatrix, HandComputedAngles) {
    const float c30 = 0.8660254f, r2 = 0.7071068f;
    struct Case {
        const char* what;
        float rot[3], scale[3], pos[3];
        float want[4][3];
    } cases[] = {
        {"rest", {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}}},
        {"yaw 30", {0, 30, 0}, {1, 1, 1}, {0, 0, 0}, {{c30, 0, -0.5f}, {0, 1, 0}, {0.5f, 0, c30}, {0, 0, 0}}},
        {"pitch 60",
         {60, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {{1, 0, 0}, {0, 0.5f, c30}, {0, -c30, 0.5f}, {0, 0, 0}}},
        {"roll -45", {0, 0, -45}, {1, 1, 1}, {0, 0, 0}, {{r2, -r2, 0}, {r2, r2, 0}, {0, 0, 1}, {0, 0, 0}}},
        // Ry x Rx: the yaw's rows carried by the pitch.
        {"yaw 45 pitch 30",
         {30, 45, 0},
         {1, 1, 1},
         {0, 0, 0},
         {{r2, 0.3535534f, -0.6123724f}, {0, c30, 0.5f}, {r2, -0.3535534f, 0.6123724f}, {0, 0, 0}}},
        // Ry x Rx x Rz in that order: any other order gives other rows.
        {"all 90", {90, 90, 90}, {2, 1, 1}, {1, 2, 3}, {{-2, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 2, 3}}},
        // The scale comes first: it stretches the model's own axes, not the world's.
        {"scaled yaw 90", {0, 90, 0}, {2, 3, 4}, {0, 0, 0}, {{0, 0, -2}, {0, 3, 0}, {4, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FeNode n;
        for (int k = 0; k < 3; ++k) n.rot[k] = c.rot[k], n.scale[k] = c.scale[k], n.pos[k] = c.pos[k];
        expect_rows(fe_node_matrix(n), c.want);
    }
}

TEST(FeNodeMatrix, ChildrenAreCarriedByTheirParents) {
    auto sc = scene(3);
    sc->n[0].pos[0] = 1;
    sc->n[0].rot[1] = 90;
    sc->n[1].parent = 0;
    sc->n[1].pos[2] = 2;
    sc->n[2].parent = 1;
    sc->n[2].pos[1] = 1;
    sc->n[2].scale[0] = 2;
    // Ry(90) turns the child's z offset 2 into x, then the parent's own x 1 is added.
    const float child[4][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {3, 0, 0}};
    expect_rows(fe_node_world(*sc, 1), child);
    const float grandchild[4][3] = {{0, 0, -2}, {0, 1, 0}, {1, 0, 0}, {3, 1, 0}};
    expect_rows(fe_node_world(*sc, 2), grandchild);

    // GL takes the same numbers column by column with the homogeneous column added.
    float gl[16];
    mat43_gl(fe_node_world(*sc, 2), gl);
    const float want[16] = {0, 0, -2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 3, 1, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(gl[i], want[i], 1e-6) << i;
}

TEST(FeNodeMatrix, ChainStopsAfter32Ancestors) {
    // Forty nodes, each the child of the one before and one unit along x from it.
    auto sc = scene(40);
    for (int i = 0; i < 40; ++i) {
        sc->n[i].pos[0] = 1;
        sc->n[i].parent = i - 1;
    }
    struct Case {
        int node;
        float x; // its own unit and one for each ancestor followed
    } cases[] = {{0, 1}, {1, 2}, {31, 32}, {32, 33}, {33, 33}, {39, 33}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(fe_node_world(*sc, c.node).m[3][0], c.x) << "node " << c.node;

    // Loops end at the same cap; parents outside the scene are no parents.
    auto loop = scene(4);
    for (int i = 0; i < 4; ++i) loop->n[i].pos[0] = 1;
    loop->n[0].parent = 1;
    loop->n[1].parent = 0;
    loop->n[2].parent = 2;
    loop->n[3].parent = 4;
    EXPECT_FLOAT_EQ(fe_node_world(*loop, 0).m[3][0], 33);
    EXPECT_FLOAT_EQ(fe_node_world(*loop, 2).m[3][0], 33);
    EXPECT_FLOAT_EQ(fe_node_world(*loop, 3).m[3][0], 1);
    EXPECT_EQ(fe_parent(*loop, 3), -1);
    loop->n[3].parent = -7;
    EXPECT_EQ(fe_parent(*loop, 3), -1);
    EXPECT_FLOAT_EQ(fe_node_world(*loop, 3).m[3][0], 1);
}

TEST(FeDrawItems, HiddenAncestorsHideTheirDescendants) {
    Menu menu;
    const int box = menu.add_model("BOX", {}, 0);
    menu.fe->type_model[7] = box;
    auto sc = scene(6);
    for (int i = 0; i < 6; ++i) sc->n[i].type = 7;
    sc->n[0].hidden = 1;
    sc->n[1].parent = 0;
    sc->n[2].parent = 1; // its grandparent is hidden
    sc->n[4].parent = 3;
    sc->n[4].hidden = 1; // hidden itself
    sc->n[5].parent = 3;
    auto items = std::make_unique<FeDrawList>();
    fe_draw_items(*menu.fe, *sc, items.get());
    ASSERT_EQ(items->n, 2);
    EXPECT_EQ(items->item[0].node, 3);
    EXPECT_EQ(items->item[1].node, 5);

    // A hidden ancestor further up than the 33rd does not count.
    auto deep = scene(40);
    for (int i = 0; i < 40; ++i) {
        deep->n[i].type = 7;
        deep->n[i].parent = i - 1;
    }
    deep->n[0].hidden = 1;
    for (int i = 0; i < 40; ++i) EXPECT_EQ(fe_node_visible(*deep, i), i > 32) << "node " << i;
    fe_draw_items(*menu.fe, *deep, items.get());
    ASSERT_EQ(items->n, 7);
    EXPECT_EQ(items->item[0].node, 33);
}

TEST(FeDrawItems, OnlyNodesWithAModelInSceneOrder) {
    Menu menu;
    const int box = menu.add_model("BOX", {}, 0);
    const int ball = menu.add_model("BALL", {}, 0);
    menu.fe->type_model[0] = box;
    menu.fe->type_model[211] = ball;
    struct Node {
        int type, world;
        bool drawn;
    } nodes[] = {
        {0, 1, true},   {-1, 0, false},  {5, 0, false}, // no model for the type
        {211, 0, true}, {212, 0, false}, {300, 2, false}, {0, 2, true},
    };
    const int count = int(std::size(nodes));
    auto sc = scene(count);
    for (int i = 0; i < count; ++i) {
        sc->n[i].type = nodes[i].type;
        sc->n[i].world = nodes[i].world;
        sc->n[i].pos[1] = float(i);
        sc->n[i].rot[2] = 10.0f * float(i);
    }
    sc->n[6].parent = 3;
    auto items = std::make_unique<FeDrawList>();
    fe_draw_items(*menu.fe, *sc, items.get());
    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (!nodes[i].drawn) continue;
        ASSERT_LT(k, items->n);
        const FeDrawItem& it = items->item[k++];
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_EQ(it.node, i);
        EXPECT_EQ(it.world, nodes[i].world);
        EXPECT_EQ(it.model, menu.fe->type_model[nodes[i].type]);
        EXPECT_EQ(it.mesh, &menu.fe->models[it.model]);
        const Mat43 want = fe_node_world(*sc, i);
        expect_rows(it.m, want.m);
    }
    EXPECT_EQ(items->n, k);

    // A count beyond the scene's room reads no further than its 512 nodes; a negative one reads none.
    sc->count = 100000;
    fe_draw_items(*menu.fe, *sc, items.get());
    EXPECT_EQ(items->n, k);
    sc->count = -3;
    fe_draw_items(*menu.fe, *sc, items.get());
    EXPECT_EQ(items->n, 0);
}

namespace {

// The screens of the menus: "frontC" shows its own map 1 until a background layer names an arena.
struct ScreenMenu : Menu {
    int screen_map, arena3_map, backup_map, arena12_map, fronta_map;
    int screen, fronta, plain;
    ScreenMenu() {
        screen_map = add_map("SCREEN");
        arena3_map = add_map("ARENA3PIC");
        backup_map = add_map("BACKUPPIC");
        arena12_map = add_map("ARENA12PIC");
        fronta_map = add_map("FRONTAPIC");
        screen = add_mat("frontC", {255, 0, 51}, screen_map);
        add_mat("Arena3", {1, 1, 1}, arena3_map);
        add_mat("FRONTBACKUP", {1, 1, 1}, backup_map);
        add_mat("ARENA12", {1, 1, 1}, arena12_map);
        fronta = add_mat("FRONTA", {1, 1, 1}, fronta_map);
        add_mat("ARENA1", {1, 1, 1}, -1);
        plain = add_mat("plain", {0, 102, 255}, -1);
    }
};

} // namespace

TEST(FeFaces, BackgroundLayersChooseTheScreensPictures) {
    ScreenMenu menu;
    struct Case {
        const char* what;
        int src[4], mode[4];
        int tex[4];
    } cases[] = {
        {"no layer set", {-1, -1, -1, -1}, {0, 0, 0, 0}, {-1, -1, -1, -1}},
        {"arena 3, any case", {-1, -1, 3, -1}, {0, 0, 1, 0}, {-1, -1, menu.arena3_map, -1}},
        {"arena 0 is the backup", {-1, -1, 0, -1}, {0, 0, 0, 0}, {-1, -1, menu.backup_map, -1}},
        {"arena 12 is not arena 1", {-1, -1, 12, -1}, {0, 0, 0, 0}, {-1, -1, menu.arena12_map, -1}},
        {"no material for arena 7", {-1, -1, 7, -1}, {0, 0, 0, 0}, {-1, -1, -1, -1}},
        // FRONTB and FRONTD do not exist: their layers show nothing.
        {"every screen", {3, 3, 3, 3}, {1, 1, 1, 1}, {menu.arena3_map, -1, menu.arena3_map, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sc = scene(0);
        for (int i = 0; i < 4; ++i) sc->face_src[i] = c.src[i], sc->face_mode[i] = c.mode[i];
        FeFaceSwap fs;
        faces_update(*menu.fe, *sc, &fs);
        const int front[4] = {menu.fronta, -1, menu.screen, -1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(fs.front_mat[i], front[i]) << i;
            EXPECT_EQ(fs.face_tex[i], c.tex[i]) << i;
            if (c.tex[i] >= 0) {
                EXPECT_EQ(fs.face_mode[i], c.mode[i]) << i;
            }
        }
    }
    // Each frame starts over: a layer cleared again shows the screen's own picture.
    auto sc = scene(0);
    FeFaceSwap fs;
    sc->face_src[2] = 3;
    faces_update(*menu.fe, *sc, &fs);
    sc->face_src[2] = -1;
    faces_update(*menu.fe, *sc, &fs);
    EXPECT_EQ(fs.face_tex[2], -1);
}

TEST(FeFaces, EachFaceLook) {
    ScreenMenu menu;
    const int with_uv = menu.add_model("SCREENS", {"frontC", "FRONTC", "plain", "nosuch"}, 3);
    const int no_uv = menu.add_model("FLAT", {"frontC"}, 0);
    const int short_uv = menu.add_model("SHORT", {"frontC"}, 2); // fewer coordinates than vertices
    const float red[3] = {1, 0, 0.2f}, blue[3] = {0, 0.4f, 1}, grey[3] = {0.6f, 0.6f, 0.6f};
    struct Case {
        const char* what;
        int model, slot, src, mode;
        int map, mu, mv;
        const float* rgb;
        float u, v; // the coordinates the face's vertex (0.25, 0.1) gets
    } cases[] = {
        {"own picture", with_uv, 1, -1, 0, menu.screen_map, 0, 0, red, 0.25f, 0.1f},
        {"arena, mode 0", with_uv, 1, 3, 0, menu.arena3_map, 1, 1, red, 0.75f, 0.9f},
        {"arena, mode 1", with_uv, 1, 3, 1, menu.arena3_map, 1, 0, red, 0.75f, 0.1f},
        {"no coordinates", no_uv, 1, 3, 0, -1, 0, 0, red, 0.25f, 0.1f},
        {"too few coordinates", short_uv, 1, 3, 0, -1, 0, 0, red, 0.25f, 0.1f},
        {"slot 0", with_uv, 0, 3, 0, -1, 0, 0, grey, 0.25f, 0.1f},
        {"name in the wrong case", with_uv, 2, 3, 0, -1, 0, 0, grey, 0.25f, 0.1f},
        {"colour only", with_uv, 3, 3, 0, -1, 0, 0, blue, 0.25f, 0.1f},
        {"unknown name", with_uv, 4, 3, 0, -1, 0, 0, grey, 0.25f, 0.1f},
        {"slot past the names", with_uv, 5, 3, 0, -1, 0, 0, grey, 0.25f, 0.1f},
    };
    auto index = std::make_unique<FeMatIndex>();
    fe_mat_index(*menu.fe, index.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sc = scene(0);
        sc->face_src[2] = c.src;
        sc->face_mode[2] = c.mode;
        FeFaceSwap fs;
        faces_update(*menu.fe, *sc, &fs);
        const Model& m = menu.fe->models[c.model];
        Face f;
        f.mat = uint16_t(c.slot);
        const FeLook l = fe_face_look(*menu.fe, m, f, fs);
        EXPECT_EQ(l.map, c.map);
        EXPECT_EQ(l.mirror_u, c.mu);
        EXPECT_EQ(l.mirror_v, c.mv);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(l.rgb[k], c.rgb[k], 1e-6) << k;
        float uv[2];
        fe_look_uv(l, Vec2{0.25f, 0.1f}, uv);
        EXPECT_FLOAT_EQ(uv[0], c.u);
        EXPECT_FLOAT_EQ(uv[1], c.v);
        // The index the renderer resolves once gives the same material as the search.
        EXPECT_EQ(fe_index_mat(*index, c.model, c.slot), fe_model_mat(*menu.fe, m, c.slot));
    }
    EXPECT_EQ(fe_index_mat(*index, with_uv, 1), menu.screen);
    EXPECT_EQ(fe_index_mat(*index, with_uv, 3), menu.plain);
    EXPECT_EQ(fe_index_mat(*index, with_uv, FE_MODEL_MATS + 1), -1);
    EXPECT_EQ(fe_index_mat(*index, 256, 1), -1);
    EXPECT_EQ(fe_index_mat(*index, menu.fe->nmodels, 1), -1);
}

TEST(FeMapImage, PaletteColoursAndTheTransparentZero) {
    Rgb pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(255 - i), 7};
    Pixmap pm;
    pm.width = 3, pm.height = 2, pm.row_bytes = 4;
    pm.pixels = {0, 1, 2, 99, 255, 0, 3}; // the last row needs no padding
    for (bool key0 : {true, false}) {
        SCOPED_TRACE(key0 ? "keyed" : "opaque");
        const TexImage img = fe_map_image(pm, pal, key0);
        ASSERT_EQ(img.w, 3);
        ASSERT_EQ(img.h, 2);
        ASSERT_EQ(img.rgba.size(), 24u);
        const uint8_t want[6] = {0, 1, 2, 255, 0, 3};
        for (int p = 0; p < 6; ++p) {
            EXPECT_EQ(img.rgba[4 * p + 0], want[p]) << p;
            EXPECT_EQ(img.rgba[4 * p + 1], 255 - want[p]) << p;
            EXPECT_EQ(img.rgba[4 * p + 2], 7) << p;
            EXPECT_EQ(img.rgba[4 * p + 3], key0 && want[p] == 0 ? 0 : 255) << p;
        }
    }
    // Maps that cannot be read whole are not uploaded.
    struct Bad {
        const char* what;
        int w, h, stride;
        size_t bytes;
    } bad[] = {
        {"short block", 3, 2, 4, 6}, {"rows overlap", 3, 2, 2, 64}, {"no width", 0, 2, 4, 64},
        {"no height", 3, 0, 4, 64},  {"no pixels", 3, 2, 4, 0},
    };
    for (const Bad& b : bad) {
        Pixmap q;
        q.width = b.w, q.height = b.h, q.row_bytes = b.stride;
        q.pixels.assign(b.bytes, 1);
        const TexImage img = fe_map_image(q, pal, true);
        EXPECT_EQ(img.w, 0) << b.what;
        EXPECT_TRUE(img.rgba.empty()) << b.what;
    }
}
