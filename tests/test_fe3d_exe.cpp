// Reading REVUR.EXE's data section and the front-end assets.
#include "content.h"
#include "core/bytes.h"
#include "dataset.h"
#include "exe_assets.h"
#include "exe_image.h"
#include "fe3d/fe_assets.h"
#include "fixtures.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

using namespace zv;
using namespace zvtest;

namespace {

// The checks here are EXPECT because an ASSERT returns without a value and so compiles only in
// void functions.
Bytes demo_exe() {
    std::string err;
    zvforge::ExeImage img = zvforge::fe_data_image(zvforge::fe_demo_strats(), &err);
    EXPECT_EQ(err, "");
    return zvforge::pe_file(img, zvforge::EXE_BSS);
}

void write(const std::string& path, const Bytes& b) {
    // Binary mode keeps newline bytes unchanged. Opening also truncates, so a shorter file fully
    // replaces a longer one, and the stream closes on return, before a loader opens the path.
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The offset of the ".data" section header in a forged file.
size_t data_header(const Bytes& pe) {
    // All eight bytes of the PE name field are compared, NUL padding included. From the offset
    // found, the virtual size is at +8, the raw size at +16 and the raw file offset at +20.
    for (size_t at = 0; at + 8 < pe.size(); ++at)
        if (memcmp(pe.data() + at, ".data\0\0\0", 8) == 0) return at;
    // Offset 0 means not found; no section header can be there, as the file begins with its DOS
    // header.
    return 0;
}

// Stores v low byte first, as PE fields are: 0xA1B2C3D4 becomes D4 C3 B2 A1. The caller must make
// sure that at + 3 is inside b, since nothing is checked here.
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

} // namespace

TEST(Fe3dExe, ForgedProgramMapsItsDataSectionWithZeroesBeyondTheRawBytes) {
    Bytes pe = demo_exe();
    ExeData x;
    ASSERT_EQ(exe_data_load_image(&x, pe.data(), pe.size()), 1);
    EXPECT_EQ(x.base, 0x49F000u);
    size_t h = data_header(pe);
    uint32_t vsize = rd32le(pe.data(), pe.size(), h + 8), raw = rd32le(pe.data(), pe.size(), h + 16);
    // Without a gap between raw and virtual size there would be no zero-filled part for the later
    // check to read.
    ASSERT_GT(vsize, raw);
    EXPECT_EQ(x.size, vsize);
    // Every fixed table lies inside.
    for (uint32_t va : {EXE_STRAT_TABLE, EXE_TYPE_NAMES + 4 * 211, EXE_ROUND_TIMES + 12,
                        EXE_KEY_NAMES + 2 * 255, EXE_WOBBLE + 8 * 31 + 4, EXE_OPTIONS + 41, EXE_KEYS_P2 + 5,
                        EXE_ARENA_LIGHT + 60, EXE_FONT_TABLE + 104 + 4 * 'Z' + 3})
        EXPECT_NE(exe_ptr(&x, va, 1), nullptr) << std::hex << va;
    EXPECT_EQ(exe_u32(&x, EXE_ROUND_TIMES + 4), zvforge::FE_ROUND_TIMES[1]);
    // Past the raw bytes the section reads as zeroes, up to its virtual size and no further.
    EXPECT_EQ(exe_u32(&x, x.base + raw + 16), 0u);
    // Pins both edges of the section: its last byte can be reached, but one past the end and one
    // before the base give null.
    ASSERT_NE(exe_ptr(&x, x.base + x.size - 1, 1), nullptr);
    EXPECT_EQ(exe_ptr(&x, x.base + x.size, 1), nullptr);
    EXPECT_EQ(exe_ptr(&x, x.base - 1, 1), nullptr);
}

// Places a known value in the last four bytes of the section, so that a read which is refused can
// be told from one which finds zeroes.
TEST(Fe3dExe, U32NeedsAllFourBytesInside) {
    Bytes pe = demo_exe();
    size_t h = data_header(pe);
    uint32_t raw_at = rd32le(pe.data(), pe.size(), h + 20), raw = rd32le(pe.data(), pe.size(), h + 16);
    put32(pe, h + 8, raw); // virtual size = raw size: the last bytes are file bytes
    put32(pe, raw_at + raw - 4, 0xA1B2C3D4);
    ExeData x;
    ASSERT_EQ(exe_data_load_image(&x, pe.data(), pe.size()), 1);
    EXPECT_EQ(exe_u32(&x, x.base + x.size - 4), 0xA1B2C3D4u);
    // Only three bytes remain here, C3 B2 A1. A partial read would give 0xA1B2C3, so 0 shows that
    // the whole read was refused.
    EXPECT_EQ(exe_u32(&x, x.base + x.size - 3), 0u);
    // In 32 bits this address plus 4 wraps round to 3, so a bounds check that simply adds the two
    // could be fooled.
    EXPECT_EQ(exe_ptr(&x, 0xFFFFFFFFu, 4), nullptr);
    // Freeing must also reset the size, so that later lookups give null instead of pointing into
    // released memory.
    exe_data_free(&x);
    EXPECT_EQ(exe_ptr(&x, EXE_STRAT_TABLE, 1), nullptr);
    EXPECT_EQ(x.size, 0u);
}

TEST(Fe3dExe, RejectsBadHeaders) {
    const Bytes good = demo_exe();
    const size_t h = data_header(good);
    // Each entry damages one field of a good file. In the forged file the PE signature is at 0x80,
    // which puts the section count at 0x86, and the DOS header keeps the signature's offset at
    // byte 60. The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(Bytes&, size_t h);
    } cases[] = {
        {"no PE signature", [](Bytes& b, size_t) { b[0x80] = 'X'; }},
        {"header offset beyond the file", [](Bytes& b, size_t) { put32(b, 60, uint32_t(b.size())); }},
        {"no sections", [](Bytes& b, size_t) { b[0x86] = b[0x87] = 0; }},
        {"section not named .data", [](Bytes& b, size_t h) { b[h + 1] = 'D'; }},
        {".data followed by more letters", [](Bytes& b, size_t h) { b[h + 5] = 'x'; }},
        {"raw bytes beyond the file", [](Bytes& b, size_t h) { put32(b, h + 16, uint32_t(b.size())); }},
        {"raw offset overflowing", [](Bytes& b, size_t h) { put32(b, h + 20, 0xFFFFFF00u); }},
        {"a section of gigabytes", [](Bytes& b, size_t h) { put32(b, h + 8, 0xF0000000u); }},
        {"1024 bytes", [](Bytes& b, size_t) { b.resize(1024); }},
    };
    // Loading a good file first gives the first bad case something to clear: a failed load must
    // leave data null, not the earlier section.
    ExeData x;
    ASSERT_EQ(exe_data_load_image(&x, good.data(), good.size()), 1);
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage from adding up, and h stays valid because no
        // case moves the header.
        Bytes b = good;
        c.spoil(b, h);
        EXPECT_EQ(exe_data_load_image(&x, b.data(), b.size()), 0) << c.what;
        EXPECT_EQ(x.data, nullptr) << c.what;
    }
}

