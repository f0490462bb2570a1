// Full-motion clips: the KVPP container, its 24-bit "MAD1" video stream and its stereo ADPCM sound track.
// A clip is read whole; the sound track is decoded once when it opens, the pictures one frame at a time.
// Timing, scaling and playback belong to the clip player, not here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

constexpr int VIDEO_MAX_SIZE = 1024; // widest and tallest frame accepted
constexpr int VIDEO_GUARD = 32;      // black rows above and below the picture that references may reach

struct Video {
    std::vector<uint8_t> file; // the whole clip
    size_t size = 0;
    int w = 0, h = 0;
    int vid_idx = -1, aud_idx = -1;
    size_t pos = 0;             // next chunk to read
    std::vector<uint32_t> buf;  // w x (h + 64) pixels 0x00RRGGBB: guard rows, picture, guard rows
    std::vector<uint32_t> prev; // the saved frame, same size
    size_t nbuf = 0;
    int tabA[128] = {};       // byte-coded reference displacements
    int tabB[16] = {};        // nibble-coded reference displacements
    std::vector<uint8_t> rgb; // the picture as R, G, B bytes, rows top to bottom
    std::vector<int16_t> pcm; // interleaved left, right; empty without sound
    size_t pcm_frames = 0;
    int rate = 0;
};

// Opens a clip file; null when it cannot be read or is not a playable clip.
std::unique_ptr<Video> video_open(const char* path);
// The same from a clip image already in memory.
std::unique_ptr<Video> video_open_image(std::vector<uint8_t> file);
// 1 when the next frame is in rgb (its time stamp through ts_ms), 0 at the end or on a damaged frame.
int video_next(Video* v, uint32_t* ts_ms);
int video_width(const Video* v);
int video_height(const Video* v);
const uint8_t* video_rgb(const Video* v);
// The decoded sound track (null without one), its length in stereo frames and its rate.
const int16_t* video_audio(const Video* v, size_t* frames, int* rate);
void video_close(std::unique_ptr<Video>& v);

// Decodes one coded "MAD1" frame (the bytes after the tag) into v->buf. 1 when it ends with code 255.
int mad1_decode(Video* v, const uint8_t* d, size_t n);
// Decodes one 34-byte stereo ADPCM block into 32 interleaved frames; p holds p1, p2 of left then right.
void adpcm_stereo_block(const uint8_t* block, int32_t p[4], int16_t* out);

} // namespace zv
