// Writers for the fight data: moveset headers and state lists, fighter information records and
// animation sets. Written from the format descriptions alone; they never call the engine's readers.
#pragma once

#include "byte_writer.h"

#include <array>
#include <string>
#include <vector>

namespace zvforge {

struct MoveRecord {
    std::string name; // at most 20 characters are stored
    uint8_t limbs = 0;
    uint8_t stance = 0;
    uint8_t cls = 0;
    uint8_t clip = 255;
    uint8_t sound = 0;
    std::array<uint8_t, 8> ai{}; // ai[0] is the flags byte
    uint8_t cam = 0;
    uint16_t state = 0;
};

struct StateRecord {
    uint8_t op = 0;
    uint8_t fr = 0;
    uint16_t val = 0;
    uint16_t mask = 0;
    uint8_t cond = 0;
    uint8_t minfr = 0;
    uint8_t ctx = 0;
    int16_t tgt = 0;
};

// "f%d.hdr": two unused bytes, then 36 bytes per move.
Bytes moveset_header_file(const std::vector<MoveRecord>& moves);
// "f%d.ste": 12 bytes per record.
Bytes moveset_state_file(const std::vector<StateRecord>& recs);

struct FighterRecord {
    std::string name, arena;
    int32_t fall_depth_fx = 0; // 16.16 fixed point
    float ring_half = 0, stun_k = 0, stun_decay = 0;
    std::array<int32_t, 3> mash{};
    float jump_v = 0, jump_g = 0, jump_s = 0;
    std::array<float, 4> body_r{};    // classes 0 to 3; classes 4 and 5 share their bytes with part_r[0..7]
    std::array<uint8_t, 16> part_r{}; // 1/256 units
    std::array<uint8_t, 18> fa_type{};
    std::array<float, 18> fa_speed{}, fa_limit{};
};

// The plain record (324 bytes, or `size` bytes when smaller), before the stored-plus-one correction.
Bytes fighter_record_bytes(const FighterRecord& r, size_t size = 324);
// "fi%d.cmp": every byte stored plus one, CMP-packed; with dos_bias the packer adds the plus one, as the
// DOS data does.
Bytes fighter_info_file(const FighterRecord& r, bool dos_bias = false, size_t size = 324);

struct AniPose {
    std::array<int32_t, 3> root{};
    std::array<std::array<uint8_t, 6>, 16> bone{};
};

struct AniClipRecord {
    std::string name; // at most 16 characters
    std::vector<AniPose> frames;
};

// ".ani": 16 bones, the clip count, the frame total, then every clip.
Bytes ani_set_file(const std::vector<AniClipRecord>& clips);

} // namespace zvforge
