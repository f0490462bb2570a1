/*
 * Collects the demo's files per edition in memory and lays them out as one output tree. Archive
 * entries and loose files wait in separate maps until they are written. The Vektra entries are
 * then packed into a single image, while the DOS entries stay separate files under capitalised
 * paths. Both editions meet in one path map, which is handed over for installation in a single
 * call.
 */
#include "dataset.h"

#include "output.h"

#include <cstdio>
#include <filesystem>

namespace zvforge {

namespace fs = std::filesystem;

void DataSet::add(const std::string& name, Bytes bytes, Edition where) {
    // Copies first and moves second, because with BOTH the move would leave nothing for the Vektra
    // map.
    if (where & VEKTRA) vektra_[name] = bytes;
    if (where & DOS) dos_[name] = std::move(bytes);
}

void DataSet::add_loose(const std::string& path, Bytes bytes, Edition where) {
    if (where & VEKTRA) vektra_loose_[path] = bytes;
    if (where & DOS) dos_loose_[path] = std::move(bytes);
}

Bytes pac_image(const std::map<std::string, Bytes>& files) {
    constexpr uint32_t RECORD = 84;
    ByteWriter w;
    uint32_t n = uint32_t(files.size());
    w.u32le(n);
    // Data starts behind the count and all records: with two files the first offset is 4 + 84 * 2
    // = 172. Both loops walk the same map, so offsets and data agree in order.
    uint32_t at = 4 + RECORD * n;
    for (const auto& [name, bytes] : files) {
        w.u32le(at).fixed(name, 80);
        at += uint32_t(bytes.size());
    }
    for (const auto& [name, bytes] : files) w.bytes(bytes);
    return w.b;
}

bool write_file(const std::string& path, const Bytes& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

namespace {

// A DOS installation keeps its file names in capitals; the fighters folder's files stay in lower case so
// that the engine's case folding has something to do.
std::string dos_path(const std::string& name) {
    std::string out = name;
    bool keep_lower = name.starts_with("revur/fighters/");
    for (size_t i = 0; i < out.size(); ++i) {
        char& c = out[i];
        // 15 is the length of "revur/fighters/", so "revur/fighters/f1.cmp" becomes
        // "REVUR/FIGHTERS/f1.cmp".
        if (keep_lower && i >= 15) break;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return out;
}

} // namespace

bool DataSet::write(const std::string& root, std::string* why) const {
    const Bytes pac = pac_image(vektra_);
    // Later entries of one path replace earlier ones, as they would on disk.
    std::map<std::string, const Bytes*> by_path;
    by_path["vektra/REVUR.PAC"] = &pac;
    for (const auto& [path, bytes] : vektra_loose_) by_path["vektra/" + path] = &bytes;
    for (const auto& [name, bytes] : dos_) by_path["dos/" + dos_path(name)] = &bytes;
    for (const auto& [path, bytes] : dos_loose_) by_path["dos/" + path] = &bytes;
    std::vector<OutputFile> files;
    for (const auto& [path, bytes] : by_path) files.push_back({path, bytes});
    std::string ignored;
    return install_output(root, files, why ? why : &ignored);
}

} // namespace zvforge
