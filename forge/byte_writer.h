// Little helpers to write the game's formats byte by byte, in either byte order.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zvforge {

using Bytes = std::vector<uint8_t>;

struct ByteWriter {
    Bytes b;

    ByteWriter& u8(unsigned v) {
        b.push_back(uint8_t(v));
        return *this;
    }
    ByteWriter& u16be(unsigned v) { return u8(v >> 8).u8(v); }
    ByteWriter& u16le(unsigned v) { return u8(v).u8(v >> 8); }
    ByteWriter& u32be(uint32_t v) { return u16be(v >> 16).u16be(v & 0xFFFF); }
    ByteWriter& u32le(uint32_t v) { return u16le(v & 0xFFFF).u16le(v >> 16); }
    ByteWriter& f32be(float v) { return u32be(std::bit_cast<uint32_t>(v)); }
    ByteWriter& bytes(const Bytes& v) {
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
    ByteWriter& bytes(const void* p, size_t n) {
        auto* c = static_cast<const uint8_t*>(p);
        b.insert(b.end(), c, c + n);
        return *this;
    }
    // Text followed by a NUL.
    ByteWriter& cstr(std::string_view s) {
        bytes(s.data(), s.size());
        return u8(0);
    }
    // Text NUL-padded (or cut) to exactly n bytes.
    ByteWriter& fixed(std::string_view s, size_t n) {
        for (size_t i = 0; i < n; ++i) u8(i < s.size() ? uint8_t(s[i]) : 0);
        return *this;
    }
    size_t size() const { return b.size(); }
};

} // namespace zvforge
