// Whole-file reads with a ceiling and whole-file writes that never leave half a file behind. Shared by the
// settings, the screenshots and the developer tools, which all take paths from the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Reads at most `cap` bytes of any kind of file: a regular file, a device such as /dev/zero, or a pipe
// (opened without waiting for a writer, so a FIFO with none reads as empty). False only when the file
// cannot be opened; a read error ends the bytes where it happened.
bool read_file_capped(const char* path, size_t cap, std::vector<uint8_t>* out);

// Reads a whole regular file (a symbolic link is followed) of at most `cap` bytes, for files that are read to
// be written back: unlike read_file_capped it never gives part of a file. Missing when there is no file;
// Failed, with the reason in `why`, for anything that is not a regular file, a read error, or a file longer
// than cap.
enum class WholeRead { Read, Missing, Failed };
WholeRead read_file_whole(const char* path, size_t cap, std::vector<uint8_t>* out, std::string* why);

// Replaces the regular file at path with the bytes, for the settings and score files: through a temporary
// file beside it that is flushed and renamed over it, so a failure leaves the old file whole. A symbolic link
// is followed and the file it names is replaced (the link stays); anything but a regular file or a missing
// one is refused, so a pipe or a device never holds the caller up. The replaced file's permissions are kept.
// On failure `why` says what went wrong.
bool replace_file(const char* path, const void* data, size_t n, std::string* why);

// Writes bytes to path through a temporary file beside it ("path.tmp"), flushed and renamed over the old
// file only when every write succeeded, so a failure leaves the old file as it was and no partial one. A
// path that exists and is neither a regular file nor a folder (a device or a pipe) is written directly.
// On failure, `why` (when given) says what went wrong, naming the file.
bool write_file_atomic(const char* path, const void* data, size_t n, std::string* why = nullptr);

// The path of an existing file or folder that matches `path` with every name in it compared without regard
// to ASCII letter case (a DOS installation copied from a CD or a FAT disk may name its files in capitals or
// in lower case). The path as given when it exists, or when nothing matches; among several matching names
// in one folder the first in byte order is taken, so the choice does not depend on the folder's order.
std::string path_any_case(const std::string& path);

} // namespace zv
