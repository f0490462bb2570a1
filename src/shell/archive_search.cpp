#include "shell/archive_search.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace zv {

namespace {

constexpr const char* NOT_FOUND_LINE = "REVUR.PAC not found. Usage: zarvok [path/to/REVUR.PAC]\n";
constexpr const char* NOT_FOUND_BOX = "REVUR.PAC not found.\nPut zarvok next to REVUR.PAC or pass its path.";

struct Attempt {
    std::string path;
    PacError err;
};

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The REVUR.PAC inside a folder, whatever the case of its letters (a copy from a DOS disk may keep any);
// the exact spelling first, else the first in byte order. Empty when there is none.
std::string revur_pac_in(const std::string& folder) {
    DIR* dh = opendir(folder.c_str());
    if (!dh) return {};
    std::vector<std::string> names;
    while (dirent* e = readdir(dh))
        if (strcasecmp(e->d_name, "REVUR.PAC") == 0) names.emplace_back(e->d_name);
    closedir(dh);
    if (names.empty()) return {};
    std::sort(names.begin(), names.end());
    return joined(folder, names.front());
}

// An archive that is there but will not open is worth a word even when another place opens.
bool found_but_unusable(const Attempt& a) {
    return a.err.fault == PAC_UNREADABLE || a.err.fault == PAC_DAMAGED;
}

bool open_place(Pac* pac, const std::string& place, std::string* opened, std::vector<Attempt>* tried) {
    PacError err;
    if (pac_open(pac, place.c_str(), &err)) {
        *opened = place;
        return true;
    }
    const std::string inside = is_folder(place) ? revur_pac_in(place) : std::string();
    if (inside.empty()) {
        if (err.fault == PAC_NOT_DATA && is_folder(place)) err.text += ", nor a REVUR.PAC";
        tried->push_back({place, err});
        return false;
    }
    // A folder without loose data is only where the REVUR.PAC lives; anything else wrong with it is news.
    if (err.fault != PAC_NOT_DATA) tried->push_back({place, err});
    PacError inner;
    if (pac_open(pac, inside.c_str(), &inner)) {
        *opened = inside;
        return true;
    }
    tried->push_back({inside, inner});
    return false;
}

std::string attempt_line(const char* lead, const Attempt& a) {
    return lead + a.path + ": " + a.err.text + "\n";
}

std::string box_text(const Attempt& a) {
    return "Cannot open " + a.path + ":\n" + a.err.text;
}

// A place the user named is the only one: what is wrong with it is the whole story.
void report_named(const std::vector<Attempt>& tried, ArchiveSearch* s) {
    for (const Attempt& a : tried) s->err += attempt_line("Cannot open ", a);
    s->box = box_text(tried.back());
}

// An archive that was found but will not open is reported as what it is, not as missing; either way every
// place tried follows, so the user sees where to put the data.
void report_search(const std::vector<Attempt>& tried, ArchiveSearch* s) {
    const auto unusable = std::find_if(tried.begin(), tried.end(), found_but_unusable);
    if (unusable != tried.end()) {
        s->err = attempt_line("Cannot open ", *unusable);
        s->box = box_text(*unusable);
    } else {
        s->err = NOT_FOUND_LINE;
        s->box = NOT_FOUND_BOX;
    }
    s->err += "Looked in:\n";
    for (const Attempt& a : tried) s->err += attempt_line("  ", a);
}

} // namespace

std::vector<ArchivePlace> archive_places(const char* first_arg, const std::string& base,
                                         const std::string& demo) {
    if (first_arg && first_arg[0] != '-') return {{first_arg, true, true}};
    std::vector<ArchivePlace> places;
    for (const char* c : {".", "..", "../..", "game", "../game"}) places.push_back({c, false, true});
    if (!base.empty())
        for (const char* c : {"", "..", "../..", "game", "../game"})
            places.push_back({base + c, false, false});
    if (!demo.empty())
        for (const char* c : {"vektra", "dos"}) places.push_back({joined(demo, c), false, true});
    return places;
}

ArchiveSearch archive_search(Pac* pac, const std::vector<ArchivePlace>& places) {
    ArchiveSearch s;
    std::vector<Attempt> tried;
    for (const ArchivePlace& place : places) {
        if (!open_place(pac, place.path, &s.path, &tried)) continue;
        for (const Attempt& a : tried)
            if (found_but_unusable(a)) s.err += attempt_line("Skipped ", a);
        const std::string count = place.show_count ? " (" + std::to_string(pac->count) + " files)" : "";
        s.out = "Loaded " + s.path + count + "\n";
        s.ok = 1;
        return s;
    }
    if (!tried.empty() && places.front().named)
        report_named(tried, &s);
    else
        report_search(tried, &s);
    return s;
}

} // namespace zv