TEST(Fe3dExe, LoadsFromAFileAndFailsWithoutOne) {
    TempDir dir;
    std::string path = dir.str() + "/REVUR.EXE";
    ExeData x;
    EXPECT_EQ(exe_data_load(&x, path.c_str()), 0);
    write(path, demo_exe());
    ASSERT_EQ(exe_data_load(&x, path.c_str()), 1);
    EXPECT_EQ(x.base, 0x49F000u);
    // A short file is refused before its header is read.
    Bytes small = demo_exe();
    small.resize(1024);
    write(path, small);
    EXPECT_EQ(exe_data_load(&x, path.c_str()), 0);
}

namespace {

// A forged front end that can be altered: a test edits the archive's files, or the program on
// disk, and then calls load to see how the loader reacts.
struct FeFiles {
    std::map<std::string, Bytes> files;
    TempDir dir;
    std::string exe_path;
    // Keeps only the files of the VEKTRA archive and writes the unmodified demo program into the
    // temporary directory.
    FeFiles() {
        zvforge::DataSet ds;
        zvforge::forge_fe3d(ds);
        files = ds.archive(zvforge::VEKTRA);
        exe_path = dir.str() + "/REVUR.EXE";
        write(exe_path, demo_exe());
    }
    // The archive is packed anew on each call, so changes made to files up to that moment take
    // effect. The Pac is local and gone once this returns, so what fe holds must not depend on it.
    int load(FeAssets* fe, const char** err) {
        Pac pac;
        Bytes img = zvforge::pac_image(files);
        // pac_open_image takes over a heap array, so the vector's bytes are copied into one that
        // can be moved in.
        auto data = std::make_unique<uint8_t[]>(img.size());
        memcpy(data.get(), img.data(), img.size());
        EXPECT_EQ(pac_open_image(&pac, std::move(data), img.size()), 1);
        return fe_assets_load(fe, &pac, exe_path.c_str(), err);
    }
};

} // namespace

