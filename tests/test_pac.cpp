/*
 * Builds archive images and data folders by hand, opens them, and compares look-ups with offsets
 * worked out from the layout: a little-endian 32-bit count, 84-byte records of offset and name,
 * then the file data. Images in memory go through open_bytes, while files and folders in a
 * temporary directory go through pac_open. The fixture's one Pac is often opened again without a
 * close in between, so an open must replace or clear what was there. Opening a folder also sets
 * the global CMP bias, which the fixture resets around each test.
 */
#include "assets/pac.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace zv;
using namespace zvtest;

namespace {

// The offset counts from the start of the image, directory included. An empty name makes a record
// that is not listed but still marks where the file before it ends.
struct Record {
    uint32_t offset;
    std::string name;
};

// An archive image with the given directory records followed by `tail` bytes of file data (byte i = i).
Bytes pac_bytes(const std::vector<Record>& records, size_t tail) {
    ByteWriter w;
    w.u32le(uint32_t(records.size()));
    // Each record takes 4 + 80 bytes, so file data starts at 4 + 84 * N, the value the tests call
    // base.
    for (const Record& r : records) w.u32le(r.offset).fixed(r.name, 80);
    for (size_t i = 0; i < tail; ++i) w.u8(uint8_t(i));
    return w.b;
}

int open_bytes(Pac* p, const Bytes& b) {
    // The Pac takes ownership of its image, so the bytes are copied into a buffer that can be
    // moved in. An empty image still gets one byte of storage, but its size is passed on as 0.
    auto data = std::make_unique<uint8_t[]>(std::max<size_t>(b.size(), 1));
    memcpy(data.get(), b.data(), b.size());
    return pac_open_image(p, std::move(data), b.size());
}

void write_bytes(const std::filesystem::path& path, const Bytes& b) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a test opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class PacTest : public ::testing::Test {
  protected:
    // The bias outlives a test; one left at 1 by a folder would upset the checks that expect 0.
    void SetUp() override { cmp_dos_bias = 0; }
    void TearDown() override {
        pac_close(&pac);
        cmp_dos_bias = 0;
    }
    Pac pac;
};

} // namespace

TEST_F(PacTest, FileSizesRunToTheNextRecordUsedOrNot) {
    const uint32_t base = 4 + 84 * 4;
    Bytes b =
        pac_bytes({{base, "revur/a.bin"}, {base + 10, ""}, {base + 16, "revur/b.bin"}, {base + 20, "c"}}, 30);
    ASSERT_EQ(open_bytes(&pac, b), 1);
    ASSERT_EQ(pac.count, 3); // the empty record is not listed
    size_t size = 99;
    const uint8_t* a = pac_get(&pac, "revur/a.bin", &size);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(size, 10u); // ends at the empty record's offset
    EXPECT_EQ(a[0], 0);
    // Tail bytes equal their distance from base, so reading 16 proves the pointer stands at base +
    // 16. The size is 20 - 16 = 4.
    EXPECT_EQ(pac_get(&pac, "revur/b.bin", &size)[0], 16);
    EXPECT_EQ(size, 4u);
    pac_get(&pac, "c", &size);
    EXPECT_EQ(size, 10u); // the last record runs to the end of the archive
}

TEST_F(PacTest, BackwardOrOutOfRangeEndsGiveEmptyEntries) {
    const uint32_t base = 4 + 84 * 3;
    // With base 256 the image is 272 bytes long. "back" runs from 264 to 260, "beyond" from 260 to
    // 1252, past the end, and "last" starts outside the image.
    Bytes b = pac_bytes({{base + 8, "back"}, {base + 4, "beyond"}, {base + 1000, "last"}}, 16);
    ASSERT_EQ(open_bytes(&pac, b), 1);
    for (const char* name : {"back", "beyond", "last"}) {
        size_t size = 99;
        // Such an entry is still found, with a non-null pointer and size 0, so a caller must look
        // at the size before reading.
        EXPECT_NE(pac_get(&pac, name, &size), nullptr) << name;
        EXPECT_EQ(size, 0u) << name;
    }
}

TEST_F(PacTest, ShortOrOverlongDirectoriesFail) {
    EXPECT_EQ(open_bytes(&pac, {1, 0, 0}), 0);
    Bytes b = pac_bytes({{0, "x"}}, 0);
    b[0] = 2; // two records claimed, one present
    EXPECT_EQ(open_bytes(&pac, b), 0);
    // A failed open leaves the Pac empty rather than half filled.
    EXPECT_EQ(pac.data, nullptr);
    EXPECT_EQ(pac.count, 0);
    b = {0xFF, 0xFF, 0xFF, 0xFF}; // 4 + 84 * N overflows 32 bits
    EXPECT_EQ(open_bytes(&pac, b), 0);
    EXPECT_EQ(open_bytes(&pac, pac_bytes({}, 0)), 1); // N = 0 opens empty
    EXPECT_EQ(pac.count, 0);
    EXPECT_EQ(pac_get(&pac, "anything"), nullptr);
}

