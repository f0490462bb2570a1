// The chunk walk shared by the pixelmap, mesh and material readers.
#include "assets/chunk.h"

#include "core/bytes.h"

namespace zv {

bool chunk_at(const uint8_t* d, size_t n, size_t at, Chunk* c) {
    if (!fits(n, at, 8)) return false;
    c->id = rd32be(d, n, at);
    c->len = rd32be(d, n, at + 4);
    c->at = at;
    c->payload = at + 8;
    c->end = uint64_t(c->payload) + c->len;
    return true;
}

namespace {

// The position after `count` NUL-terminated names starting at `at`.
uint64_t skip_names(const uint8_t* d, size_t n, uint64_t at, uint32_t count) {
    for (uint32_t i = 0; i < count && at < n; ++i) {
        while (at < n && d[at] != 0) ++at;
        ++at;
    }
    return at;
}

} // namespace

uint64_t chunk_next(const uint8_t* d, size_t n, const Chunk& c) {
    switch (c.id) {
    case FID_MATERIAL_OLDEST: return skip_names(d, n, c.payload + 48, 1);
    case FID_MATERIAL_INDEX: return skip_names(d, n, c.payload + 4, rd32be(d, n, c.payload));
    case 28:
    case 29:
    case 30:
    case 31:
    case 32: return skip_names(d, n, c.payload, 1);
    case FID_FACE_MATERIAL: return c.payload + 8 + 2 * uint64_t(rd32be(d, n, c.payload));
    default: return c.end;
    }
}

} // namespace zv
