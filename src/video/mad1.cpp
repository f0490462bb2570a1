// The "MAD1" frame decoder: a list of operations (flat key frames, block motion, block moves, 4 x 4 pixel
// detail) applied in order to the guard-row frame buffer. Every reference is checked against the buffer:
// outside it a read gives black and a write is dropped, so no coded frame can reach past the buffer.
#include "video/video.h"

#include "core/bytes.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// Works through a coded frame as a run of one-byte operation codes, each followed by its operands,
// all pulled through one Reader. The operations edit v->buf in place, so each sees the result of
// those before it, and what a frame leaves in buf and prev is the starting point of the next.
// Motion copies from prev or from buf itself. Damaged data ends the frame with 0, and the edits
// made so far stay in buf.
enum : uint8_t {
    MAD_BLOCK_MOVES = 7,
    MAD_KEY_FLAT = 8,
    MAD_SAVE = 10,
    MAD_MOTION_PREV = 11,
    MAD_DETAIL4 = 12,
    MAD_MOTION_SELF = 13,
    MAD_END = 255,
};

constexpr int MAX_MOVE_BLOCK = 64;

// Operand reader over one frame's data; any read past the end marks the frame as damaged.
struct Reader {
    const uint8_t* d;
    size_t n;
    size_t at = 0;
    bool bad = false;

    // Failure is sticky: after one failed read all later ones fail and at stays put. u8 then gives
    // 0, which is also a valid operand, so callers must test bad.
    bool has(size_t k) {
        if (!fits(n, at, k)) bad = true;
        return !bad;
    }
    uint8_t u8() { return has(1) ? rd8(d, n, at++) : 0; }
    const uint8_t* take(size_t k) {
        if (!has(k)) return nullptr;
        const uint8_t* p = d + at;
        at += k;
        return p;
    }
};

