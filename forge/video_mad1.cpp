// The "MAD1" frame encoder. A frame is built in passes, each an operation of the code:
//   key frames: flat 12 x 12 blocks (8);
//   other frames: save the last frame (10), move 16 x 16 blocks within the picture (7), then 8 x 8 block
//   motion from the saved frame, flat colours or no change (11);
//   both: 8 x 8 blocks copied from elsewhere in the same picture (13), then 4 x 4 blocks mended pixel by
//   pixel (12) until every pixel is within the tolerance, and the end code (255).
// Each pass changes the encoder's model of the player's buffer exactly as a player will, so later passes
// and later frames are coded against the true picture.
#include "video_codec.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zvforge {

namespace {

// Spare rows above and below the picture, so that vectors and table offsets leaving it by a little
// still land inside the buffer.
constexpr int GUARD = 32;
constexpr int MOVE_BLOCK = 16;
constexpr int MOTION_BLOCK = 8;

// The largest of the three channel differences, so a tolerance limits each channel by itself. This
// decides whether a pixel is acceptable, while sq_err ranks whole blocks against each other.
inline int channel_err(uint32_t a, uint32_t b) {
    int r = std::abs(int(a >> 16 & 255) - int(b >> 16 & 255)),
        g = std::abs(int(a >> 8 & 255) - int(b >> 8 & 255)), l = std::abs(int(a & 255) - int(b & 255));
    int m = r > g ? r : g;
    return m > l ? m : l;
}

inline long sq_err(uint32_t a, uint32_t b) {
    long r = long(a >> 16 & 255) - long(b >> 16 & 255), g = long(a >> 8 & 255) - long(b >> 8 & 255),
         l = long(a & 255) - long(b & 255);
    return r * r + g * g + l * l;
}

struct Vector {
    int x = 0, y = 0;
    bool operator==(const Vector&) const = default;
};

// A small diamond search from a few starting vectors, inside the given limits.
template <class Cost>
Vector search(Cost cost, std::initializer_list<Vector> starts, int lo, int hi, bool wide, long& best_cost) {
    Vector best;
    best_cost = LONG_MAX;
    // Only a strictly lower cost replaces the best, so the earlier candidate wins a tie. Callers
    // list the zero vector first, which favours not moving.
    auto consider = [&](Vector v) {
        if (v.x < lo || v.x > hi || v.y < lo || v.y > hi) return false;
        long c = cost(v.x, v.y);
        if (c < best_cost) {
            best_cost = c;
            best = v;
            return true;
        }
        return false;
    };
    for (Vector s : starts) consider(s);
    // Tries 81 grid points as well, since a small diamond can get stuck near poor starting
    // vectors.
    if (wide)
        for (int y = -16; y <= 16; y += 4)
            for (int x = -16; x <= 16; x += 4) consider({x, y});
    for (int step : {2, 1})
        for (int round = 0; round < 24; ++round) {
            // The centre stays fixed for the round while best may change, so all four neighbours
            // are tried around one point and the cheapest becomes the next centre.
            Vector c = best;
            bool moved = false;
            for (Vector d : {Vector{step, 0}, Vector{-step, 0}, Vector{0, step}, Vector{0, -step}})
                moved |= consider({c.x + d.x, c.y + d.y});
            if (!moved) break;
        }
    return best;
}

} // namespace

struct Mad1Encoder::RowPlan {
    // Two bits per pixel, the leftmost pixel in the lowest bits.
    uint8_t pattern = 0;
    int cost2 = 0; // bytes x 2, so half-byte nibbles count
};

Mad1Encoder::Mad1Encoder(int w, int h, int tolerance)
    : w_(w), h_(h), tol_(tolerance), n_(size_t(w) * size_t(h + 2 * GUARD)), buf_(n_, 0), prev_(n_, 0) {
    // Offsets from a pixel to its references: rows -4 to 3, columns -14 to 1. Index 77 (r = 4, k =
    // 13) is the pixel to the left. The index itself is written to the stream, so the order of the
    // table is part of the format.
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 16; ++k) tab_a_[16 * r + k] = (r - 4) * w + (k - 14);
    // Offsets -5, -3, -1 and 1 in both directions make 16 entries, so an index fits in a nibble.
    // Index 15 is one row down and one pixel right.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) tab_b_[4 * j + i] = (2 * j - 5) * w + (2 * i - 5);
}

