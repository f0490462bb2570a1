// Animation sets and bone matrices.
#include "assets/ani.h"

#include "core/bytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv {

namespace {

constexpr size_t HEADER_BYTES = 12;
constexpr size_t CLIP_HEADER_BYTES = 20;

using M33 = float[3][3];

// The product is built in a local array, so out may be the same matrix as a or b;
// ani_bone_matrix_x relies on that.
void m_mul33(const M33 a, const M33 b, M33 out) {
    float r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    memcpy(out, r, sizeof r);
}

} // namespace

// Reads three 32-bit numbers (bones, clips, total frames), then for each clip a 16-byte name, a
// frame count and its frames. Returns 1 on success; a 0 can leave the set partly filled, so its
// contents count only after a 1.
int ani_load(const uint8_t* d, size_t n, AniSet* a) {
    ani_free(a);
    if (!d || n < HEADER_BYTES) return 0;
    a->nbones = rd32le_s(d, n, 0);
    a->nclips = rd32le_s(d, n, 4);
    if (a->nclips < 1 || a->nclips > ANI_MAX_CLIPS || a->nbones != ANI_BONES) return 0;
    uint32_t total = rd32le(d, n, 8);
    // Every frame needs its bytes in the file, so a pool bigger than the file could fill is never used.
    size_t room = (n - HEADER_BYTES) / ANI_FRAME_BYTES;
    a->clips.assign(size_t(a->nclips), AniClip{});
    // Sized once and not grown later, since the clips keep pointers into it. With 10812 bytes
    // there is room for (10812 - 12) / 108 = 100 frames, whatever total the header gives.
    a->frame_pool.assign(std::max<size_t>(std::min<size_t>(total, room), 1), AniFrame{});
    size_t at = HEADER_BYTES;
    uint64_t used = 0;
    for (AniClip& clip : a->clips) {
        if (!fits(n, at, CLIP_HEADER_BYTES)) return 0;
        memcpy(clip.name, d + at, 16);
        // A name that fills all 16 bytes has no terminator of its own.
        clip.name[16] = 0;
        int32_t frames = rd32le_s(d, n, at + 16);
        // Summed in 64 bits, so a huge count cannot wrap past the test. Together with the fits
        // test below it keeps every frame index inside the pool.
        if (frames < 0 || used + uint64_t(frames) > total) return 0;
        at += CLIP_HEADER_BYTES;
        if (!fits(n, at, uint64_t(frames) * ANI_FRAME_BYTES)) return 0;
        clip.nframes = frames;
        clip.frames = a->frame_pool.data() + used;
        for (int32_t i = 0; i < frames; ++i, at += ANI_FRAME_BYTES) {
            AniFrame& f = a->frame_pool[used + size_t(i)];
            for (int k = 0; k < 3; ++k) f.root[k] = rd32le_s(d, n, at + 4 * size_t(k));
            // The root's 12 bytes and 16 bones of 6 bytes make up the 108 of a frame.
            memcpy(f.bone, d + at + 12, sizeof f.bone);
        }
        used += uint64_t(frames);
    }
    return 1;
}

void ani_free(AniSet* a) {
    *a = AniSet{};
}

float ani_angle(uint8_t b) {
    constexpr float RAD_PER_UNIT = 9.58738e-5f; // 2 pi / 65536
    // 255 gives 0, and 191 gives 64 * 256 = 16384 units, a quarter turn or about 1.5708.
    return float((255 - b) * 256) * RAD_PER_UNIT;
}

void ani_bone_matrix(const AniFrame* f, int bone, float m[4][3]) {
    ani_bone_matrix_x(f, bone, m, 0.0f);
}

void ani_bone_matrix_x(const AniFrame* f, int bone, float m[4][3], float extra_rx) {
    // The mask wraps the bone number into 0 to 15, so 16 reads bone 0.
    const uint8_t* b = f->bone[bone & 15];
    float al = ani_angle(b[0]) + extra_rx, be = ani_angle(b[1]), ga = ani_angle(b[2]);
    float sa = std::sin(al), ca = std::cos(al);
    float sb = std::sin(be), cb = std::cos(be);
    float sg = std::sin(ga), cg = std::cos(ga);
    const float rz[3][3] = {{cb, sb, 0}, {-sb, cb, 0}, {0, 0, 1}};
    const float rx[3][3] = {{1, 0, 0}, {0, ca, sa}, {0, -sa, ca}};
    const float ry[3][3] = {{cg, 0, -sg}, {0, 1, 0}, {sg, 0, cg}};
    float r[3][3];
    // With row vectors the leftmost matrix acts first: the turn about z, then x, then y.
    m_mul33(rz, rx, r);
    m_mul33(r, ry, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
    // Offsets are signed bytes, so 200 means -56, or about -0.347 after scaling. Byte 5 goes to y
    // and byte 4 to z.
    m[3][0] = float(int8_t(b[3])) * ANI_UNIT;
    m[3][1] = float(int8_t(b[5])) * ANI_UNIT;
    m[3][2] = float(int8_t(b[4])) * ANI_UNIT;
}

} // namespace zv