TEST_F(PacTest, LookupFoldsCaseAndSeparatorsButNotLength) {
    const uint32_t base = 4 + 84 * 3;
    Bytes b = pac_bytes(
        {{base, "Revur\\Fighters\\F1.CMP"}, {base + 1, "revur/fighters/f1.cmp"}, {base + 2, "revur/x"}}, 3);
    ASSERT_EQ(open_bytes(&pac, b), 1);
    for (const char* q : {"revur/fighters/f1.cmp", "REVUR\\FIGHTERS\\F1.CMP", "Revur/FIGHTERS\\f1.cmp"}) {
        const uint8_t* hit = pac_get(&pac, q);
        EXPECT_EQ(hit, pac.data.get() + base) << q; // the earlier of two equal names
    }
    // A query has to match a whole stored name: one character less, one more, or just the folder
    // part all miss.
    EXPECT_EQ(pac_get(&pac, "revur/fighters/f1.cm"), nullptr);
    EXPECT_EQ(pac_get(&pac, "revur/fighters/f1.cmpx"), nullptr);
    EXPECT_EQ(pac_get(&pac, "revur/"), nullptr);
    EXPECT_EQ(pac_get(&pac, ""), nullptr);
}

TEST_F(PacTest, LongNamesAreCutTo79Characters) {
    std::string long_name(100, 'a');
    Bytes b = pac_bytes({{4 + 84, long_name}}, 1);
    ASSERT_EQ(open_bytes(&pac, b), 1);
    // The 80-byte name field yields 79 characters and a terminator. The query is not cut the same
    // way, so the full 100 characters find nothing.
    EXPECT_EQ(strlen(pac.entries[0].name), 79u);
    EXPECT_NE(pac_get(&pac, long_name.substr(0, 79).c_str()), nullptr);
    EXPECT_EQ(pac_get(&pac, long_name.c_str()), nullptr);
}

TEST_F(PacTest, IndexedLookupAgreesWithTheLinearScan) {
    // The fixed seed makes each run use the same names and queries.
    std::mt19937 rng(7);
    std::vector<Record> records;
    // Once case and separators are folded, these eight characters are only five, so short names
    // collide often and the rule that the earliest duplicate wins gets exercised.
    const char* alphabet = "abAB/\\.1";
    for (int i = 0; i < 600; ++i) {
        std::string name;
        for (int k = 0, len = 1 + int(rng() % 6); k < len; ++k) name += alphabet[rng() % 8];
        // Offsets rise by one byte per record, so each entry has its own address and comparing
        // pointers shows which duplicate was chosen.
        records.push_back({uint32_t(4 + 84 * 600 + i), name});
    }
    ASSERT_EQ(open_bytes(&pac, pac_bytes(records, 600)), 1);
    for (int i = 0; i < 3000; ++i) {
        std::string q;
        for (int k = 0, len = 1 + int(rng() % 6); k < len; ++k) q += alphabet[rng() % 8];
        size_t s1 = 1, s2 = 2;
        ASSERT_EQ(pac_get(&pac, q.c_str(), &s1), pac_get_linear(&pac, q.c_str(), &s2)) << q;
        // Sizes are compared only after a hit; the test asks nothing of them when both look-ups
        // miss.
        if (pac_get(&pac, q.c_str())) {
            EXPECT_EQ(s1, s2);
        }
    }
}

TEST_F(PacTest, FileModeReadsTheWholeFile) {
    TempDir dir;
    Bytes b = pac_bytes({{4 + 84, "revur/boutgfx/material.mat"}}, 5);
    write_bytes(dir.path / "REVUR.PAC", b);
    ASSERT_EQ(pac_open(&pac, (dir.path / "REVUR.PAC").c_str()), 1);
    EXPECT_EQ(pac.size, b.size());
    EXPECT_EQ(cmp_dos_bias, 0);
    EXPECT_EQ(pac_open(&pac, (dir.path / "missing.pac").c_str()), 0);
    write_bytes(dir.path / "tiny", {1, 2, 3});
    EXPECT_EQ(pac_open(&pac, (dir.path / "tiny").c_str()), 0);
}

