// The start-up search for the game's data: a named place or the fixed fall-backs, the installed demo last, a
// REVUR.PAC in any letter case inside a folder, and what the user is told when nothing opens.
#include "fixtures.h"
#include "shell/archive_search.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zv;
using namespace zvtest;

namespace {

// A small archive image with one file in it.
Bytes archive() {
    // Layout of the image: a 4-byte file count, then one 84-byte record (a 4-byte offset and an
    // 80-byte name), then the data. The offset is therefore 4 + 84 = 88, which is where the single
    // byte 9 lands. A second record would push every offset up by 84.
    ByteWriter w;
    w.u32le(1).u32le(4 + 84).fixed("revur/boutgfx/material.mat", 80).u8(9);
    return w.b;
}

// Creates the parent folders first, so a test can name a nested path directly. The stream is a
// temporary, so it is flushed and closed by the end of the statement, and a search started on the
// next line sees the complete file. Writing to an existing path replaces its content.
void put(const std::filesystem::path& path, const Bytes& b) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Places with named false and show_count true: a failure moves the search on to the next place
// instead of ending it, and the "Loaded" line carries the file count.
std::vector<ArchivePlace> fall_backs(std::initializer_list<std::string> paths) {
    std::vector<ArchivePlace> places;
    for (const std::string& p : paths) places.push_back({p, false, true});
    return places;
}

class ArchiveSearchTest : public ::testing::Test {
  protected:
    // Runs before the members are destroyed, so the archive is closed while the temporary folder
    // still exists. cmp_dos_bias is a global that outlives the fixture and has to go back to 0 for
    // the tests that follow.
    void TearDown() override {
        pac_close(&pac);
        cmp_dos_bias = 0;
    }
    TempDir dir;
    // Shared by all searches of one test. Tests that search several times do not close it in
    // between, so archive_search has to cope with a Pac that an earlier search opened.
    Pac pac;
    // Joins as plain text, so a trailing slash in rel survives. The "own/" and "owndos/" cases
    // rely on this.
    std::string at(const char* rel) const { return dir.str() + "/" + rel; }
};

} // namespace

TEST_F(ArchiveSearchTest, PlacesInTheirOrder) {
    std::vector<ArchivePlace> p = archive_places("mine/REVUR.PAC", "/opt/zv/", "/usr/share/zv/demo");
    ASSERT_EQ(p.size(), 1u) << "a named place is the only one";
    EXPECT_TRUE(p[0].named);
    EXPECT_EQ(p[0].path, "mine/REVUR.PAC");

    // Three groups in order of preference: five places relative to the working folder, the same
    // five under the program folder, then the two demo folders. The program folder is passed with
    // its closing slash, and names are appended to it directly.
    const char* expect[] = {".",
                            "..",
                            "../..",
                            "game",
                            "../game",
                            "/opt/zv/",
                            "/opt/zv/..",
                            "/opt/zv/../..",
                            "/opt/zv/game",
                            "/opt/zv/../game",
                            "/usr/share/zv/demo/vektra",
                            "/usr/share/zv/demo/dos"};
    // No first word and a first word that starts with a dash must give the same list, since an
    // option is not a path.
    for (const char* first : {static_cast<const char*>(nullptr), "--p1"}) {
        p = archive_places(first, "/opt/zv/", "/usr/share/zv/demo");
        ASSERT_EQ(p.size(), std::size(expect));
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].path, expect[i]);
            EXPECT_FALSE(p[i].named);
            // Indices 5 to 9 are the program folder's places, the only ones that leave out the
            // file count.
            EXPECT_EQ(p[i].show_count, i < 5 || i >= 10) << p[i].path;
        }
    }
    // An empty program folder and an empty demo folder each drop their whole group: 12 - 5 - 2
    // leaves the working folder's 5.
    EXPECT_EQ(archive_places(nullptr, "", "").size(), 5u) << "no program folder known, no demo installed";
}

TEST_F(ArchiveSearchTest, TheInstalledDemoIsFoundOnlyWithoutAGameOfOnesOwn) {
    put(at("demo/vektra/REVUR.PAC"), archive());
    // A REVUR folder with a file in it is enough for a place to open as DOS data; the two bytes
    // are filler.
    put(at("demo/dos/REVUR/X.BIN"), {1, 2});
    put(at("dosdemo/dos/REVUR/X.BIN"), {1, 2});
    put(at("own/REVUR.PAC"), archive());
    put(at("owndos/REVUR/X.BIN"), {1, 2});
    // In the first case both demo folders hold data and vektra wins by coming earlier; in the
    // second only dos exists. The last two show that either kind of data in the program folder
    // comes before the demo.
    struct Case {
        const char *base, *demo, *opens;
    } cases[] = {
        {"bin/", "demo", "demo/vektra/REVUR.PAC"},
        {"bin/", "dosdemo", "dosdemo/dos"},
        {"own/", "demo", "own/REVUR.PAC"},
        {"owndos/", "demo", "owndos/"},
    };
    for (const Case& c : cases) {
        std::vector<ArchivePlace> places = archive_places(nullptr, at(c.base), at(c.demo));
        // The working folder's places depend on where the test runs.
        places.erase(places.begin(), places.begin() + 5);
        ArchiveSearch s = archive_search(&pac, places);
        ASSERT_EQ(s.ok, 1) << c.base << " " << c.demo << ": " << s.err;
        EXPECT_EQ(s.path, at(c.opens));
    }

    // With nothing anywhere, both demo folders close the list of places tried.
    ArchiveSearch s = archive_search(&pac, archive_places(nullptr, "", at("nodemo")));
    // The working folder's five places are still in this list, so the check holds only when the
    // test runs where none of them contains game data.
    EXPECT_EQ(s.ok, 0);
    const std::string tail = "  " + at("nodemo/vektra") + ": No such file or directory\n  " +
                             at("nodemo/dos") + ": No such file or directory\n";
    // Protects the subtraction below: with an error shorter than the tail, the unsigned difference
    // would wrap and substr would throw instead of reporting a failed check.
    ASSERT_GE(s.err.size(), tail.size());
    EXPECT_EQ(s.err.substr(s.err.size() - tail.size()), tail) << s.err;
}