TEST(Fe3dAssets, LoadsTheForgedFrontEnd) {
    FeFiles files;
    auto fe = std::make_unique<FeAssets>();
    const char* err = "unset";
    ASSERT_EQ(files.load(fe.get(), &err), 1) << err;
    EXPECT_EQ(fe->nmodels, int(zvforge::fe_demo_meshes().size()));
    EXPECT_GE(fe->nmats, 15);
    EXPECT_EQ(fe->back.width, 320);
    EXPECT_EQ(std::string(fe->type_name[3]), "SHIP");
    // Type 200 has a name but no model of that name, so its lookup gives null below.
    EXPECT_EQ(std::string(fe->type_name[200]), "OBJ200");
    ASSERT_NE(fe_type_model(fe.get(), 3), nullptr);
    EXPECT_EQ(std::string(fe_type_model(fe.get(), 3)->name), "SHIP");
    EXPECT_EQ(fe_type_model(fe.get(), 200), nullptr);
    // Every material that names a colour map finds it among the forged texture maps.
    for (int m = 0; m < fe->nmats; ++m)
        EXPECT_EQ(fe->mat_map[m] >= 0, fe->mats[m].colour_map[0] != 0) << fe->mats[m].name;
    // Both numbers lie outside the types, 212 being the first past the end; the lookup must answer
    // null rather than index its table.
    EXPECT_EQ(fe_type_model(fe.get(), 212), nullptr);
    EXPECT_EQ(fe_type_model(fe.get(), -1), nullptr);
    for (int s = 0; s < EXE_NSTRATS; ++s) EXPECT_NE(exe_ptr(&fe->exe, fe->strat[s], 1), nullptr);
    const Material* crate = material_find(fe->mats, fe->nmats, "CRATE");
    ASSERT_NE(crate, nullptr);
    // mat_map runs parallel to mats, so a material's position in the array is also the index of
    // its map.
    int m = int(crate - fe->mats);
    ASSERT_GE(fe->mat_map[m], 0);
    EXPECT_STREQ(fe->maps[fe->mat_map[m]].name, "crate");
    const Material* gold = material_find(fe->mats, fe->nmats, "GOLD");
    // A material without a colour map has -1, which must not be used as an index into maps.
    EXPECT_EQ(fe->mat_map[gold - fe->mats], -1);
    fe_assets_free(fe.get());
    EXPECT_EQ(fe->nmodels, 0);
    EXPECT_EQ(fe->exe.data, nullptr);
}

TEST(Fe3dAssets, NamesAreMatchedIgnoringCase) {
    FeFiles files;
    // Model "ship" in lower case still serves type "SHIP"; the colour map reference in capitals finds "hull".
    std::vector<zvforge::FeMesh> meshes = zvforge::fe_demo_meshes();
    // Only the mesh is renamed. Type 3 keeps its name from the program, so the match has to bridge
    // the difference in case.
    meshes[3].name = "ship";
    files.files["revur/frontend/crshipl1.dat"] = zvforge::fe_model_file(meshes);
    // The replacement file has a single material, which is why the check below looks at
    // mat_map[0].
    files.files["revur/frontend/demo.mat"] = zvforge::fe_material_file({{"SKIN", 1, 2, 3, "HULL"}});
    auto fe = std::make_unique<FeAssets>();
    const char* err = nullptr;
    ASSERT_EQ(files.load(fe.get(), &err), 1);
    EXPECT_EQ(fe->type_model[3], 3);
    EXPECT_STREQ(fe->maps[fe->mat_map[0]].name, "hull");
    // Only letter case is ignored: a differing length or a slash against a backslash still makes
    // two names unequal.
    EXPECT_TRUE(fe_name_eq("Arena3", "ARENA3"));
    EXPECT_FALSE(fe_name_eq("ARENA3", "ARENA"));
    EXPECT_FALSE(fe_name_eq("A/B", "A\\B"));
}

