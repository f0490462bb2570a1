// Where zarvok looks for the game's data at start-up, in a fixed order, and what it says about what it found:
// the line for the archive it loaded, or every place it tried and why none would do.
#pragma once

#include "assets/pac.h"

#include <string>
#include <vector>

namespace zv {

struct ArchivePlace {
    std::string path;
    bool named = false;     // given by the user: it opens, or the start fails without looking elsewhere
    bool show_count = true; // "Loaded %s (%d files)"; the program folder's places print "Loaded %s"
};

// A first argument that does not begin with "-" is the one place. Otherwise ".", "..", "../..", "game",
// "../game", then the program folder `base` (ending in a separator; empty when unknown) joined with "", "..",
// "../..", "game", "../game", and last the installed demo data set's folder `demo` (empty when there is none)
// joined with "vektra" and "dos": a player's own game is always found before the demo.
std::vector<ArchivePlace> archive_places(const char* first_arg, const std::string& base,
                                         const std::string& demo);

struct ArchiveSearch {
    int ok = 0;
    std::string path; // what opened: the place itself, or the REVUR.PAC found in it
    std::string out;  // for standard output: the "Loaded" line
    std::string err;  // for standard error: damaged archives passed over, or why nothing opened
    std::string box;  // the message box's text when nothing opened
};

// Tries the places in order until one opens into pac. Each place opens as an archive file or a DOS
// installation folder; a folder that is neither is searched for a "REVUR.PAC" in any letter case.
ArchiveSearch archive_search(Pac* pac, const std::vector<ArchivePlace>& places);

} // namespace zv
