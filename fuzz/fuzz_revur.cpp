// A whole fight from fuzzed game files: a moveset header and state list, an animation set (used as both the
// generic and the fighters' own clips), a fighter information file and a part mesh file, each preceded by its
// length (uint32, little-endian), then a few setting bytes. Both fighters are CPU-played for 2,000 ticks.
#include "assets/ani.h"
#include "assets/model.h"
#include "core/bytes.h"
#include "revur/moveset.h"
#include "revur/revur.h"

#include <cstdlib>
#include <vector>

namespace {

struct Blob {
    const uint8_t* d = nullptr;
    size_t n = 0;
};

Blob take(const uint8_t* data, size_t size, size_t* at) {
    uint32_t len = zv::rd32le(data, size, *at);
    *at = *at + 4 < size ? *at + 4 : size;
    Blob b{data + *at, len < size - *at ? len : size - *at};
    *at += b.n;
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t at = 0;
    Blob hdr = take(data, size, &at), ste = take(data, size, &at), ani = take(data, size, &at);
    Blob info = take(data, size, &at), mesh = take(data, size, &at);
    auto flag = [&](size_t k) { return zv::rd8(data, size, at + k); };

    zv::MoveSet ms;
    zv::moveset_load(&ms, hdr.d, hdr.n, ste.d, ste.n);
    zv::AniSet anim;
    bool have_anim = zv::ani_load(ani.d, ani.n, &anim) == 1;
    zv::FighterInfo fi;
    bool have_fi = zv::fighter_info_load(&fi, info.d, info.n) == 1;
    std::vector<zv::Model> parts(32);
    int nparts = zv::model_load_all(mesh.d, mesh.n, parts.data(), 32);

    zv::Revur f{};
    for (int k = 0; k < 2; ++k) {
        zv::Player& p = f.p[k];
        p.cpu = 1;
        p.mesh = nparts > 0 ? parts.data() : nullptr;
        p.nmesh = nparts > 0 ? nparts : 0;
        zv::revur_init_player(&p, &ms, have_anim ? &anim : nullptr, have_anim ? &anim : nullptr,
                              have_fi ? &fi : nullptr);
    }
    zv::revur_set_arena(&f, have_fi ? &fi : nullptr);
    uint8_t bits = flag(0);
    f.dos = bits & 1;
    f.ringouts = (bits >> 1) & 1;
    f.no_floor = (bits >> 2) & 1;
    f.ring_guard = (bits >> 3) & 1;
    f.land_half = (bits >> 4) & 1 ? 5.5f : 0.0f;
    f.p[1].cpu = (bits >> 5) & 1 ? 0 : 1;
    f.ai_level = flag(1) & 7;
    f.round_secs = int(flag(2) & 31) - 1;
    f.start_delay = flag(3) & 63;
    f.input_buffer = flag(4) & 7;
    srand(flag(5));
    zv::revur_reset(&f);
    for (int t = 0; t < 2000; ++t) {
        if (!f.p[1].cpu) f.p[1].in = unsigned(rand()) & 0x3F;
        zv::revur_tick(&f);
        f.nsnd = 0;
        f.nfx = 0;
        zv::player_frame(&f.p[0]);
        zv::revur_head_turn(&f, 1);
    }
    return 0;
}
