// The clips' 4-bit ADPCM sound code, written block by block: for each channel's 32 samples the shift and
// predictor order with the least error are chosen, tracking the predictor exactly as a player runs it.
#include "video_codec.h"

#include <cmath>
#include <limits>

namespace zvforge {

namespace {

constexpr int SAMPLES = 32;

struct Channel {
    uint32_t p1 = 0, p2 = 0; // the last two output samples, as a player keeps them between blocks
};

// Codes one channel's block with a given shift and order; returns the squared error and fills the bytes
// and the decoded samples.
double try_block(const int16_t* in, int stride, Channel ch, int shift, bool second, uint8_t* bytes,
                 int16_t* out, Channel* after) {
    double err = 0;
    uint32_t y1 = ch.p1, y2 = ch.p2;
    bytes[0] = uint8_t(shift << 4 | (second ? 4 : 0));
    for (int k = 1; k < 17; ++k) bytes[k] = 0;
    for (int k = 0; k < SAMPLES; ++k) {
        uint32_t pred = second ? 2 * y1 - y2 : y1;
        double want = in[k * stride];
        double step = double(int64_t(1) << shift);
        long n = std::lround((want - double(int32_t(pred))) / step);
        n = std::max(-8L, std::min(7L, n));
        // Stay clear of wrapping round the 16-bit range: a wrapped sample is a loud click.
        for (;;) {
            int64_t y = int64_t(int32_t(pred)) + (int64_t(n) << shift);
            if (y > 32767 && n > -8)
                --n;
            else if (y < -32768 && n < 7)
                ++n;
            else
                break;
        }
        uint32_t y = uint32_t(int32_t(n)) * (uint32_t(1) << shift) + pred;
        int16_t sample = int16_t(uint16_t(y));
        double d = want - sample;
        err += d * d;
        bytes[1 + k / 2] |= uint8_t((n & 15) << ((k & 1) ? 0 : 4));
        out[k] = sample;
        y2 = uint32_t(int32_t(int16_t(uint16_t(y1))));
        y1 = y;
    }
    after->p1 = uint32_t(int32_t(int16_t(uint16_t(y1))));
    after->p2 = y2;
    return err;
}

void code_channel(const int16_t* in, int stride, Channel& ch, uint8_t* bytes, int16_t* out, int out_stride) {
    double best = std::numeric_limits<double>::infinity();
    uint8_t trial[17];
    int16_t samples[SAMPLES], best_samples[SAMPLES];
    Channel after, best_after;
    for (int second = 0; second < 2; ++second)
        for (int shift = 0; shift < 13; ++shift) {
            double e = try_block(in, stride, ch, shift, second, trial, samples, &after);
            if (e < best) {
                best = e;
                std::copy(trial, trial + 17, bytes);
                std::copy(samples, samples + SAMPLES, best_samples);
                best_after = after;
            }
        }
    ch = best_after;
    for (int k = 0; k < SAMPLES; ++k) out[k * out_stride] = best_samples[k];
}

} // namespace

Bytes adpcm_encode_stereo(const std::vector<int16_t>& interleaved, std::vector<int16_t>* decoded) {
    size_t frames = interleaved.size() / 2;
    size_t blocks = (frames + SAMPLES - 1) / SAMPLES;
    std::vector<int16_t> padded(blocks * SAMPLES * 2, 0);
    std::copy(interleaved.begin(), interleaved.begin() + std::ptrdiff_t(frames * 2), padded.begin());
    Bytes out(blocks * 34);
    if (decoded) decoded->assign(padded.size(), 0);
    std::vector<int16_t> scratch(padded.size());
    Channel left, right;
    for (size_t b = 0; b < blocks; ++b) {
        const int16_t* in = &padded[b * SAMPLES * 2];
        int16_t* dec = &scratch[b * SAMPLES * 2];
        code_channel(in, 2, left, &out[b * 34], dec, 2);
        code_channel(in + 1, 2, right, &out[b * 34 + 17], dec + 1, 2);
    }
    if (decoded) *decoded = std::move(scratch);
    return out;
}

} // namespace zvforge
