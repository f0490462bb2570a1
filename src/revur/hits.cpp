// Strike tests, damage and hit reactions, under the port rules and the DOS-accurate rules.
#include "revur/revur.h"

#include "core/switches.h"
#include "revur/tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

constexpr float DEFAULT_PART_R = 0.14f;
constexpr float DEFAULT_STUN_K = 3.0f;
// stun_decay caps the meter at 64, so from there a hit must add more than 11 before the next
// decay: damage 4 at the default factor 3 gives 76.
constexpr float STUN_KNOCKDOWN = 75.0f;

int level_of(const Revur* f) {
    return std::clamp(f->ai_level, 0, 7);
}

int attack_class(const Player* p) {
    return (cur_stance(p) >> 6) & 3;
}

void trace_boxes(const Revur* f, int i, const HitBox& a, int limbs) {
    const Player& P = f->p[i];
    fprintf(stderr, "CHECK P%d %s fr %d limbs %d box x %.2f..%.2f y %.2f..%.2f z %.2f..%.2f\n", i + 1,
            player_move_name(&P), P.frame, limbs, a.mn[0], a.mx[0], a.mn[1], a.mx[1], a.mn[2], a.mx[2]);
    for (int side = 0; side < 2; ++side) {
        int who = side == 0 ? i : i ^ 1;
        for (int part = 0; part < 16; ++part) {
            HitBox b;
            part_box(f, who, part, &b);
            float r = f->p[who].fi ? f->p[who].fi->part_r[part] : DEFAULT_PART_R;
            fprintf(stderr, "  %c%d (%.2f,%.2f,%.2f) r %.2f", side == 0 ? 'A' : 'V', part, b.c[0], b.c[1],
                    b.c[2], r);
            if (part % 4 == 3) fprintf(stderr, "\n");
        }
    }
}

// Records the hit without touching the victim; resolve_hit applies it. Until then the pending flag
// makes hit_test refuse further hits by this attacker.
void register_hit(Revur* f, int i, int damage, int dir, int zone, int part) {
    f->hit_damage[i] = damage;
    f->hit_pending[i] = 1;
    f->hit_dir[i] = dir & 3;
    f->hit_zone[i] = zone;
    f->hit_part[i] = part;
}

// Moves the victim away from the attacker along the line, more for the stronger directions.
void push_apart(Revur* f, int i) {
    // Direction 3 gives no push; 0, 1 and 2 give 0.1, 0.2 and 0.3.
    int dir = f->hit_dir[i];
    if (dir < 0 || dir > 2) return;
    Player& o = f->p[i ^ 1];
    float away = o.s - f->p[i].s < 0 ? -1.0f : 1.0f;
    o.s += away * float(dir + 1) * 0.1f;
}

// Health and stun of a hit that does damage; combo hits count for less.
void take_damage(Player& o, int d, bool was_react) {
    float k = o.fi ? o.fi->stun_k : DEFAULT_STUN_K;
    if (!was_react) {
        o.combo = 0;
        o.health -= d;
        o.stun += k * float(d);
    } else {
        // combo is still 0 on the first follow-up hit and rises after use, with 19 as the last
        // table index. Health loss is truncated but stun is not: damage 15 at a scale of 0.5 costs
        // 7 health and adds 7.5 times k.
        float s = COMBO_SCALE[std::clamp(o.combo, 0, 19)];
        o.health -= int(s * float(d));
        o.stun += k * s * float(d);
        o.combo = std::min(o.combo + 1, 19);
    }
    if (o.health < 0) o.health = 0;
    o.hit_flash = 8;
}

// Damage counts 128 units of a 65536-unit turn, so damage 16 turns the line by 11.25 degrees.
void spin_line(Revur* f, int i) {
    int cls = attack_class(&f->p[i]);
    if (cls == 1 || cls == 2)
        rotate_line_around(f, i, -float(f->hit_damage[i]) * 128.0f * 6.2831855f / 65536.0f);
}

void stun_knockdown(Revur* f, int victim, int cls) {
    Player& o = f->p[victim];
    if (o.stun > STUN_KNOCKDOWN && o.health > 0) {
        // The meter empties even for class 3, which gets no knockdown move.
        o.stun = 0;
        if (cls != 3) start_move_t(f, victim, MOVE_STUN_DOWN, victim);
    }
}

} // namespace

// Zone numbers fall as height rises, and a limit belongs to the zone above it: 0.4 is zone 1.
int hit_zone_of(float z) {
    if (z < 0.4f) return 2;
    if (z < 1.0f) return 1;
    return 0;
}

