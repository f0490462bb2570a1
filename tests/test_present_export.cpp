// The bulk texture export on the demo data: every DOS picture, floor, sheet and generated skin becomes a TGA
// file in the data folder's dump, a second export overwrites nothing, and the full archive exports nothing.
#include "game/config.h"
#include "present/texture.h"
#include "present/texture_export.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zv;
namespace fs = std::filesystem;

namespace {

class TextureExport : public ::testing::Test {
  protected:
    void SetUp() override { g_cfg = Config{}; }
    zvtest::EnvVar dump{"ZV_TEXDUMP"};
    void TearDown() override {
        shelltest::close_edition();
        g_tex_dump_fallback.clear();
    }
    // Opens an edition with the export going to the temporary folder instead of the shared demo data.
    void open(bool dos) {
        ASSERT_TRUE(shelltest::open_edition(dos));
        g_pac_dir = out.str() + "/";
    }
    int files(const std::string& sub) {
        int n = 0;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(out.str() + "/" + sub, ec)) n += e.path().extension() == ".tga";
        return n;
    }
    zvtest::TempDir out;
};

} // namespace

TEST_F(TextureExport, DosDataExportsEveryPictureOnce) {
    open(true);
    testing::internal::CaptureStdout();
    const int n = dump_all_textures();
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_GT(n, 0);
    EXPECT_NE(said.find("textures exported: " + std::to_string(n) + " (" + out.str() + "/textures_dump/)\n"),
              std::string::npos)
        << said;
    // Backgrounds, floors, sheets and generated skins, each under its base name; sheets also unpainted.
    const std::string dump = out.str() + "/textures_dump/";
    EXPECT_TRUE(fs::exists(dump + "pic1.tga"));
    EXPECT_TRUE(fs::exists(dump + "f3.tga"));
    EXPECT_TRUE(fs::exists(dump + "orig/f3.tga"));
    EXPECT_GT(files("textures_dump"), 0);
    EXPECT_EQ(files("textures_dump") + files("textures_dump/orig"), n);
    bool skin = false;
    for (auto& e : fs::directory_iterator(dump))
        skin |= e.path().filename().string().find("_skin") != std::string::npos;
    EXPECT_TRUE(skin) << "no generated skin was exported";
    // An edited file survives a second export, which still counts everything.
    std::ofstream(dump + "pic1.tga", std::ios::trunc) << "edited";
    testing::internal::CaptureStdout();
    EXPECT_EQ(dump_all_textures(), n);
    testing::internal::GetCapturedStdout();
    std::ifstream in(dump + "pic1.tga");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "edited");
    EXPECT_EQ(g_tex_noreplace, 0);
}

TEST_F(TextureExport, FullArchiveHasNoDosPictures) {
    open(false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(dump_all_textures(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(out.str() + "/textures_dump/f3.tga"));
}

// A data folder that cannot be written (here the "folder" is a file) sends the export to the preferences
// folder, and the message names it; with no preferences folder either, nothing is written and it says so.
TEST_F(TextureExport, AReadOnlyDataFolderExportsToThePreferencesFolder) {
    open(true);
    std::ofstream(out.str() + "/cd") << "not a folder";
    g_pac_dir = out.str() + "/cd/";
    zvtest::TempDir prefs;
    g_tex_dump_fallback = prefs.str() + "/";
    testing::internal::CaptureStdout();
    const int n = dump_all_textures();
    std::string said = testing::internal::GetCapturedStdout();
    ASSERT_GT(n, 0);
    EXPECT_NE(
        said.find("textures exported: " + std::to_string(n) + " (" + prefs.str() + "/textures_dump/)\n"),
        std::string::npos)
        << said;
    EXPECT_TRUE(fs::exists(prefs.str() + "/textures_dump/pic1.tga"));

    g_tex_dump_fallback.clear();
    testing::internal::CaptureStdout();
    dump_all_textures();
    said = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        said.find(
            "textures not exported: neither the data folder nor the preferences folder can be written\n"),
        std::string::npos)
        << said;
}
