// Writers for the game's clips: the KVPP container, a "MAD1" frame encoder and the stereo ADPCM sound
// code. The encoder keeps its own model of what a player's frame buffer holds after each frame, so every
// frame it writes is coded against exactly the picture the player will have.
#pragma once

#include "byte_writer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zvforge {

// A picture of w x h pixels 0x00RRGGBB, rows top to bottom.
using Picture = std::vector<uint32_t>;

// How often each tool of the code was used, for checking that clips exercise all of them.
struct Mad1Stats {
    std::array<long, 256> codes{}; // operations written, by code
    long moves = 0, motion_prev = 0, motion_self = 0, flat_blocks = 0;
    long relative_vectors = 0, absolute_vectors = 0;
    long copy_left = 0, copy_above = 0, nibble_refs = 0, byte_refs = 0, literals = 0, saved_patterns = 0;
};

class Mad1Encoder {
  public:
    // tolerance: the largest per-channel error a pixel may keep before the detail pass mends it.
    Mad1Encoder(int w, int h, int tolerance);
    // Codes one frame (without the codec tag). A key frame starts from flat 12 x 12 blocks; others from the
    // previous frame.
    Bytes encode(const Picture& target, bool key);
    // The picture a player holds after the frames coded so far.
    Picture decoded() const;
    Mad1Stats stats;

  private:
    struct RowPlan;
    struct Nibbles {
        int count = 0;
        size_t at = 0;
    };

    size_t at(int x, int y) const { return size_t((y + 32) * w_ + x); }
    bool good(size_t i, uint32_t want) const;
    long block_sse(const std::vector<uint32_t>& src, int bx, int by, int b, int mx, int my) const;
    long block_sse_moved(int bx, int by, int b, int mx, int my, int step) const;
    int bad_pixels(int bx, int by, int b) const;
    void fill(int bx, int by, int b, uint32_t colour);
    uint32_t block_mean(int bx, int by, int b) const;
    void copy_rows(const std::vector<uint32_t>& src, int bx, int by, int b, int mx, int my);

    void key_flat(ByteWriter& out);
    void block_moves(ByteWriter& out);
    void block_motion(ByteWriter& out, bool from_prev);
    void detail(ByteWriter& out);
    bool row_needs_work(int y, int x0) const;
    bool detail_row(int y, int x0, bool nibbles, uint8_t saved, ByteWriter* data, Nibbles* nib,
                    RowPlan& plan);

    int w_, h_, tol_;
    size_t n_;
    std::vector<uint32_t> buf_, prev_;
    const Picture* target_ = nullptr;
    int tab_a_[128], tab_b_[16];
};

// Codes interleaved 16-bit stereo into 34-byte blocks of 32 frames (the input is padded with silence to a
// whole block). decoded, when given, receives what a player will decode.
Bytes adpcm_encode_stereo(const std::vector<int16_t>& interleaved, std::vector<int16_t>* decoded);

struct KvpFrame {
    uint32_t ts_ms;
    Bytes coded; // MAD1 data without the tag
};

// A whole clip file: one 24-bit video stream and, when blocks is not empty, one sound stream, its chunks
// placed among the frames by time.
Bytes kvp_file(int w, int h, const std::vector<KvpFrame>& frames, const Bytes& adpcm_blocks, int rate);

} // namespace zvforge
