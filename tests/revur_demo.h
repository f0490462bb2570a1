// A small but complete fighter for whole-fight tests, benchmarks and fuzz seeds: stance, jab, kick, walks,
// jump, turn, guard, a throw, hit reactions, knock-down, knock-out, ring-out falls and poses, with AI bytes
// so that the CPU opponent plays it. Also part meshes and an archive holding two such fighters.
#pragma once

#include "revur_fixture.h"

#include <map>

namespace rvt {

// Every number lies under the 128 moves that MovesBuilder creates by default and clear of the
// reaction numbers 11 to 79, so giving one of these moves a list replaces a placeholder.
enum DemoMove : int {
    D_JAB = 100,
    D_KICK = 101,
    D_WALK = 102,
    D_BACK = 103,
    D_TURN = 120,
    D_GUARD = 121,
    D_JUMP = 122,
    D_THROW = 123,
    D_THROWING = 124,
    D_CARRIED = 125,
    D_GETUP = 126,
};

// Each set call appends its records to one shared array and stores where they begin. Finish with
// the reference it returns before calling set again, since a move number past the end resizes the
// vector it points into.
inline MovesBuilder demo_moves() {
    MovesBuilder mb;
    // Turns a braced list into the 8-byte array; a short list is filled up with zeros, so {0x03}
    // means 3 and seven zeros.
    auto ai = [](std::array<uint8_t, 8> a) { return a; };
    // The high byte is the held buttons, the low byte the newly pressed ones. These three ask only
    // for holding, so guard, walk and back can start again on later ticks without a new press.
    const uint16_t fwd = IN_FWD << 8, back = IN_BACK << 8, down = IN_DOWN << 8;
    // The turn has mask 0 and so needs no button. The throw's 0x3030 is what press would build for
    // the bits 0x30: both buttons changed and held.
    mb.set(0, {ev(0, 0), tr(0, 0, D_TURN, 255, 0, 0, 0x22), press(IN_PUNCH, D_JAB), press(IN_KICK, D_KICK),
               tr(uint16_t(0x1010 | 0x2020), uint16_t(0x1010 | 0x2020), D_THROW, 255, 0, 0, 0x11),
               press(IN_UP, D_JUMP), tr(down, down, D_GUARD), tr(fwd, fwd, D_WALK), tr(back, back, D_BACK),
               end_rec(255, 0)})
        .name = "stance";
    // Clip 1 has 20 frames, so the end record at 19 sits on its last one; the record at frame 10
    // is where the arm first reaches its full 0.75.
    MoveRecord& jab = mb.set(D_JAB, {ev(0, 0), ev(8, 7), ev(0, 9), ev(6, 10, 0, 0x40), end_rec(19, 0)});
    jab.name = "jab";
    jab.clip = 1;
    jab.limbs = 4;
    jab.ai = ai({0x01, 10, 40, 30, 20, 10, 0x08, 0});
    MoveRecord& kick = mb.set(D_KICK, {ev(0, 0), ev(12, 8, 0, 0x80), end_rec(19, 0)});
    kick.name = "kick";
    kick.clip = 1;
    kick.limbs = 23;
    kick.stance = 0x40;
    kick.cls = 1;
    kick.ai = ai({0x41, 5, 20, 40, 40, 30, 0x41, 6});
    MoveRecord& walk = mb.set(D_WALK, {ev(0, 0), end_rec(9, 0)});
    walk.name = "walk";
    walk.clip = 3;
    walk.ai = ai({0x00, 50, 5, 0, 0, 0, 0, 0});
    // Clip 0 keeps the root still, so unlike the walk's clip 3 nothing in the animation carries
    // the fighter backwards.
    MoveRecord& back_m = mb.set(D_BACK, {ev(215, 0), end_rec(10, 0)});
    back_m.name = "back";
    back_m.ai = ai({0x0C, 3, 3, 3, 3, 3, 0, 0});
    mb.set(D_TURN, {ev(0, 0), end_rec(3, 0, 0, 10)}).name = "turn";
    mb.moves[D_TURN].ai = ai({0x03});
    MoveRecord& guard = mb.set(D_GUARD, {ev(0, 0), ev(255, 12), end_rec(14, 0)});
    guard.name = "guard";
    guard.ai = ai({0x42});
    MoveRecord& jump = mb.set(D_JUMP, {ev(209, 0), end_rec(255, 0, 201)});
    jump.name = "jump";
    jump.ai = ai({0x00, 8, 0, 0, 0, 0, 0, 0});
    // The record naming D_CARRIED has the same 0xFF00 value and mask as an event, so no button
    // input can take it.
    MoveRecord& thr =
        mb.set(D_THROW, {ev(0, 0), ev(0, 4, D_THROWING, 8), tr(0xFF00, 0xFF00, D_CARRIED), end_rec(12, 0)});
    thr.name = "throw";
    thr.clip = 1;
    thr.ai = ai({0x01, 0, 0, 0, 50, 50, 0, 0});
    mb.set(D_THROWING, {ev(0, 0), ev(232, 2, 128), end_rec(20, 0)}).name = "throwing";
    MoveRecord& car = mb.set(D_CARRIED, {ev(0, 0), ev(110, 5), end_rec(9, D_GETUP, 203)});
    car.name = "carried";
    car.stance = 8;
    car.clip = 2;
    MoveRecord& up = mb.set(D_GETUP, {ev(0, 0), end_rec(9, 0)});
    up.name = "getup";
    up.stance = 7;
    up.clip = 2;
    for (int m : {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 42, 52, 54, 79})
        mb.set(m, {ev(0, 0), end_rec(10, 0)}).name = "react" + std::to_string(m);
    mb.set(MOVE_BLOCK, {ev(255, 0), end_rec(8, 0)}).name = "block";
    // The casts give the list one element type. MOVE_STUN_DOWN leads on to D_GETUP and from there
    // to the stance, while the others name themselves as target and stay down: move 6 ends in move
    // 6.
    for (int m : {int(MOVE_STUN_DOWN), 6, 7, 9, 10, int(MOVE_KO_FALL)}) {
        MoveRecord& d = mb.set(m, {ev(0, 0), end_rec(9, m == MOVE_STUN_DOWN ? D_GETUP : m)});
        d.clip = 2;
        d.stance = 7;
        d.name = "down" + std::to_string(m);
    }
    mb.set(1, {ev(0, 0), end_rec(255, 1)}).name = "win";
    mb.set(2, {ev(0, 0), end_rec(255, 2)}).name = "lose";
    return mb;
}

// Only the name differs between the two demo fighters; fields not set here keep the defaults of
// FighterRecord.
inline FighterRecord demo_info(const std::string& name) {
    FighterRecord r;
    r.name = name;
    r.arena = "demo";
    r.fall_depth_fx = -65536;
    r.ring_half = 5.04f;
    r.stun_k = 0.5f;
    r.stun_decay = 0.3f;
    r.mash = {10, 10, 10};
    r.jump_v = 0.7f;
    r.jump_g = -1.4f;
    r.jump_s = 8.0f;
    r.body_r = {0.3f, 0.35f, 0.3f, 0.4f};
    r.part_r.fill(36);
    return r;
}

// Part meshes: a box of `per_axis`^3 points, 0.16 across, around each joint; the pelvis also has a low flap
// that the floor contact ignores.
inline std::vector<zv::Model> demo_parts(int per_axis) {
    std::vector<zv::Model> parts(16);
    for (int k = 0; k < 16; ++k) {
        zv::Model& m = parts[size_t(k)];
        snprintf(m.name, sizeof m.name, "part%d", k);
        for (int a = 0; a < per_axis; ++a)
            for (int b = 0; b < per_axis; ++b)
                for (int c = 0; c < per_axis; ++c) {
                    // Spacing that puts the last point at +0.08: with 3 per axis it is 0.08,
                    // giving -0.08, 0 and 0.08. One per axis would divide by zero, so it gets 0
                    // and a single point in the corner at -0.08.
                    float s = per_axis > 1 ? 0.16f / float(per_axis - 1) : 0;
                    m.verts.push_back({-0.08f + s * float(a), -0.08f + s * float(b), -0.08f + s * float(c)});
                }
        if (k == 7) m.verts.push_back({0, -0.2f, -0.5f});
    }
    return parts;
}

// An archive image: the file count, 84-byte directory records (offset, 80-byte name), then the files.
inline Bytes pac_of(const std::map<std::string, Bytes>& files) {
    zvforge::ByteWriter w;
    w.u32le(uint32_t(files.size()));
    // Offsets count from the start of the image, so the first file begins behind the whole
    // directory: with two files at 4 + 2 * 84 = 172.
    uint32_t at = 4 + 84 * uint32_t(files.size());
    for (const auto& [name, bytes] : files) {
        w.u32le(at).fixed(name, 80);
        at += uint32_t(bytes.size());
    }
    // Walks the same map in the same order as the directory loop; the offsets written there are
    // right only because of that.
    for (const auto& [name, bytes] : files) w.bytes(bytes);
    return w.b;
}

inline std::map<std::string, Bytes> demo_files() {
    // The header's state indices point into the state file, so both must come from the same
    // builder.
    MovesBuilder mb = demo_moves();
    std::map<std::string, Bytes> files;
    files["revur/fighters/f0.ani"] = generic_ani();
    for (int id : {1, 2}) {
        std::string n = std::to_string(id);
        files["revur/moves/f" + n + ".hdr"] = mb.header();
        files["revur/moves/f" + n + ".ste"] = mb.states();
        files["revur/fighters/f" + n + ".ani"] = generic_ani();
        files["revur/fighters/fi" + n + ".cmp"] = zvforge::fighter_info_file(demo_info("demo" + n));
    }
    return files;
}

} // namespace rvt