TEST_F(ArchiveSearchTest, ANamedPlaceOpensOrIsTheError) {
    put(at("good/REVUR.PAC"), archive());
    // The count says 1 record, so the directory needs 4 + 84 = 88 bytes, but the file ends after
    // 5.
    put(at("bad.pac"), {1, 0, 0, 0, 7});
    std::filesystem::create_directories(at("nodata"));
    struct Case {
        std::string path, reason;
    } cases[] = {
        {at("nowhere/REVUR.PAC"), "No such file or directory"},
        {at("bad.pac"), "its directory of 1 records needs 88 bytes, the file has 5"},
        {at("nodata"), "no REVUR data folder in it, nor a REVUR.PAC"},
    };
    for (const Case& c : cases) {
        // The program folder holds good data, but a named place is the only one tried.
        ArchiveSearch s = archive_search(&pac, archive_places(c.path.c_str(), at("good/"), at("good")));
        EXPECT_EQ(s.ok, 0) << c.path;
        // The same reason goes out in two forms: one line with a closing newline for the terminal,
        // and a text broken after the colon for the message box.
        EXPECT_EQ(s.err, "Cannot open " + c.path + ": " + c.reason + "\n");
        EXPECT_EQ(s.box, "Cannot open " + c.path + ":\n" + c.reason);
        EXPECT_EQ(s.out, "");
        EXPECT_EQ(pac.count, 0);
    }
    // A named folder holding the archive opens it.
    ArchiveSearch s = archive_search(&pac, archive_places(at("good").c_str(), "", ""));
    ASSERT_EQ(s.ok, 1) << s.err;
    EXPECT_EQ(s.path, at("good/REVUR.PAC"));
    EXPECT_EQ(s.out, "Loaded " + at("good/REVUR.PAC") + " (1 files)\n");
}

TEST_F(ArchiveSearchTest, FallBacksFindREVURPACInAnyCase) {
    put(at("b/Revur.Pac"), archive());
    put(at("c/revur.pac"), archive());
    // Folder "a" is never created and "c" would open too, so this checks both that a missing place
    // is passed over and that the first match ends the search. The empty err below shows that
    // missing places go unmentioned after a success.
    ArchiveSearch s = archive_search(&pac, fall_backs({at("a"), at("b"), at("c")}));
    ASSERT_EQ(s.ok, 1) << s.err;
    EXPECT_EQ(s.path, at("b/Revur.Pac"));
    EXPECT_EQ(s.out, "Loaded " + at("b/Revur.Pac") + " (1 files)\n");
    EXPECT_EQ(s.err, "");
    EXPECT_EQ(pac.count, 1);

    // The program folder's places print no count; a DOS data folder opens as itself.
    put(at("dos/REVUR/X.BIN"), {1, 2});
    s = archive_search(&pac, {{at("dos"), false, false}});
    ASSERT_EQ(s.ok, 1) << s.err;
    EXPECT_EQ(s.path, at("dos"));
    EXPECT_EQ(s.out, "Loaded " + at("dos") + "\n");
}

TEST_F(ArchiveSearchTest, NothingFoundListsEveryPlaceTried) {
    std::filesystem::create_directories(at("empty"));
    ArchiveSearch s = archive_search(&pac, fall_backs({at("empty"), at("missing")}));
    EXPECT_EQ(s.ok, 0);
    EXPECT_EQ(s.err, "REVUR.PAC not found. Usage: zarvok [path/to/REVUR.PAC]\n"
                     "Looked in:\n  " +
                         at("empty") + ": no REVUR data folder in it, nor a REVUR.PAC\n  " + at("missing") +
                         ": No such file or directory\n");
    EXPECT_EQ(s.box, "REVUR.PAC not found.\nPut zarvok next to REVUR.PAC or pass its path.");
}

TEST_F(ArchiveSearchTest, ADamagedArchiveIsReportedAsDamagedNotAsMissing) {
    put(at("a/REVUR.PAC"), {9, 9});
    std::filesystem::create_directories(at("b"));
    ArchiveSearch s = archive_search(&pac, fall_backs({at("a"), at("b")}));
    EXPECT_EQ(s.ok, 0);
    const std::string damaged = at("a/REVUR.PAC") + ": 2 bytes, too short for the 4-byte header\n";
    // The damaged file appears twice, first as the headline in place of "not found" and again in
    // its position in the list. The box names only the damaged file.
    EXPECT_EQ(s.err, "Cannot open " + damaged + "Looked in:\n  " + damaged + "  " + at("b") +
                         ": no REVUR data folder in it, nor a REVUR.PAC\n");
    EXPECT_EQ(s.box, "Cannot open " + at("a/REVUR.PAC") + ":\n2 bytes, too short for the 4-byte header");

    // When a later place opens, the damaged one is still mentioned.
    put(at("b/REVUR.PAC"), archive());
    s = archive_search(&pac, fall_backs({at("a"), at("b")}));
    ASSERT_EQ(s.ok, 1);
    EXPECT_EQ(s.path, at("b/REVUR.PAC"));
    // The text in damaged already ends in a newline, so nothing is added here.
    EXPECT_EQ(s.err, "Skipped " + damaged);
}
