// The ASF sample code: per block of 32 samples one header byte (shift in the high nibble, bit 2 for the
// second-order predictor) and sixteen bytes of signed 4-bit steps, high nibble first. The predictor's two
// last outputs run on across blocks, so the encoder tracks them exactly as a player does.
#include "sound_asf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zvforge {

namespace {

constexpr size_t HEADER = 44;

struct Predictor {
    int32_t p1 = 0, p2 = 0; // last output and the one before, as signed 16-bit values
};

// Codes one block with a given shift and order; returns the squared error, fills the 16 data bytes and
// the decoded samples, and leaves the predictor as a player would have it after the block.
double try_block(const int16_t* in, Predictor& p, int shift, bool second, uint8_t* data, int16_t* out) {
    double err = 0;
    std::fill(data, data + ASF_BLOCK / 2, 0);
    for (int k = 0; k < ASF_BLOCK; ++k) {
        int32_t pred = second ? 2 * p.p1 - p.p2 : p.p1;
        int32_t step = 1 << shift;
        long n = std::lround(double(in[k] - pred) / double(step));
        n = std::clamp(n, -8L, 7L);
        // Stay inside the 16-bit range where a step allows it: a wrapped sample is a loud click.
        while (pred + int32_t(n) * step > 32767 && n > -8) --n;
        while (pred + int32_t(n) * step < -32768 && n < 7) ++n;
        int32_t a = int16_t(uint16_t(uint32_t(int32_t(n) * step + pred)));
        double d = double(in[k]) - double(a);
        err += d * d;
        data[k / 2] |= uint8_t((n & 15) << ((k & 1) ? 0 : 4));
        out[k] = int16_t(a);
        p.p2 = p.p1;
        p.p1 = a;
    }
    return err;
}

// The smallest shift whose steps of up to 8 cover the block's largest open-loop residual for an order.
int shift_estimate(const int16_t* in, const Predictor& p, bool second) {
    int32_t y1 = p.p1, y2 = p.p2, worst = 0;
    for (int k = 0; k < ASF_BLOCK; ++k) {
        int32_t pred = second ? 2 * y1 - y2 : y1;
        worst = std::max(worst, std::abs(in[k] - pred));
        y2 = y1;
        y1 = in[k];
    }
    int s = 0;
    while (s < 15 && (7 << s) < worst) ++s;
    return s;
}

} // namespace

Bytes asf_file(const std::vector<int16_t>& pcm, int rate, std::vector<int16_t>* decoded) {
    size_t blocks = (pcm.size() + ASF_BLOCK - 1) / ASF_BLOCK;
    std::vector<int16_t> padded(blocks * ASF_BLOCK, 0);
    std::copy(pcm.begin(), pcm.end(), padded.begin());
    ByteWriter w;
    w.fixed("ASF", 24);
    w.u32le(uint32_t(blocks)).u32le(ASF_BLOCK).u32le(0).u16le(unsigned(rate));
    w.b.resize(HEADER, 0);
    if (decoded) decoded->assign(padded.size(), 0);
    Predictor p;
    uint8_t data[ASF_BLOCK / 2], best_data[ASF_BLOCK / 2];
    int16_t out[ASF_BLOCK], best_out[ASF_BLOCK];
    for (size_t b = 0; b < blocks; ++b) {
        const int16_t* in = &padded[b * ASF_BLOCK];
        double best = std::numeric_limits<double>::infinity();
        Predictor best_after;
        uint8_t best_head = 0;
        for (int second = 0; second < 2; ++second) {
            int s0 = shift_estimate(in, p, second);
            for (int shift = std::max(0, s0 - 2); shift <= std::min(15, s0 + 1); ++shift) {
                Predictor trial = p;
                double e = try_block(in, trial, shift, second, data, out);
                if (e < best) {
                    best = e;
                    best_after = trial;
                    best_head = uint8_t(shift << 4 | (second ? 4 : 0));
                    std::copy(data, data + ASF_BLOCK / 2, best_data);
                    std::copy(out, out + ASF_BLOCK, best_out);
                }
            }
        }
        p = best_after;
        w.u8(best_head).bytes(best_data, sizeof best_data);
        if (decoded)
            std::copy(best_out, best_out + ASF_BLOCK, decoded->begin() + std::ptrdiff_t(b * ASF_BLOCK));
    }
    return w.b;
}

Bytes fxl_file(const std::vector<std::string>& lines) {
    ByteWriter w;
    for (const std::string& line : lines) w.bytes(line.data(), line.size()).u8('\r').u8('\n');
    const char end[] = "end\r\n";
    w.bytes(end, sizeof end - 1);
    return w.b;
}

} // namespace zvforge