TEST_F(PacTest, FolderModeListsLooseFiles) {
    TempDir dir;
    const auto data = dir.path / "REVUR";
    write_bytes(data / "FIGHTERS" / "F1.CMP", {1, 2, 3});
    write_bytes(data / "sound" / "hit.asf", {4, 5});
    write_bytes(data / ".hidden", {9});
    write_bytes(data / "VIDEO" / "intro.kvp", {9});
    // A video folder is left out at a deeper level too, not just directly under the data folder.
    write_bytes(data / "a" / "video" / "x.kvp", {9});
    write_bytes(data / "1" / "2" / "3" / "4" / "deep4.bin", {7}); // four levels below: listed
    write_bytes(data / "1" / "2" / "3" / "4" / "5" / "deep5.bin", {8});
    ASSERT_EQ(pac_open(&pac, dir.str().c_str()), 1);
    // Loose files switch the bias on, unlike the archive file in the test above.
    EXPECT_EQ(cmp_dos_bias, 1);
    size_t size = 0;
    // Folder entries carry the "revur/" prefix, so the same query works on a folder and on an
    // archive.
    const uint8_t* f = pac_get(&pac, "REVUR\\FIGHTERS\\F1.CMP", &size);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(f[2], 3);
    EXPECT_STREQ(pac.entries[0].name, "revur/1/2/3/4/deep4.bin"); // stored folded, in name order
    EXPECT_NE(pac_get(&pac, "revur/sound/hit.asf"), nullptr);
    EXPECT_EQ(pac_get(&pac, "revur/1/2/3/4/5/deep5.bin"), nullptr);
    EXPECT_EQ(pac_get(&pac, "revur/.hidden"), nullptr);
    EXPECT_EQ(pac_get(&pac, "revur/video/intro.kvp"), nullptr);
    EXPECT_EQ(pac_get(&pac, "revur/a/video/x.kvp"), nullptr);
    // What remains is deep4.bin, F1.CMP and hit.asf.
    EXPECT_EQ(pac.count, 3);
}

TEST_F(PacTest, FoldersThatAreNotDataFail) {
    TempDir dir;
    EXPECT_EQ(pac_open(&pac, dir.str().c_str()), 0); // no REVUR inside
    std::filesystem::create_directories(dir.path / "revur" / "empty");
    EXPECT_EQ(pac_open(&pac, dir.str().c_str()), 0); // no files inside
    EXPECT_EQ(pac_open_dir(&pac, nullptr), 0);
    // The bias changes only when a folder opens successfully.
    EXPECT_EQ(cmp_dos_bias, 0);
}

TEST_F(PacTest, AnUnreadableFileFailsTheWholeFolder) {
    // Permission bits do not stop root, so the locked file would be read and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    write_bytes(dir.path / "revur" / "ok.bin", {1});
    write_bytes(dir.path / "revur" / "locked.bin", {2});
    std::filesystem::permissions(dir.path / "revur" / "locked.bin", std::filesystem::perms::none);
    // ok.bin alone could be read, yet the folder opens completely or not at all.
    EXPECT_EQ(pac_open(&pac, dir.str().c_str()), 0);
    EXPECT_EQ(pac.count, 0);
}

