// The folder walk: the input describes a tree of files (names, nesting and sizes) that is created in a
// scratch folder and opened as a DOS installation.
#include "assets/pac.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path root = [] {
        std::string t = (fs::temp_directory_path() / "zvfuzz-XXXXXX").string();
        return fs::path(mkdtemp(t.data()));
    }();
    fs::remove_all(root / "x");
    fs::create_directories(root / "x");
    // Each record: one byte of flags (low 3 bits: depth, bit 3: make it a folder), a name up to '\n'.
    size_t at = 0;
    int made = 0;
    while (at < size && made < 64) {
        uint8_t flags = data[at++];
        std::string name;
        while (at < size && data[at] != '\n' && name.size() < 40) {
            char c = char(data[at++]);
            if (c != '/' && c != 0) name += c;
        }
        if (at < size) ++at;
        if (name.empty() || name == "." || name == "..") continue;
        fs::path p = root / "x" / ((flags & 0x40) ? "REVUR" : "revur");
        for (int d = 0; d < (flags & 7); ++d) p /= "d" + std::to_string(d);
        std::error_code ec;
        fs::create_directories(p, ec);
        if (flags & 8) {
            fs::create_directories(p / name, ec);
        } else {
            std::ofstream(p / name, std::ios::binary).write(name.data(), std::streamsize(flags >> 4));
        }
        ++made;
    }
    zv::Pac pac;
    if (zv::pac_open(&pac, (root / "x").c_str())) {
        for (const zv::PacEntry& e : pac.entries)
            if (!zv::pac_get(&pac, e.name)) __builtin_trap();
    }
    zv::pac_close(&pac);
    zv::cmp_dos_bias = 0;
    return 0;
}
