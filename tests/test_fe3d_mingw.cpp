// A program file from a third-party toolchain: Debian's mingw-w64 links a tiny Windows program whose
// .data section holds the forged data image at the address the game's tables use. The loader must read
// it exactly as it reads the forge's own REVUR.EXE.
#include "exe_image.h"
#include "fe3d/fe_assets.h"
#include "fixtures.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

using namespace zvtest;

namespace {

constexpr const char* MINGW = "i686-w64-mingw32-gcc";

bool have_mingw() {
    std::string cmd = std::string(MINGW) + " --version >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

} // namespace

TEST(Fe3dMingw, ThirdPartyProgramReadsLikeTheForgedOne) {
    if (!have_mingw()) GTEST_SKIP() << MINGW << " is not installed (scripts/setup-deps installs it)";
    std::string err;
    zvforge::ExeImage img = zvforge::fe_data_image(zvforge::fe_demo_strats(), &err);
    ASSERT_EQ(err, "");

    // Without the C runtime the program's only data is ours, so it starts the section.
    TempDir dir;
    std::string src = dir.str() + "/revur.c", exe = dir.str() + "/REVUR.EXE";
    {
        std::ofstream c(src);
        c << "unsigned char data_section[" << img.bytes.size() << "] = {";
        for (size_t k = 0; k < img.bytes.size(); ++k) c << (k ? "," : "") << unsigned(img.bytes[k]);
        c << "};\nvoid start(void) { data_section[0] ^= 1; }\n";
    }
    char cmd[1024];
    snprintf(cmd, sizeof cmd,
             "%s -O1 -nostdlib -nostartfiles -Wl,-e,_start -Wl,--section-start=.data=0x%X -o %s %s", MINGW,
             img.base, exe.c_str(), src.c_str());
    ASSERT_EQ(std::system(cmd), 0) << cmd;

    auto theirs = std::make_unique<zv::FeAssets>();
    ASSERT_EQ(zv::exe_data_load(&theirs->exe, exe.c_str()), 1);
    EXPECT_EQ(theirs->exe.base, img.base);
    ASSERT_GE(theirs->exe.size, img.bytes.size());
    EXPECT_EQ(memcmp(theirs->exe.data.get(), img.bytes.data(), img.bytes.size()), 0);

    zvforge::Bytes ours_pe = zvforge::pe_file(img, zvforge::EXE_BSS);
    auto ours = std::make_unique<zv::FeAssets>();
    ASSERT_EQ(zv::exe_data_load_image(&ours->exe, ours_pe.data(), ours_pe.size()), 1);

    const char* msg = nullptr;
    ASSERT_EQ(zv::fe_assets_resolve_exe(theirs.get(), &msg), 1) << msg;
    ASSERT_EQ(zv::fe_assets_resolve_exe(ours.get(), &msg), 1) << msg;
    for (int s = 0; s < zv::EXE_NSTRATS; ++s) EXPECT_EQ(theirs->strat[s], ours->strat[s]) << s;
    for (int t = 0; t < zv::EXE_NTYPES; ++t) EXPECT_STREQ(theirs->type_name[t], ours->type_name[t]) << t;
    EXPECT_EQ(zv::exe_u32(&theirs->exe, zv::EXE_ROUND_TIMES + 4), zvforge::FE_ROUND_TIMES[1]);
}
