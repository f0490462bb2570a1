#include "core/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

bool write_all(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t put = write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        p += put;
        n -= size_t(put);
    }
    return true;
}

// The reason of the first failure, keeping errno of whichever call failed first.
struct Failure {
    int err = 0;
    bool note(bool ok) {
        if (!ok && err == 0) err = errno ? errno : EIO;
        return ok;
    }
};

bool is_stream(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool finish(Failure f, std::string* why) {
    if (f.err != 0 && why) *why = strerror(f.err);
    return f.err == 0;
}

// A device or a pipe cannot be replaced by a rename, and holds no old contents to protect.
bool write_stream(const char* path, const uint8_t* data, size_t n, std::string* why) {
    Failure f;
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (f.note(fd >= 0)) {
        f.note(write_all(fd, data, n));
        f.note(close(fd) == 0);
    }
    return finish(f, why);
}

// Writes the bytes into a new file `tmp` (opened with O_EXCL or O_TRUNC as `create`), taking the permissions
// of `keep` when given, flushes it and renames it over `target`; on any failure tmp is removed and `target`
// is left as it was.
bool write_and_rename(const std::string& tmp, const std::string& target, int create, const struct stat* keep,
                      const uint8_t* bytes, size_t n, std::string* why) {
    Failure f;
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | create | O_CLOEXEC, 0666);
    if (!f.note(fd >= 0)) return finish(f, why);
    if (keep) f.note(fchmod(fd, keep->st_mode & 07777) == 0);
    f.note(write_all(fd, bytes, n));
    // A full disk may only show when the data reaches it.
    f.note(fsync(fd) == 0);
    f.note(close(fd) == 0);
    if (f.err == 0) f.note(rename(tmp.c_str(), target.c_str()) == 0);
    if (f.err != 0) unlink(tmp.c_str());
    return finish(f, why);
}

// The file a path names once the symbolic links in its last name are followed, as opening it would (at most
// 40 in a row, the system's own limit). A path that names nothing (yet) is the answer itself.
bool follow_links(std::string* path, std::string* why) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path->c_str(), &st) != 0) {
            if (errno == ENOENT) return true;
            *why = strerror(errno);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        char buf[4096];
        const ssize_t n = readlink(path->c_str(), buf, sizeof buf);
        if (n < 0 || size_t(n) >= sizeof buf) {
            *why = strerror(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        std::string target(buf, size_t(n));
        // A relative link is relative to the folder holding it.
        const size_t slash = path->rfind('/');
        if (target[0] != '/' && slash != std::string::npos) target = path->substr(0, slash + 1) + target;
        *path = target;
    }
    *why = strerror(ELOOP);
    return false;
}

// Why a file that is there cannot be read or replaced as a whole, or empty when it can.
std::string not_regular(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {};
    return S_ISDIR(st.st_mode) ? strerror(EISDIR) : "not a regular file";
}

} // namespace

WholeRead read_file_whole(const char* path, size_t cap, std::vector<uint8_t>* out, std::string* why) {
    out->clear();
    // O_NONBLOCK: a FIFO is refused below rather than waited on.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A folder on the way that is a file holds no file either.
        if (errno == ENOENT || errno == ENOTDIR) return WholeRead::Missing;
        *why = strerror(errno);
        return WholeRead::Failed;
    }
    struct stat st;
    *why = fstat(fd, &st) != 0 ? strerror(errno) : not_regular(st);
    constexpr size_t STEP = 64 * 1024;
    while (why->empty()) {
        const size_t at = out->size();
        if (at > cap) {
            *why = "longer than " + std::to_string(cap) + " bytes";
            break;
        }
        out->resize(at + STEP);
        const ssize_t got = read(fd, out->data() + at, STEP);
        out->resize(at + size_t(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno != EINTR) *why = strerror(errno);
        if (got == 0) break;
    }
    close(fd);
    if (why->empty()) return WholeRead::Read;
    out->clear();
    return WholeRead::Failed;
}

bool replace_file(const char* path, const void* data, size_t n, std::string* why) {
    std::string target = path;
    if (!follow_links(&target, why)) return false;
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !(*why = not_regular(st)).empty()) return false;
    // A temporary file left by an earlier run that died, whatever it is, makes way; O_EXCL then makes sure
    // the name is a new regular file (never a pipe that would wait, or a link to somewhere else).
    const std::string tmp = target + ".tmp";
    unlink(tmp.c_str());
    return write_and_rename(tmp, target, O_EXCL, exists ? &st : nullptr, static_cast<const uint8_t*>(data), n,
                            why);
}

bool read_file_capped(const char* path, size_t cap, std::vector<uint8_t>* out) {
    out->clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    constexpr size_t STEP = 64 * 1024;
    while (out->size() < cap) {
        size_t at = out->size();
        out->resize(at + std::min(STEP, cap - at));
        ssize_t got = read(fd, out->data() + at, out->size() - at);
        if (got < 0 && errno == EINTR) {
            out->resize(at);
            continue;
        }
        out->resize(at + size_t(std::max<ssize_t>(got, 0)));
        if (got <= 0) break;
    }
    close(fd);
    return true;
}

bool write_file_atomic(const char* path, const void* data, size_t n, std::string* why) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (is_stream(path)) return write_stream(path, bytes, n, why);
    return write_and_rename(std::string(path) + ".tmp", path, O_TRUNC, nullptr, bytes, n, why);
}

std::string path_any_case(const std::string& path) {
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) == 0) return path;
    // Walk the names one by one from the root (or the current folder), keeping each that exists as written
    // and otherwise looking for it in its folder.
    std::string found = path[0] == '/' ? "/" : "";
    size_t at = 0;
    while (at < path.size()) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name == "." || name == "..") {
            if (!name.empty()) found += name + "/";
            continue;
        }
        if (stat((found + name).c_str(), &st) != 0) {
            DIR* d = opendir(found.empty() ? "." : found.c_str());
            if (!d) return path;
            std::string best;
            while (const dirent* e = readdir(d))
                if (strcasecmp(e->d_name, name.c_str()) == 0 &&
                    (best.empty() || strcmp(e->d_name, best.c_str()) < 0))
                    best = e->d_name;
            closedir(d);
            if (best.empty()) return path;
            found += best;
        } else {
            found += name;
        }
        if (end < path.size()) found += "/";
    }
    return found;
}

} // namespace zv
