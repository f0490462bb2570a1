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

// Writes bytes to path through a temporary file beside it ("path.tmp"), flushed and renamed over the old
// file only when every write succeeded, so a failure leaves the old file as it was and no partial one. A
// path that exists and is neither a regular file nor a folder (a device or a pipe) is written directly.
// On failure, `why` (when given) says what went wrong, naming the file.
bool write_file_atomic(const char* path, const void* data, size_t n, std::string* why = nullptr);

} // namespace zv
