// The big-endian chunk container shared by pixelmaps, meshes and materials: id, payload length, payload.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

enum : uint32_t {
    FID_END = 0,
    FID_OLD_PIXELMAP = 3,
    FID_MATERIAL_OLDEST = 4,
    FID_FILE_INFO = 18,
    FID_MATERIAL_INDEX = 22,
    FID_VERTICES = 23,
    FID_VERTEX_UV = 24,
    FID_FACE_MATERIAL = 26,
    FID_COLOUR_MAP_REF = 28,
    FID_INDEX_SHADE_REF = 31,
    FID_PIXELS = 33,
    FID_ATTACH_PALETTE = 34,
    FID_FACES = 53,
    FID_OLD_MODEL_2 = 54,
};

struct Chunk {
    uint32_t id = 0;
    uint32_t len = 0;
    size_t at = 0;      // offset of the chunk header
    size_t payload = 0; // offset of the payload
    uint64_t end = 0;   // payload + len; may lie past the file
};

// Reads the chunk header at `at`; false when a whole 8-byte header does not fit.
bool chunk_at(const uint8_t* d, size_t n, size_t at, Chunk* c);

// Where the mesh and material readers resume after a chunk. Material and name chunks are followed by
// the byte after their last name's NUL, face materials by their packed entries, everything else by length.
uint64_t chunk_next(const uint8_t* d, size_t n, const Chunk& c);

} // namespace zv
