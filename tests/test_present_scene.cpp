// The fight scene's decisions without a display: the class of every kind of face, texture coordinates in
// tiled sheets, the shadow, the panorama, the view matrix, the light and the model viewer's poses.
#include "fe3d/exe_data.h"
#include "present/fighter.h"
#include "present/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace zv;

namespace {

Rgb g_pal[256];

struct Palette {
    Palette() {
        for (int i = 0; i < 256; ++i) g_pal[i] = {uint8_t(i), uint8_t(255 - i), 7};
    }
} palette_init;

FaceEnv fighter_env(int draw_mode, bool dos) {
    FaceEnv e;
    e.draw_mode = draw_mode;
    e.dos = dos;
    e.has_uv = 1;
    e.tex = 1;
    e.tile = 3;
    e.bank0 = dos ? 0 : 10;
    e.pal = g_pal;
    return e;
}

} // namespace

TEST(SceneFaces, BankFacesByFamilyAndDataSet) {
    struct Case {
        const char* name;
        int draw_mode;
        bool dos;
        int kind, smooth, base, tex, hl;
        float ka, kd, ks, pw;
    } cases[] = {
        // DOS: textured banks get their own coefficients, untextured the ramp's.
        {"TXBANK2", DM_TEX | DM_SMOOTH, true, SH_TEXLIT, 1, 16, FT_MESH, 1, 0.45f, 0.35f, 0, 100},
        {"TXBANK2", DM_TEX, true, SH_RAW, 0, 16, FT_MESH, 0, 0.45f, 0.35f, 0, 100},
        {"TXBANK2", DM_SMOOTH, true, SH_RAMP, 1, 16, FT_NONE, 0, 0.05f, 0.3f, 0.99f, 20},
        {"BANK1", DM_TEX | DM_SMOOTH, true, SH_RAMP, 1, 0, FT_NONE, 0, 0.05f, 0.3f, 0.99f, 20},
        // An "F" family is never smooth; "2ANK" is a bank family too.
        {"FBANK4", DM_TEX | DM_SMOOTH, true, SH_RAMP, 0, 48, FT_NONE, 0, 0.05f, 0.3f, 0.99f, 20},
        {"TXFBANK4", DM_TEX | DM_SMOOTH, true, SH_RAW, 0, 48, FT_MESH, 0, 0.45f, 0.35f, 0, 100},
        {"2ANK2", DM_SMOOTH, true, SH_RAMP, 1, 16, FT_NONE, 0, 0.05f, 0.3f, 0.99f, 20},
        // Full archive: the coefficient row of the draw mode, banks from 10.
        {"BANK1", 0, false, SH_RAMP, 0, 10, FT_NONE, 0, 0.3f, 0.3f, 0.5f, 20},
        {"TXBANK3", DM_TEX, false, SH_RAW, 0, 42, FT_MESH, 0, 0.4f, 0.3f, 0.5f, 20},
        {"TXBANK3", DM_TEX | DM_SMOOTH, false, SH_TEXLIT, 1, 42, FT_MESH, 1, 0.5f, 0.2f, 0.1f, 20},
    };
    for (const Case& c : cases) {
        const FaceClass f = classify_face(c.name, fighter_env(c.draw_mode, c.dos));
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.draw_mode));
        EXPECT_EQ(f.sh.kind, c.kind);
        EXPECT_EQ(f.sh.smooth, c.smooth);
        EXPECT_EQ(f.sh.base, c.base);
        EXPECT_EQ(f.sh.range, 15);
        EXPECT_EQ(f.tex, c.tex);
        EXPECT_EQ(f.hl, c.hl);
        EXPECT_FLOAT_EQ(f.sh.ka, c.ka);
        EXPECT_FLOAT_EQ(f.sh.kd, c.kd);
        EXPECT_FLOAT_EQ(f.sh.ks, c.ks);
        EXPECT_FLOAT_EQ(f.sh.pw, c.pw);
    }
    // A "TX" bank without coordinates or without a texture is a ramp.
    FaceEnv e = fighter_env(DM_TEX | DM_SMOOTH, true);
    e.has_uv = 0;
    EXPECT_EQ(classify_face("TXBANK2", e).sh.kind, SH_RAMP);
    e = fighter_env(DM_TEX | DM_SMOOTH, true);
    e.tex = 0;
    EXPECT_EQ(classify_face("TXBANK2", e).sh.kind, SH_RAMP);
}