uint32_t rgb_at(const uint8_t* p) {
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The picture starts VIDEO_GUARD rows into the buffer: with w = 320, (0, 0) is index 10240 and y =
// -32 reaches index 0. x is not held to its row, so x = -1 is the last pixel of the row above.
int64_t flat(const Video* v, int64_t x, int64_t y) {
    return (y + VIDEO_GUARD) * v->w + x;
}

bool inside(const Video* v, int64_t i) {
    return i >= 0 && i < int64_t(v->nbuf);
}

bool block_moves(Video* v, Reader& r) {
    uint32_t scratch[MAX_MOVE_BLOCK * MAX_MOVE_BLOCK];
    for (;;) {
        int b = r.u8();
        if (r.bad) return false;
        if (b == 0) return true;
        const uint8_t* cnt = r.take(2);
        if (!cnt) return false;
        int count = cnt[0] << 8 | cnt[1];
        if (count != 0 && b > MAX_MOVE_BLOCK) return false;
        for (int e = 0; e < count; ++e) {
            const uint8_t* q = r.take(4);
            if (!q) return false;
            int64_t dx = int64_t(q[0]) * b, dy = int64_t(q[1]) * b;
            // The source offset is two 7-bit numbers biased by 64, each from -64 to 63; the low
            // bit of the vertical one is the top bit of q[3]. q[2] = 0x20 with q[3] = 0xC1 gives x
            // = 65 - 64 = 1 and y = 64 + 1 - 64 = 1.
            int64_t sx = dx + (q[3] & 0x7F) - 64;
            int64_t sy = dy + ((q[2] & 0x3F) * 2 + (q[3] >> 7)) - 64;
            // The whole block is read before any of it is written, since source and destination
            // may overlap.
            for (int y = 0; y < b; ++y)
                for (int x = 0; x < b; ++x) {
                    int64_t i = flat(v, sx + x, sy + y);
                    scratch[y * b + x] = inside(v, i) ? v->buf[size_t(i)] : 0;
                }
            for (int y = 0; y < b; ++y)
                for (int x = 0; x < b; ++x) {
                    int64_t i = flat(v, dx + x, dy + y);
                    if (inside(v, i)) v->buf[size_t(i)] = scratch[y * b + x];
                }
        }
    }
}

bool key_flat(Video* v, Reader& r, bool already_clear) {
    if (!already_clear) std::fill(v->buf.begin(), v->buf.end(), 0u);
    // Only whole 12 x 12 blocks are coded; a strip left over at the right or bottom stays black.
    for (int by = 0; by + 12 <= v->h; by += 12)
        for (int bx = 0; bx + 12 <= v->w; bx += 12) {
            const uint8_t* c = r.take(3);
            if (!c) return false;
            uint32_t colour = rgb_at(c);
            for (int y = 0; y < 12; ++y) {
                uint32_t* row = &v->buf[size_t(flat(v, bx, by + y))];
                std::fill(row, row + 12, colour);
            }
        }
    return true;
}

bool block_motion(Video* v, Reader& r, const std::vector<uint32_t>& src) {
    int b = r.u8();
    if (r.bad || b == 0) return false;
    int rows = v->h / b, cols = v->w / b;
    size_t blocks = size_t(rows) * size_t(cols);
    const uint8_t* types = r.take((blocks + 3) / 4);
    if (!types) return false;
    // The vector carries over between blocks: type 1 sets it, type 3 adjusts it, types 0 and 2
    // leave it alone.
    int64_t mx = 0, my = 0;
    for (size_t k = 0; k < blocks; ++k) {
        int type = (types[k / 4] >> (2 * (k % 4))) & 3;
        if (type == 0) continue;
        int64_t bx = int64_t(k % size_t(cols)) * b, by = int64_t(k / size_t(cols)) * b;
        if (type == 2) {
            const uint8_t* c = r.take(3);
            if (!c) return false;
            uint32_t colour = rgb_at(c);
            for (int y = 0; y < b; ++y) {
                uint32_t* row = &v->buf[size_t(flat(v, bx, by + y))];
                std::fill(row, row + b, colour);
            }
            continue;
        }
        if (type == 1) {
            const uint8_t* m = r.take(2);
            if (!m) return false;
            mx = m[0] - 128;
            my = m[1] - 128;
        } else {
            int d = r.u8();
            if (r.bad) return false;
            // Each nibble is a step from -8 to 7: d = 0x9A adds 2 to mx and 1 to my.
            mx += (d & 15) - 8;
            my += (d >> 4) - 8;
        }
        for (int y = 0; y < b; ++y) {
            int64_t s = flat(v, bx + mx, by + my + y);
            // A source row not wholly inside the buffer is skipped, so the destination keeps its
            // old pixels there.
            if (s < 0 || s + b - 1 >= int64_t(v->nbuf)) continue;
            uint32_t* dst = &v->buf[size_t(flat(v, bx, by + y))];
            const uint32_t* from = &src[size_t(s)];
            // Pixel by pixel, front to back: within the frame itself source and destination may overlap.
            for (int x = 0; x < b; ++x) dst[x] = from[x];
        }
    }
    return true;
}

// The 4-bit references of a row in mode 3, low nibble first, two to a byte, counted across the block.
struct Nibbles {
    int count = 0;
    uint8_t byte = 0;
    int next(Reader& r) {
        if ((count++ & 1) == 0) {
            byte = r.u8();
            return byte & 15;
        }
        return byte >> 4;
    }
};

void copy_px(Video* v, int64_t to, int64_t from) {
    if (inside(v, to) && inside(v, from)) v->buf[size_t(to)] = v->buf[size_t(from)];
}

// mode holds two bits per row, top row lowest: 0 leaves the row, 1 reads a pattern and saves it, 2
// reuses the saved one, 3 reads one without saving it. mode = 0x27 gives 3, 1, 2, 0. The pattern
// holds two bits per pixel, leftmost lowest. The order of rows and pixels matters, because copies
// from the left and from above pick up pixels just written.
bool detail_block(Video* v, Reader& r, int64_t x0, int64_t y0, uint8_t& saved) {
    int mode = r.u8();
    Nibbles nib;
    for (int row = 0; row < 4; ++row) {
        int row_mode = (mode >> (2 * row)) & 3;
        if (row_mode == 0) continue;
        uint8_t pattern = saved;
        if (row_mode != 2) pattern = r.u8();
        if (row_mode == 1) saved = pattern;
        for (int x = 0; x < 4; ++x) {
            int64_t i = flat(v, x0 + x, y0 + row);
            switch ((pattern >> (2 * x)) & 3) {
            case 0: break;
            case 1: copy_px(v, i, i - 1); break;
            case 2: copy_px(v, i, i - v->w); break;
            default:
                if (row_mode == 3) {
                    int ref = nib.next(r);
                    if (!r.bad) copy_px(v, i, i + v->tabB[ref]);
                } else {
                    int t = r.u8();
                    if (r.bad) return false;
                    if (t < 128) {
                        copy_px(v, i, i + v->tabA[t]);
                    } else {
                        int g = r.u8(), b = r.u8();
                        // Seven bits of red remain once the flag bit is masked off, so red is
                        // even: t = 0xC0 gives red 0x80.
                        if (!r.bad && inside(v, i)) v->buf[size_t(i)] = uint32_t(t & 0x7F) << 17 | g << 8 | b;
                    }
                }
            }
            if (r.bad) return false;
        }
    }
    return !r.bad;
}

bool detail4(Video* v, Reader& r) {
    int cols = (v->w + 3) / 4, rows = (v->h + 3) / 4;
    const uint8_t* bits = r.take((size_t(cols) * rows + 7) / 8);
    if (!bits) return false;
    size_t k = 0;
    // Cells run down each column and bits follows that order, lowest bit first. saved restarts at
    // 0 per column, so a mode 2 row before any mode 1 row there changes nothing.
    for (int cx = 0; cx < cols; ++cx) {
        uint8_t saved = 0;
        for (int cy = 0; cy < rows; ++cy, ++k) {
            if (!(bits[k / 8] >> (k % 8) & 1)) continue;
            if (!detail_block(v, r, int64_t(cx) * 4, int64_t(cy) * 4, saved)) return false;
        }
    }
    return true;
}

} // namespace

int mad1_decode(Video* v, const uint8_t* d, size_t n) {
    Reader r{d, n};
    // A save while the saved frame already equals the buffer, or a clear of a buffer already clear, changes
    // nothing; skipping them keeps a frame of repeated one-byte codes from costing a whole-buffer pass per
    // byte.
    bool same = false, clear = false;
    const bool no_flat_blocks = v->w < 12 || v->h < 12;
    for (;;) {
        int code = r.u8();
        if (r.bad) return 0;
        bool ok = true;
        switch (code) {
        case MAD_BLOCK_MOVES: ok = block_moves(v, r); break;
        case MAD_KEY_FLAT:
            if (clear && no_flat_blocks) continue;
            if (!key_flat(v, r, clear)) return 0;
            same = false;
            clear = no_flat_blocks;
            continue;
        case MAD_SAVE:
            if (!same) v->prev = v->buf;
            same = true;
            continue;
        case MAD_MOTION_PREV: ok = block_motion(v, r, v->prev); break;
        case MAD_DETAIL4: ok = detail4(v, r); break;
        case MAD_MOTION_SELF: ok = block_motion(v, r, v->buf); break;
        case MAD_END: return 1;
        default: return 0;
        }
        if (!ok) return 0;
        // The operations that break out of the switch may have changed buf, so neither shortcut
        // holds after them.
        same = clear = false;
    }
}

} // namespace zv
