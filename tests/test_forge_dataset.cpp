// The whole demo data set, written by the forge and read back by the engine's readers on both editions.
#include "assets/ani.h"
#include "assets/model.h"
#include "assets/pac.h"
#include "assets/pixmap.h"
#include "content.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zvtest;

namespace {

bool ends_with(const char* s, const char* tail) {
    size_t a = strlen(s), b = strlen(tail);
    return a >= b && strcmp(s + a - b, tail) == 0;
}

// Reads every file of an opened data set with the reader its name calls for; returns the failures.
std::vector<std::string> unreadable(const zv::Pac& pac) {
    std::vector<std::string> bad;
    for (const zv::PacEntry& e : pac.entries) {
        size_t n = 0;
        const uint8_t* d = zv::pac_get(&pac, e.name, &n);
        bool ok = true;
        if (ends_with(e.name, ".dat") && strstr(e.name, "/fighters/f")) {
            static zv::Model m[32];
            ok = zv::model_load_all(d, n, m, 32) == 16;
            for (zv::Model& x : m) zv::model_free(&x);
        } else if (ends_with(e.name, ".dat")) {
            static zv::Model m[32];
            ok = zv::model_load_all(d, n, m, 32) >= 1;
            for (zv::Model& x : m) zv::model_free(&x);
        } else if (ends_with(e.name, "/material.mat")) {
            static zv::Material m[256];
            int count = zv::material_load_all(d, n, m, 256);
            ok = count >= 96 && zv::material_find(m, count, "txgfloor3") &&
                 zv::material_find(m, count, "SHADOW");
        } else if (ends_with(e.name, ".mat")) {
            static zv::Material m[256];
            ok = zv::material_load_all(d, n, m, 256) >= 1;
        } else if (ends_with(e.name, ".pix")) {
            zv::Pixmap p[4];
            ok = zv::pix_load_all(d, n, p, 4) >= 1;
        } else if (ends_with(e.name, ".ani")) {
            zv::AniSet a;
            ok = zv::ani_load(d, n, &a) == 1;
        } else if (strstr(e.name, "/fighters/fi") && ends_with(e.name, ".cmp")) {
            size_t size = 0;
            auto rec = zv::cmp_decode(d, n, &size);
            // Stored one higher in both editions: the DOS decoder takes the one off itself. The DOS records
            // of fighters 1 to 9 carry their description from byte 326 on, NUL-terminated.
            bool described = zv::cmp_dos_bias && size > 326 && memchr(rec.get() + 326, 0, size - 326);
            ok = rec && (size == 324 || described) && islower(uint8_t(rec[16] - (zv::cmp_dos_bias ? 0 : 1)));
        } else if (strstr(e.name, "/fighters/f") && ends_with(e.name, ".cmp")) {
            size_t size = 0;
            ok = zv::cmp_decode(d, n, &size) && size == 65536;
        }
        if (!ok) bad.push_back(e.name);
    }
    return bad;
}

} // namespace

TEST(ForgeDataSet, BothEditionsReadBackAndRepeatExactly) {
    // The data set the forge wrote for this test run (another process, or another run in this one) is the
    // one forged here again, byte for byte.
    const std::string dir = demo_dir();
    zvforge::DataSet again;
    zvforge::forge_all(again);
    zv::Pac pac;
    zv::cmp_dos_bias = 0; // a DOS archive opened by an earlier test leaves it set
    ASSERT_EQ(zv::pac_open(&pac, (dir + "/vektra/REVUR.PAC").c_str()), 1);
    EXPECT_EQ(zv::cmp_dos_bias, 0);
    const Bytes image = zvforge::pac_image(again.archive(zvforge::VEKTRA));
    ASSERT_EQ(pac.size, image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), pac.data.get()));
    EXPECT_EQ(unreadable(pac), std::vector<std::string>{});
    EXPECT_NE(zv::pac_get(&pac, "revur/boutgfx/material.mat"), nullptr);

    ASSERT_EQ(zv::pac_open(&pac, (dir + "/dos").c_str()), 1);
    EXPECT_EQ(zv::cmp_dos_bias, 1);
    EXPECT_EQ(pac.count, int(again.archive(zvforge::DOS).size()));
    for (const auto& [name, bytes] : again.archive(zvforge::DOS)) {
        size_t n = 0;
        const uint8_t* d = zv::pac_get(&pac, name.c_str(), &n);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_TRUE(n == bytes.size() && std::equal(bytes.begin(), bytes.end(), d)) << name;
    }
    EXPECT_EQ(zv::pac_get(&pac, "revur/boutgfx/material.mat"), nullptr);
    EXPECT_EQ(unreadable(pac), std::vector<std::string>{});
    EXPECT_NE(zv::pac_get(&pac, "revur/fighters/fl3.dat"), nullptr);
    zv::pac_close(&pac);
    zv::cmp_dos_bias = 0;
}
