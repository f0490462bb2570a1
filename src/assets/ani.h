// Bone animation sets: clips of 16-bone frames, and the rotation-and-offset matrix of one bone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

constexpr int ANI_BONES = 16;
constexpr int ANI_MAX_CLIPS = 1000;
constexpr int ANI_FRAME_BYTES = 108;
// File lengths to world units.
constexpr float ANI_UNIT = 203.0f / 32768.0f;

struct AniFrame {
    int32_t root[3] = {};
    uint8_t bone[16][6] = {};
};

struct AniClip {
    char name[17] = {};
    int nframes = 0;
    const AniFrame* frames = nullptr; // into the set's frame pool
};

// Move-only: clip frame pointers point into frame_pool.
struct AniSet {
    int nbones = 0;
    int nclips = 0;
    std::vector<AniClip> clips;
    std::vector<AniFrame> frame_pool;

    AniSet() = default;
    AniSet(AniSet&&) = default;
    AniSet& operator=(AniSet&&) = default;
    AniSet(const AniSet&) = delete;
    AniSet& operator=(const AniSet&) = delete;
};

int ani_load(const uint8_t* d, size_t n, AniSet* a);
void ani_free(AniSet* a);
// m: rows 0 to 2 the rotation, row 3 the offset; for row vectors (p * R + offset).
void ani_bone_matrix(const AniFrame* f, int bone, float m[4][3]);
void ani_bone_matrix_x(const AniFrame* f, int bone, float m[4][3], float extra_rx);
// Angle byte to radians: (255 - b) turns of 1/256, computed in single precision as the game did.
float ani_angle(uint8_t b);

} // namespace zv
