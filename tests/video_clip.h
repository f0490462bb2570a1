// Hand-made clip files for the clip decoder's tests: the container, streams and chunks byte by byte.
#pragma once

#include "fixtures.h"
#include "video/video.h"

#include <string>
#include <vector>

namespace zvtest {

struct StreamHeader {
    std::string tag;
    int32_t index;
    Bytes extra;
};

inline StreamHeader bvid(int w, int h, int bpp = 24, int32_t index = 0) {
    ByteWriter e;
    e.u32le(0).u32le(uint32_t(w)).u32le(uint32_t(h)).u32le(uint32_t(bpp));
    return {"BVID", index, e.b};
}

inline StreamHeader basf(int32_t index = 1) {
    return {"BASF", index, {}};
}

inline Bytes clip_file(const std::vector<StreamHeader>& streams, const std::vector<Bytes>& chunks,
                       int declared = -1) {
    ByteWriter w;
    w.fixed("KVPP", 4).u32le(declared < 0 ? uint32_t(streams.size()) : uint32_t(declared)).u32le(0);
    for (const StreamHeader& s : streams) {
        w.fixed(s.tag, 4).u32le(uint32_t(s.index)).u32le(0).u32le(0).u32le(uint32_t(s.extra.size()));
        w.bytes(s.extra);
    }
    for (const Bytes& c : chunks) w.bytes(c);
    while (w.size() < 32) w.u8(0xEE); // pad a short clip past the minimum size with a junk tail
    return w.b;
}

inline Bytes raw_chunk(int32_t stream, uint32_t ts, const Bytes& data) {
    ByteWriter w;
    w.u32le(uint32_t(stream)).u32le(ts).u32le(uint32_t(data.size())).bytes(data);
    return w.b;
}

inline Bytes frame_chunk(uint32_t ts, const Bytes& ops, const char* tag = "MAD1", int32_t stream = 0) {
    ByteWriter w;
    w.fixed(tag, 4).bytes(ops);
    return raw_chunk(stream, ts, w.b);
}

inline Bytes end_chunk() {
    return raw_chunk(-1, 0, {});
}

// An audio chunk; declared is the block count written in its header (defaults to the blocks given).
inline Bytes audio_chunk(const std::vector<Bytes>& blocks, int rate, int declared = -1, int32_t stream = 1) {
    ByteWriter w;
    w.u32le(uint32_t(declared < 0 ? int(blocks.size()) : declared)).u32le(0).u32le(0).u16le(unsigned(rate));
    w.u16le(0).u32le(0);
    for (const Bytes& b : blocks) w.bytes(b);
    return raw_chunk(stream, 0, w.b);
}

// One stereo block: a channel header and 16 data bytes for each side.
inline Bytes audio_block(uint8_t left_head, uint8_t left_data, uint8_t right_head, uint8_t right_data) {
    Bytes b(34);
    b[0] = left_head;
    b[17] = right_head;
    for (int i = 1; i < 17; ++i) b[i] = left_data, b[17 + i] = right_data;
    return b;
}

inline std::unique_ptr<zv::Video> open_clip(const Bytes& file) {
    return zv::video_open_image(file);
}

} // namespace zvtest
