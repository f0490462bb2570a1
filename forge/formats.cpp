/*
 * Packs bytes with a run-length scheme and lays out pictures and palettes as byte streams. The
 * chunked files are built from put_picture, which sends a header chunk and then a pixel chunk
 * through put_chunk, and they close with an empty end chunk. dos_picture uses fixed offsets
 * instead of chunks.
 */
#include "formats.h"

namespace zvforge {

namespace {
constexpr uint32_t ID_END = 0, ID_OLD_PIXELMAP = 3, ID_PIXELS = 33, ID_ATTACH_PALETTE = 34;

void put_picture(ByteWriter& w, const std::string& name, int type, int row_bytes, int width, int height,
                 uint32_t elem_size, const Bytes& pixels) {
    ByteWriter head;
    head.u8(type).u16be(row_bytes).u16be(width).u16be(height).u16be(0).u16be(0).cstr(name);
    put_chunk(w, ID_OLD_PIXELMAP, head.b);
    ByteWriter px;
    // The count is in elements, not bytes: a palette's 1024 bytes at 4 each give 256.
    px.u32be(uint32_t(pixels.size() / elem_size)).u32be(elem_size).bytes(pixels);
    put_chunk(w, ID_PIXELS, px.b);
}
} // namespace

Bytes dos_picture(int w, int h, const Palette& pal, const Bytes& px) {
    ByteWriter b;
    b.bytes("mhwanh", 6).u16be(4).u16be(w).u16be(h).u16be(256);
    // Zero padding takes the 14 header bytes to 32, so the 768 palette bytes end at 800.
    b.b.resize(32, 0);
    for (const Colour& c : pal) b.u8(c.r).u8(c.g).u8(c.b);
    b.bytes(px);
    return b.b;
}

Bytes cmp_encode(const Bytes& data, bool dos_bias) {
    ByteWriter w;
    w.u32le(uint32_t(data.size()));
    const uint8_t bias = dos_bias ? 1 : 0;
    size_t i = 0;
    // Control bytes 0 to 127 mean a run of 2 to 129, and 128 to 255 a literal of 128 down to 1.
    // Unbiased, 5 5 5 7 8 packs to 1 5, then 254 7 8.
    while (i < data.size()) {
        size_t run = 1;
        while (i + run < data.size() && run < 129 && data[i + run] == data[i]) ++run;
        if (run >= 2) {
            // The bias applies to data, not to the control byte; 255 plus one wraps to 0.
            w.u8(uint8_t(run - 2)).u8(uint8_t(data[i] + bias));
            i += run;
            continue;
        }
        // A literal stretch lasts until the next run of three or more, at most 128 bytes.
        size_t lit = 0;
        while (i + lit < data.size() && lit < 128) {
            size_t j = i + lit;
            if (j + 2 < data.size() && data[j] == data[j + 1] && data[j] == data[j + 2]) break;
            ++lit;
        }
        if (lit == 0) lit = 1;
        w.u8(uint8_t(256 - lit));
        for (size_t k = 0; k < lit; ++k) w.u8(uint8_t(data[i + k] + bias));
        i += lit;
    }
    return w.b;
}

void put_chunk(ByteWriter& w, uint32_t id, const Bytes& payload) {
    w.u32be(id).u32be(uint32_t(payload.size())).bytes(payload);
}

Bytes pixelmap_file(const std::string& name, int width, int height, const Bytes& pixels,
                    const Palette* attached) {
    ByteWriter w;
    put_picture(w, name, 3, width, width, height, 1, pixels);
    if (attached) {
        Bytes elems;
        for (const Colour& c : *attached) elems.insert(elems.end(), {0, c.r, c.g, c.b});
        put_picture(w, name + "_pal", 7, 4, 1, 256, 4, elems);
        put_chunk(w, ID_ATTACH_PALETTE, {});
    }
    put_chunk(w, ID_END, {});
    return w.b;
}

Bytes palette_file(const std::string& name, const Palette& pal) {
    Bytes elems;
    for (const Colour& c : pal) elems.insert(elems.end(), {0, c.r, c.g, c.b});
    ByteWriter w;
    put_picture(w, name, 7, 4, 1, 256, 4, elems);
    put_chunk(w, ID_END, {});
    return w.b;
}

} // namespace zvforge