TEST(Fe3dAssets, EachMissingPieceHasItsMessage) {
    struct Case {
        const char* drop;
        const char* msg;
    } cases[] = {
        {"revur/frontend/crshipl1.dat", "crshipl1.dat missing"},
        {"revur/frontend/demo.mat", "demo.mat missing"},
        {"revur/frontend/demo.pix", "demo.pix missing"},
        {"revur/frontend/demo.pal", "demo.pal missing"},
    };
    for (const Case& c : cases) {
        // Building the set again for every case makes sure that just one piece is missing at a
        // time.
        FeFiles files;
        files.files.erase(c.drop);
        auto fe = std::make_unique<FeAssets>();
        const char* err = nullptr;
        EXPECT_EQ(files.load(fe.get(), &err), 0);
        EXPECT_STREQ(err, c.msg);
        // Freeing has to work after a failed load too, whichever stage it stopped at.
        fe_assets_free(fe.get());
    }
    {
        FeFiles files; // a palette file that holds no palette
        // Sixteen zero bytes are present but unusable, and they are reported with the same message
        // as an absent palette.
        files.files["revur/frontend/demo.pal"] = Bytes(16, 0);
        auto fe = std::make_unique<FeAssets>();
        const char* err = nullptr;
        EXPECT_EQ(files.load(fe.get(), &err), 0);
        EXPECT_STREQ(err, "demo.pal missing");
    }
    {
        FeFiles files; // the background is optional
        files.files.erase("revur/frontend/back1.pix");
        auto fe = std::make_unique<FeAssets>();
        // A caller that wants no message may pass null for err.
        EXPECT_EQ(files.load(fe.get(), nullptr), 1);
        EXPECT_EQ(fe->back.width, 0);
    }
    {
        FeFiles files;
        // Changes only the path to be read, so the archive is complete and the program alone
        // cannot be found.
        files.exe_path += ".gone";
        auto fe = std::make_unique<FeAssets>();
        const char* err = nullptr;
        EXPECT_EQ(files.load(fe.get(), &err), 0);
        EXPECT_STREQ(err, "REVUR.EXE missing or unreadable");
        // The models are there although the program failed, so the archive's parts are loaded
        // before it, and the caller still has to free them.
        EXPECT_EQ(fe->nmodels, int(zvforge::fe_demo_meshes().size())); // what was loaded stays until freed
    }
}

TEST(Fe3dAssets, StratTableOutsideTheDataIsAnotherVersion) {
    FeFiles files;
    Bytes pe = demo_exe();
    size_t h = data_header(pe);
    uint32_t raw_at = rd32le(pe.data(), pe.size(), h + 20);
    // Turns the address of entry 92 into a file offset: the table's distance from the section
    // base, plus 4 * 92 = 368 bytes, counted from where the raw data starts. One entry pointing
    // outside the section is enough to refuse the program.
    put32(pe, raw_at + (EXE_STRAT_TABLE - 0x49F000) + 4 * 92, 0x12345678);
    write(files.exe_path, pe);
    auto fe = std::make_unique<FeAssets>();
    const char* err = nullptr;
    EXPECT_EQ(files.load(fe.get(), &err), 0);
    EXPECT_STREQ(err, "REVUR.EXE: unexpected version (strat table)");
}

