// Small fighters for the fight engine's tests: a moveset of 128 simple moves that tests rewrite one by one,
// a generic animation set with a standing, a reaching and a lying pose, and a fight set up around them.
// Everything goes through the game's file formats and the engine's loaders.
#pragma once

#include "revur/revur.h"
#include "revur_formats.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace rvt {

using namespace zv;

using zvforge::AniClipRecord;
using zvforge::AniPose;
using zvforge::Bytes;
using zvforge::FighterRecord;
using zvforge::MoveRecord;
using zvforge::StateRecord;

// Events never match as transitions: their mask asks for held bits that no input has.
inline StateRecord ev(uint8_t op, uint8_t fr, int16_t tgt = 0, uint8_t cond = 0) {
    return {op, fr, 0xFF00, 0xFF00, cond, 0, 0, tgt};
}
inline StateRecord tr(uint16_t val, uint16_t mask, int16_t tgt, uint8_t fr = 255, uint8_t cond = 0,
                      uint8_t minfr = 0, uint8_t ctx = 0, uint8_t op = 0) {
    return {op, fr, val, mask, cond, minfr, ctx, tgt};
}
// A new press of the given buttons: changed and held this tick.
inline StateRecord press(unsigned bits, int16_t tgt, uint8_t minfr = 0) {
    uint16_t k = uint16_t(bits | bits << 8);
    return tr(k, k, tgt, 255, 0, minfr);
}
inline StateRecord end_rec(uint8_t fr, int16_t tgt, uint8_t op = 0, uint8_t cond = 0) {
    return {op, fr, 0, 0, cond, 0, 0, tgt};
}

constexpr float U = 203.0f / 32768.0f;
inline uint8_t off(float world) {
    return uint8_t(int8_t(std::lround(world / U)));
}

// Joint heights above the root (0.7 up) of the standing pose, and sideways offsets.
constexpr float STAND_Z[16] = {0.3f,  -0.7f, -0.35f, 0.2f, 0.3f, 0.5f, 0.55f, 0.0f,
                               -0.1f, -0.7f, -0.35f, 0.2f, 0.3f, 0.5f, 0.6f,  0.7f};
constexpr float STAND_X[16] = {0, -0.15f, -0.15f, -0.2f, -0.25f, -0.2f, 0, 0,
                               0, 0.15f,  0.15f,  0.2f,  0.25f,  0.2f,  0, 0};

inline AniPose pose(float root_up, const float z[16], const float x[16], float reach = 0,
                    int reach_part = -1) {
    AniPose p;
    p.root = {0, int32_t(std::lround(root_up / U)), 0};
    for (int b = 0; b < 16; ++b) {
        float y = b == reach_part ? -reach : 0.0f; // forward is local -y
        p.bone[size_t(b)] = {255, 255, 255, off(x[b]), off(z[b]), off(y)};
    }
    return p;
}

inline AniPose stand_pose() {
    return pose(0.7f, STAND_Z, STAND_X);
}

// Clip 0 "stand" (30 frames), clip 1 "reach" (20 frames, part 4 swings forward to 0.75 by frame 10),
// clip 2 "lie" (10 frames, everything near the floor), clip 3 "step" (10 frames, root moving forward 0.074
// per frame), clip 4 "side" (10 frames, the root 0.3 to the fighter's side).
inline Bytes generic_ani() {
    AniClipRecord stand{"stand", std::vector<AniPose>(30, stand_pose())};
    AniClipRecord reach{"reach", {}};
    for (int k = 0; k < 20; ++k)
        reach.frames.push_back(pose(0.7f, STAND_Z, STAND_X, 0.075f * float(k < 10 ? k : 10), 4));
    float lie_z[16];
    for (float& v : lie_z) v = 0.1f;
    AniClipRecord lie{"lie", std::vector<AniPose>(10, pose(0.0f, lie_z, STAND_X))};
    AniClipRecord step{"step", {}};
    for (int k = 0; k < 10; ++k) {
        AniPose p = stand_pose();
        p.root[2] = -12 * k; // forward along the line
        step.frames.push_back(p);
    }
    AniPose aside = stand_pose();
    aside.root[0] = int32_t(std::lround(0.3f / U));
    AniClipRecord side{"side", std::vector<AniPose>(10, aside)};
    return zvforge::ani_set_file({stand, reach, lie, step, side});
}

struct MovesBuilder {
    std::vector<MoveRecord> moves;
    std::vector<StateRecord> recs;

    explicit MovesBuilder(int n = 128) {
        for (int m = 0; m < n; ++m) {
            char name[24];
            snprintf(name, sizeof name, "m%d", m);
            set(m, {ev(0, 0), end_rec(255, 0)}).name = name;
        }
    }
    // Gives move m a fresh state list at the end of the array; clip 0 unless changed.
    MoveRecord& set(int m, const std::vector<StateRecord>& list) {
        if (size_t(m) >= moves.size()) moves.resize(size_t(m) + 1);
        MoveRecord& mr = moves[size_t(m)];
        if (mr.name.empty()) mr.name = "m" + std::to_string(m);
        mr.clip = 0;
        mr.state = uint16_t(recs.size());
        recs.insert(recs.end(), list.begin(), list.end());
        return mr;
    }
    Bytes header() const { return zvforge::moveset_header_file(moves); }
    Bytes states() const { return zvforge::moveset_state_file(recs); }
};

// Two fighters sharing one moveset and the generic animations, in a fresh round.
struct Fight {
    zv::MoveSet ms[2];
    zv::AniSet generic;
    zv::AniSet own[2];
    zv::FighterInfo fi[2];
    zv::Revur f{};

    Fight() {
        Bytes g = generic_ani();
        zv::ani_load(g.data(), g.size(), &generic);
        for (auto& o : own) zv::ani_load(g.data(), g.size(), &o);
    }
    Fight(const Fight&) = delete;

    void load(const MovesBuilder& a, const MovesBuilder& b, bool with_info = false) {
        const MovesBuilder* mb[2] = {&a, &b};
        for (int k = 0; k < 2; ++k) {
            Bytes h = mb[k]->header(), s = mb[k]->states();
            zv::moveset_load(&ms[k], h.data(), h.size(), s.data(), s.size());
            zv::revur_init_player(&f.p[k], &ms[k], &own[k], &generic, with_info ? &fi[k] : nullptr);
        }
        zv::revur_set_arena(&f, nullptr);
    }
    void load(const MovesBuilder& both, bool with_info = false) { load(both, both, with_info); }

    void start() {
        zv::revur_reset(&f);
        f.nsnd = 0;
        f.nfx = 0;
    }
    void tick(int n = 1) {
        for (int k = 0; k < n; ++k) {
            zv::revur_tick(&f);
            f.nsnd = 0;
            f.nfx = 0;
        }
    }
    zv::Player& p(int i) { return f.p[i]; }
};

} // namespace rvt