TEST(SceneFaces, SkinFacesTakeTheSheetSample) {
    FaceEnv e = fighter_env(DM_TEX | DM_SMOOTH, true);
    e.skin_mask = 1 << 2;
    e.bank_scale = 50;
    FaceClass f = classify_face("BANK2", e);
    EXPECT_EQ(f.tex, FT_SKIN);
    EXPECT_EQ(f.bank, 2);
    EXPECT_EQ(f.sh.kind, SH_TEXLIT);
    EXPECT_EQ(f.hl, 1);
    EXPECT_FLOAT_EQ(f.sh.ka, 0.225f); // scaled by bank_scale / 100
    EXPECT_FLOAT_EQ(f.sh.kd, 0.175f);
    // A bank missing from the mask stays a ramp, as does any skin face without textures allowed.
    EXPECT_EQ(classify_face("BANK3", e).sh.kind, SH_RAMP);
    EXPECT_EQ(classify_face("BANK3", e).tex, FT_NONE);
    FaceEnv no_tex = e;
    no_tex.draw_mode = DM_SMOOTH;
    EXPECT_EQ(classify_face("BANK2", no_tex).tex, FT_NONE);
    // Without smooth shading the sample is drawn as it is.
    FaceEnv flat = e;
    flat.draw_mode = DM_TEX;
    EXPECT_EQ(classify_face("BANK2", flat).sh.kind, SH_RAW);
    // The neck bank uses the generated texture, except on the head and with bank_tex off.
    e.skin_neck = 2;
    e.gen_tex = 1;
    EXPECT_EQ(classify_face("BANK2", e).tex, FT_GEN);
    e.tile = HEAD_PART;
    EXPECT_EQ(classify_face("BANK2", e).tex, FT_SKIN);
    e.tile = 3;
    e.bank_tex = 0;
    EXPECT_EQ(classify_face("BANK2", e).tex, FT_SKIN);
}