// Cuts the guard rows off both ends of the buffer, leaving w * h pixels.
Picture Mad1Encoder::decoded() const {
    return Picture(buf_.begin() + std::ptrdiff_t(at(0, 0)), buf_.begin() + std::ptrdiff_t(at(0, h_)));
}

bool Mad1Encoder::good(size_t i, uint32_t want) const {
    return channel_err(buf_[i], want) <= tol_;
}

// Squared error a block would have after copy_rows with this vector. Sources are linear buffer
// positions, so a vector over the left or right edge wraps into a neighbouring row.
long Mad1Encoder::block_sse(const std::vector<uint32_t>& src, int bx, int by, int b, int mx, int my) const {
    const Picture& t = *target_;
    long e = 0;
    for (int y = 0; y < b; ++y) {
        int64_t s = (int64_t(by) + my + GUARD + y) * w_ + bx + mx;
        // copy_rows leaves such a row untouched, so it is scored with the pixels already there.
        // Both tests must stay the same, or the cost would describe a different result.
        bool skipped = s < 0 || s + b - 1 >= int64_t(n_);
        const uint32_t* row = skipped ? &buf_[at(bx, by + y)] : &src[size_t(s)];
        const uint32_t* want = &t[size_t(by + y) * w_ + bx];
        for (int x = 0; x < b; ++x) e += sq_err(row[x], want[x]);
    }
    return e;
}

// Block moves read their source pixel by pixel; outside the buffer is black. With step 2 only every other
// pixel of every other row is compared, which is enough to steer the search.
long Mad1Encoder::block_sse_moved(int bx, int by, int b, int mx, int my, int step) const {
    const Picture& t = *target_;
    long e = 0;
    for (int y = 0; y < b; y += step) {
        int64_t s = (int64_t(by) + my + GUARD + y) * w_ + bx + mx;
        const uint32_t* want = &t[size_t(by + y) * w_ + bx];
        // A row wholly inside the buffer needs no test per pixel; other rows take the slower loop
        // below.
        if (s >= 0 && s + b <= int64_t(n_)) {
            const uint32_t* row = &buf_[size_t(s)];
            for (int x = 0; x < b; x += step) e += sq_err(row[x], want[x]);
            continue;
        }
        for (int x = 0; x < b; x += step) {
            uint32_t v = s + x >= 0 && s + x < int64_t(n_) ? buf_[size_t(s + x)] : 0;
            e += sq_err(v, want[x]);
        }
    }
    return e;
}

int Mad1Encoder::bad_pixels(int bx, int by, int b) const {
    const uint32_t* t = target_->data();
    // The 4 x 4 blocks of detail can hang over the right and bottom edges, where there is no
    // target to compare with.
    const int x1 = std::min(bx + b, w_), y1 = std::min(by + b, h_);
    int bad = 0;
    for (int y = by; y < y1; ++y) {
        const uint32_t* have = &buf_[at(0, y)];
        const uint32_t* want = &t[size_t(y) * w_];
        for (int x = bx; x < x1; ++x) bad += channel_err(have[x], want[x]) > tol_;
    }
    return bad;
}

void Mad1Encoder::fill(int bx, int by, int b, uint32_t colour) {
    for (int y = 0; y < b; ++y) std::fill_n(&buf_[at(bx, by + y)], b, colour);
}

uint32_t Mad1Encoder::block_mean(int bx, int by, int b) const {
    const Picture& t = *target_;
    long sum[3] = {0, 0, 0};
    for (int y = 0; y < b; ++y)
        for (int x = 0; x < b; ++x) {
            uint32_t p = t[size_t(by + y) * w_ + bx + x];
            sum[0] += p >> 16 & 255, sum[1] += p >> 8 & 255, sum[2] += p & 255;
        }
    // Adding n / 2 rounds to nearest: for an 8 x 8 block a sum of 100 gives (100 + 32) / 64 = 2,
    // where plain division would give 1.
    long n = long(b) * b;
    return uint32_t((sum[0] + n / 2) / n) << 16 | uint32_t((sum[1] + n / 2) / n) << 8 |
           uint32_t((sum[2] + n / 2) / n);
}

