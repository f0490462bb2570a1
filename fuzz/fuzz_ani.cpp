/*
 * Loads the input as an animation set, builds a matrix per frame and frees the set even after a
 * failed load.
 */
#include "assets/ani.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::AniSet a;
    if (zv::ani_load(data, size, &a)) {
        float m[4][3];
        for (const zv::AniClip& c : a.clips)
            for (int f = 0; f < c.nframes; ++f) zv::ani_bone_matrix(&c.frames[f], f & 15, m);
    }
    zv::ani_free(&a);
    return 0;
}
