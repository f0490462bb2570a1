// Bounded byte readers. Every reader takes the buffer length and reads 0 for bytes past the end,
// so a truncated file yields zeroes instead of a read outside its buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zv {

inline uint8_t rd8(const uint8_t* d, size_t n, size_t at) {
    return at < n ? d[at] : 0;
}

inline uint16_t rd16be(const uint8_t* d, size_t n, size_t at) {
    return uint16_t(rd8(d, n, at) << 8 | rd8(d, n, at + 1));
}

inline uint16_t rd16le(const uint8_t* d, size_t n, size_t at) {
    return uint16_t(rd8(d, n, at) | rd8(d, n, at + 1) << 8);
}

inline uint32_t rd32be(const uint8_t* d, size_t n, size_t at) {
    if (at < n && n - at >= 4)
        return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
    return uint32_t(rd16be(d, n, at)) << 16 | rd16be(d, n, at + 2);
}

inline uint32_t rd32le(const uint8_t* d, size_t n, size_t at) {
    if (at < n && n - at >= 4)
        return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
               uint32_t(d[at + 3]) << 24;
    return rd16le(d, n, at) | uint32_t(rd16le(d, n, at + 2)) << 16;
}

inline int32_t rd32le_s(const uint8_t* d, size_t n, size_t at) {
    return int32_t(rd32le(d, n, at));
}

// IEEE single precision stored big-endian.
inline float rdfbe(const uint8_t* d, size_t n, size_t at) {
    return std::bit_cast<float>(rd32be(d, n, at));
}

// Copies the NUL-terminated text at `at` into out (cut to cap - 1 characters, always terminated)
// and returns the position after its terminating NUL, or n when the text runs to the end of the buffer.
inline size_t rd_str(const uint8_t* d, size_t n, size_t at, char* out, size_t cap) {
    size_t len = 0;
    while (at < n && d[at] != 0) {
        if (len + 1 < cap) out[len++] = char(d[at]);
        ++at;
    }
    if (cap) out[len] = 0;
    return at < n ? at + 1 : n;
}

// True when [at, at + len) lies inside a buffer of n bytes, without overflow.
inline bool fits(size_t n, uint64_t at, uint64_t len) {
    return at <= n && len <= n - at;
}

} // namespace zv