void Mad1Encoder::copy_rows(const std::vector<uint32_t>& src, int bx, int by, int b, int mx, int my) {
    for (int y = 0; y < b; ++y) {
        int64_t s = (int64_t(by) + my + GUARD + y) * w_ + bx + mx;
        // Works row by row, so a block partly outside the buffer still gets its other rows.
        if (s < 0 || s + b - 1 >= int64_t(n_)) continue;
        uint32_t* dst = &buf_[at(bx, by + y)];
        for (int x = 0; x < b; ++x) dst[x] = src[size_t(s) + x];
    }
}

// Starts from black, guard rows included, so the result does not depend on earlier frames. Only
// whole 12 x 12 blocks get a colour: at 320 x 200 they cover 312 x 192, and the strips at the
// right and bottom stay black for the later passes.
void Mad1Encoder::key_flat(ByteWriter& out) {
    out.u8(8);
    ++stats.codes[8];
    std::fill(buf_.begin(), buf_.end(), 0u);
    for (int by = 0; by + 12 <= h_; by += 12)
        for (int bx = 0; bx + 12 <= w_; bx += 12) {
            uint32_t c = block_mean(bx, by, 12);
            out.u8(c >> 16).u8(c >> 8).u8(c);
            fill(bx, by, 12, c);
        }
}

void Mad1Encoder::block_moves(ByteWriter& out) {
    constexpr int B = MOVE_BLOCK;
    ByteWriter entries;
    unsigned count = 0;
    Vector last;
    // Block positions are written as single bytes, hence the limit of 256 blocks each way.
    for (int by = 0; by + B <= h_ && by / B < 256; by += B)
        for (int bx = 0; bx + B <= w_ && bx / B < 256; bx += B) {
            int bad = bad_pixels(bx, by, B);
            // With fewer than 16 of the 256 pixels wrong, the block is left to the finer passes.
            if (bad < B) continue;
            long now = block_sse_moved(bx, by, B, 0, 0, 1), cost;
            // The limits -64 to 63 are what 7 bits hold after the bias below. The previous block's
            // vector is a start because neighbours often move together.
            Vector v = search([&](int mx, int my) { return block_sse_moved(bx, by, B, mx, my, 2); },
                              {Vector{}, last}, -64, 63, bad > B * B / 2, cost);
            // The search saw only a quarter of the pixels, so the winner is measured again in full
            // and must at least halve the error.
            if (v == Vector{} || block_sse_moved(bx, by, B, v.x, v.y, 1) * 2 > now) continue;
            last = v;
            // Source first into a scratch block, as a player does, since source and destination may overlap.
            uint32_t scratch[B * B];
            for (int y = 0; y < B; ++y)
                for (int x = 0; x < B; ++x) {
                    int64_t s = (int64_t(by) + v.y + GUARD + y) * w_ + bx + v.x + x;
                    scratch[y * B + x] = s >= 0 && s < int64_t(n_) ? buf_[size_t(s)] : 0;
                }
            for (int y = 0; y < B; ++y) std::copy_n(&scratch[y * B], B, &buf_[at(bx, by + y)]);
            // Packs two 7-bit values into two bytes, dy first with its low bit on top of dx. For v
            // = (-3, 5), dx = 61 and dy = 69, giving the bytes 34 and 189.
            unsigned dx = unsigned(v.x + 64), dy = unsigned(v.y + 64);
            entries.u8(bx / B).u8(by / B).u8(dy >> 1).u8((dx & 0x7F) | (dy & 1) << 7);
            ++count;
            ++stats.moves;
        }
    if (count == 0) return;
    // The count precedes the entries, which is why they were gathered in their own writer. With no
    // moves the operation is left out altogether.
    out.u8(7).u8(B).u16be(count).bytes(entries.b).u8(0);
    ++stats.codes[7];
}

