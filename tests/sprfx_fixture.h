// Sprite libraries built byte by byte for the sprite effect tests, fuzz seeds and benchmarks.
#pragma once

#include "assets/pac.h"
#include "byte_writer.h"
#include "dataset.h"
#include "formats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sfxt {

using zvforge::Bytes;
using zvforge::ByteWriter;

// The picture's header fields and its packed bytes. u is the unpacked size; nothing here checks
// that it, w, h and the packed data agree, so a test can make them differ.
struct RawPic {
    int16_t step = 0;
    uint16_t w = 0, h = 0;
    uint32_t u = 0;
    Bytes packed;
    int32_t packed_len = -1; // -1: the packed data's own length
};

// Describes a library by its tables. The defaults give a consistent file; the overrides change
// only the numbers written in the headers, never the records that follow.
struct RawLib {
    uint32_t version = 1;
    std::vector<std::array<int32_t, 9>> cmd;
    std::vector<std::array<int32_t, 17>> emit;
    struct Fx {
        int32_t id, start;
        std::string name;
    };
    std::vector<Fx> fx;
    std::vector<RawPic> pix;
    // Record sizes in bytes as bytes() writes them: 9 * 4 for a command, 17 * 4 for an emitter, 4
    // + 4 + 24 for an effect.
    uint32_t sizes[3] = {36, 68, 32};
    // A negative value means the real count; 0 is an override too and claims an empty table.
    int32_t count_override[3] = {-1, -1, -1};
    int32_t npix_override = -1;

    Bytes bytes() const {
        ByteWriter w;
        // The picture count stands here in front, although the pictures themselves come last,
        // after the three tables.
        w.u32le(version).u32le(npix_override >= 0 ? uint32_t(npix_override) : uint32_t(pix.size()));
        auto count = [&](int t, size_t n) {
            return count_override[t] >= 0 ? uint32_t(count_override[t]) : uint32_t(n);
        };
        w.u32le(count(0, cmd.size())).u32le(sizes[0]);
        for (const auto& c : cmd)
            for (int32_t v : c) w.u32le(uint32_t(v));
        w.u32le(count(1, emit.size())).u32le(sizes[1]);
        for (const auto& e : emit)
            for (int32_t v : e) w.u32le(uint32_t(v));
        w.u32le(count(2, fx.size())).u32le(sizes[2]);
        for (const Fx& f : fx) w.u32le(uint32_t(f.id)).u32le(uint32_t(f.start)).fixed(f.name, 24);
        for (const RawPic& p : pix) {
            // Each picture has a 24-byte header, with the packed length and unpacked size as its
            // last two fields.
            w.u16le(uint16_t(p.step)).fixed("", 6).u16le(p.w).u16le(p.h).fixed("", 4);
            w.u32le(p.packed_len >= 0 ? uint32_t(p.packed_len) : uint32_t(p.packed.size())).u32le(p.u);
            w.bytes(p.packed);
        }
        return w.b;
    }
};

// A w × h picture stored as literal bytes (each plus one), rows as given in block order.
inline RawPic literal_pic(uint16_t w, uint16_t h, const Bytes& block, int16_t step) {
    RawPic p;
    p.step = step, p.w = w, p.h = h, p.u = uint32_t(block.size());
    // A run's header byte is its negated length, and a signed byte reaches down to -128, hence
    // runs of at most 128. A block of 130 bytes becomes 0x80 with 128 bytes, then 0xFE with 2.
    for (size_t i = 0; i < block.size(); i += 128) {
        size_t n = std::min<size_t>(128, block.size() - i);
        if (n == 1) {
            p.packed.push_back(0xFF);
        } else {
            p.packed.push_back(uint8_t(int8_t(-int(n))));
        }
        for (size_t k = 0; k < n; ++k) p.packed.push_back(uint8_t(block[i + k] + 1));
    }
    // Run headers are negative, so the positive 127 cannot be taken for one; an empty block packs
    // to this byte alone.
    p.packed.push_back(127);
    return p;
}

// The fields are integers, so the float ticks go in as their bit pattern, not as a rounded number.
// The default size 65536 puts -32768 in the last two fields.
inline std::array<int32_t, 9> show(int pic, float ticks, int32_t size = 65536) {
    return {1, pic, std::bit_cast<int32_t>(ticks), size, 0, 0, size, -size / 2, -size / 2};
}
inline std::array<int32_t, 9> jump(int to, int b = -1) {
    return {2, to, b, 0, 0, 0, 0, 0, 0};
}
inline std::array<int32_t, 9> end_cmd() {
    return {3, 0, 0, 0, 0, 0, 0, 0, 0};
}
// The seventh field is the count here, the kind in attach_cmd and the size in show: the first
// field decides how the rest is read.
inline std::array<int32_t, 9> emit_cmd(int e, int group, int count) {
    return {4, e, group, 0, 0, 0, count, 0, 0};
}
inline std::array<int32_t, 9> attach_cmd(int start, int group, int kind, int32_t extra = 0) {
    return {5, start, group, 0, 0, 0, kind, extra, 0};
}

// An archive holding the given files.
inline std::unique_ptr<zv::Pac> make_pac(const std::map<std::string, Bytes>& files) {
    // pac_open_image takes the buffer over, which a vector cannot hand out, so the image is copied
    // first. A caller must check for null, the result when opening fails.
    auto pac = std::make_unique<zv::Pac>();
    Bytes image = zvforge::pac_image(files);
    auto data = std::make_unique<uint8_t[]>(image.size());
    std::memcpy(data.get(), image.data(), image.size());
    if (zv::pac_open_image(pac.get(), std::move(data), image.size()) != 1) return nullptr;
    return pac;
}

} // namespace sfxt
