// The archive: file mode (REVUR.PAC) and folder mode (a DOS installation), and name lookup.
#include "assets/pac.h"

#include "core/bytes.h"
#include "core/names.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

int cmp_dos_bias = 0;
std::string g_pac_dir;
Pac g_pac;

namespace {

constexpr uint32_t RECORD_BYTES = 84;

// The folder walk's working list: archive name, size and disk path of every loose file.
struct DirItem {
    char name[80];
    uint64_t size;
    std::string path;
};
using DirList = std::vector<DirItem>;

bool is_dir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void dl_add(DirList& list, const std::string& rel, const std::string& path, uint64_t size) {
    DirItem item;
    size_t len = std::min<size_t>(rel.size(), 79);
    for (size_t i = 0; i < len; ++i) item.name[i] = fold_name_char(rel[i]);
    item.name[len] = 0;
    // The whole size: cut to 32 bits, a file of 4 GiB and 100 bytes would pass the 4 GiB check as 100 bytes.
    item.size = size;
    item.path = path;
    list.push_back(std::move(item));
}

// Lists the files below dir. Items are taken in name order so that a folder opens the same on every
// file system; dot files are skipped, and so are folders named "video" and anything four levels down.
void dl_walk(DirList& list, const std::string& dir, const std::string& rel, int depth) {
    DIR* dh = opendir(dir.c_str());
    if (!dh) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(dh))
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    closedir(dh);
    std::sort(names.begin(), names.end());
    for (const std::string& item : names) {
        std::string path = dir + "/" + item;
        std::string name = rel + "/" + item;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth < 4 && strcasecmp(item.c_str(), "video") != 0) dl_walk(list, path, name, depth + 1);
        } else if (S_ISREG(st.st_mode)) {
            dl_add(list, name, path, uint64_t(st.st_size));
        }
    }
}

// The data folder inside a DOS installation: "REVUR", then "revur", then any other spelling of it.
std::string find_data_folder(const std::string& root) {
    for (const char* sub : {"/REVUR", "/revur"})
        if (is_dir(root + sub)) return root + sub;
    DIR* dh = opendir(root.c_str());
    if (!dh) return {};
    std::string found;
    while (dirent* e = readdir(dh)) {
        if (strcasecmp(e->d_name, "revur") == 0 && is_dir(root + "/" + e->d_name)) {
            found = root + "/" + e->d_name;
            break;
        }
    }
    closedir(dh);
    return found;
}

int fail(Pac* p, PacError* err, PacFault fault, std::string text) {
    pac_close(p);
    if (err) *err = {fault, std::move(text)};
    return 0;
}

int fail_errno(Pac* p, PacError* err, int e) {
    return fail(p, err, e == ENOENT || e == ENOTDIR ? PAC_ABSENT : PAC_UNREADABLE, strerror(e));
}

std::string printed(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Opens a regular file for reading, or fails with errno set: a pipe or a device would never end (or never
// start, for a FIFO without a writer), so nothing else is read.
int open_regular(const char* path, struct stat* st) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    int e = fstat(fd, st) != 0 ? errno : S_ISDIR(st->st_mode) ? EISDIR : !S_ISREG(st->st_mode) ? EINVAL : 0;
    if (e == 0) return fd;
    close(fd);
    errno = e;
    return -1;
}

// Reads exactly n bytes; false with errno set (0 when the file ended early).
bool read_fd_exact(int fd, uint8_t* dst, uint64_t n) {
    while (n > 0) {
        ssize_t got = read(fd, dst, size_t(std::min<uint64_t>(n, 1u << 30)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = 0;
            return false;
        }
        dst += got;
        n -= uint64_t(got);
    }
    return true;
}

std::string read_failure(int e) {
    return e == 0 ? std::string("the file ended before its listed size") : std::string(strerror(e));
}

// What makes an archive file of this length unusable, or nothing.
std::string size_fault(uint64_t size) {
    if (size < 4) return printed("%" PRIu64 " bytes, too short for the 4-byte header", size);
    // Offsets and sizes are 32-bit: a larger image cannot be addressed.
    if (size > UINT32_MAX) return printed("%" PRIu64 " bytes, more than the 4 GiB an archive can hold", size);
    return {};
}

bool read_exact(const std::string& path, uint8_t* dst, uint64_t size) {
    struct stat st;
    int fd = open_regular(path.c_str(), &st);
    if (fd < 0) return false;
    bool ok = read_fd_exact(fd, dst, size);
    int e = errno;
    close(fd);
    errno = e;
    return ok;
}

// Builds the lookup index: the first entry of each folded name wins, as in the linear scan.
void build_index(Pac* p) {
    size_t cap = 16;
    while (cap < size_t(p->count) * 2) cap *= 2;
    p->index.assign(cap, 0);
    for (int i = 0; i < p->count; ++i) {
        size_t slot = name_hash(p->entries[i].name) & (cap - 1);
        for (;;) {
            uint32_t e = p->index[slot];
            if (e == 0) {
                p->index[slot] = uint32_t(i) + 1;
                break;
            }
            if (name_eq(p->entries[e - 1].name, p->entries[i].name)) break;
            slot = (slot + 1) & (cap - 1);
        }
    }
}

const uint8_t* entry_bytes(const Pac* p, const PacEntry& e, size_t* size) {
    if (size) *size = e.size;
    // A zero-size entry may name an offset past the archive: point at the end instead.
    return p->data.get() + std::min<size_t>(e.offset, p->size);
}

} // namespace

int pac_open_image(Pac* p, std::unique_ptr<uint8_t[]> data, size_t size, PacError* err) {
    pac_close(p);
    if (std::string fault = size_fault(size); !fault.empty()) return fail(p, err, PAC_DAMAGED, fault);
    const uint8_t* d = data.get();
    uint32_t n = rd32le(d, size, 0);
    const uint64_t dir_end = 4 + uint64_t(RECORD_BYTES) * n;
    if (dir_end > size)
        return fail(p, err, PAC_DAMAGED,
                    printed("its directory of %" PRIu32 " records needs %" PRIu64 " bytes, the file has %zu",
                            n, dir_end, size));
    p->entries.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        size_t rec = 4 + size_t(RECORD_BYTES) * i;
        if (d[rec + 4] == 0) continue;
        PacEntry e;
        memcpy(e.name, d + rec + 4, 79);
        e.name[79] = 0;
        e.offset = rd32le(d, size, rec);
        uint64_t end = i + 1 < n ? rd32le(d, size, rec + RECORD_BYTES) : size;
        e.size = end > e.offset && end <= size ? uint32_t(end - e.offset) : 0;
        p->entries.push_back(e);
    }
    p->data = std::move(data);
    p->size = size;
    p->count = int(p->entries.size());
    build_index(p);
    return 1;
}

