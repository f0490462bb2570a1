// CMP decoding, palettes, DOS pictures and pixelmap chunk files.
#include "assets/pixmap.h"

#include "assets/chunk.h"
#include "assets/pac.h"
#include "core/bytes.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// Packets far from both ends of the buffers are written as a fixed 144 bytes (any packet's length rounded
// up to 16-byte stores), without a branch on the length; later packets overwrite the slack, and the final
// tail fill clears what is left.
constexpr size_t CMP_SLACK = 144;

inline void copy_wide(uint8_t* dst, const uint8_t* src) {
    for (size_t i = 0; i < 128; i += 16) memcpy(dst + i, src + i, 16);
}

inline void fill_wide(uint8_t* dst, uint8_t v) {
    uint8_t pattern[16];
    memset(pattern, v, 16);
    for (size_t i = 0; i < CMP_SLACK; i += 16) memcpy(dst + i, pattern, 16);
}

} // namespace

std::unique_ptr<uint8_t[]> cmp_decode(const uint8_t* src, size_t n, size_t* out_size) {
    if (!src || n < 4) return nullptr;
    uint32_t size = rd32le(src, n, 0);
    if (size > CMP_MAX_SIZE) return nullptr;
    auto out = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(size, 1));
    uint8_t* o = out.get();
    size_t p = 4, at = 0;
    while (at + CMP_SLACK <= size && p + CMP_SLACK <= n) {
        uint8_t c = src[p];
        if (c >= 0x80) {
            size_t k = 256 - c;
            // Short literals, common between runs, need one 16-byte store.
            if (k <= 16)
                memcpy(o + at, src + p + 1, 16);
            else
                copy_wide(o + at, src + p + 1);
            p += 1 + k;
            at += k;
        } else {
            size_t k = size_t(c) + 2;
            fill_wide(o + at, src[p + 1]);
            p += 2;
            at += k;
        }
    }
    while (at < size && p < n) {
        uint8_t c = src[p];
        if (c >= 0x80) {
            size_t k = std::min<size_t>({size_t(256 - c), n - p - 1, size - at});
            memcpy(o + at, src + p + 1, k);
            p += 1 + k;
            at += k;
        } else {
            if (p + 1 >= n) break;
            size_t k = std::min<size_t>(size_t(c) + 2, size - at);
            memset(o + at, src[p + 1], k);
            p += 2;
            at += k;
        }
    }
    // The DOS data stores every byte plus one; bytes never produced stay 0.
    if (cmp_dos_bias)
        for (size_t i = 0; i < at; ++i) o[i] = uint8_t(o[i] - 1);
    memset(o + at, 0, std::max<size_t>(size, 1) - at);
    if (out_size) *out_size = size;
    return out;
}

int pal_load_pixelmap(const uint8_t* d, size_t n, Rgb pal[256]) {
    if (!d || n < 8) return 0;
    Chunk c;
    for (uint64_t at = 0; at < n && chunk_at(d, n, size_t(at), &c);) {
        if (c.id == FID_PIXELS) {
            if (rd32be(d, n, c.payload + 4) != 4 || rd32be(d, n, c.payload) < 256) return 0;
            if (!fits(n, c.at, 1040)) return 0;
            const uint8_t* e = d + c.payload + 8;
            for (int i = 0; i < 256; ++i) pal[i] = {e[4 * i + 1], e[4 * i + 2], e[4 * i + 3]};
            return 1;
        }
        if (c.id == FID_OLD_PIXELMAP) {
            char name[64];
            at = rd_str(d, n, c.payload + 11, name, sizeof name);
        } else {
            at = c.end;
        }
    }
    return 0;
}

const uint8_t* dos_pic_split(const uint8_t* u, size_t usz, Rgb pal[256], size_t* npix) {
    if (!u || usz < 32 || memcmp(u, "mhwanh", 6) != 0) return nullptr;
    size_t w = rd16be(u, usz, 8), h = rd16be(u, usz, 10);
    size_t colours = rd16be(u, usz, 12);
    if (colours == 0 || colours > 256) colours = 256;
    size_t pixels_at = 32 + 3 * colours;
    if (!fits(usz, pixels_at, uint64_t(w) * h)) return nullptr;
    if (pal) {
        std::fill(pal, pal + 256, Rgb{});
        for (size_t i = 0; i < colours; ++i) pal[i] = {u[32 + 3 * i], u[33 + 3 * i], u[34 + 3 * i]};
    }
    if (npix) *npix = w * h;
    return u + pixels_at;
}

