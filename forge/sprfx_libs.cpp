// The sprite effect libraries ("revur/sfx/*.slb"): hit sparks and guard flashes, dust and the knock-down
// thud in the generic library, the teleport column, one ambient effect per arena and one special-move flash
// per fighter. Pictures are drawn here in the Vektra palettes' fixed colours and shade banks.
#include "arena_look.h"
#include "byte_writer.h"
#include "content.h"
#include "effect_ids.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace zvforge {

namespace {

// Fixed colours of the Vektra palettes.
enum : uint8_t {
    WHITE = 1,
    YELLOW = 2,
    ORANGE = 3,
    RED = 4,
    DARK_RED = 5,
    BLUE = 6,
    LIGHT_BLUE = 7,
    GREY = 8
};

constexpr int32_t ONE = 65536;
constexpr int32_t fix(float v) {
    return int32_t(v * 65536.0f);
}

struct Pic {
    int w = 0, h = 0;
    Bytes px; // rows top to bottom
    bool bottom_up = false;
};

// Run-length packing: runs repeat one byte, literals copy bytes; every byte is stored plus one.
Bytes slb_pack(const Bytes& in) {
    ByteWriter w;
    size_t i = 0;
    while (i < in.size()) {
        size_t run = 1;
        while (i + run < in.size() && run < 128 && in[i + run] == in[i]) ++run;
        if (run >= 2 || i + 1 == in.size()) {
            w.u8(uint8_t(int8_t(int(run) - 2))).u8(uint8_t(in[i] + 1));
            i += run;
            continue;
        }
        size_t lit = 1;
        while (i + lit < in.size() && lit < 128 &&
               !(i + lit + 1 < in.size() && in[i + lit] == in[i + lit + 1]))
            ++lit;
        if (lit == 1) {
            w.u8(0xFF).u8(uint8_t(in[i] + 1)); // a run of one
        } else {
            w.u8(uint8_t(int8_t(-int(lit))));
            for (size_t k = 0; k < lit; ++k) w.u8(uint8_t(in[i + k] + 1));
        }
        i += lit;
    }
    w.u8(127);
    return w.b;
}

struct Lib {
    std::vector<std::array<int32_t, 9>> cmd;
    std::vector<std::array<int32_t, 17>> emit;
    struct Fx {
        int id, start;
        std::string name;
    };
    std::vector<Fx> fx;
    std::vector<Pic> pix;

    int here() const { return int(cmd.size()); }
    int pic(Pic p) {
        pix.push_back(std::move(p));
        return int(pix.size()) - 1;
    }
    // Shows picture p centred on the sprite, size × size world units, for the given ticks.
    void show(int p, float ticks, float size) {
        cmd.push_back({1, p, std::bit_cast<int32_t>(ticks), fix(size), 0, 0, fix(size), fix(-size / 2),
                       fix(-size / 2)});
    }
    void jump(int to) { cmd.push_back({2, to, -1, 0, 0, 0, 0, 0, 0}); }
    void end() { cmd.push_back({3, 0, 0, 0, 0, 0, 0, 0, 0}); }
    void fire(int e, int group, int count, float oz = 0) {
        cmd.push_back({4, e, group, 0, 0, fix(oz), count, 0, 0});
    }
    void attach(int start, int group, int kind, float extra, float ox = 0, float oy = 0, float oz = 0) {
        cmd.push_back({5, start, group, fix(ox), fix(oy), fix(oz), kind, fix(extra), 0});
    }
    int emitter(std::array<int32_t, 17> e) {
        emit.push_back(e);
        return int(emit.size()) - 1;
    }
    void name(int id, int start, const std::string& n) { fx.push_back({id, start, n}); }

