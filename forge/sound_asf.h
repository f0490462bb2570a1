// Writers for the game's sound files: mono 4-bit ADPCM samples (".asf") and the bank lists (".fxl") that
// name one sample per slot.
#pragma once

#include "byte_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zvforge {

constexpr int ASF_BLOCK = 32; // samples per block, as the game's own files have them

// Codes mono samples at `rate` Hz into an ASF file. The last block is padded with silence. When `decoded`
// is given it receives exactly what a player decodes from the file.
Bytes asf_file(const std::vector<int16_t>& pcm, int rate, std::vector<int16_t>* decoded = nullptr);

// A bank list as DOS text: one line per entry, CR LF line ends, "end" at the close.
Bytes fxl_file(const std::vector<std::string>& lines);

} // namespace zvforge
