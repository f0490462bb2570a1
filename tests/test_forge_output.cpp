// Writing the forge's data set over an earlier one: the user's files stay, a failure changes nothing, and a
// word that looks like an option is never taken for the output folder.
#include "dataset.h"
#include "file_limit.h"
#include "fixtures.h"
#include "game_run.h"
#include "output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace zvforge;
using zvtest::TempDir;

namespace {

namespace fs = std::filesystem;

DataSet small_set(uint8_t fill, bool with_clip) {
    DataSet ds;
    ds.add("revur/boutgfx/material.mat", Bytes(10, fill), VEKTRA);
    ds.add("revur/fighters/f1.cmp", Bytes(5, fill));
    ds.add_loose("music/track01.ogg", Bytes(7, fill), VEKTRA);
    if (with_clip) ds.add_loose("video/intro.kvp", Bytes(3, fill), BOTH);
    return ds;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Every file under a folder with its contents, by path relative to it.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = slurp(e.path());
    return files;
}

int work_folders(const fs::path& root) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(root))
        n += e.path().filename().string().starts_with(".zvforge-");
    return n;
}

} // namespace

TEST(ForgeOutput, ARewriteReplacesOnlyTheForgesOwnFiles) {
    TempDir out;
    std::string why;
    ASSERT_TRUE(small_set(1, true).write(out.str(), &why)) << why;
    const std::map<std::string, std::string> mine = {{"vektra/notes.txt", "my notes"},
                                                     {"vektra/music/track99.ogg", "my music"},
                                                     {"dos/save.dat", "saved"}};
    for (const auto& [path, text] : mine) put(out.path / path, text);

    // The new set no longer has the clip: last time's copies of it go, the user's files stay.
    ASSERT_TRUE(small_set(2, false).write(out.str(), &why)) << why;
    const auto after = snapshot(out.path);
    for (const auto& [path, text] : mine)
        EXPECT_EQ(after.count(path) ? after.at(path) : "(gone)", text) << path;
    EXPECT_EQ(after.at("vektra/music/track01.ogg"), std::string(7, '\2'));
    EXPECT_EQ(after.at("dos/REVUR/FIGHTERS/f1.cmp"), std::string(5, '\2'));
    EXPECT_EQ(after.count("vektra/video/intro.kvp") + after.count("dos/video/intro.kvp"), 0u);
    EXPECT_EQ(after.at(OUTPUT_LIST),
              "dos/REVUR/FIGHTERS/f1.cmp\nvektra/REVUR.PAC\nvektra/music/track01.ogg\n");
    EXPECT_EQ(after.size(), mine.size() + 4);
    EXPECT_EQ(work_folders(out.path), 0);
}

TEST(ForgeOutput, AFailedWriteLeavesThePreviousDataUntouched) {
    TempDir out;
    ASSERT_TRUE(small_set(1, true).write(out.str()));
    const auto before = snapshot(out.path);
    DataSet next = small_set(2, true);
    next.add_loose("video/long.kvp", Bytes(300000, 5), VEKTRA);
    // The last file cannot be written whole, as on a full disk: nothing of the new set may show.
    const int rc = zvtest::with_file_limit(100000, [&] {
        std::string why;
        if (next.write(out.str(), &why)) return 1;
        return why.find("/vektra/video/long.kvp: File too large") != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(rc, 0) << "1: the write succeeded, 2: another reason";
    EXPECT_EQ(snapshot(out.path), before);
    EXPECT_EQ(work_folders(out.path), 0);
}

TEST(ForgeOutput, SomethingInTheWayStopsTheRunBeforeAnythingMoves) {
    TempDir out;
    ASSERT_TRUE(small_set(1, true).write(out.str()));
    // A file where the forge writes a folder, and a folder where it writes a file.
    fs::remove_all(out.path / "vektra" / "music");
    put(out.path / "vektra" / "music", "a file of mine");
    fs::remove(out.path / "dos" / "video" / "intro.kvp");
    put(out.path / "dos" / "video" / "intro.kvp" / "inside.txt", "kept");
    const auto before = snapshot(out.path);
    std::string why;
    EXPECT_FALSE(small_set(2, true).write(out.str(), &why));
    EXPECT_EQ(why, out.str() + "/dos/video/intro.kvp is not a file, but the forge writes a file there");
    EXPECT_EQ(snapshot(out.path), before);
    fs::remove_all(out.path / "dos" / "video" / "intro.kvp");
    EXPECT_FALSE(small_set(2, true).write(out.str(), &why));
    EXPECT_EQ(why, out.str() + "/vektra/music is not a folder, but the forge writes files inside it");
    EXPECT_EQ(slurp(out.path / "vektra" / "REVUR.PAC"), before.at("vektra/REVUR.PAC"));
    EXPECT_EQ(work_folders(out.path), 0);
}

#ifdef ZVFORGE_BIN
TEST(ForgeOutput, OptionLikeWordsPrintTheUsageAndWriteNothing) {
    TempDir cwd;
    struct Case {
        const char* args;
        int rc;
        const char* says;
    } cases[] = {
        {"--help", 0, "usage: zvforge OUT\n"},
        {"-h", 0, "usage: zvforge OUT\n"},
        {"-o", 2, "zvforge: unknown option -o\nusage: zvforge OUT\n"},
        {"--out x", 2, "usage: zvforge OUT\n"},
        {"", 2, "usage: zvforge OUT\n"},
    };
    for (const Case& c : cases) {
        gametest::Outcome r = gametest::run("cd '" + cwd.str() + "' && " ZVFORGE_BIN " " + c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args;
        EXPECT_EQ(r.out.rfind(c.says, 0), 0u) << r.out;
        EXPECT_TRUE(fs::is_empty(cwd.path)) << c.args;
    }
}
#endif
