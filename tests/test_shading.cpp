#include "present/shading.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;

namespace {
const float IDENTITY[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

struct LightReset {
    ~LightReset() {
        g_light_eye[0] = g_light_eye[1] = 0, g_light_eye[2] = 1;
        g_light_s = 1.111f;
        g_cur_pal = nullptr;
        g_bank0 = 10;
        g_draw_mode = DM_TEX;
    }
};
} // namespace

TEST(Shading, IntensityTerms) {
    LightReset reset;
    Shade sh;
    sh.ka = 0.1f, sh.kd = 0.5f, sh.ks = 0, sh.pw = 20;
    const float up[3] = {0, 0, 1}, side[3] = {1, 0, 0}, zero[3] = {0, 0, 0};
    g_light_s = 1;
    EXPECT_FLOAT_EQ(shade_l(sh, IDENTITY, up), 0.6f);   // ambient + diffuse, no specular with ks 0
    EXPECT_FLOAT_EQ(shade_l(sh, IDENTITY, side), 0.1f); // light at right angles: ambient only
    EXPECT_FLOAT_EQ(shade_l(sh, IDENTITY, zero), 0.1f); // no normal: ambient
    // With ks 0.99 and the normal on the half vector (the light straight at the eye) the term is 0.99 x
    // strength.
    sh.ks = 0.99f, sh.kd = 0;
    g_light_s = 0.5f;
    EXPECT_NEAR(shade_l(sh, IDENTITY, up), 0.1f + 0.99f * 0.5f, 1e-6);
    // Never 1.0: the brightest result stops just below.
    sh.ka = 2;
    EXPECT_FLOAT_EQ(shade_l(sh, IDENTITY, up), 0.99998474f);
    // The normal is carried by the modelview rotation (row vector times matrix).
    const float turn[3][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
    sh = Shade{};
    sh.kd = 1, g_light_s = 1;
    EXPECT_NEAR(shade_l(sh, turn, side), 0.99998474f, 1e-6);
}

TEST(Shading, RampAndTextureColours) {
    LightReset reset;
    Rgb pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), 0, 0};
    Shade ramp;
    ramp.kind = SH_RAMP, ramp.base = 26, ramp.range = 15;
    EXPECT_FALSE(shade_color(ramp, 0.5f, false).set); // no palette: no colour
    g_cur_pal = pal;
    EXPECT_FLOAT_EQ(shade_color(ramp, 0, false).r, 26 / 255.0f);
    EXPECT_FLOAT_EQ(shade_color(ramp, 0.99998474f, false).r, 41 / 255.0f); // base + range x 0.99998 rounded
    Shade lit;
    lit.kind = SH_TEXLIT;
    ShadeRgba c = shade_color(lit, 0.5f, false);
    EXPECT_FLOAT_EQ(c.r, 32.0f / 48);
    EXPECT_FLOAT_EQ(c.a, 1);
    c = shade_color(lit, 0.99f, true); // row 62: white, highlight alpha (62 - 48) / 12 clamped
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.a, 1);
    EXPECT_FLOAT_EQ(shade_color(lit, 54.0f / 63, true).a, 0.5f);
    Shade raw;
    raw.kind = SH_RAW;
    EXPECT_FALSE(shade_color(raw, 0.5f, false).set);
}

TEST(Shading, BankFacesByNameDataSetAndDrawMode) {
    LightReset reset;
    Shade sh;
    EXPECT_FALSE(bank_shade("FLOOR_COLOUR", false, false, &sh));
    EXPECT_FALSE(bank_shade("BANK9", false, false, &sh));
    ASSERT_TRUE(bank_shade("BANK3", false, false, &sh));
    EXPECT_EQ(sh.kind, SH_RAMP);
    EXPECT_EQ(sh.base, 10 + 32);
    EXPECT_EQ(sh.range, 15);
    EXPECT_FLOAT_EQ(sh.ka, 0.4f); // textures allowed, not smooth: K row 2
    g_draw_mode = DM_TEX | DM_SMOOTH;
    ASSERT_TRUE(bank_shade("TXBANK2", true, false, &sh));
    EXPECT_EQ(sh.kind, SH_TEXLIT);
    EXPECT_EQ(sh.smooth, 1);
    EXPECT_FLOAT_EQ(sh.ka, 0.5f);
    ASSERT_TRUE(bank_shade("TXFBANK2", true, false, &sh));
    EXPECT_EQ(sh.kind, SH_RAW); // "F" families are never smooth
    g_bank0 = 0;
    ASSERT_TRUE(bank_shade("TXBANK4", true, true, &sh));
    EXPECT_EQ(sh.base, 48);
    EXPECT_FLOAT_EQ(sh.ka, 0.45f);
    EXPECT_FLOAT_EQ(sh.pw, 100);
    ASSERT_TRUE(bank_shade("2ANK1", false, true, &sh));
    EXPECT_FLOAT_EQ(sh.ks, 0.99f);
    // The bank number is the one after the family's name, even when the family holds a digit.
    ASSERT_TRUE(bank_shade("TX2BANK7", false, true, &sh));
    EXPECT_EQ(sh.base, 96);
    struct {
        const char* name;
        int bank;
    } cases[] = {{"TX2BANK7", 7}, {"2ANK8", 8}, {"FBANK3", 3}, {"GFLOOR12", 0}, {"BANK0", 0}, {"BANK", 0}};
    for (auto& c : cases) EXPECT_EQ(mat_bank(c.name), c.bank) << c.name;
}

TEST(Shading, DosMaterialTable) {
    std::vector<Material> m = dos_materials();
    ASSERT_EQ(m.size(), 110u);
    const Material* tx2 = material_find(m.data(), int(m.size()), "tx2ank3");
    ASSERT_NE(tx2, nullptr);
    EXPECT_FLOAT_EQ(tx2->ks, 0.59f);
    EXPECT_EQ(material_find(m.data(), 110, "PLANETS8")->index_base, 114);
    EXPECT_EQ(material_find(m.data(), 110, "TXGFLOOR2")->flags, 37);
    EXPECT_EQ(material_find(m.data(), 110, "TXGFLOOR2")->index_range, 10);
    EXPECT_EQ(material_find(m.data(), 110, "SHADOW")->index_base, 104);
    EXPECT_EQ(material_find(m.data(), 110, "BANK8")->index_base, 112);
    EXPECT_STREQ(m[0].name, "BANK1");
    EXPECT_STREQ(m[109].name, "PLANETS8");
}
