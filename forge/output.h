// Putting a finished data set in place under OUT without losing anything. Every file is first written into a
// fresh working folder inside OUT; only when all of them are complete are they moved over the previous
// output, one rename each, with the old files kept aside until the last move succeeded (and moved back if
// one fails). Only the files the forge writes are replaced. A file the forge wrote last time and writes no
// more is removed: OUT/zvforge-files.txt lists what the forge wrote. Nothing else in OUT is touched, so a
// user's own file in OUT/vektra survives a new forge run.
#pragma once

#include "byte_writer.h"

#include <string>
#include <vector>

namespace zvforge {

// The list of what the forge wrote, relative to OUT, one path a line.
constexpr const char* OUTPUT_LIST = "zvforge-files.txt";

struct OutputFile {
    std::string path; // relative to OUT, with "/" between folders
    const Bytes* bytes;
};

// False when anything failed, with the reason (naming the file) in `why`; OUT then holds what it held before.
bool install_output(const std::string& out, const std::vector<OutputFile>& files, std::string* why);

} // namespace zvforge
