#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zvforge {

namespace {

namespace fs = std::filesystem;

bool fail(std::string* why, std::string text) {
    *why = std::move(text);
    return false;
}

std::string reason(int e) {
    return strerror(e);
}

bool exists_here(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A fresh folder inside OUT, removed with the object unless it must be kept.
struct WorkFolder {
    std::string path;
    bool keep = false;
    WorkFolder(const std::string& out, const char* kind) {
        std::string tmpl = out + "/.zvforge-" + kind + "-XXXXXX";
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!path.empty() && !keep) fs::remove_all(path, ec);
    }
};

bool write_whole(const std::string& path, const Bytes& bytes, std::string* why) {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    fs::create_directories(folder, ec);
    if (ec) return fail(why, "cannot create " + folder.string() + ": " + ec.message());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return fail(why, "cannot write " + path + ": " + reason(errno));
    int e = 0;
    // A full disk can show at any of the three steps; the last one is as likely as the first.
    if (fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fflush(f) != 0) e = errno ? errno : EIO;
    if (fclose(f) != 0 && e == 0) e = errno ? errno : EIO;
    return e == 0 || fail(why, "cannot write " + path + ": " + reason(e));
}

// A path the list of last time may name: relative, below OUT, plain folder and file names only.
bool plain_relative(const std::string& rel) {
    if (rel.empty() || rel.front() == '/' || rel.back() == '/') return false;
    for (const fs::path& part : fs::path(rel))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

std::vector<std::string> listed_last_time(const std::string& out) {
    std::ifstream in(out + "/" + OUTPUT_LIST);
    std::vector<std::string> paths;
    for (std::string line; std::getline(in, line);)
        if (plain_relative(line)) paths.push_back(line);
    return paths;
}

// Each new file lands on nothing or on a file, below folders or nothing yet. A folder where a file goes, or a
// file where a folder goes, stops the run before anything is moved.
bool check_destination(const std::string& out, const std::string& rel, std::string* why) {
    fs::path at = out;
    const fs::path parts = rel;
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        at /= *it;
        struct stat st;
        if (stat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) return true;
            return fail(why, "cannot look at " + at.string() + ": " + reason(errno));
        }
        const bool last = std::next(it) == parts.end();
        if (!last && !S_ISDIR(st.st_mode))
            return fail(why, at.string() + " is not a folder, but the forge writes files inside it");
        if (last && !S_ISREG(st.st_mode))
            return fail(why, at.string() + " is not a file, but the forge writes a file there");
    }
    return true;
}

// The moves of one install, undone in reverse order should one of them fail.
class Moves {
  public:
    bool move(const std::string& from, const std::string& to, std::string* why) {
        if (rename(from.c_str(), to.c_str()) != 0)
            return fail(why, "cannot move " + from + ": " + reason(errno));
        done_.push_back({from, to});
        return true;
    }
    // Creates the folders below `top` that lead to `file`, remembering those it made.
    bool make_folders(const std::string& top, const std::string& rel, std::string* why) {
        fs::path at = top;
        const fs::path folder = fs::path(rel).parent_path();
        for (const fs::path& part : folder) {
            at /= part;
            if (mkdir(at.c_str(), 0777) == 0)
                made_.push_back(at.string());
            else if (errno != EEXIST)
                return fail(why, "cannot create " + at.string() + ": " + reason(errno));
        }
        return true;
    }
    bool undo() {
        bool ok = true;
        for (auto m = done_.rbegin(); m != done_.rend(); ++m)
            ok = rename(m->to.c_str(), m->from.c_str()) == 0 && ok;
        for (auto d = made_.rbegin(); d != made_.rend(); ++d) rmdir(d->c_str());
        return ok;
    }

  private:
    struct Move {
        std::string from, to;
    };
    std::vector<Move> done_;
    std::vector<std::string> made_;
};

// Moves whatever lies at OUT/rel into the folder of old files.
bool set_aside(Moves& moves, const std::string& out, const std::string& old, const std::string& rel,
               std::string* why) {
    const std::string at = out + "/" + rel;
    if (!exists_here(at)) return true;
    std::error_code ec;
    fs::create_directories(fs::path(old + "/" + rel).parent_path(), ec);
    return moves.move(at, old + "/" + rel, why);
}

bool write_all(const std::string& stage, const std::vector<OutputFile>& files, std::string* why) {
    for (const OutputFile& f : files)
        if (!write_whole(stage + "/" + f.path, *f.bytes, why)) return false;
    return true;
}

// The files of last time that this run does not write, and that are still files.
std::vector<std::string> stale_files(const std::string& out, const std::vector<OutputFile>& files) {
    std::set<std::string> now;
    for (const OutputFile& f : files) now.insert(f.path);
    std::vector<std::string> stale;
    for (const std::string& rel : listed_last_time(out)) {
        struct stat st;
        if (!now.count(rel) && lstat((out + "/" + rel).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            stale.push_back(rel);
    }
    return stale;
}

bool move_in(const std::string& out, const std::string& stage, const std::vector<OutputFile>& files,
             const std::vector<std::string>& stale, WorkFolder& old, std::string* why) {
    Moves moves;
    bool ok = true;
    for (const OutputFile& f : files) {
        ok = set_aside(moves, out, old.path, f.path, why) && moves.make_folders(out, f.path, why) &&
             moves.move(stage + "/" + f.path, out + "/" + f.path, why);
        if (!ok) break;
    }
    for (size_t i = 0; ok && i < stale.size(); ++i) ok = set_aside(moves, out, old.path, stale[i], why);
    if (ok) return true;
    if (!moves.undo()) {
        old.keep = true;
        *why += "; some earlier files could not be put back and are kept in " + old.path;
    }
    return false;
}

} // namespace

bool install_output(const std::string& out, const std::vector<OutputFile>& files_in, std::string* why) {
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return fail(why, "cannot create " + out + ": " + ec.message());
    WorkFolder stage(out, "new");
    if (stage.path.empty())
        return fail(why, "cannot create a working folder in " + out + ": " + reason(errno));

    std::vector<OutputFile> files = files_in;
    std::string list;
    for (const OutputFile& f : files) list += f.path + "\n";
    const Bytes list_bytes(list.begin(), list.end());
    files.push_back({OUTPUT_LIST, &list_bytes});

    if (!write_all(stage.path, files, why)) return false;
    for (const OutputFile& f : files)
        if (!check_destination(out, f.path, why)) return false;
    const std::vector<std::string> stale = stale_files(out, files);
    WorkFolder old(out, "old");
    if (old.path.empty()) return fail(why, "cannot create a working folder in " + out + ": " + reason(errno));
    return move_in(out, stage.path, files, stale, old, why);
}

} // namespace zvforge
