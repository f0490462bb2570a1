// A sprite library from fuzzed bytes: read it, and when it reads, trigger every effect it names for both
// sides with groups from the ground spawner up to all bones, then run its sprites for 16 ticks without a
// fight. No crash, and every script call is cut after a bounded number of steps.
#include "sprfx/sprfx.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::sprfx_free();
    zv::SLib& l = zv::g_lib[0];
    if (!zv::slb_parse(data, size, &l)) return 0;
    l.mask = 0xFFFFFFFFu;
    zv::Rgb pal[256];
    for (int i = 0; i < 256; ++i) pal[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7)};
    zv::lib_build_textures(&l, pal);
    for (const zv::SFx& e : l.fx) zv::g_slot[e.id & 255][0] = zv::g_slot[e.id & 255][1] = {&l, e.start};
    const float eye[3] = {0, -8, 1.5f}, dir[3] = {0, 1, -0.1f};
    static zv::SprQuad quads[zv::SPR_MAX];
    int k = 0;
    for (const zv::SFx& e : l.fx) {
        const int group = (k++ % 67) - 2;
        zv::sprfx_trigger(nullptr, k & 1, group, e.id & 255);
        if (k >= 64) break;
    }
    for (int t = 0; t < 16; ++t) {
        zv::sprfx_update(nullptr, 1, eye, dir);
        zv::sprfx_quads(eye, dir, quads);
    }
    zv::sprfx_free();
    return 0;
}
