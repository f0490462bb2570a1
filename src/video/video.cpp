// The KVPP clip container: stream headers, the chunk walk, the sound track decoded up front, and the
// frame-by-frame picture.
#include "video/video.h"

#include "core/bytes.h"
#include "video/kvp.h"

#include <cstdio>
#include <cstring>

namespace zv {

namespace {

// Opening a clip takes over the file bytes, lets the stream headers fix the picture size and
// stream numbers, sizes the buffers and decodes all the sound. From then on video_next pulls
// chunks from v->pos, passes the coded picture to mad1_decode and unpacks buf into rgb. The sound
// passes walk the same chunks with an offset of their own, so v->pos still stands at the first
// chunk afterwards. Coded frames build on the buffer left by earlier ones, so pictures come out
// strictly in file order.
constexpr size_t AUDIO_HEAD = 20;
constexpr size_t AUDIO_BLOCK = 34;
constexpr int AUDIO_FRAMES_PER_BLOCK = 32;
constexpr int DEFAULT_RATE = 22050;

using Chunk = KvpChunk;

bool next_chunk(const Video* v, size_t& pos, Chunk& c) {
    return kvp_next_chunk(v->file.data(), v->size, pos, c);
}

// Stream headers; returns the offset of the first chunk and whether a 24-bit video stream was found.
size_t read_headers(Video* v, bool& have_video) {
    const uint8_t* f = v->file.data();
    have_video = false;
    // A later matching header overrides an earlier one, so a last BVID that is not 24-bit leaves
    // the clip without video. Offsets 24, 28 and 32 are bytes 4, 8 and 12 of the extra data, which
    // extra16 vouches for.
    return kvp_headers(f, v->size, [&](const KvpHeader& h) {
        if (kvp_tag_is(h.tag, "BVID") && h.extra16) {
            int32_t bpp = rd32le_s(f, v->size, h.at + 32);
            have_video = bpp == 24;
            v->vid_idx = have_video ? h.index : -1;
            v->w = rd32le_s(f, v->size, h.at + 24);
            v->h = rd32le_s(f, v->size, h.at + 28);
        } else if (kvp_tag_is(h.tag, "BASF")) {
            v->aud_idx = h.index;
        }
    });
}

// The length test keeps the subtraction in audio_blocks from wrapping below zero.
bool is_audio(const Video* v, const Chunk& c) {
    return c.stream == v->aud_idx && c.len >= AUDIO_HEAD;
}

// The blocks a chunk both declares and holds. Counting only blocks present keeps a damaged count from
// asking for more memory than the file could ever fill; the decoded sound is the same.
size_t audio_blocks(const Chunk& c) {
    size_t declared = rd32le(c.data, c.len, 0);
    size_t present = (c.len - AUDIO_HEAD) / AUDIO_BLOCK;
    return declared < present ? declared : present;
}

void decode_audio(Video* v, size_t start) {
    size_t total = 0;
    Chunk c;
    for (size_t pos = start; next_chunk(v, pos, c);)
        if (is_audio(v, c)) total += audio_blocks(c) * AUDIO_FRAMES_PER_BLOCK;
    if (total == 0) return;
    v->pcm.assign(total * 2, 0);
    // The predictor state runs on across blocks and chunks, so they must be decoded in file order.
    int32_t pred[4] = {0, 0, 0, 0};
    size_t frames = 0;
    for (size_t pos = start; next_chunk(v, pos, c);) {
        if (!is_audio(v, c)) continue;
        v->rate = rd16le(c.data, c.len, 12);
        size_t blocks = audio_blocks(c);
        for (size_t b = 0; b < blocks && frames + AUDIO_FRAMES_PER_BLOCK <= total; ++b) {
            adpcm_stereo_block(c.data + AUDIO_HEAD + b * AUDIO_BLOCK, pred, &v->pcm[frames * 2]);
            frames += AUDIO_FRAMES_PER_BLOCK;
        }
    }
    v->pcm_frames = frames;
}

// The entries are steps in the flat buffer, so w must be known first. tabA spans rows -4 to 3 and
// columns -14 to 1; tabB takes -5, -3, -1 or 1 each way. tabA[62] is -w, the pixel above, and
// tabB[10] is -w - 1.
void build_tables(Video* v) {
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 16; ++k) v->tabA[16 * r + k] = (r - 4) * v->w + (k - 14);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) v->tabB[4 * j + i] = (2 * j - 5) * v->w + (2 * i - 5);
}

} // namespace

std::unique_ptr<Video> video_open_image(std::vector<uint8_t> file) {
    if (!kvp_is_clip(file.data(), file.size())) return nullptr;
    auto v = std::make_unique<Video>();
    v->file = std::move(file);
    v->size = v->file.size();
    bool have_video = false;
    size_t start = read_headers(v.get(), have_video);
    if (!have_video || v->w < 1 || v->w > VIDEO_MAX_SIZE || v->h < 1 || v->h > VIDEO_MAX_SIZE) return nullptr;
    v->nbuf = size_t(v->w) * size_t(v->h + 2 * VIDEO_GUARD);
    v->buf.assign(v->nbuf, 0);
    v->prev.assign(v->nbuf, 0);
    v->rgb.assign(size_t(v->w) * size_t(v->h) * 3, 0);
    build_tables(v.get());
    v->pos = start;
    if (v->aud_idx != -1) decode_audio(v.get(), start);
    if (!v->pcm.empty() && v->rate == 0) v->rate = DEFAULT_RATE;
    return v;
}

std::unique_ptr<Video> video_open(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t got;
    while ((got = fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + got);
    // fread returns 0 both at the end and on an error; ferror, asked before fclose, tells them
    // apart.
    bool failed = ferror(f);
    fclose(f);
    if (failed) return nullptr;
    return video_open_image(std::move(bytes));
}

int video_next(Video* v, uint32_t* ts_ms) {
    Chunk c;
    // v->pos is already past the chunk when it is decoded, so a call after a damaged frame goes on
    // with the next chunk.
    while (next_chunk(v, v->pos, c)) {
        if (c.stream != v->vid_idx || c.len <= 3) continue;
        if (kvp_tag_is(c.data, "PAL8")) continue;
        if (!kvp_tag_is(c.data, "MAD1")) return 0;
        if (!mad1_decode(v, c.data + 4, c.len - 4)) return 0;
        const uint32_t* px = &v->buf[size_t(VIDEO_GUARD) * v->w];
        uint8_t* out = v->rgb.data();
        for (size_t i = 0, n = size_t(v->w) * v->h; i < n; ++i) {
            *out++ = uint8_t(px[i] >> 16);
            *out++ = uint8_t(px[i] >> 8);
            *out++ = uint8_t(px[i]);
        }
        if (ts_ms) *ts_ms = c.ts;
        return 1;
    }
    return 0;
}

int video_width(const Video* v) {
    return v->w;
}
int video_height(const Video* v) {
    return v->h;
}
const uint8_t* video_rgb(const Video* v) {
    return v->rgb.data();
}

const int16_t* video_audio(const Video* v, size_t* frames, int* rate) {
    if (frames) *frames = v->pcm_frames;
    if (rate) *rate = v->rate;
    return v->pcm.empty() ? nullptr : v->pcm.data();
}

// Pointers handed out by video_rgb and video_audio end with the clip; closing an already null
// pointer does nothing.
void video_close(std::unique_ptr<Video>& v) {
    v.reset();
}

} // namespace zv
