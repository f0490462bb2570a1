// Writers for the game's container formats: CMP packing, chunk files, pixelmaps and palettes.
// These are written from the format descriptions alone and never call the engine's readers.
#pragma once

#include "byte_writer.h"

#include <array>
#include <string>

namespace zvforge {

struct Colour {
    uint8_t r, g, b;
};
using Palette = std::array<Colour, 256>;

// Run-length packs data into a CMP file. With dos_bias every byte is stored plus one, as the DOS data does.
Bytes cmp_encode(const Bytes& data, bool dos_bias = false);

// A DOS picture: "mhwanh", size and palette count (all 256), then the palette 32 bytes in and the pixels 800
// bytes in.
Bytes dos_picture(int w, int h, const Palette& pal, const Bytes& px);

// One chunk: id and payload length (big-endian), then the payload.
void put_chunk(ByteWriter& w, uint32_t id, const Bytes& payload);

// A pixelmap chunk file holding one 8-bit picture, optionally with an attached palette, closed by an end
// chunk.
Bytes pixelmap_file(const std::string& name, int width, int height, const Bytes& pixels,
                    const Palette* attached = nullptr);
// A palette file: a 1 x 256 picture of 4-byte colour elements.
Bytes palette_file(const std::string& name, const Palette& pal);

} // namespace zvforge
