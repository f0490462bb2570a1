// Fighter and arena information ("revur/fighters/fi%d.cmp"): one record per number 0 to 12 that holds
// fighter n's physical constants and arena n's ring size, fall depth and floor part animation.
#include "arena_look.h"
#include "content.h"
#include "fighter_body.h"
#include "formats.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace zvforge {

namespace {

constexpr int RECORD = 324;

// Half sizes of the sixteen parts' hit boxes, in 1/256 units.
constexpr uint8_t PART_R[16] = {22, 20, 22, 22, 20, 27, 43, 38, 22, 20, 22, 22, 20, 27, 31, 26};

struct Record {
    Bytes b = Bytes(RECORD, 0);
    void text(size_t at, const std::string& s) {
        for (size_t i = 0; i < 15 && i < s.size(); ++i) b[at + i] = uint8_t(s[i]);
    }
    void i32(size_t at, int32_t v) {
        for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(uint32_t(v) >> (8 * k));
    }
    void f32(size_t at, float v) { i32(at, std::bit_cast<int32_t>(v)); }
};

Bytes info_record(int n) {
    const int arena = n < ARENAS ? n : 6;
    const ArenaLook& a = ARENA_LOOKS[arena];
    const FighterLook& f = LOOKS[size_t(n >= 1 && n <= FIGHTERS ? n : 1)];
    Record r;
    r.text(0, n >= 1 && n <= FIGHTERS ? f.name : "arena");
    r.text(16, a.name);
    r.i32(76, int32_t(std::lround(a.fall_depth * 65536)));
    r.f32(84, a.ring_half);
    // Heavier builds take less stun per point of damage and shake it off faster.
    r.f32(88, 2.2f - 0.6f * (f.bulk - 0.8f));
    r.f32(92, 0.012f + 0.008f * (f.bulk - 0.8f));
    r.i32(96, 8);
    r.i32(100, 12);
    r.i32(104, 16);
    r.f32(108, 0.7f + 0.05f * float(n % 3));
    r.f32(112, -1.4f);
    r.f32(116, 8.0f - 0.5f * (f.bulk - 1.0f));
    const float body[4] = {0.3f, 0.26f, 0.34f, 0.32f};
    for (int c = 0; c < 4; ++c) r.f32(120 + 4 * size_t(c), body[c] * (0.85f + 0.15f * f.bulk));
    // body_r[4] and [5] share their bytes with the part sizes below.
    for (int p = 0; p < 16; ++p) r.b[136 + size_t(p)] = uint8_t(float(PART_R[p]) * (0.9f + 0.1f * f.bulk));
    if (a.animated) {
        // Slots 16 and 17 drive the last two floor meshes: a turning ornament and a bobbing lantern.
        r.b[160 + 16] = 5;
        r.f32(180 + 4 * 16, 1.0f);
        r.f32(252 + 4 * 16, 360.0f);
        r.b[160 + 17] = 2;
        r.f32(180 + 4 * 17, 0.004f);
        r.f32(252 + 4 * 17, 0.5f);
    }
    return r.b;
}

} // namespace

void forge_fighter_info(DataSet& ds) {
    for (int n = 0; n <= FIGHTERS; ++n) {
        char name[40];
        snprintf(name, sizeof name, "revur/fighters/fi%d.cmp", n);
        // The record is stored one higher in every byte in both editions.
        ds.add(name, cmp_encode(info_record(n), true));
    }
}

} // namespace zvforge
