// The live sprites: triggers, scripts, emitters, attachments and the per-tick update, in a fixed pool.
#include "revur/revur.h"

#include "core/switches.h"
#include "sprfx/sprfx.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

// The first g_nspr entries are in use. sprfx_update closes gaps by moving entries, so an index or
// pointer does not outlast an update.
Spr g_spr[SPR_MAX];
int g_nspr = 0;
// State of the generator behind rnd_draw; equal starting values and equal draws give equal
// effects.
uint32_t g_rand = 0;

namespace {

enum : int { CMD_SHOW = 1, CMD_JUMP = 2, CMD_END = 3, CMD_EMIT = 4, CMD_ATTACH = 5 };

constexpr float FIX = 1.0f / 65536.0f;

// A 16.16 value of a float, saturated: the data may ask for any size.
int32_t to_fix(float v) {
    float x = v * 65536.0f;
    // Only NaN differs from itself, and converting it to an integer would be undefined.
    if (!(x == x)) return 0;
    // 2147483520 is the largest float below 2^31, so everything that passes this test fits the
    // conversion below.
    if (x >= 2147483520.0f) return INT32_MAX;
    if (x <= -2147483648.0f) return INT32_MIN;
    return int32_t(x);
}

float fx3(const int32_t* v, int k) {
    return float(v[k]) * FIX;
}

// The bones of group g, or null for a group that names none.
const uint8_t* group_bones(int g) {
    if (g < 0 || g > 63 || GROUPS[g][0] == 0) return nullptr;
    return GROUPS[g];
}

// Points closer than 3/65536 have no usable direction and give +x; the negated test sends NaN the
// same way.
void aim_dir(const float from[3], const float to[3], float dir[3]) {
    float d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(len >= 3.0f * FIX)) {
        dir[0] = 1, dir[1] = 0, dir[2] = 0;
        return;
    }
    for (int k = 0; k < 3; ++k) dir[k] = d[k] / len;
}

} // namespace

// Takes 15 bits of the new state and centres them: -16383 to 16384, times 16, is -262128 to
// 262144, about -4 to 4 in 16.16.
int32_t rnd_draw() {
    g_rand = g_rand * 214013u + 2531011u;
    return (int32_t((g_rand >> 16) & 0x7FFF) - 0x3FFF) * 16;
}

// The remainder keeps the draw's sign, so a spread of 50 moves v by at most 49 either way. A zero
// spread draws nothing and leaves g_rand alone.
int32_t rnd(int32_t v, int32_t spread) {
    if (spread == 0) return v;
    return int32_t(uint32_t(v) + uint32_t(rnd_draw() % spread));
}

// Treats v as a row vector, with row 3 of m as the translation. The result goes through r, so v
// and out may be the same array.
void apply_p(const float m[4][3], const float v[3], float out[3]) {
    float r[3];
    for (int k = 0; k < 3; ++k) r[k] = v[0] * m[0][k] + v[1] * m[1][k] + v[2] * m[2][k] + m[3][k];
    out[0] = r[0], out[1] = r[1], out[2] = r[2];
}