// Codes 8 x 8 blocks in raster order: a table of 2-bit types for the whole grid, then the data of
// the changed blocks. Type 0 is no change, 1 an absolute vector, 2 a flat colour, 3 a vector
// relative to run. Strips too narrow for a whole block are left to detail.
void Mad1Encoder::block_motion(ByteWriter& out, bool from_prev) {
    constexpr int B = MOTION_BLOCK;
    // When copying within the picture, src is the live buffer, so a block can repeat one changed
    // earlier in this same pass.
    const std::vector<uint32_t>& src = from_prev ? prev_ : buf_;
    const int cols = w_ / B, rows = h_ / B;
    Bytes types(size_t(cols * rows + 3) / 4, 0);
    ByteWriter data;
    Vector run; // the running vector that relative motion adds to
    std::vector<Vector> used(size_t(cols) * rows);
    bool any = false;
    for (int k = 0; k < cols * rows; ++k) {
        int bx = k % cols * B, by = k / cols * B;
        if (bad_pixels(bx, by, B) == 0) continue;
        long now = block_sse(buf_, bx, by, B, 0, 0);
        // Vectors of the neighbours already coded serve as starts; blocks that did not move count
        // as zero.
        Vector left = k % cols ? used[size_t(k - 1)] : Vector{};
        Vector up = k >= cols ? used[size_t(k - cols)] : Vector{};
        long moved_cost;
        Vector v;
        if (from_prev) {
            // The limits match a byte biased by 128. The wide grid is used when more than 8 of the
            // 64 pixels are wrong.
            v = search([&](int mx, int my) { return block_sse(src, bx, by, B, mx, my); },
                       {Vector{}, run, left, up}, -128, 127, bad_pixels(bx, by, B) > B, moved_cost);
        } else {
            // Within the picture: earlier blocks to the left and above, where repeated patterns live.
            moved_cost = LONG_MAX;
            for (Vector c : {Vector{-B, 0}, Vector{0, -B}, Vector{-2 * B, 0}, Vector{0, -2 * B},
                             Vector{-B, -B}, Vector{B, -B}, Vector{-4 * B, 0}, Vector{0, -4 * B}, run}) {
                // run is zero until a vector has been coded, and copying a block onto itself
                // changes nothing.
                if (c == Vector{}) continue;
                long e = block_sse(src, bx, by, B, c.x, c.y);
                if (e < moved_cost) moved_cost = e, v = c;
            }
        }
        uint32_t mean = block_mean(bx, by, B);
        long flat_cost = 0;
        for (int y = 0; y < B; ++y)
            for (int x = 0; x < B; ++x) flat_cost += sq_err(mean, (*target_)[size_t(by + y) * w_ + bx + x]);
        int type = 0;
        // A copy must cut the error by more than a tenth: with now at 1000, 899 passes and 900
        // does not. On a tie with the flat colour the copy wins, as it takes one or two bytes
        // instead of three.
        if (moved_cost * 10 < now * 9 && moved_cost <= flat_cost)
            type = v.x - run.x >= -8 && v.x - run.x <= 7 && v.y - run.y >= -8 && v.y - run.y <= 7 ? 3 : 1;
        else if (from_prev && flat_cost * 10 < now * 9)
            type = 2;
        if (type == 0) continue;
        any = true;
        // Four types per byte, the first block in the lowest bits.
        types[size_t(k / 4)] |= uint8_t(type << (2 * (k % 4)));
        if (type == 2) {
            data.u8(mean >> 16).u8(mean >> 8).u8(mean);
            fill(bx, by, B, mean);
            ++stats.flat_blocks;
            continue;
        }
        if (type == 3) {
            // Each difference of -8 to 7 becomes a nibble, x in the low one. With run (3, 0) and v
            // (5, -4) the nibbles are 10 and 4, so the byte is 74.
            data.u8(unsigned(v.x - run.x + 8) | unsigned(v.y - run.y + 8) << 4);
            ++stats.relative_vectors;
        } else {
            data.u8(unsigned(v.x + 128)).u8(unsigned(v.y + 128));
            ++stats.absolute_vectors;
        }
        // Only copied blocks change run; flat and unchanged ones leave it alone. Relative vectors
        // depend on this, so it must follow the order of the blocks in the stream.
        run = v;
        used[size_t(k)] = v;
        copy_rows(src, bx, by, B, v.x, v.y);
        ++(from_prev ? stats.motion_prev : stats.motion_self);
    }
    if (!any) return;
    int code = from_prev ? 11 : 13;
    out.u8(code).u8(B).bytes(types).bytes(data.b);
    ++stats.codes[size_t(code)];
}

