// Small helpers for building test files byte by byte.
#pragma once

#include "byte_writer.h"
#include "content.h"
#include "core/switches.h"
#include "formats.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zvtest {

using zvforge::Bytes;
using zvforge::ByteWriter;

// A developer switch set for one test: the switch table is read again when it is set and when it goes.
struct EnvVar {
    const char* name;
    explicit EnvVar(const char* n, const char* value = "1") : name(n) {
        setenv(n, value, 1);
        zv::switches_read();
    }
    ~EnvVar() {
        unsetenv(name);
        zv::switches_read();
    }
};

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

// A file or folder made immutable with chattr for one test (a folder that cannot be written to, even by
// root); `made` is false where the file system or the user's rights do not allow it.
struct Immutable {
    std::string path;
    bool made;
    explicit Immutable(const std::filesystem::path& p)
        : path(p.string()), made(std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) == 0) {}
    ~Immutable() {
        if (made) std::system(("chattr -i '" + path + "'").c_str());
    }
};

// The forge's demo data set: the folder ctest forged once for the whole run (ZV_TEST_DEMO), or one forged
// here, once per process, when the tests run on their own. Holds vektra/ and dos/.
inline const std::string& demo_dir() {
    static const std::string path = [] {
        if (const char* env = getenv("ZV_TEST_DEMO");
            env && std::filesystem::exists(std::string(env) + "/vektra/REVUR.PAC"))
            return std::string(env);
        static TempDir dir;
        zvforge::DataSet ds;
        zvforge::forge_all(ds);
        ds.write(dir.str());
        return dir.str();
    }();
    return path;
}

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
