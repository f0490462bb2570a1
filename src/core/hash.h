// FNV-1a over values fed one at a time in a fixed byte order, so equal states hash equal on every machine
// with the same float arithmetic.
#pragma once

#include <bit>
#include <cstdint>

namespace zv {

struct Hasher {
    uint64_t h = 14695981039346656037ull;
    void byte(uint8_t b) { h = (h ^ b) * 1099511628211ull; }
    void u32(uint32_t v) {
        for (int k = 0; k < 4; ++k) byte(uint8_t(v >> (8 * k)));
    }
    void u64(uint64_t v) {
        u32(uint32_t(v));
        u32(uint32_t(v >> 32));
    }
    void i(int v) { u32(uint32_t(v)); }
    void f(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void d(double v) { u64(std::bit_cast<uint64_t>(v)); }
};

} // namespace zv