TEST(Fe3dAssets, TypeNamesAreCutAt31AndMissingOnesStayEmpty) {
    zvforge::ExeImage img;
    std::string err;
    img = zvforge::fe_data_image(zvforge::fe_demo_strats(), &err);
    // Type 7 gets a 40-character name, type 8 an address outside the data.
    const uint32_t at = img.base + uint32_t(img.bytes.size());
    std::vector<uint8_t> tail(64, 0);
    std::fill_n(tail.begin(), 40, uint8_t('Q')); // NUL-terminated by the zeros after it
    img.bytes.insert(img.bytes.end(), tail.begin(), tail.end());
    // Subtracting the base turns an address into an index into bytes. The table holds one 4-byte
    // pointer per type, hence the steps of 4.
    auto patch = [&](uint32_t va, uint32_t v) { put32(img.bytes, va - img.base, v); };
    patch(EXE_TYPE_NAMES + 4 * 7, at);
    patch(EXE_TYPE_NAMES + 4 * 8, 0x100);
    Bytes pe = zvforge::pe_file(img, 0);
    auto fe = std::make_unique<FeAssets>();
    ASSERT_EQ(exe_data_load_image(&fe->exe, pe.data(), pe.size()), 1);
    // Resolves the program without an archive, so there are no models to match.
    ASSERT_EQ(fe_assets_resolve_exe(fe.get(), nullptr), 1);
    // With its closing NUL the shortened name takes 32 bytes.
    EXPECT_EQ(std::string(fe->type_name[7]), std::string(31, 'Q'));
    // The address 0x100 lies far below the section's base, so the name stays empty while resolving
    // as a whole still succeeds.
    EXPECT_EQ(fe->type_name[8][0], 0);
    EXPECT_EQ(fe->type_model[8], -1);
}

TEST(Fe3dExe, ForgedTablesForTheOtherReaders) {
    Bytes pe = demo_exe();
    ExeData x;
    ASSERT_EQ(exe_data_load_image(&x, pe.data(), pe.size()), 1);
    // Credits font: (column, width) per letter, the small face 104 bytes after the big one.
    EXPECT_EQ(exe_u32(&x, EXE_FONT_TABLE + 4 * 'C'), 40u | 20u << 16);
    // 104 bytes are 26 entries of 4, so the small face's A comes right after the big face's Z.
    EXPECT_EQ(exe_u32(&x, EXE_FONT_TABLE + 104 + 4 * 'C'), 32u | 16u << 16);
    // Arena light: 1 / v gives the documented -1.6667 and 1.1111.
    float v0, v1;
    // The table holds floats, so their bits are read as integers and copied over unchanged; a cast
    // would convert the number instead. The stored values are about -0.6 and 0.9.
    uint32_t b0 = exe_u32(&x, EXE_ARENA_LIGHT), b1 = exe_u32(&x, EXE_ARENA_LIGHT + 4);
    memcpy(&v0, &b0, 4);
    memcpy(&v1, &b1, 4);
    EXPECT_NEAR(1 / v0, -1.6667, 1e-3);
    EXPECT_NEAR(1 / v1, 1.1111, 1e-3);
    // Default keys and the stored options (with their speed byte set, so they are used as they stand).
    EXPECT_EQ(*exe_ptr(&x, EXE_KEYS_P1 + 4, 1), 33); // player 1 punches with F
    EXPECT_EQ(*exe_ptr(&x, EXE_OPTIONS + 32, 1), 88);
    EXPECT_EQ(*exe_ptr(&x, EXE_OPTIONS + 33, 1), 1);
    // Key names take two bytes each and are indexed by key code, so code 45 is found 90 bytes in.
    EXPECT_EQ(*exe_ptr(&x, EXE_KEY_NAMES + 2 * 45, 1), 'X');
    // The planet descriptions: nine blocks of 256 bytes from the first "Vulkara  :", found in the file
    // no later than 2304 bytes before its end.
    std::string file(pe.begin(), pe.end());
    size_t at = file.find("Vulkara  :");
    ASSERT_NE(at, std::string::npos);
    // Nine blocks of 256 bytes make 2304, so a start no later than this leaves room for all of
    // them.
    EXPECT_LE(at, file.size() - 2304);
    // The ninth block starts 8 * 256 = 2048 bytes after the first, so finding its heading there
    // confirms the fixed spacing.
    EXPECT_EQ(file.compare(at + 8 * 256, 10, "Zenith   :"), 0);
}
