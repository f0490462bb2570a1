// The KVPP container walk shared by both clip readers.
#include "video/kvp.h"

#include "core/bytes.h"

#include <cstring>

namespace zv {

namespace {
constexpr int MAX_HEADERS = 16;
constexpr size_t HEADER_BYTES = 20;
constexpr size_t VIDEO_EXTRA = 16; // width, height and bits per pixel live in the first 16 extra bytes
} // namespace

bool kvp_tag_is(const uint8_t* p, const char* tag) {
    return memcmp(p, tag, 4) == 0;
}

bool kvp_is_clip(const uint8_t* f, size_t size) {
    return size >= KVP_MIN_FILE && kvp_tag_is(f, "KVPP");
}

int kvp_header_count(const uint8_t* f, size_t size) {
    uint32_t declared = rd32le(f, size, 4);
    return declared < MAX_HEADERS ? int(declared) : MAX_HEADERS;
}

size_t kvp_header_at(const uint8_t* f, size_t size, size_t pos, KvpHeader& h) {
    if (!fits(size, pos, HEADER_BYTES)) return 0;
    h.tag = f + pos;
    h.index = rd32le_s(f, size, pos + 4);
    h.at = pos;
    h.extra = rd32le(f, size, pos + 16);
    h.extra16 = h.extra >= VIDEO_EXTRA && fits(size, pos, HEADER_BYTES + VIDEO_EXTRA);
    // A huge extra length runs past the file; the next header then does not fit and the walk stops.
    uint64_t next = uint64_t(pos) + HEADER_BYTES + h.extra;
    return next > size ? size + 1 : size_t(next);
}

bool kvp_next_chunk(const uint8_t* f, size_t size, size_t& pos, KvpChunk& c) {
    if (!fits(size, pos, KVP_CHUNK_HEAD)) return false;
    c.stream = rd32le_s(f, size, pos);
    if (c.stream == -1) return false;
    c.ts = rd32le(f, size, pos + 4);
    c.len = rd32le(f, size, pos + 8);
    if (!fits(size, uint64_t(pos) + KVP_CHUNK_HEAD, c.len)) return false;
    c.data = f + pos + KVP_CHUNK_HEAD;
    pos += KVP_CHUNK_HEAD + c.len;
    return true;
}

} // namespace zv
