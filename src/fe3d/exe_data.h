// The data section of the DOS game's program file REVUR.EXE, read into memory and addressed by the
// virtual addresses the program itself used. The 3D menus' scripts and tables live there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zv {

// Fixed addresses of the tables in the data section.
// clang-format off
constexpr uint32_t EXE_STRAT_TABLE = 0x49FB88;  // 93 entry addresses
constexpr uint32_t EXE_TYPE_NAMES = 0x4A2948;   // 212 addresses of NUL-terminated names
constexpr uint32_t EXE_ROUND_TIMES = 0x4A6FE0;  // four uint32
constexpr uint32_t EXE_KEY_NAMES = 0x49FD01;    // key code k: the byte at EXE_KEY_NAMES + 2k
constexpr uint32_t EXE_WOBBLE = 0x49FF18;       // 32 pairs of int32 (x step, z-rotation step)
constexpr uint32_t EXE_OPTIONS = 0x4A5878;      // 42 option bytes
constexpr uint32_t EXE_KEYS_P1 = 0x4A58A8;      // six default key codes
constexpr uint32_t EXE_KEYS_P2 = 0x4A58AE;      // six default key codes
constexpr uint32_t EXE_ARENA_LIGHT = 0x4A4470;  // one float per arena
constexpr uint32_t EXE_FONT_TABLE = 0x4A5994;   // credits font: (column, width) at + 4 x character code
// clang-format on

constexpr int EXE_NSTRATS = 93;
constexpr int EXE_NTYPES = 212;

// A loaded data section larger than this is refused: no build of the game comes near it, and a
// corrupt header could otherwise ask for gigabytes of zeroes.
constexpr uint32_t EXE_MAX_SECTION = 64u << 20;

struct ExeData {
    uint32_t base = 0;               // virtual address of the first byte
    uint32_t size = 0;               // size in memory (raw bytes, then zeroes up to the virtual size)
    std::unique_ptr<uint8_t[]> data; // size bytes
};

int exe_data_load(ExeData* x, const char* path);
// The same from a file image already in memory (the file is read whole by exe_data_load).
int exe_data_load_image(ExeData* x, const uint8_t* file, size_t n);
void exe_data_free(ExeData* x);
// The n bytes at va, or null when no data is loaded or they are not all inside.
const uint8_t* exe_ptr(const ExeData* x, uint32_t va, uint32_t n);
// The little-endian value at va, 0 when the four bytes are not all inside.
uint32_t exe_u32(const ExeData* x, uint32_t va);

} // namespace zv