TEST_F(PacTest, FailuresSayWhatIsWrong) {
    TempDir dir;
    const std::string d = dir.str();
    write_bytes(dir.path / "tiny.pac", {1, 2, 3});
    Bytes overlong = pac_bytes({{0, "x"}}, 0);
    overlong[0] = 2;
    write_bytes(dir.path / "overlong.pac", overlong);
    ASSERT_EQ(mkfifo((d + "/fifo.pac").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.path / "bare");
    std::filesystem::create_directories(dir.path / "hollow" / "REVUR" / "empty");
    // Pairs each bad path with its fault and exact text. Two records need 4 + 2 * 84 = 172 bytes,
    // while overlong.pac holds the count and one record, 88. The path below tiny.pac uses a plain
    // file as a folder and counts as absent.
    struct Case {
        std::string path;
        PacFault fault;
        const char* text;
    } cases[] = {
        {d + "/absent.pac", PAC_ABSENT, "No such file or directory"},
        {d + "/tiny.pac/x", PAC_ABSENT, "Not a directory"},
        {d + "/fifo.pac", PAC_NOT_DATA, "neither a file nor a folder"}, // opened, it would wait for a writer
        {d + "/tiny.pac", PAC_DAMAGED, "3 bytes, too short for the 4-byte header"},
        {d + "/overlong.pac", PAC_DAMAGED, "its directory of 2 records needs 172 bytes, the file has 88"},
        {d + "/bare", PAC_NOT_DATA, "no REVUR data folder in it"},
        {d + "/hollow", PAC_NOT_DATA, "no files in its REVUR data folder"},
    };
    for (const Case& c : cases) {
        PacError err;
        EXPECT_EQ(pac_open(&pac, c.path.c_str(), &err), 0) << c.path;
        EXPECT_EQ(err.fault, c.fault) << c.path;
        EXPECT_EQ(err.text, c.text) << c.path;
        EXPECT_EQ(pac.data, nullptr);
        EXPECT_EQ(pac.count, 0);
    }
    // In a data folder, a FIFO is passed over like any other item that is not a file or a folder.
    write_bytes(dir.path / "hollow" / "REVUR" / "a.bin", {1});
    ASSERT_EQ(mkfifo((d + "/hollow/REVUR/pipe.bin").c_str(), 0600), 0);
    ASSERT_EQ(pac_open(&pac, (d + "/hollow").c_str()), 1);
    EXPECT_EQ(pac.count, 1);
}

TEST_F(PacTest, FourGiBOrMoreIsRefusedBeforeAnythingIsRead) {
    // Sizes only: the files are sparse, so nothing of the 4 GiB is written or read.
    TempDir dir;
    // ftruncate sets the length without writing data. Blocks are counted in units of 512 bytes, so
    // under 1 MiB allocated shows that the file really is sparse; otherwise it is removed and the
    // caller told.
    auto sparse = [](const std::filesystem::path& path, uint64_t size) {
        std::filesystem::create_directories(path.parent_path());
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        bool ok = fd >= 0 && ftruncate(fd, off_t(size)) == 0;
        struct stat st;
        ok = ok && fstat(fd, &st) == 0 && uint64_t(st.st_blocks) * 512 < (1u << 20);
        if (fd >= 0) close(fd);
        if (!ok) std::filesystem::remove(path);
        return ok;
    };
    // 4294967396 bytes, whose low 32 bits are just 100. With the 2 bytes of SMALL.BIN the folder
    // adds up to 4294967398.
    const uint64_t big = (uint64_t(1) << 32) + 100;
    if (!sparse(dir.path / "data" / "REVUR" / "HUGE.BIN", big))
        GTEST_SKIP() << "the file system here keeps no sparse files";
    write_bytes(dir.path / "data" / "REVUR" / "SMALL.BIN", {1, 2});
    // Cut to 32 bits, the huge file would count as 100 bytes and the folder would open.
    PacError err;
    EXPECT_EQ(pac_open(&pac, (dir.path / "data").c_str(), &err), 0);
    EXPECT_EQ(err.fault, PAC_DAMAGED);
    EXPECT_EQ(err.text, "its files add up to 4294967398 bytes, more than the 4 GiB an archive can hold");

    // This one asserts instead of skipping, since the first file has already shown that sparse
    // files work here.
    ASSERT_TRUE(sparse(dir.path / "REVUR.PAC", big));
    EXPECT_EQ(pac_open(&pac, (dir.path / "REVUR.PAC").c_str(), &err), 0);
    EXPECT_EQ(err.fault, PAC_DAMAGED);
    EXPECT_EQ(err.text, "4294967396 bytes, more than the 4 GiB an archive can hold");
}

TEST_F(PacTest, DanglingLinksAreNotListed) {
    TempDir dir;
    write_bytes(dir.path / "revur" / "ok.bin", {1});
    std::filesystem::create_symlink(dir.path / "nowhere", dir.path / "revur" / "gone.bin");
    ASSERT_EQ(pac_open(&pac, dir.str().c_str()), 1);
    EXPECT_EQ(pac.count, 1);
}

TEST_F(PacTest, DataFolderFollowsTheEdition) {
    TempDir dir;
    write_bytes(dir.path / "REVUR" / "X.BIN", {1});
    // remember_pac_dir is given only a path, so the global archive is opened first. For a folder
    // the whole path is kept, ending in exactly one slash.
    ASSERT_EQ(pac_open(&g_pac, dir.str().c_str()), 1);
    remember_pac_dir(dir.str().c_str());
    EXPECT_EQ(g_pac_dir, dir.str() + "/");
    remember_pac_dir((dir.str() + "/").c_str());
    EXPECT_EQ(g_pac_dir, dir.str() + "/");

    // For an archive the folder is the text up to and including the last separator of either kind,
    // or empty for a bare file name. The test creates none of these paths.
    ASSERT_EQ(open_bytes(&g_pac, pac_bytes({{4 + 84, "revur/boutgfx/material.mat"}}, 1)), 1);
    remember_pac_dir("/games/zarvok/REVUR.PAC");
    EXPECT_EQ(g_pac_dir, "/games/zarvok/");
    remember_pac_dir("C:\\games\\REVUR.PAC");
    EXPECT_EQ(g_pac_dir, "C:\\games\\");
    remember_pac_dir("REVUR.PAC");
    EXPECT_EQ(g_pac_dir, "");
    // The fixture closes only its own Pac, so the globals are put back by hand for later tests.
    pac_close(&g_pac);
    g_pac_dir.clear();
}