// Plans (and with data given, writes and applies) one pixel row of a 4 x 4 block. With nibbles, pixels
// that need a reference take it from the 16 nearby pixels of the short table and the row fails when none
// is close enough; otherwise from the 128 of the long table, or as a literal colour.
bool Mad1Encoder::detail_row(int y, int x0, bool nibbles, uint8_t saved, ByteWriter* data, Nibbles* nib,
                             RowPlan& plan) {
    const Picture& t = *target_;
    uint32_t keep[4];
    // Pixels are changed during planning too, because a later pixel of the row may copy an earlier
    // mended one. The saved four let a dry run put everything back.
    for (int i = 0; i < 4; ++i) keep[i] = buf_[at(x0, y) + size_t(i)];
    plan.pattern = 0;
    plan.cost2 = 0;
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) {
        int x = x0 + i;
        if (x >= w_) continue;
        size_t p = at(x, y);
        uint32_t want = t[size_t(y) * w_ + x];
        if (good(p, want)) continue;
        auto close = [&](int64_t s) {
            return s >= 0 && s < int64_t(n_) && channel_err(buf_[size_t(s)], want) <= tol_;
        };
        int op = 0;
        uint32_t value = 0;
        // Left and above come first because they cost nothing beyond the pattern bits.
        if (close(int64_t(p) - 1)) {
            op = 1, value = buf_[p - 1];
            if (data) ++stats.copy_left;
        } else if (close(int64_t(p) - w_)) {
            op = 2, value = buf_[p - size_t(w_)];
            if (data) ++stats.copy_above;
        } else {
            op = 3;
            const int* tab = nibbles ? tab_b_ : tab_a_;
            int entries = nibbles ? 16 : 128, best = -1, best_err = INT_MAX;
            // References may lie in guard rows or in pixels not mended yet, since the buffer holds
            // exactly what a player has at this point. The lowest index wins a tie.
            for (int r = 0; r < entries; ++r) {
                int64_t s = int64_t(p) + tab[r];
                if (s < 0 || s >= int64_t(n_)) continue;
                int e = channel_err(buf_[size_t(s)], want);
                if (e < best_err) best_err = e, best = r;
            }
            if (best >= 0 && best_err <= tol_) {
                value = buf_[p + size_t(tab[best])];
                plan.cost2 += nibbles ? 1 : 2;
                if (data && nibbles) {
                    // Two references share a byte, the first in the low half: 5 then 9 gives 0x95.
                    // The half-filled byte may be completed by a later row of the block after
                    // other data was written, so its position is remembered as an index that stays
                    // valid as data grows.
                    if (nib->count++ % 2 == 0) {
                        nib->at = data->size();
                        data->u8(unsigned(best));
                    } else {
                        data->b[nib->at] |= uint8_t(best << 4);
                    }
                    ++stats.nibble_refs;
                } else if (data) {
                    data->u8(unsigned(best));
                    ++stats.byte_refs;
                }
            } else if (nibbles) {
                ok = false;
            } else {
                // The top bit of the first byte marks a literal, since table indexes stay below
                // 128. That leaves 7 bits for red, so its lowest bit is lost: 0xFF8040 is written
                // as FF 80 40 and stored as 0xFE8040. The buffer takes the reduced value to stay
                // equal to the player's.
                unsigned r = want >> 17 & 0x7F;
                value = r << 17 | (want & 0xFFFF);
                plan.cost2 += 6;
                if (data) {
                    data->u8(0x80 | r).u8(want >> 8 & 255).u8(want & 255);
                    ++stats.literals;
                }
            }
        }
        plan.pattern |= uint8_t(op << (2 * i));
        buf_[p] = value;
    }
    // A long-table row saves its pattern byte when it repeats the saved pattern; a nibble row
    // always pays for one.
    if (!nibbles && plan.pattern != saved) plan.cost2 += 2;
    if (nibbles) plan.cost2 += 2;
    // A dry run must leave no trace, or the next plan for the same row would start from mended
    // pixels.
    if (!data)
        for (int i = 0; i < 4; ++i) buf_[at(x0, y) + size_t(i)] = keep[i];
    return ok;
}