TEST(SceneFaces, FloorPassNames) {
    FaceEnv e = fighter_env(DM_SMOOTH | DM_TEX, true);
    e.floor_pass = 1;
    e.bank0 = 0;
    FaceClass f = classify_face("TXGFLOOR2", e);
    EXPECT_EQ(f.sh.kind, SH_RAW);
    EXPECT_EQ(f.tex, FT_MESH);
    e.draw_mode = DM_SMOOTH; // floor textures off
    struct Case {
        const char* name;
        int kind, smooth, base, range;
        float ka, kd, ks;
    } cases[] = {
        {"TXGFLOOR2", SH_RAMP, 1, 16, 10, 0.35f, 0.3f, 0.99f},
        {"TXFFLOOR1", SH_RAMP, 0, 0, 10, 0.15f, 0.45f, 0.15f},
        {"GFLOOR3", SH_RAMP, 1, 32, 10, 0.2f, 0.2f, 0.96f},
        {"FFLOOR8", SH_RAMP, 0, 112, 10, 0.2f, 0.2f, 0.96f},
        {"LASER", SH_FLAT, 0, 100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f = classify_face(c.name, e);
        EXPECT_EQ(f.sh.kind, c.kind);
        EXPECT_EQ(f.sh.smooth, c.smooth);
        EXPECT_EQ(f.sh.base, c.base);
        EXPECT_EQ(f.sh.range, c.range);
        EXPECT_FLOAT_EQ(f.sh.ka, c.ka);
        EXPECT_FLOAT_EQ(f.sh.kd, c.kd);
        EXPECT_FLOAT_EQ(f.sh.ks, c.ks);
    }
    EXPECT_FLOAT_EQ(classify_face("LASER", e).rgb[0], 100 / 255.0f);
    // The flat floor colour only up to arena detail 1; above it the name is an ordinary material.
    e.arena_detail = 1;
    EXPECT_EQ(classify_face("FLOOR_COLOUR", e).sh.kind, SH_FLAT);
    EXPECT_EQ(classify_face("FLOOR_COLOUR", e).sh.base, 32);
    e.arena_detail = 2;
    EXPECT_EQ(classify_face("FLOOR_COLOUR", e).sh.kind, SH_GL);
    // Outside the floor pass the floor names are ordinary materials too.
    e.floor_pass = 0;
    EXPECT_EQ(classify_face("GFLOOR3", e).sh.kind, SH_GL);
    EXPECT_EQ(classify_face("LASER", e).sh.kind, SH_GL);
}

TEST(SceneFaces, OtherMaterialsUseGlLightingAndTheirColour) {
    Material mats[2];
    strcpy(mats[0].name, "METAL");
    mats[0].r = 51, mats[0].g = 102, mats[0].b = 204;
    mats[0].index_base = 40, mats[0].index_range = 8;
    strcpy(mats[1].name, "TXSIGN");
    mats[1].r = 255;
    FaceEnv e = fighter_env(DM_TEX, false);
    e.mats = mats;
    e.nmats = 2;
    FaceClass f = classify_face("METAL", e);
    EXPECT_EQ(f.sh.kind, SH_GL);
    EXPECT_EQ(f.tex, FT_NONE);
    EXPECT_FLOAT_EQ(f.rgb[0], 46 / 255.0f); // palette entry base + 3 x range / 4
    e.pal = nullptr;
    f = classify_face("METAL", e);
    EXPECT_FLOAT_EQ(f.rgb[0], 51 / 255.0f);
    EXPECT_FLOAT_EQ(f.rgb[2], 204 / 255.0f);
    f = classify_face("UNKNOWN", e);
    EXPECT_FLOAT_EQ(f.rgb[1], 0.6f);
    EXPECT_EQ(classify_face("", e).sh.kind, SH_GL);
    EXPECT_EQ(classify_face("TXSIGN", e).tex, FT_MESH);
    e.tex = 0; // a missing texture draws the face with its colour
    EXPECT_EQ(classify_face("TXSIGN", e).tex, FT_NONE);
}

TEST(SceneCoords, TilesOfTheSheet) {
    float uv[2];
    tile_uv(0.5f, 0.25f, 5, uv);
    EXPECT_FLOAT_EQ(uv[0], 1.5f / 4);
    EXPECT_FLOAT_EQ(uv[1], 1.25f / 4);
    tile_uv(0, 1, 15, uv); // clamped half a texel of 64 inside the tile
    EXPECT_FLOAT_EQ(uv[0], (3 + 1.0f / 128) / 4);
    EXPECT_FLOAT_EQ(uv[1], (3 + 127.0f / 128) / 4);
    tile_uv(-3, 9, 18, uv); // floor mesh 18 wraps to the third tile of the first row
    EXPECT_FLOAT_EQ(uv[0], (2 + 1.0f / 128) / 4);
    EXPECT_FLOAT_EQ(uv[1], (127.0f / 128) / 4);
    tile_uv(NAN, 0.5f, 0, uv);
    EXPECT_TRUE(std::isfinite(uv[0]));

    const float nx[3] = {-0.9f, 0.3f, 0.2f}, ny[3] = {0.1f, 0.5f, -0.4f}, nz[3] = {0, 0.2f, -0.8f};
    EXPECT_EQ(major_axis(nx), 0);
    EXPECT_EQ(major_axis(ny), 1);
    EXPECT_EQ(major_axis(nz), 2);
    const Vec3 v{1, 2, 3};
    planar_uv(v, 0, uv);
    EXPECT_FLOAT_EQ(uv[0], 18);
    EXPECT_FLOAT_EQ(uv[1], 27);
    planar_uv(v, 1, uv);
    EXPECT_FLOAT_EQ(uv[0], 9);
    EXPECT_FLOAT_EQ(uv[1], 27);
    planar_uv(v, 2, uv);
    EXPECT_FLOAT_EQ(uv[0], 9);
    EXPECT_FLOAT_EQ(uv[1], 18);
}

TEST(SceneShadow, FlattenedUnderThePelvis) {
    float w[3];
    shadow_vertex(Vec3{0.5f, -0.25f, 0.7f}, 2, 3, w);
    EXPECT_FLOAT_EQ(w[0], 2.8f);
    EXPECT_FLOAT_EQ(w[1], 2.6f);
    EXPECT_FLOAT_EQ(w[2], 0.003f);
    AniFrame fr;
    Pose p;
    p.fr = &fr;
    EXPECT_TRUE(shadow_drawn(12, p));
    EXPECT_FALSE(shadow_drawn(0, p));
    p.wz = -0.06f; // falling off the ring
    EXPECT_FALSE(shadow_drawn(12, p));
    p.wz = -0.05f;
    EXPECT_TRUE(shadow_drawn(12, p));
    p.fr = nullptr;
    EXPECT_FALSE(shadow_drawn(12, p));
}

TEST(ScenePanorama, ScrollsWithYawAndRisesWithPitch) {
    PanoVert r[PANO_ROWS][2];
    panorama_band(90, 90, r);
    EXPECT_FLOAT_EQ(r[0][0].u, -1.25f);
    EXPECT_FLOAT_EQ(r[0][1].u, 1.25f);
    EXPECT_FLOAT_EQ(r[0][0].x, -400);
    EXPECT_FLOAT_EQ(r[4][1].x, 400);
    EXPECT_NEAR(r[0][0].y, 125.2f + 11, 1e-4); // raised by 100 - (178 - 0) / 2
    EXPECT_FLOAT_EQ(r[2][0].z, -145);
    EXPECT_FLOAT_EQ(r[1][0].v, 0.0015f);
    EXPECT_FLOAT_EQ(r[2][0].v, 0.9985f);
    PanoVert q[PANO_ROWS][2];
    panorama_band(90 + 360, 90, q);
    EXPECT_NEAR(q[3][0].u, r[3][0].u, 1e-5);
    panorama_band(180, 0, q); // a quarter turn scrolls 80 of the 320 units; level view raises by 136
    EXPECT_NEAR(q[0][0].u, (-80.0f - 400) / 320, 1e-5);
    EXPECT_NEAR(q[0][1].u, (400 - 80.0f) / 320, 1e-5);
    EXPECT_NEAR(q[4][0].y, -183.3f + 136, 1e-4);
    panorama_band(0, 90, q); // a negative turn wraps to the same scroll as three quarters
    EXPECT_NEAR(q[0][0].u, (-240.0f - 400) / 320, 1e-4);

    const ViewerBg b = viewer_background(0.38f, 1.0f, 4.0f / 3);
    EXPECT_FLOAT_EQ(b.y0, 0.3f - 0.6f * 0.38f);
    EXPECT_FLOAT_EQ(b.y1, 1);
    EXPECT_NEAR(b.u0, -1 / (2 * M_PI), 1e-6);
    EXPECT_NEAR(b.u1 - b.u0, 2 * std::atan(0.4663 * 4 / 3) / (2 * M_PI), 1e-6);
}

TEST(SceneView, LookAtAndLightInEyeSpace) {
    const float eye[3] = {1, 2, 3}, dir[3] = {0, 2, 0}; // the direction need not be unit
    float m[16];
    look_at_matrix(eye, dir, m);
    auto apply = [&m](const float p[3], float out[3]) {
        for (int i = 0; i < 3; ++i) out[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
    };
    float o[3];
    apply(eye, o);
    for (float c : o) EXPECT_NEAR(c, 0, 1e-6);
    const float ahead[3] = {1, 3, 3}, above[3] = {1, 2, 4}, right[3] = {2, 2, 3};
    apply(ahead, o);
    EXPECT_NEAR(o[2], -1, 1e-6); // the camera looks down -z
    apply(above, o);
    EXPECT_NEAR(o[1], 1, 1e-6); // world z is up on the screen
    apply(right, o);
    EXPECT_NEAR(o[0], 1, 1e-6);
    // Straight down still gives a proper rotation.
    const float down[3] = {0, 0, -1};
    look_at_matrix(eye, down, m);
    apply(eye, o);
    for (float c : o) EXPECT_TRUE(std::isfinite(c));

    look_at_matrix(eye, dir, m);
    const float up[3] = {0, 0, 5};
    float l[3];
    to_eye(m, up, l);
    EXPECT_NEAR(l[0], 0, 1e-6);
    EXPECT_NEAR(l[1], 1, 1e-6);
    EXPECT_NEAR(l[2], 0, 1e-6);
    float nm[3][3];
    normal_matrix(m, nm);
    // Row vector times matrix: world up becomes eye-space +y.
    EXPECT_NEAR(0 * nm[0][1] + 0 * nm[1][1] + 1 * nm[2][1], 1, 1e-6);
}

TEST(SceneLight, StrengthByArenaAndDataSet) {
    EXPECT_FLOAT_EQ(light_strength(true, nullptr, 0), 1);
    for (int a : {0, 8, 9}) EXPECT_FLOAT_EQ(light_strength(false, nullptr, a), -1.6667f);
    for (int a : {1, 7, 10, 15}) EXPECT_FLOAT_EQ(light_strength(false, nullptr, a), 1.1111f);
    ExeData x;
    x.base = EXE_ARENA_LIGHT;
    x.size = 16;
    x.data = std::make_unique<uint8_t[]>(16);
    const float vals[4] = {2.0f, 0.0f, NAN, 1e30f};
    memcpy(x.data.get(), vals, sizeof vals);
    EXPECT_FLOAT_EQ(light_strength(false, &x, 0), 0.5f);
    EXPECT_FLOAT_EQ(light_strength(false, &x, 1), 1.1111f);  // zero: unused
    EXPECT_FLOAT_EQ(light_strength(false, &x, 2), 1.1111f);  // not a number
    EXPECT_FLOAT_EQ(light_strength(false, &x, 3), 1.1111f);  // implausible
    EXPECT_FLOAT_EQ(light_strength(false, &x, 8), -1.6667f); // beyond the loaded data
    EXPECT_FLOAT_EQ(light_strength(true, &x, 0), 1);

    float d[3];
    dos_light_dir("0.5,-1,2", d);
    EXPECT_FLOAT_EQ(d[0], 0.5f);
    EXPECT_FLOAT_EQ(d[1], -1);
    EXPECT_FLOAT_EQ(d[2], 2);
    for (const char* bad : {"", "1,2", "x", "0,0,0"}) {
        dos_light_dir(bad, d);
        EXPECT_FLOAT_EQ(d[0], DOS_LIGHT_DIR[0]) << bad;
    }
    dos_light_dir(nullptr, d);
    EXPECT_FLOAT_EQ(d[2], DOS_LIGHT_DIR[2]);
}

TEST(ScenePose, ModelViewerPoses) {
    auto f = std::make_unique<Fighter>();
    f->anim.frame_pool.resize(3);
    for (int i = 0; i < 3; ++i) {
        f->anim.frame_pool[size_t(i)].root[0] = 100 * i;
        f->anim.frame_pool[size_t(i)].root[2] = 1000 + 64 * i;
    }
    f->anim.clips.resize(1);
    f->anim.clips[0].nframes = 3;
    f->anim.clips[0].frames = f->anim.frame_pool.data();
    f->anim.nclips = 1;
    f->time = 4.0f / 48; // frame 4 of a 3-frame clip: frame 1
    const float k = 203.0f / 32768;
    Pose right = viewer_pose(*f, 1);
    ASSERT_EQ(right.fr, &f->anim.frame_pool[1]);
    EXPECT_FLOAT_EQ(right.yaw, 0);
    EXPECT_FLOAT_EQ(right.wy, 0.75f + 64 * k);
    EXPECT_FLOAT_EQ(right.sx, 100 * k);
    Pose left = viewer_pose(*f, -1);
    EXPECT_FLOAT_EQ(left.yaw, 180);
    EXPECT_FLOAT_EQ(left.wy, -0.75f - 64 * k);
    EXPECT_FLOAT_EQ(left.sx, -100 * k);
    f->time = -1.0f / 48; // before the start: the clip's last frame
    EXPECT_EQ(viewer_pose(*f, 1).fr, &f->anim.frame_pool[2]);
    f->clip = 5; // no such clip: nothing to draw
    EXPECT_EQ(viewer_pose(*f, 1).fr, nullptr);
}

TEST(SceneNormals, VertexNormalsAverageTheFacesAndSkipBrokenOnes) {
    Model m;
    // Two faces of a roof meeting at the ridge (vertices 0 and 1), a degenerate face and one with a vertex
    // out of range.
    m.verts = {{0, 0, 1}, {1, 0, 1}, {0, -1, 0}, {0, 1, 0}, {5, 5, 5}};
    Face a, b, flat, broken;
    a.v[0] = 0, a.v[1] = 2, a.v[2] = 1; // faces -y and up
    b.v[0] = 0, b.v[1] = 1, b.v[2] = 3; // faces +y and up
    flat.v[0] = 4, flat.v[1] = 4, flat.v[2] = 4;
    broken.v[0] = 0, broken.v[1] = 1, broken.v[2] = 9;
    m.faces = {a, b, flat, broken};
    std::vector<float> buf(64, 7.0f); // a larger, dirty buffer from an earlier mesh
    vertex_normals(m, &buf);
    EXPECT_EQ(buf.size(), 64u);
    EXPECT_NEAR(buf[0], 0, 1e-6); // the ridge: straight up
    EXPECT_NEAR(buf[1], 0, 1e-6);
    EXPECT_NEAR(buf[2], 1, 1e-6);
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(buf[2 * 3 + 1], -s, 1e-6); // an eave: its one face's normal
    EXPECT_NEAR(buf[2 * 3 + 2], s, 1e-6);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(buf[4 * 3 + size_t(j)], 0) << "a degenerate face adds nothing";
    std::vector<float> small;
    vertex_normals(m, &small);
    EXPECT_EQ(small.size(), 15u);
}
