// Capped whole-file reads and whole-file writes that never leave half a file, and numbers from user text.
#include "core/files.h"
#include "core/numbers.h"
#include "file_limit.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace zv;
using zvtest::TempDir;

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(CoreNumbers, DecimalIntegersSaturateAtTheEndsOfTheIntRange) {
    struct Case {
        const char* text;
        int value;
        size_t used;
    } cases[] = {
        {"42", 42, 2},
        {"  -17x", -17, 5},
        {"+8", 8, 2},
        {"\n\t 5", 5, 4},
        {"2147483647", INT_MAX, 10},
        {"2147483648", INT_MAX, 10},
        {"99999999999999999999", INT_MAX, 20},
        {"-2147483648", INT_MIN, 11},
        {"-2147483649", INT_MIN, 11},
        {"-99999999999999999999", INT_MIN, 21},
        {"4294967296", INT_MAX, 10}, // wraps to 0 in 32 bits
        {"0000000000000000000000012", 12, 25},
        {"-", 0, 0},
        {"+-3", 0, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"0x10", 0, 1},
    };
    for (const Case& c : cases) {
        int v = -1;
        EXPECT_EQ(scan_int_saturated(c.text, strlen(c.text), &v), c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(to_int_saturated(c.text), c.value) << c.text;
    }
    // Only the characters given are read.
    int v = 0;
    EXPECT_EQ(scan_int_saturated("123456", 3, &v), 3u);
    EXPECT_EQ(v, 123);
}

TEST(CoreFiles, CappedReadsEndOnEveryKindOfFile) {
    TempDir dir;
    const std::string small = dir.str() + "/small";
    std::ofstream(small) << "0123456789";
    std::vector<uint8_t> got;
    ASSERT_TRUE(read_file_capped(small.c_str(), 4, &got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "0123");
    ASSERT_TRUE(read_file_capped(small.c_str(), 100, &got));
    EXPECT_EQ(got.size(), 10u);
    EXPECT_FALSE(read_file_capped((dir.str() + "/absent").c_str(), 100, &got));
    EXPECT_TRUE(got.empty());

    // An endless device gives the cap and no more.
    if (std::filesystem::exists("/dev/zero")) {
        ASSERT_TRUE(read_file_capped("/dev/zero", 300000, &got));
        EXPECT_EQ(got.size(), 300000u);
        EXPECT_EQ(std::count(got.begin(), got.end(), 0), 300000);
    }
    // A FIFO nobody writes to reads as empty instead of waiting for a writer.
    const std::string fifo = dir.str() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(read_file_capped(fifo.c_str(), 100, &got));
    EXPECT_TRUE(got.empty());
}

TEST(CoreFiles, AtomicWritesReplaceWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = dir.str() + "/shot.ppm";
    const std::string old_text = "the old picture";
    std::ofstream(path) << old_text;
    const std::vector<uint8_t> big(200000, 7);

    // A write cut short (here by a file size limit, as a full disk would) keeps the old file whole and
    // leaves no temporary file.
    const int rc = zvtest::with_file_limit(50000, [&] {
        std::string why;
        bool ok = write_file_atomic(path.c_str(), big.data(), big.size(), &why);
        return ok ? 1 : why == strerror(EFBIG) ? 0 : 2;
    });
    EXPECT_EQ(rc, 0) << "1: the write succeeded, 2: another reason";
    EXPECT_EQ(slurp(path), old_text);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::string why;
    ASSERT_TRUE(write_file_atomic(path.c_str(), big.data(), big.size(), &why)) << why;
    EXPECT_EQ(slurp(path), std::string(big.begin(), big.end()));

    // A folder in the way, or a missing folder, gives the system's reason and no file.
    const std::string folder = dir.str() + "/folder.ppm";
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(write_file_atomic(folder.c_str(), "x", 1, &why));
    EXPECT_EQ(why, strerror(EISDIR));
    EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
    EXPECT_FALSE(write_file_atomic((dir.str() + "/missing/a.ppm").c_str(), "x", 1, &why));
    EXPECT_EQ(why, strerror(ENOENT));

    // A device is written straight into, as there is nothing to rename over.
    if (std::filesystem::exists("/dev/null")) {
        EXPECT_TRUE(write_file_atomic("/dev/null", "x", 1, &why)) << why;
    }
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(write_file_atomic("/dev/full", big.data(), big.size(), &why));
        EXPECT_EQ(why, strerror(ENOSPC));
    }
}

// Names beside the data are found in any letter case, folder by folder; the path as given comes back when
// it exists or when nothing matches, and of two names differing only in case the first in byte order wins.
TEST(CoreFiles, PathsAreFoundInAnyLetterCase) {
    zvtest::TempDir dir;
    const std::string d = dir.str();
    mkdir((d + "/MUSIC").c_str(), 0755);
    mkdir((d + "/Video").c_str(), 0755);
    for (const char* f : {"/MUSIC/TRACK03.OGG", "/revur.exe", "/Video/ga_1.kvp", "/Video/GA_1.KVP", "/x.txt"})
        std::ofstream(d + f) << "x";
    const struct {
        std::string asked, found;
    } cases[] = {
        {d + "/music/track03.ogg", d + "/MUSIC/TRACK03.OGG"},
        {d + "/REVUR.EXE", d + "/revur.exe"},
        {d + "/video/Ga_1.kvp", d + "/Video/GA_1.KVP"},
        {d + "/x.txt", d + "/x.txt"},
        {d + "/music/track04.ogg", d + "/music/track04.ogg"},
        {d + "/nowhere/REVUR.EXE", d + "/nowhere/REVUR.EXE"},
        {d + "/music/", d + "/MUSIC/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(path_any_case(c.asked), c.found) << c.asked;
}

// Files read to be written back are read whole or not at all, and say why not.
TEST(CoreFiles, WholeReadsRefuseWhatTheyCannotReadWhole) {
    TempDir dir;
    const std::string d = dir.str();
    std::ofstream(d + "/small") << "0123456789";
    mkfifo((d + "/fifo").c_str(), 0600);
    std::filesystem::create_directory(d + "/folder");
    std::filesystem::create_symlink("small", d + "/link");
    std::filesystem::create_symlink("/proc/self/mem", d + "/unreadable");
    const struct Case {
        std::string name;
        size_t cap;
        WholeRead result;
        std::string bytes, why;
    } cases[] = {
        {"small", 10, WholeRead::Read, "0123456789", ""},
        {"link", 100, WholeRead::Read, "0123456789", ""},
        {"absent", 100, WholeRead::Missing, "", ""},
        {"small/absent", 100, WholeRead::Missing, "", ""},
        {"small", 9, WholeRead::Failed, "", "longer than 9 bytes"},
        {"fifo", 100, WholeRead::Failed, "", "not a regular file"},
        {"folder", 100, WholeRead::Failed, "", strerror(EISDIR)},
        // A file the system lists as regular whose reading fails, for root too.
        {"unreadable", 100, WholeRead::Failed, "", strerror(EIO)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> got = {1, 2, 3};
        std::string why;
        EXPECT_EQ(read_file_whole((d + "/" + c.name).c_str(), c.cap, &got, &why), c.result) << c.name;
        EXPECT_EQ(std::string(got.begin(), got.end()), c.bytes) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
}

// Settings are replaced whole; a link's file is replaced and the link stays; anything but a regular file is
// refused at once (a FIFO would wait for a reader for ever) and left as it was.
TEST(CoreFiles, ReplacingFollowsLinksAndWritesOnlyRegularFiles) {
    TempDir dir;
    const std::filesystem::path d = dir.path;
    std::string why;
    std::ofstream(d / "real.cfg") << "old";
    chmod((d / "real.cfg").c_str(), 0600);
    std::filesystem::create_directory(d / "sub");
    std::filesystem::create_symlink("../real.cfg", d / "sub" / "options.cfg");
    ASSERT_TRUE(replace_file((d / "sub" / "options.cfg").c_str(), "new", 3, &why)) << why;
    EXPECT_TRUE(std::filesystem::is_symlink(d / "sub" / "options.cfg"));
    EXPECT_EQ(slurp(d / "real.cfg"), "new");
    EXPECT_EQ(std::filesystem::status(d / "real.cfg").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "the replaced file's permissions";
    // A link to a file not there yet creates it; a stale temporary file of any kind is no obstacle.
    std::filesystem::create_symlink("later.cfg", d / "dangling");
    mkfifo((d / "later.cfg.tmp").c_str(), 0600);
    ASSERT_TRUE(replace_file((d / "dangling").c_str(), "x", 1, &why)) << why;
    EXPECT_EQ(slurp(d / "later.cfg"), "x");
    EXPECT_FALSE(std::filesystem::exists(d / "later.cfg.tmp"));

    // A write cut short (as by a full disk) keeps the old file and leaves no temporary one.
    const std::vector<uint8_t> big(200000, 7);
    const int rc = zvtest::with_file_limit(50000, [&] {
        std::string reason;
        const bool ok = replace_file((d / "dangling").c_str(), big.data(), big.size(), &reason);
        return ok ? 1 : reason == strerror(EFBIG) ? 0 : 2;
    });
    EXPECT_EQ(rc, 0) << "1: the write succeeded, 2: another reason";
    EXPECT_EQ(slurp(d / "later.cfg"), "x");
    EXPECT_FALSE(std::filesystem::exists(d / "later.cfg.tmp"));

    mkfifo((d / "fifo").c_str(), 0600);
    std::filesystem::create_directory(d / "folder");
    std::filesystem::create_symlink("fifo", d / "to_fifo");
    std::filesystem::create_symlink("loop", d / "loop");
    const struct {
        const char* name;
        std::string why;
    } refused[] = {
        {"fifo", "not a regular file"}, {"to_fifo", "not a regular file"}, {"folder", strerror(EISDIR)},
        {"loop", strerror(ELOOP)},      {"real.cfg/x", strerror(ENOTDIR)}, {"missing/x", strerror(ENOENT)},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(replace_file((d / c.name).c_str(), "x", 1, &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(d / "fifo"));
    EXPECT_TRUE(std::filesystem::is_directory(d / "folder"));
    EXPECT_FALSE(std::filesystem::exists(d / "fifo.tmp"));

    // An immutable file, and a folder nothing can be added to, even for root.
    const zvtest::Immutable frozen(d / "real.cfg");
    if (frozen.made) {
        EXPECT_FALSE(replace_file((d / "real.cfg").c_str(), "y", 1, &why));
        EXPECT_EQ(why, strerror(EPERM));
        EXPECT_EQ(slurp(d / "real.cfg"), "new");
    }
    const zvtest::Immutable shut(d / "folder");
    if (shut.made) {
        EXPECT_FALSE(replace_file((d / "folder" / "options.cfg").c_str(), "y", 1, &why));
        EXPECT_EQ(why, strerror(EPERM));
    }
}