// Packs the table index: direction in bits 0 and 1, lethal in bit 2, class in bits 3 and 4, zone
// from bit 5. Zone 1, direction 2, lethal, class 1 gives 2 + 4 + 8 + 32 = 46.
int react_index(int zone, int dir, bool lethal, int attack_class) {
    return (dir & 3) | (lethal ? 4 : 0) | (attack_class & 3) << 3 | (zone & 3) << 5;
}

void part_box(const Revur* f, int i, int part, HitBox* b) {
    const Player& P = f->p[i];
    float r = P.fi ? P.fi->part_r[part & 15] : DEFAULT_PART_R;
    revur_joint(f, i, part, b->c);
    for (int k = 0; k < 3; ++k) {
        b->mn[k] = b->c[k] - r;
        b->mx[k] = b->c[k] + r;
    }
}

// c becomes the mean of the two centres, not the middle of the merged box, so in a chain of merges
// the later boxes weigh more. body_height relies on this mean.
void box_merge(HitBox* a, const HitBox& b) {
    for (int k = 0; k < 3; ++k) {
        a->mn[k] = std::min(a->mn[k], b.mn[k]);
        a->mx[k] = std::max(a->mx[k], b.mx[k]);
        a->c[k] = (a->c[k] + b.c[k]) / 2;
    }
}

// Strict comparisons: boxes that just touch do not overlap.
bool boxes_overlap(const HitBox& a, const HitBox& b) {
    for (int k = 0; k < 3; ++k)
        if (!(b.mn[k] < a.mx[k] && a.mn[k] < b.mx[k])) return false;
    return true;
}

// Level scales a CPU attacker; the handicap counts just between two humans, and a human against
// the CPU attacks at 1. The product is truncated, so 15 at 0.9 gives 13.
int damage_of(const Revur* f, int i, int op) {
    const Player& P = f->p[i];
    const Player& o = f->p[i ^ 1];
    int lv = level_of(f);
    float atk = 1.0f;
    if (P.cpu)
        atk = CPU_ATK[lv];
    else if (!o.cpu)
        atk = HC_ATK[std::clamp(f->handicap[i], 0, 7)];
    float def = o.cpu ? CPU_DEF[lv] : 1.0f;
    float d = float(op) * atk;
    d = d * def;
    return int(d);
}

// Returns 1 on contact and leaves the effect on the victim to resolve_hit. Consecutive tests are
// linked through prev_raw, so a fast limb cannot skip over a part between them.
int hit_test(Revur* f, int i, int damage, int dir) {
    Player& P = f->p[i];
    int oi = i ^ 1;
    const Player& o = f->p[oi];
    if (f->hit_pending[i] || o.ringout) return 0;
    const MoveDef* m = cur_move(&P);
    int limbs = m ? m->limbs : 0;
    // set[0] is the index of the last limb part, with the parts from set[1] on; limb codes of 24
    // and up use set 0.
    const uint8_t* set = LIMB_SETS[limbs < 24 ? limbs : 0];
    HitBox A;
    part_box(f, i, set[1], &A);
    for (int k = 2; k <= set[0]; ++k) {
        HitBox b;
        part_box(f, i, set[k], &b);
        box_merge(&A, b);
    }
    // The strike covers the path between two tests of one move.
    if (P.have_prev_box) {
        // prev_raw takes the box before merging; storing the merged one would make the strike area
        // grow with every test.
        HitBox prev = P.prev_raw;
        P.prev_raw = A;
        box_merge(&A, prev);
    } else {
        P.prev_raw = A;
    }
    P.have_prev_box = 1;
    if (sw_value(SW_BOXTRACE)) trace_boxes(f, i, A, limbs);

    if (!f->dos) {
        // The first overlapping part in list order sets the zone, and guarding is left to
        // resolve_hit.
        for (uint8_t v : VICTIM_PARTS) {
            HitBox b;
            part_box(f, oi, v, &b);
            if (!boxes_overlap(A, b)) continue;
            int zone = hit_zone_of(b.c[2]);
            register_hit(f, i, damage, dir, zone, v);
            if (sw_value(SW_TRACE))
                fprintf(stderr, "HIT P%d %s -> part %d zone %d dmg %d\n", i + 1, player_move_name(&P), v,
                        zone, damage);
            return 1;
        }
        return 0;
    }

    // The victim's guard op and class choose both the list of parts to test and the reaction
    // table.
    int guard_op = rec_at_sp(&o).op;
    int row = guard_op == 255 ? 1 : guard_op == 253 ? 2 : guard_op == 254 ? 3 : 0;
    int vcls = cur_cls(&o);
    if (vcls > 3) vcls = 0;
    DosSel sel = DOS_SEL[vcls][row];
    bool contact = false;
    for (uint8_t v : DOS_PARTS[sel.parts]) {
        if (v == DOS_PARTS_END) break;
        HitBox b;
        part_box(f, oi, v, &b);
        if (!boxes_overlap(A, b)) continue;
        int zone = hit_zone_of(b.c[2]);
        int r = DOS_REACT[sel.table][size_t(react_index(zone, dir, o.health <= damage, attack_class(&P)))];
        // No reaction on this part: the search goes on, and if no other part reacts the test still
        // reports contact, with no hit pending.
        if (r == 0) {
            contact = true;
            continue;
        }
        register_hit(f, i, damage, dir, zone, v);
        f->hit_react[i] = r;
        if (sw_value(SW_TRACE))
            fprintf(stderr, "HIT P%d %s -> part %d zone %d dmg %d react %d (cls %d op %x)\n", i + 1,
                    player_move_name(&P), v, zone, damage, r, vcls, guard_op);
        return 1;
    }
    return contact ? 1 : 0;
}

