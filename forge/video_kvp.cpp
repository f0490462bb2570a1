// The KVPP clip container: a video stream header, a sound stream header, then time-ordered chunks.
#include "video_codec.h"

namespace zvforge {

namespace {

// Stream numbers tie each chunk to its header, so the headers and chunks must use the same two
// values.
constexpr int VIDEO_STREAM = 0;
constexpr int AUDIO_STREAM = 1;
constexpr size_t BLOCK_BYTES = 34;
constexpr size_t BLOCK_FRAMES = 32;
constexpr size_t BLOCKS_PER_CHUNK = 64;

// The length goes just before the extra bytes, so a stream without any still gets a full header
// that ends in a zero.
void stream_header(ByteWriter& w, const char* tag, int index, const Bytes& extra) {
    w.fixed(tag, 4).u32le(uint32_t(index)).u32le(0).u32le(0).u32le(uint32_t(extra.size())).bytes(extra);
}

void chunk(ByteWriter& w, int stream, uint32_t ts, const Bytes& data) {
    w.u32le(uint32_t(stream)).u32le(ts).u32le(uint32_t(data.size())).bytes(data);
}

} // namespace

Bytes kvp_file(int w, int h, const std::vector<KvpFrame>& frames, const Bytes& adpcm_blocks, int rate) {
    const bool sound = !adpcm_blocks.empty();
    ByteWriter out;
    out.fixed("KVPP", 4).u32le(sound ? 2 : 1).u32le(0);
    ByteWriter video;
    video.u32le(0).u32le(uint32_t(w)).u32le(uint32_t(h)).u32le(24);
    stream_header(out, "BVID", VIDEO_STREAM, video.b);
    if (sound) stream_header(out, "BASF", AUDIO_STREAM, {});

    // Only whole 34-byte blocks are sent; a shorter tail is dropped.
    const size_t blocks = adpcm_blocks.size() / BLOCK_BYTES;
    size_t next_block = 0;
    // Sound chunks go in ahead of the frames they accompany.
    auto audio_until = [&](uint64_t ms) {
        while (next_block < blocks) {
            // Start time of the chunk's first block: at rate 22050, block 64 starts at 64 * 32 *
            // 1000 / 22050 = 92 ms. The rate must not be zero once there is a whole block.
            uint64_t start_ms = uint64_t(next_block) * BLOCK_FRAMES * 1000 / uint64_t(rate);
            if (start_ms > ms) break;
            size_t n = std::min(BLOCKS_PER_CHUNK, blocks - next_block);
            ByteWriter a;
            a.u32le(uint32_t(n)).u32le(0).u32le(0).u16le(unsigned(rate)).u16le(0).u32le(0);
            a.bytes(adpcm_blocks.data() + next_block * BLOCK_BYTES, n * BLOCK_BYTES);
            chunk(out, AUDIO_STREAM, uint32_t(start_ms), a.b);
            next_block += n;
        }
    };
    for (const KvpFrame& f : frames) {
        // Sound that starts up to 250 ms after the frame is written before it; the sum is 64-bit
        // so that a late timestamp cannot wrap.
        audio_until(uint64_t(f.ts_ms) + 250);
        ByteWriter v;
        v.fixed("MAD1", 4).bytes(f.coded);
        chunk(out, VIDEO_STREAM, f.ts_ms, v.b);
    }
    // Flushes the sound that starts after the last frame's window.
    audio_until(UINT64_MAX);
    // Stream -1 is stored as 0xFFFFFFFF and closes the file with an empty chunk.
    chunk(out, -1, 0, {});
    return out.b;
}

} // namespace zvforge