int pac_open_dir(Pac* p, const char* root, PacError* err) {
    pac_close(p);
    if (!root) return fail(p, err, PAC_ABSENT, strerror(ENOENT));
    if (!is_dir(root)) return fail(p, err, PAC_NOT_DATA, "not a folder");
    std::string folder = find_data_folder(root);
    if (folder.empty()) return fail(p, err, PAC_NOT_DATA, "no REVUR data folder in it");
    DirList list;
    dl_walk(list, folder, "revur", 0);
    if (list.empty()) return fail(p, err, PAC_NOT_DATA, "no files in its REVUR data folder");
    uint64_t total = 0;
    for (const DirItem& item : list) total += item.size;
    if (total > UINT32_MAX) // offsets are 32-bit
        return fail(
            p, err, PAC_DAMAGED,
            printed("its files add up to %" PRIu64 " bytes, more than the 4 GiB an archive can hold", total));
    auto data = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(total, 1));
    p->entries.reserve(list.size());
    size_t at = 0;
    for (const DirItem& item : list) {
        if (!read_exact(item.path, data.get() + at, item.size))
            return fail(p, err, PAC_UNREADABLE, "cannot read " + item.path + ": " + read_failure(errno));
        PacEntry e;
        memcpy(e.name, item.name, sizeof e.name);
        e.offset = uint32_t(at);
        e.size = uint32_t(item.size);
        p->entries.push_back(e);
        at += item.size;
    }
    p->data = std::move(data);
    p->size = total;
    p->count = int(p->entries.size());
    build_index(p);
    cmp_dos_bias = 1;
    return 1;
}

int pac_open(Pac* p, const char* path, PacError* err) {
    pac_close(p);
    if (!path) return fail(p, err, PAC_ABSENT, strerror(ENOENT));
    struct stat st;
    if (stat(path, &st) != 0) return fail_errno(p, err, errno);
    if (S_ISDIR(st.st_mode)) return pac_open_dir(p, path, err);
    if (!S_ISREG(st.st_mode)) return fail(p, err, PAC_NOT_DATA, "neither a file nor a folder");
    int fd = open_regular(path, &st);
    if (fd < 0) return fail_errno(p, err, errno);
    // The size is checked before anything is read: a 4 GiB file would otherwise be read whole, only to be
    // refused.
    const uint64_t size = uint64_t(st.st_size);
    if (std::string fault = size_fault(size); !fault.empty()) {
        close(fd);
        return fail(p, err, PAC_DAMAGED, fault);
    }
    auto data = std::make_unique_for_overwrite<uint8_t[]>(size_t(size));
    bool ok = read_fd_exact(fd, data.get(), size);
    int e = errno;
    close(fd);
    if (!ok) return fail(p, err, PAC_UNREADABLE, read_failure(e));
    return pac_open_image(p, std::move(data), size_t(size), err);
}

const uint8_t* pac_get(const Pac* p, const char* name, size_t* size) {
    if (!p || !name || p->index.empty()) return nullptr;
    size_t mask = p->index.size() - 1;
    for (size_t slot = name_hash(name) & mask;; slot = (slot + 1) & mask) {
        uint32_t e = p->index[slot];
        if (e == 0) return nullptr;
        if (name_eq(p->entries[e - 1].name, name)) return entry_bytes(p, p->entries[e - 1], size);
    }
}

const uint8_t* pac_get_linear(const Pac* p, const char* name, size_t* size) {
    if (!p || !name) return nullptr;
    for (const PacEntry& e : p->entries)
        if (name_eq(e.name, name)) return entry_bytes(p, e, size);
    return nullptr;
}

void pac_close(Pac* p) {
    *p = Pac{};
}

void remember_pac_dir(const char* path) {
    std::string s = path ? path : "";
    if (g_pac.count > 0 && !pac_get(&g_pac, "revur/boutgfx/material.mat")) {
        // A DOS data folder: files beside the archive live inside it.
        g_pac_dir = s;
        if (s.empty() || (s.back() != '/' && s.back() != '\\')) g_pac_dir += '/';
        return;
    }
    size_t cut = s.find_last_of("/\\");
    g_pac_dir = cut == std::string::npos ? std::string() : s.substr(0, cut + 1);
}

} // namespace zv
