// The game archive: REVUR.PAC read whole into memory, or a DOS installation folder whose loose files are
// read end to end and given archive-style names. Every loader asks it for files by archive name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

struct PacEntry {
    char name[80] = {}; // NUL-terminated, at most 79 characters, case and separators as stored
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct Pac {
    std::unique_ptr<uint8_t[]> data; // the archive image, or all loose files end to end
    size_t size = 0;
    std::vector<PacEntry> entries; // directory in archive order
    int count = 0;
    // Open-addressed hash of folded names; each slot holds 1 + the first entry of that name, 0 when empty.
    std::vector<uint32_t> index;
};

// Set once an archive is opened from a folder: the DOS data stores picture, parameter and sound bytes plus
// one.
extern int cmp_dos_bias;
// The data folder: empty, or ending in a path separator.
extern std::string g_pac_dir;
extern Pac g_pac;

// Why an archive did not open, for the messages of whoever asked for it.
enum PacFault : int {
    PAC_OK = 0,
    PAC_ABSENT,     // nothing at that path
    PAC_NOT_DATA,   // a folder without game data in it, or neither a file nor a folder (a pipe, a device)
    PAC_UNREADABLE, // there, but the system would not read it
    PAC_DAMAGED,    // read, but not an archive this program can use
};
struct PacError {
    PacFault fault = PAC_OK;
    std::string text; // what is wrong, in a few words, without the path
};

// Only regular files and folders are opened: a pipe named as the archive would wait for a writer forever.
// Every open that fails returns 0 and leaves the Pac empty, saying why in `err` when one is given.
int pac_open(Pac* p, const char* path, PacError* err = nullptr);
int pac_open_dir(Pac* p, const char* root, PacError* err = nullptr);
// Parses an archive image already in memory (the file mode after the read); takes ownership of the bytes.
int pac_open_image(Pac* p, std::unique_ptr<uint8_t[]> data, size_t size, PacError* err = nullptr);
const uint8_t* pac_get(const Pac* p, const char* name, size_t* size = nullptr);
void pac_close(Pac* p);
void remember_pac_dir(const char* path);

// The lookup as the game did it: a linear scan in directory order. Kept for benchmarks and tests.
const uint8_t* pac_get_linear(const Pac* p, const char* name, size_t* size = nullptr);

} // namespace zv
