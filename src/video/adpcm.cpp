// The clips' sound code: 4-bit ADPCM blocks of 32 samples per channel, the same code as the game's ASF
// sound files, here with a left and a right block side by side.
#include "video/video.h"

namespace zv {

namespace {

constexpr int BLOCK_BYTES = 17;
constexpr int BLOCK_SAMPLES = 32;

// One channel's block. p1 and p2 enter as the channel's last two output samples and leave the same way;
// inside the block p1 runs on as the full 32-bit prediction, which is what the sound needs to stay in tune
// with the game's own decoder.
void channel_block(const uint8_t* in, int32_t& p1, int32_t& p2, int16_t* out, int stride) {
    const unsigned shift = in[0] >> 4;
    const bool second_order = in[0] & 4;
    uint32_t y1 = uint32_t(p1), y2 = uint32_t(p2);
    for (int k = 0; k < BLOCK_SAMPLES; ++k) {
        uint8_t byte = in[1 + k / 2];
        int nibble = (k & 1) ? (byte & 15) : (byte >> 4);
        int32_t n = nibble >= 8 ? nibble - 16 : nibble;
        uint32_t step = uint32_t(n) << shift; // n x 2^shift, wrapping as the 32-bit original did
        uint32_t y = second_order ? step + 2 * y1 - y2 : step + y1;
        int16_t sample = int16_t(uint16_t(y));
        out[k * stride] = sample;
        y2 = uint32_t(int32_t(int16_t(uint16_t(y1))));
        y1 = y;
    }
    p1 = int16_t(uint16_t(y1));
    p2 = int32_t(y2);
}

} // namespace

void adpcm_stereo_block(const uint8_t* block, int32_t p[4], int16_t* out) {
    channel_block(block, p[0], p[1], out, 2);
    channel_block(block + BLOCK_BYTES, p[2], p[3], out + 1, 2);
}

} // namespace zv