    Bytes bytes() const {
        ByteWriter w;
        w.u32le(1).u32le(uint32_t(pix.size()));
        w.u32le(uint32_t(cmd.size())).u32le(36);
        for (const auto& c : cmd)
            for (int32_t v : c) w.u32le(uint32_t(v));
        w.u32le(uint32_t(emit.size())).u32le(68);
        for (const auto& e : emit)
            for (int32_t v : e) w.u32le(uint32_t(v));
        w.u32le(uint32_t(fx.size())).u32le(32);
        for (const Fx& f : fx) w.u32le(uint32_t(f.id)).u32le(uint32_t(f.start)).fixed(f.name, 24);
        for (const Pic& p : pix) {
            Bytes block(p.px.size());
            for (int k = 0; k < p.h; ++k) {
                int at = p.bottom_up ? p.h - 1 - k : k;
                std::copy_n(p.px.begin() + k * p.w, p.w, block.begin() + at * p.w);
            }
            Bytes packed = slb_pack(block);
            w.u16le(uint16_t(int16_t(p.bottom_up ? -p.w : p.w))).fixed("", 6);
            w.u16le(uint16_t(p.w)).u16le(uint16_t(p.h)).fixed("", 4);
            w.u32le(uint32_t(packed.size())).u32le(uint32_t(block.size()));
            w.bytes(packed);
        }
        return w.b;
    }
};

// A picture drawn by a function of the centred coordinates (−1 to 1) returning a palette index.
template <class F> Pic draw(int size, F shade, bool bottom_up = false) {
    Pic p;
    p.w = p.h = size;
    p.bottom_up = bottom_up;
    p.px.resize(size_t(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = (2.0f * x + 1) / size - 1, fy = 1 - (2.0f * y + 1) / size;
            p.px[size_t(y) * size + x] = shade(fx, fy);
        }
    return p;
}

// A star of n rays; bigger t makes the rays longer.
Pic star(int rays, float t, uint8_t core, uint8_t edge) {
    return draw(32, [=](float x, float y) -> uint8_t {
        float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
        float ray = std::pow(std::fabs(std::cos(a * rays / 2.0f)), 6.0f);
        float reach = 0.25f + t * ray;
        if (r < 0.22f) return core;
        return r < reach ? edge : 0;
    });
}

Pic ring(float radius, uint8_t colour, uint8_t inner) {
    return draw(32, [=](float x, float y) -> uint8_t {
        float r = std::sqrt(x * x + y * y);
        if (std::fabs(r - radius) < 0.12f) return colour;
        return r < radius - 0.12f && inner ? inner : 0;
    });
}

Pic puff(float radius, uint8_t colour, uint8_t rim) {
    return draw(
        16,
        [=](float x, float y) -> uint8_t {
            float r = std::sqrt(x * x + y * y) + 0.1f * std::sin(7 * std::atan2(y, x));
            if (r < radius - 0.2f) return colour;
            return r < radius ? rim : 0;
        },
        true);
}

Pic dot(uint8_t colour) {
    return draw(8, [=](float x, float y) -> uint8_t { return x * x + y * y < 0.8f ? colour : 0; });
}

// A narrow vertical streak, for columns and trails.
Pic streak(float width, uint8_t core, uint8_t edge) {
    return draw(
        32,
        [=](float x, float y) -> uint8_t {
            float taper = width * (1 - 0.5f * std::fabs(y));
            if (std::fabs(x) < taper * 0.4f) return core;
            return std::fabs(x) < taper ? edge : 0;
        },
        true);
}

// A particle that shows a dot and loops until its life runs out or it settles on the floor.
int particle_script(Lib& l, int pic, float size) {
    int at = l.here();
    l.show(pic, 1, size);
    l.jump(at);
    return at;
}

// Emitter fields: e0 script, e1 spread, e2 type, e3 bone/vx, e4, e5, e6, e7 speed, e8 velocity spread,
// e9 gravity, e10 gravity spread, e11 bounce, e12 bounce spread, e13 life, e14 life spread, e15, e16.
std::array<int32_t, 17> falling(int script, float vz, float spread, float life) {
    return {script,       fix(0.05f),  2,          0,          0,         fix(vz),       0, 0, fix(spread),
            fix(-0.012f), fix(0.003f), fix(0.45f), fix(0.15f), fix(life), fix(life / 3), 0, 0};
}

Bytes generic_lib() {
    Lib l;
    const int spark_dot = l.pic(dot(YELLOW)), guard_dot = l.pic(dot(LIGHT_BLUE));
    const int dust_pic = l.pic(puff(0.9f, GREY, 9)), dust_small = l.pic(puff(0.6f, GREY, 9));
    const int spark[3] = {l.pic(star(4, 0.4f, WHITE, YELLOW)), l.pic(star(6, 0.7f, WHITE, ORANGE)),
                          l.pic(star(8, 0.6f, YELLOW, RED))};
    const int guard[3] = {l.pic(ring(0.35f, LIGHT_BLUE, WHITE)), l.pic(ring(0.6f, BLUE, 0)),
                          l.pic(ring(0.85f, BLUE, 0))};
    const int thud_pic = l.pic(ring(0.8f, DARK_RED, 0));

    const int spark_p = particle_script(l, spark_dot, 0.05f);
    const int guard_p = particle_script(l, guard_dot, 0.05f);
    const int dust_p = l.here();
    l.show(dust_small, 3, 0.25f), l.show(dust_pic, 4, 0.35f), l.jump(dust_p);

    const int spark_anim = l.here();
    l.show(spark[0], 1, 0.35f), l.show(spark[1], 1, 0.45f), l.show(spark[2], 2, 0.4f), l.end();
    const int guard_anim = l.here();
    l.show(guard[0], 1, 0.3f), l.show(guard[1], 2, 0.4f), l.show(guard[2], 2, 0.5f), l.end();
    const int thud_anim = l.here();
    l.show(thud_pic, 2, 0.6f), l.show(dust_pic, 4, 0.9f), l.end();

    // Sparks fly out and fall, bouncing on the floor until their life runs out.
    const int e_spark = l.emitter(falling(spark_p, 0.06f, 0.04f, 40));
    const int e_guard = l.emitter(falling(guard_p, 0.03f, 0.025f, 18));
    // Dust stays on the floor and drifts; it dies when its life runs out.
    const int e_dust = l.emitter({dust_p, fix(0.15f), 4, 0, 0, fix(0.004f), 0, 0, fix(0.01f), 0, 0, ONE / 4,
                                  0, fix(20), fix(6), 0, 0});

    static const char* const DIRS[4] = {"high", "mid", "low", "back"};
    for (int d = 0; d < 4; ++d) {
        int at = l.here();
        l.attach(guard_anim, -1, 1, 0.2f);
        l.fire(e_guard, -1, 4 + d);
        l.end();
        l.name(19 + d, at, std::string("guard flash ") + DIRS[d]);
    }
    for (int d = 0; d < 4; ++d) {
        int at = l.here();
        l.attach(spark_anim, -1, 0, 0.3f);
        l.fire(e_spark, -1, 8 + 2 * d);
        l.end();
        l.name(23 + d, at, std::string("hit spark ") + DIRS[d]);
    }
    int at = l.here();
    l.fire(e_dust, 52, 3), l.end();
    l.name(30, at, "dust");
    at = l.here();
    l.attach(thud_anim, 0, 0, 0.4f), l.fire(e_dust, 43, 2), l.end();
    l.name(31, at, "knock-down thud");
    return l.bytes();
}

Bytes teleport_lib() {
    Lib l;
    const int col[3] = {l.pic(streak(0.35f, WHITE, LIGHT_BLUE)), l.pic(streak(0.6f, LIGHT_BLUE, BLUE)),
                        l.pic(streak(0.9f, BLUE, 0))};
    const int glint = l.pic(dot(WHITE));
    const int glint_p = particle_script(l, glint, 0.06f);
    const int column = l.here();
    for (int k = 0; k < 3; ++k) l.show(col[0], 2, 2.4f), l.show(col[1], 2, 2.4f), l.show(col[2], 2, 2.4f);
    l.end();
    // Glints rise from the floor under the fighter and vanish.
    const int e_glint = l.emitter({glint_p, fix(0.3f), 4, 0, 0, fix(0.05f), 0, 0, fix(0.015f), fix(0.001f), 0,
                                   0, 0, fix(25), fix(8), 0, 1});
    // The glint spawner shows nothing: it fires once from the root bone, onto the floor, and ends.
    const int glints = l.here();
    l.fire(e_glint, 0, 12), l.end();
    int at = l.here();
    l.attach(column, -2, 0, 0.1f); // the ground spawner: one column at the fighter's place
    l.attach(glints, -2, 0, 0);
    l.end();
    l.name(45, at, "teleport in");
    return l.bytes();
}

Bytes arena_lib(int arena) {
    Lib l;
    const ArenaLook& look = ARENA_LOOKS[arena];
    const uint8_t tone = bank_index(false, look.floor_bank, 12);
    const int mote = l.pic(dot(tone)), flare = l.pic(star(4 + arena % 3, 0.5f, WHITE, tone));
    const int mote_p = particle_script(l, mote, 0.04f);
    const int flare_anim = l.here();
    l.show(flare, 3, 0.5f), l.show(flare, 3, 0.3f), l.end();
    // Motes drift up with unlimited life and fall back until they settle: bounce 0 ends them on the floor.
    const int e_mote = l.emitter(
        {mote_p, fix(1.5f), 2, 0, 0, fix(0.02f), 0, 0, fix(0.01f), fix(-0.0006f), 0, 0, 0, -65536, 0, 0, 0});
    int at = l.here();
    l.fire(e_mote, 63, 1), l.end();
    l.name(60, at, std::string(look.name) + " motes");
    at = l.here();
    l.attach(flare_anim, 7, 0, 0.2f), l.end();
    l.name(61, at, std::string(look.name) + " flare");
    return l.bytes();
}

Bytes fighter_lib(int id) {
    Lib l;
    static constexpr uint8_t TONES[4] = {ORANGE, LIGHT_BLUE, RED, YELLOW};
    const uint8_t tone = TONES[id % 4];
    const int trail = l.pic(streak(0.5f, WHITE, tone)), burst = l.pic(star(6, 0.8f, WHITE, tone));
    const int bolt = l.pic(dot(tone));
    const int trail_anim = l.here();
    l.show(trail, 2, 0.4f), l.show(trail, 2, 0.3f), l.show(trail, 2, 0.2f), l.end();
    const int burst_anim = l.here();
    l.show(burst, 2, 0.5f), l.show(burst, 2, 0.7f), l.end();
    const int bolt_p = particle_script(l, bolt, 0.07f);
    // Bolts fly at the opponent's chest and drop when they run out of life.
    const int e_bolt = l.emitter({bolt_p, fix(0.03f), 0, 7, 0, 0, 0, fix(0.12f), fix(0.01f), fix(-0.002f), 0,
                                  fix(0.3f), 0, fix(16), fix(4), 0, 0});
    int at = l.here();
    l.attach(burst_anim, -1, 1, 0.25f);
    // A trail that turns with the palm (bone 11, where the moves request the flash), a little along it.
    l.attach(trail_anim, 11, 2 + id % 3, 0.1f, 0, 0, 0.1f);
    l.fire(e_bolt, -1, 3);
    l.end();
    l.name(FX_SPECIAL + id, at, "special flash");
    return l.bytes();
}

} // namespace

void forge_sprfx(DataSet& ds) {
    static const char* const FIGHTERS[11] = {"drubal", "vessa",  "ostrik", "tamrow", "nimsa", "quellin",
                                             "barrad", "torvex", "hulmar", "ilvane", "gashek"};
    ds.add("revur/sfx/generic.slb", generic_lib(), VEKTRA);
    ds.add("revur/sfx/teleport.slb", teleport_lib(), VEKTRA);
    for (int a = 0; a < ARENAS; ++a) {
        char name[40];
        snprintf(name, sizeof name, "revur/sfx/arena%02d.slb", a);
        ds.add(name, arena_lib(a), VEKTRA);
    }
    for (int f = 0; f < 11; ++f)
        ds.add(std::string("revur/sfx/") + FIGHTERS[f] + ".slb", fighter_lib(f + 1), VEKTRA);
}

} // namespace zvforge