bool Mad1Encoder::row_needs_work(int y, int x0) const {
    for (int x = x0; x < std::min(x0 + 4, w_); ++x)
        if (!good(at(x, y), (*target_)[size_t(y) * w_ + x])) return true;
    return false;
}

// Goes down each column of 4 x 4 blocks before moving right, and the bitmap follows that order.
// With 50 rows, block (1, 2) is k = 52, which is bit 4 of byte 6. Partial blocks at the edges are
// included, so every pixel of the picture is covered.
void Mad1Encoder::detail(ByteWriter& out) {
    const int cols = (w_ + 3) / 4, rows = (h_ + 3) / 4;
    Bytes bitmap(size_t(cols * rows + 7) / 8, 0);
    ByteWriter data;
    bool any = false;
    int k = 0;
    for (int cx = 0; cx < cols; ++cx) {
        // The saved pattern starts afresh in each column. Zero cannot match a row that needs work,
        // as each wrong pixel gets a nonzero operation.
        uint8_t saved = 0;
        for (int cy = 0; cy < rows; ++cy, ++k) {
            if (bad_pixels(cx * 4, cy * 4, 4) == 0) continue;
            any = true;
            bitmap[size_t(k / 8)] |= uint8_t(1 << (k % 8));
            // The mode byte precedes the rows but is known only after them, so a place is reserved
            // and filled in at the end.
            size_t mode_at = data.size();
            data.u8(0);
            uint8_t mode = 0;
            // Shared by the four rows of the block and renewed for the next, so a half-filled byte
            // never carries over between blocks.
            Nibbles nib;
            for (int r = 0; r < 4; ++r) {
                int y = cy * 4 + r;
                if (y >= h_ || !row_needs_work(y, cx * 4)) continue;
                RowPlan by_nibble, by_byte;
                // Both dry runs start from the same pixels, and the cheaper one is repeated below
                // with data. The pattern has to be known first because it is written ahead of the
                // row's references.
                bool nibble_ok = detail_row(y, cx * 4, true, saved, nullptr, &nib, by_nibble);
                detail_row(y, cx * 4, false, saved, nullptr, &nib, by_byte);
                bool use_nibbles = nibble_ok && by_nibble.cost2 < by_byte.cost2;
                // Mode 1 brings a new long-table pattern and saves it, 2 reuses the saved one
                // without writing it, and 3 uses nibbles and leaves the saved one alone. Skipped
                // rows keep mode 0.
                int row_mode = use_nibbles ? 3 : by_byte.pattern == saved ? 2 : 1;
                if (row_mode != 2) data.u8(use_nibbles ? by_nibble.pattern : by_byte.pattern);
                if (row_mode == 1) saved = by_byte.pattern;
                if (row_mode == 2) ++stats.saved_patterns;
                RowPlan done;
                detail_row(y, cx * 4, use_nibbles, saved, &data, &nib, done);
                mode |= uint8_t(row_mode << (2 * r));
            }
            data.b[mode_at] = mode;
        }
    }
    if (!any) return;
    out.u8(12).bytes(bitmap).bytes(data.b);
    ++stats.codes[12];
}

// Frames must be encoded in playing order, as each one builds on the buffer the last one left. The
// target must hold w * h pixels and is borrowed only for the duration of the call.
Bytes Mad1Encoder::encode(const Picture& target, bool key) {
    target_ = &target;
    ByteWriter out;
    if (key) {
        key_flat(out);
    } else {
        out.u8(10);
        ++stats.codes[10];
        // Taken before any move changes the buffer, because block motion refers to the last frame
        // as it was shown.
        prev_ = buf_;
        block_moves(out);
        block_motion(out, true);
    }
    block_motion(out, false);
    detail(out);
    out.u8(255);
    ++stats.codes[255];
    target_ = nullptr;
    return out.b;
}

} // namespace zvforge
