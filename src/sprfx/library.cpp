// Sprite libraries: the ".slb" reader, picture unpacking and the RGBA pixels of the textures.
#include "core/bytes.h"
#include "sprfx/sprfx.h"

#include <cstdlib>
#include <cstring>

namespace zv {

// Called by lib_free for each picture whose tex is nonzero; while it is null, the handles are
// dropped without a call.
void (*sprfx_tex_release)(unsigned tex) = nullptr;

namespace {

constexpr size_t PIC_HEADER = 24;

// A table: count, element size, then count × size bytes. Returns false on a broken rule.
bool table_span(const uint8_t* d, size_t n, size_t* at, uint32_t want_size, uint32_t* count, size_t* body) {
    if (!fits(n, *at, 8)) return false;
    *count = rd32le(d, n, *at);
    uint32_t size = rd32le(d, n, *at + 4);
    if (*count > SLB_MAX_TABLE || size != want_size) return false;
    *body = *at + 8;
    // The product is formed in 64 bits, so it cannot wrap before it is compared with the bytes
    // left.
    if (!fits(n, *body, uint64_t(*count) * size)) return false;
    *at = *body + size_t(*count) * size;
    return true;
}

// Checks the header, unpacks the whole block, then copies out the rows without their padding. The
// read position moves past the picture only on success.
bool read_picture(const uint8_t* d, size_t n, size_t* at, SPix* p) {
    if (!fits(n, *at, PIC_HEADER)) return false;
    const size_t h0 = *at;
    int step = int16_t(rd16le(d, n, h0));
    uint32_t w = rd16le(d, n, h0 + 8), h = rd16le(d, n, h0 + 10);
    uint32_t packed = rd32le(d, n, h0 + 16), u = rd32le(d, n, h0 + 20);
    if (w == 0 || h == 0) return false;
    // Both sides are 16-bit, so w * h is at most 65535 * 65535 = 4294836225 and still fits 32
    // bits.
    if (u < w * h || u > SLB_MAX_UNPACKED) return false;
    if (!fits(n, h0 + PIC_HEADER, packed)) return false;
    // The rows must lie inside the unpacked block; a row step that reaches past it would read beyond it.
    const size_t row = size_t(std::abs(step));
    if (row * (h - 1) + w > u) return false;
    std::vector<uint8_t> block(u);
    if (!slb_unpack(d + h0 + PIC_HEADER, packed, block.data(), u)) return false;
    p->w = int(w), p->h = int(h);
    p->px.resize(size_t(w) * h);
    for (uint32_t k = 0; k < h; ++k) {
        // A negative step marks rows stored bottom up: with h = 3 and step = -8, output rows 0, 1,
        // 2 come from offsets 16, 8, 0.
        size_t src = row * (step < 0 ? h - 1 - k : k);
        std::memcpy(p->px.data() + size_t(k) * w, block.data() + src, w);
    }
    *at = h0 + PIC_HEADER + packed;
    return true;
}

} // namespace

// Run-length decoder in which data bytes are stored one higher than their value. A control byte c
// from -1 to 126 repeats the next byte c + 2 times, a lower one copies -c bytes, and 127 ends the
// data: 3, 6 gives five 5s, and -2, 8, 9 gives 7, 8. The output must be filled exactly, or the
// result is false.
bool slb_unpack(const uint8_t* src, size_t n, uint8_t* out, size_t u) {
    size_t at = 0, made = 0;
    while (at < n) {
        int c = int8_t(src[at++]);
        if (c == 127) break;
        if (c >= -1) {
            size_t len = size_t(c + 2);
            if (at >= n || len > u - made) return false;
            std::memset(out + made, uint8_t(src[at++] - 1), len);
            made += len;
        } else {
            size_t len = size_t(-c);
            if (len > n - at || len > u - made) return false;
            for (size_t k = 0; k < len; ++k) out[made + k] = uint8_t(src[at + k] - 1);
            at += len;
            made += len;
        }
    }
    return made == u;
}

// Fills a local library and moves it to out only when everything has parsed, so a failure leaves
// out empty.
bool slb_parse(const uint8_t* d, size_t n, SLib* out) {
    *out = SLib{};
    if (n < 8 || rd32le(d, n, 0) != 1) return false;
    uint32_t npix = rd32le(d, n, 4);
    if (npix > SLB_MAX_PICTURES) return false;
    size_t at = 8;
    uint32_t count[3];
    size_t body[3];
    // Element sizes in bytes: 9 words, 17 words, and two words followed by a 24-byte name.
    constexpr uint32_t SIZES[3] = {36, 68, 32};
    for (int t = 0; t < 3; ++t)
        if (!table_span(d, n, &at, SIZES[t], &count[t], &body[t])) return false;

    SLib l;
    l.cmd.resize(count[0]);
    for (uint32_t i = 0; i < count[0]; ++i)
        for (int k = 0; k < 9; ++k) l.cmd[i][k] = rd32le_s(d, n, body[0] + i * 36 + k * 4);
    l.emit.resize(count[1]);
    for (uint32_t i = 0; i < count[1]; ++i)
        for (int k = 0; k < 17; ++k) l.emit[i][k] = rd32le_s(d, n, body[1] + i * 68 + k * 4);
    l.fx.resize(count[2]);
    for (uint32_t i = 0; i < count[2]; ++i) {
        size_t e = body[2] + i * 32;
        l.fx[i].id = rd32le_s(d, n, e);
        l.fx[i].start = rd32le_s(d, n, e + 4);
        for (int k = 0; k < 24; ++k) l.fx[i].name[k] = char(rd8(d, n, e + 8 + k));
    }
    l.pix.resize(npix);
    for (uint32_t i = 0; i < npix; ++i)
        if (!read_picture(d, n, &at, &l.pix[i])) return false;
    l.ncmd = int(count[0]), l.nemit = int(count[1]), l.nfx = int(count[2]), l.npix = int(npix);
    l.loaded = 1;
    *out = std::move(l);
    return true;
}

// Palette index 0 becomes fully transparent and the other indexes opaque; px keeps the indexes.
void lib_build_textures(SLib* l, const Rgb pal[256]) {
    for (SPix& p : l->pix) {
        p.rgba.resize(p.px.size() * 4);
        for (size_t i = 0; i < p.px.size(); ++i) {
            const Rgb& c = pal[p.px[i]];
            uint8_t* o = &p.rgba[i * 4];
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = p.px[i] ? 255 : 0;
        }
    }
}

// Resetting the library also empties its picture list, so a second call releases nothing twice.
void lib_free(SLib* l) {
    if (sprfx_tex_release)
        for (const SPix& p : l->pix)
            if (p.tex) sprfx_tex_release(p.tex);
    *l = SLib{};
}

} // namespace zv