void pix_free(Pixmap* p) {
    p->pixels.clear();
    p->pixels.shrink_to_fit();
}

namespace {

// The pictures under construction while a pixelmap file is read: a palette picture completes on top of the
// picture it belongs to. At most four are held; a fifth pushes the bottom one out.
class PixStack {
  public:
    PixStack(Pixmap* out, int max) : out_(out), max_(max) {}

    int size() const { return n_; }
    Pixmap& top() { return pics_[n_ - 1]; }
    Pixmap& below_top() { return pics_[n_ - 2]; }

    Pixmap& push() {
        if (n_ == 4) {
            std::move(pics_ + 1, pics_ + 4, pics_);
            --n_;
        }
        pics_[n_] = Pixmap{};
        return pics_[n_++];
    }

    void pop() { pics_[--n_] = Pixmap{}; }

    // Returns the finished 8-bit pictures with pixels, bottom first, while there is room.
    void flush() {
        for (int i = 0; i < n_; ++i) {
            if (pics_[i].type == 3 && !pics_[i].pixels.empty() && returned_ < max_)
                out_[returned_++] = std::move(pics_[i]);
            pics_[i] = Pixmap{};
        }
        n_ = 0;
    }

    int returned() const { return returned_; }

  private:
    Pixmap pics_[4];
    int n_ = 0;
    Pixmap* out_;
    int max_;
    int returned_ = 0;
};

} // namespace

int pix_load_all(const uint8_t* d, size_t n, Pixmap* out, int max) {
    if (!d || n < 8) return 0;
    PixStack stack(out, max);
    Chunk c;
    for (uint64_t at = 0; at < n && chunk_at(d, n, size_t(at), &c);) {
        uint64_t next = c.end;
        if (c.id == FID_OLD_PIXELMAP) {
            Pixmap& p = stack.push();
            p.type = rd8(d, n, c.payload);
            p.row_bytes = rd16be(d, n, c.payload + 1);
            p.width = rd16be(d, n, c.payload + 3);
            p.height = rd16be(d, n, c.payload + 5);
            next = rd_str(d, n, c.payload + 11, p.name, sizeof p.name);
        } else if (c.id == FID_PIXELS) {
            uint64_t bytes = uint64_t(rd32be(d, n, c.payload)) * rd32be(d, n, c.payload + 4);
            if (c.end > n || !fits(n, c.payload + 8, bytes)) break;
            if (stack.size() > 0) stack.top().pixels.assign(d + c.payload + 8, d + c.payload + 8 + bytes);
        } else if (c.id == FID_ATTACH_PALETTE && stack.size() >= 2) {
            Pixmap& pal = stack.top();
            // A palette picture is 256 elements of 4 bytes; a shorter pixel block is refused.
            if (pal.height >= 256 && pal.pixels.size() >= 1024) {
                Pixmap& pic = stack.below_top();
                for (int i = 0; i < 256; ++i)
                    pic.pal[i] = {pal.pixels[4 * i + 1], pal.pixels[4 * i + 2], pal.pixels[4 * i + 3]};
                pic.has_pal = 1;
            }
            stack.pop();
        } else if (c.id == FID_END) {
            stack.flush();
        }
        if (c.end >= n) stack.flush();
        at = next;
    }
    stack.flush();
    return stack.returned();
}

std::vector<uint8_t> cmp_load(const Pac* pac, const char* name) {
    size_t n = 0, dn = 0;
    const uint8_t* d = pac_get(pac, name, &n);
    if (!d) return {};
    std::unique_ptr<uint8_t[]> u = cmp_decode(d, n, &dn);
    if (!u) return {};
    return std::vector<uint8_t>(u.get(), u.get() + dn);
}

} // namespace zv
