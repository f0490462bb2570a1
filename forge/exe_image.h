// The demo REVUR.EXE: its data section laid out with every table the game reads at a fixed address,
// the strats assembled into it, and the PE file around it.
#pragma once

#include "byte_writer.h"

#include <string>

namespace zvforge {

// Where the forge puts the data section and its parts (virtual addresses, image base included).
constexpr uint32_t EXE_IMAGE_BASE = 0x400000;
constexpr uint32_t EXE_DATA_VA = 0x49F000;
constexpr uint32_t EXE_NAMES_VA = 0x4A0100;   // type name texts
constexpr uint32_t EXE_PLANETS_VA = 0x4A9000; // nine planet descriptions of 256 bytes
constexpr uint32_t EXE_CODE_VA = 0x4AA000;    // the strats
constexpr uint32_t EXE_BSS = 0x2000;          // zero bytes beyond the raw data

// The round-time choices of the options, in seconds. The game takes 30, 60 and 90 seconds as they are and
// a value that reads as -1 in 16 bits as a round without clock; any other time it would play as 60.
constexpr uint32_t FE_ROUND_TIMES[4] = {30, 60, 90, 0xFFFF};

// A data section under construction: bytes from a base address, written at addresses; overlapping
// writes are layout mistakes and are reported.
struct ExeImage {
    uint32_t base = EXE_DATA_VA;
    Bytes bytes;
    std::string error;
    void put(uint32_t va, const Bytes& b);
    void put_u32(uint32_t va, uint32_t v);

  private:
    std::vector<std::pair<uint32_t, uint32_t>> used_;
};

// Names of the 212 object types; types with a front-end model carry that model's name.
std::string fe_type_name(int type);

// The whole data section with its tables and the strats assembled from source. Strat numbers the
// source leaves out point at a halting stub. Empty bytes and the message in *err on a mistake.
ExeImage fe_data_image(const std::string& strat_source, std::string* err);

// A 32-bit PE program file: a one-instruction .text section and the given .data section, whose
// virtual size adds bss zero bytes beyond its raw bytes.
Bytes pe_file(const ExeImage& data, uint32_t bss);

// The 5 x 7 credits face: glyph 0-25 for A-Z, 26-35 for 0-9; seven rows, bit 4 leftmost.
const uint8_t* fe_glyph(int index);

// The source of the demo menus' strats: the screen families' texts and the tables made from the demo
// content, assembled together.
std::string fe_demo_strats();

} // namespace zvforge