void resolve_hit(Revur* f, int i) {
    if (!f->hit_pending[i]) return;
    // Cleared before the early returns, so a hit that is ignored below is still used up.
    f->hit_pending[i] = 0;
    int vi = i ^ 1;
    Player& o = f->p[vi];
    int d = f->hit_damage[i];

    if (f->dos) {
        int was_react = o.in_react;
        start_move_t(f, vi, f->hit_react[i], vi);
        push_apart(f, i);
        // The reaction move has already started, so this reads the victim's new record: op 255
        // there means no damage and no combo count.
        if (rec_at_sp(&o).op != 255) {
            if (was_react)
                f->acombo[i] += 1;
            else
                f->acombo[i] = 0;
            take_damage(o, d, was_react);
            o.in_react = 1;
        }
        stun_knockdown(f, vi, cur_cls(&o));
        spin_line(f, i);
        process_events(f, vi);
        return;
    }

    if ((cur_stance(&o) & 0x3F) == 8) return;
    int guard_op = rec_at_sp(&o).op;
    const ReactTable* table = &REACT_NORMAL;
    if (guard_op == 255)
        table = &REACT_BLOCK;
    else if (guard_op == 253)
        table = &REACT_BLOCK_ALL;
    else if (guard_op == 254)
        return;
    bool lethal = o.health <= d;
    int r = (*table)[size_t(react_index(f->hit_zone[i], f->hit_dir[i], lethal, attack_class(&f->p[i])))];
    if (r == 0) return;
    // Both values are read before start_move_t replaces the victim's move, as the steps below need
    // the state it was hit in.
    int old_cls = cur_cls(&o);
    int was_react = o.in_react;
    start_move_t(f, vi, r, vi);
    push_apart(f, i);
    int effect;
    // Below 250 the new record takes damage and shows effects 23 to 26; otherwise 19 to 22 appear
    // and health stays.
    if (rec_at_sp(&o).op < 250) {
        take_damage(o, d, was_react);
        effect = 23 + f->hit_dir[i];
    } else {
        effect = 19 + f->hit_dir[i];
    }
    if (f->nfx < MAX_EFFECTS) f->fx[f->nfx++] = {int8_t(vi), int8_t(f->hit_part[i]), uint8_t(effect)};
    stun_knockdown(f, vi, old_cls);
    spin_line(f, i);
    process_events(f, vi);
}

// Once the victim leaves its reaction, the running count moves to the display for 100 ticks.
// acombo counts follow-up hits, so three hits make 2 and one is added for the total.
void combo_tick(Revur* f, int i) {
    const Player& o = f->p[i ^ 1];
    if (!o.in_react && f->acombo[i] > 0) {
        f->acombo_shown[i] = f->acombo[i];
        f->acombo[i] = 0;
        f->acombo_t[i] = 100;
        f->acombo_slide[i] = 0;
        f->acombo_phase[i] = 0;
        if (f->acombo_shown[i] >= f->best_combo[i]) f->best_combo[i] = f->acombo_shown[i] + 1;
        if (sw_value(SW_COMBOTRACE)) printf("combo P%d: %d találat\n", i + 1, f->acombo_shown[i] + 1);
    }
    if (f->acombo_shown[i] <= 0) return;
    if (--f->acombo_t[i] < 0) {
        f->acombo_shown[i] = 0;
        return;
    }
    int& slide = f->acombo_slide[i];
    int& phase = f->acombo_phase[i];
    // The slide climbs to 50, returns to 15, then heads for 0. The phase 2 test stands apart from
    // the chain, so the descent begins on the tick that enters it.
    if (phase == 0) {
        if (++slide > 50) {
            slide = 50;
            phase = 1;
        }
    } else if (phase == 1) {
        if (slide > 15)
            --slide;
        else
            phase = 2;
    }
    if (phase == 2 && --slide < 0) {
        slide = 0;
        phase = 3;
    }
}

} // namespace zv
