// The KVPP clip container shared by the full-colour clips and the DOS menus' 8-bit clips: the stream
// headers after the 12-byte file head, then chunks of 12-byte heads and their data up to an end marker.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

constexpr size_t KVP_MIN_FILE = 32;
constexpr size_t KVP_CHUNK_HEAD = 12;

struct KvpChunk {
    int32_t stream;
    uint32_t ts; // milliseconds
    const uint8_t* data;
    size_t len;
};

// One stream header as found: its tag (4 bytes), its stream index and where its extra data would start.
struct KvpHeader {
    const uint8_t* tag;
    int32_t index;
    size_t at;      // offset of the header in the file
    uint32_t extra; // declared length of the extra data
    bool extra16;   // the extra data declares at least 16 bytes and they lie inside the file
};

// True when the file is long enough and starts with the container magic.
bool kvp_is_clip(const uint8_t* f, size_t size);

// Reads the chunk at pos and moves pos past it. False at the end marker, at the end of the file, or when
// the chunk's data would run past the end (pos then stays where it was).
bool kvp_next_chunk(const uint8_t* f, size_t size, size_t& pos, KvpChunk& c);

bool kvp_tag_is(const uint8_t* p, const char* tag);

// The number of headers to read: the declared count, at most 16.
int kvp_header_count(const uint8_t* f, size_t size);
// Reads the header at pos; returns the offset after it and its extra data, or 0 when 20 bytes do not fit.
size_t kvp_header_at(const uint8_t* f, size_t size, size_t pos, KvpHeader& h);

// Walks the stream headers (stopping where a header would not fit) and calls `seen` for each, so each
// reader keeps its own rule for which header wins; returns the offset of the first chunk.
template <class F> size_t kvp_headers(const uint8_t* f, size_t size, F&& seen) {
    size_t pos = 12;
    for (int i = 0, n = kvp_header_count(f, size); i < n; ++i) {
        KvpHeader h;
        size_t next = kvp_header_at(f, size, pos, h);
        if (next == 0) break;
        seen(h);
        pos = next;
    }
    return pos;
}

} // namespace zv
