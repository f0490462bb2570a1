// Small helpers for building test files byte by byte.
#pragma once

#include "byte_writer.h"
#include "formats.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zvtest {

using zvforge::Bytes;
using zvforge::ByteWriter;

// A fresh empty folder under the system's temporary folder, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
};

inline Bytes chunk(uint32_t id, const Bytes& payload) {
    ByteWriter w;
    zvforge::put_chunk(w, id, payload);
    return w.b;
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace zvtest
