// The 8-bit clip reader: the 8-bit video stream of a KVPP clip, its palette chunks and its three frame
// codes (run-length, vector-quantised key frames and masked vector-quantised frames).
#include "dosfe/vid8.h"

#include "core/bytes.h"
#include "core/files.h"
#include "video/kvp.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zv {

namespace {

constexpr size_t CLIP_FILE_CAP = size_t(1) << 30; // far above any clip; keeps a device from reading forever
constexpr size_t TAG = 4;
constexpr size_t PAL_HEAD = 8;                // tag, first index, count
constexpr size_t CODEBOOK = 256 * 4;          // 256 blocks of 2 x 2 indices
constexpr size_t VQ_MIN_LEN = TAG + CODEBOOK; // 1028

// A palette chunk: count triplets from the first index on, shifted by the base and wrapping at 256.
void apply_palette(const KvpChunk& c, int palbase, uint8_t* pal) {
    unsigned first = rd16le(c.data, c.len, 4), count = rd16le(c.data, c.len, 6);
    size_t have = (c.len - std::min(c.len, PAL_HEAD)) / 3;
    for (size_t k = 0; k < count && k < have; ++k) {
        size_t e = (unsigned(palbase) + first + k) & 255;
        memcpy(pal + e * 3, c.data + PAL_HEAD + k * 3, 3);
    }
}

// Pairs (n, v): n = 0 skips v pixels, n > 0 writes n pixels of palbase + v, row-major over the frame.
void run_length(Vid8& v, const KvpChunk& c, int palbase) {
    uint8_t* px = v.pix.data();
    const size_t total = v.pix.size();
    size_t at = 0;
    for (size_t i = TAG; i + 1 < c.len && at < total; i += 2) {
        size_t n = c.data[i];
        uint8_t val = c.data[i + 1];
        if (n == 0) {
            at += std::min<size_t>(val, total - at);
        } else {
            n = std::min(n, total - at);
            memset(px + at, uint8_t(palbase + val), n);
            at += n;
        }
    }
}

// 2 x 2 blocks from a 256-entry codebook; masked frames update only the blocks whose bit is set.
void vector_quantised(Vid8& v, const KvpChunk& c, int palbase, bool masked) {
    const uint8_t* book = c.data + TAG;
    const size_t bw = size_t(v.w) / 2, bh = size_t(v.h) / 2, w = size_t(v.w);
    const size_t mask_at = VQ_MIN_LEN;
    size_t at = masked ? mask_at + (size_t(v.w) * size_t(v.h) + 31) / 32 : mask_at;
    uint8_t* px = v.pix.data();
    for (size_t k = 0; k < bw * bh; ++k) {
        if (masked) {
            size_t m = mask_at + k / 8;
            if (m >= c.len) return;
            if (!(c.data[m] & (0x80 >> (k % 8)))) continue;
        }
        if (at >= c.len) return;
        const uint8_t* e = book + size_t(c.data[at++]) * 4;
        uint8_t* p = px + (k / bw) * 2 * w + (k % bw) * 2;
        p[0] = uint8_t(palbase + e[0]);
        p[1] = uint8_t(palbase + e[1]);
        p[w] = uint8_t(palbase + e[2]);
        p[w + 1] = uint8_t(palbase + e[3]);
    }
}

} // namespace

int vid_open_image(Vid8& v, std::vector<uint8_t> file) {
    vid_close(v);
    if (!kvp_is_clip(file.data(), file.size())) return 0;
    const uint8_t* f = file.data();
    const size_t size = file.size();
    int32_t idx = -1, w = 0, h = 0;
    size_t start = kvp_headers(f, size, [&](const KvpHeader& hd) {
        if (!kvp_tag_is(hd.tag, "BVID") || !hd.extra16 || rd32le_s(f, size, hd.at + 32) != 8) return;
        idx = hd.index;
        w = rd32le_s(f, size, hd.at + 24);
        h = rd32le_s(f, size, hd.at + 28);
    });
    if (idx < 0 || w < 1 || w > VID8_MAX_W || h < 1 || h > VID8_MAX_H) return 0;
    v.file = std::move(file);
    v.size = size;
    v.start = v.pos = start;
    v.idx = idx;
    v.w = w;
    v.h = h;
    v.pix.assign(size_t(w) * size_t(h), 0);
    return 1;
}

int vid_open_path(Vid8& v, const char* root, const char* name) {
    vid_close(v);
    std::vector<uint8_t> bytes;
    // The folders and the file in any letter case, as every other file of the data is found.
    const std::string path = path_any_case(std::string(root) + name);
    if (!read_file_capped(path.c_str(), CLIP_FILE_CAP, &bytes)) return 0;
    return vid_open_image(v, std::move(bytes));
}

int vid_frame_pal(Vid8& v, int palbase, uint8_t* pal) {
    if (v.pix.empty()) return 0;
    KvpChunk c;
    while (kvp_next_chunk(v.file.data(), v.size, v.pos, c)) {
        if (c.stream != v.idx || c.len <= 3) continue;
        if (kvp_tag_is(c.data, "PAL8")) {
            apply_palette(c, palbase, pal);
            continue;
        }
        if (kvp_tag_is(c.data, "RLED") || kvp_tag_is(c.data, "RLEF")) {
            run_length(v, c, palbase);
        } else if (c.len >= VQ_MIN_LEN && (kvp_tag_is(c.data, "AVCF") || kvp_tag_is(c.data, "ALCD"))) {
            vector_quantised(v, c, palbase, kvp_tag_is(c.data, "ALCD"));
        }
        return 1; // any other tag is a frame that draws nothing
    }
    return 0;
}

void vid_rewind(Vid8& v) {
    v.pos = v.start;
}

void vid_close(Vid8& v) {
    v = Vid8{};
}

} // namespace zv