void bone_m(const Revur* f, int player, int bone, float m[4][3]) {
    static constexpr float ID[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    if (!f || bone < 0 || bone > 15) {
        std::memcpy(m, ID, sizeof ID);
        return;
    }
    revur_bone(f, player & 1, bone, m);
}

// The third coordinate from revur_place is replaced: fall_depth after a ring-out, otherwise floor
// level 0.
void root_pos(const Revur* f, int player, float out[3]) {
    out[0] = out[1] = out[2] = 0;
    if (!f) return;
    float yaw;
    revur_place(f, player & 1, &out[0], &out[1], &out[2], &yaw);
    out[2] = f->p[player & 1].ringout ? f->fall_depth : 0;
}

// Returns null when the pool is full; callers then stop adding sprites.
Spr* spr_new() {
    if (g_nspr >= SPR_MAX) return nullptr;
    Spr* s = &g_spr[g_nspr++];
    *s = Spr{};
    return s;
}

// Frame 0 means no picture yet, which makes the next run execute commands. Position, motion and
// class stay as the caller set them.
void spr_init(Spr* s, const SLib* lib, int start, int player, int group) {
    s->lib = lib;
    s->pc = start;
    s->frame = 0;
    s->timer = 0;
    s->player = player & 1;
    s->group = group;
}

// Throws c[6] particles from each bone of group c[2], starting at offset c[3..5] in the bone's
// frame. Group -1 means the sprite's own group, without the offset.
void emitter(const Revur* f, Spr* s, const SCmd& c) {
    const int e_index = c[1];
    if (e_index < 0 || e_index >= s->lib->nemit) return;
    const SEmit& e = s->lib->emit[size_t(e_index)];
    float o[3] = {float(c[3]) * FIX, float(c[4]) * FIX, float(c[5]) * FIX};
    int g = c[2];
    if (g == -1) g = s->group, o[0] = o[1] = o[2] = 0;
    const uint8_t* bones = group_bones(g);
    if (!bones) return;
    for (int bi = 1; bi <= bones[0]; ++bi) {
        float m[4][3], origin[3], vel[3] = {0, 0, 0};
        bone_m(f, s->player, bones[bi], m);
        apply_p(m, o, origin);
        switch (e[2]) {
        case 0:
        case 1: {
            float dir[3] = {1, 0, 0};
            // The unsigned cast turns a negative bone number into a huge one, so it fails too and
            // the aim stays at +x.
            if (uint32_t(e[3]) <= 15) {
                float tm[4][3], target[3];
                const float toff[3] = {fx3(e.data(), 4), fx3(e.data(), 5), fx3(e.data(), 6)};
                // Mode 0 aims at a bone of the opponent, mode 1 at one of the same fighter.
                bone_m(f, e[2] == 0 ? s->player ^ 1 : s->player, e[3], tm);
                apply_p(tm, toff, target);
                aim_dir(origin, target, dir);
            }
            for (int k = 0; k < 3; ++k) vel[k] = dir[k] * fx3(e.data(), 7);
            break;
        }
        case 3: {
            const float v[3] = {fx3(e.data(), 3), fx3(e.data(), 4), fx3(e.data(), 5)};
            apply_p(m, v, vel);
            break;
        }
        case 2:
        case 4:
            for (int k = 0; k < 3; ++k) vel[k] = fx3(e.data(), 3 + k);
            break;
        default: break;
        }
        for (int32_t n = 0; n < c[6]; ++n) {
            Spr* p = spr_new();
            if (!p) return;
            p->cls = C_PARTICLE;
            // The order of the draws from here to the end of the loop is part of the result:
            // swapping two would change every particle that follows for the same seed.
            for (int k = 0; k < 3; ++k) p->pos[k] = float(rnd(to_fix(origin[k]), e[1])) * FIX;
            for (int k = 0; k < 3; ++k) p->vel[k] = float(rnd(to_fix(vel[k]), e[8])) * FIX;
            if (e[2] == 4) p->pos[2] = 0;
            p->acc[2] = float(rnd(e[9], e[10])) * FIX;
            p->bounce = rnd(e[11], e[12]);
            p->life = rnd(e[13], e[14]);
            // The value is discarded, but the draw still advances g_rand and so shifts all later
            // ones.
            if (e[16]) rnd_draw();
            spr_init(p, s->lib, e[0], s->player, -1);
        }
    }
}

// Adds one sprite per bone of the group, or for group -2 a single fixed sprite at the fighter's
// root.
void attach(const Revur* f, Spr* s, const SCmd& c) {
    const int start = c[1];
    const float extra = float(c[7]) * FIX;
    if (s->group == -2) {
        Spr* n = spr_new();
        if (!n) return;
        n->cls = C_FIXED;
        root_pos(f, s->player, n->pos);
        n->extra = extra;
        spr_init(n, s->lib, start, s->player, -2);
        return;
    }
    float o[3] = {float(c[3]) * FIX, float(c[4]) * FIX, float(c[5]) * FIX};
    int g = c[2];
    if (g == -1) g = s->group, o[0] = o[1] = o[2] = 0;
    const int kind = c[6];
    const uint8_t* bones = group_bones(g);
    if (g == 16 || !bones || kind < 0 || kind > 4) return;
    for (int bi = 1; bi <= bones[0]; ++bi) {
        Spr* n = spr_new();
        if (!n) return;
        n->cls = kind == 0 ? C_FIXED : kind == 1 ? C_FOLLOW : C_BONE;
        n->euler = kind;
        n->bone = bones[bi];
        std::memcpy(n->off, o, sizeof o);
        float m[4][3];
        bone_m(f, s->player, n->bone, m);
        apply_p(m, o, n->pos);
        n->extra = extra;
        // Groups 0 to 15 each hold just the bone of the same number, so the bone serves as the
        // group, and a nested command with group -1 stays on it.
        spr_init(n, s->lib, start, s->player, n->bone);
    }
}

// Executes commands until a picture has time left, and returns 0 when the script is over. Overrun
// carries into the next picture: at -0.5 a show of 2 leaves 1.5. The step limit stops scripts that
// jump round without showing anything.
int run(const Revur* f, Spr* s, float dt) {
    s->timer -= dt;
    for (int steps = 0; !(s->frame && s->timer >= 0); ++steps) {
        if (steps >= SPR_MAX_STEPS || s->pc < 0 || s->pc >= s->lib->ncmd) return 0;
        const SCmd& c = s->lib->cmd[size_t(s->pc++)];
        switch (c[0]) {
        case CMD_SHOW:
            // Stored one above the picture index, because 0 means no picture.
            s->frame = c[1] + 1;
            std::memcpy(s->m, &c[3], sizeof s->m);
            // The duration is a float whose bits sit in an integer word.
            s->timer += std::bit_cast<float>(c[2]);
            break;
        case CMD_JUMP:
            if (c[2] == -1) s->pc = c[1];
            break;
        // New sprites may join the pool here; it never reallocates, so s stays valid.
        case CMD_EMIT: emitter(f, s, c); break;
        case CMD_ATTACH: attach(f, s, c); break;
        default: return 0; // the end command, and any command this engine does not know
        }
    }
    return s->frame;
}

// Runs the script once on a temporary sprite outside the pool. What lasts is what its commands
// emit or attach before its first picture of non-negative duration ends the run.
void sprfx_trigger(const Revur* f, int player, int group, int id) {
    const SSlot* slot = (id >= 0 && id <= 255) ? &g_slot[id][player & 1] : nullptr;
    if (slot && slot->lib) {
        Spr spawner;
        spr_init(&spawner, slot->lib, slot->start, player, group);
        run(f, &spawner, 0);
    }
    if (sw_value(SW_SPRTRACE)) {
        const char* name = sprfx_name(id, player);
        fprintf(stderr, "sprfx t%d P%d group %d id %d %s -> %d sprites\n", f ? f->round_age : -1,
                (player & 1) + 1, group, id, name ? name : "?", sprfx_count());
    }
}

void sprfx_update(const Revur* f, float dt, const float eye[3], const float dir[3]) {
    (void)eye;
    float cs[3], cu[3], cb[3];
    cam_axes(dir, cs, cu, cb);
    // g_nspr is read afresh each turn, so sprites added by a script in this pass are updated in it
    // as well.
    for (int i = 0; i < g_nspr; ++i) {
        Spr* s = &g_spr[i];
        if (!s->lib) continue;
        if (s->cls == C_FOLLOW) {
            float m[4][3];
            bone_m(f, s->player, s->bone, m);
            std::memcpy(s->pos, m[3], sizeof s->pos);
        } else if (s->cls == C_BONE) {
            // Axis codes for euler_first by attachment kind; attach gives C_BONE sprites only
            // kinds 2 to 4.
            static constexpr int ORDER[5] = {0, 0, 2, 5, 4};
            float m[4][3];
            bone_m(f, s->player, s->bone, m);
            apply_p(m, s->off, s->pos);
            const float r[3][3] = {
                {m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {m[2][0], m[2][1], m[2][2]}};
            float a = euler_first(r, cs, cu, cb, ORDER[s->euler]);
            s->angle = s->euler == 2 ? 3.1408257f - a : a;
        } else if (s->cls == C_PARTICLE && dt != 0) {
            if (s->life != LIFE_UNLIMITED) {
                // Life is 16.16 ticks: 131072 falls to 65536, then 0, and the sprite goes on the
                // third tick, when it drops below zero.
                float left = float(s->life) - 65536.0f * dt;
                s->life = left < -2147483648.0f   ? INT32_MIN
                          : left >= 2147483520.0f ? INT32_MAX
                                                  : int32_t(left);
                if (left < 0) {
                    s->lib = nullptr;
                    continue;
                }
            }
            // For dt = 1 the floor gives 0, so the tick moves by the old velocity alone and
            // acceleration shows from the next.
            const float half = std::floor(dt / 2) * FIX;
            for (int k = 0; k < 3; ++k) {
                s->pos[k] += s->vel[k] * dt + half * s->acc[k] * dt;
                s->vel[k] += s->acc[k] * dt;
            }
            if (s->pos[2] < 0) {
                if (s->bounce == 0) {
                    s->lib = nullptr;
                    continue;
                }
                s->pos[2] = 0;
                // Bounce is the 16.16 share of speed kept: 32768 turns a fall of -2 into a rise of
                // 1.
                s->vel[2] = -(float(s->bounce) * FIX) * s->vel[2];
            }
        }
        if (!run(f, s, dt)) s->lib = nullptr;
    }
    // Dead sprites were only marked by a null lib, so indexes held during the pass; now the
    // survivors move down in order.
    int keep = 0;
    for (int i = 0; i < g_nspr; ++i)
        if (g_spr[i].lib) g_spr[keep++] = g_spr[i];
    g_nspr = keep;
}

// The pointers are cleared as well as the count, so no unused entry still refers to a library.
void sprfx_clear() {
    for (int i = 0; i < g_nspr; ++i) g_spr[i].lib = nullptr;
    g_nspr = 0;
}

int sprfx_count() {
    return g_nspr;
}

} // namespace zv
