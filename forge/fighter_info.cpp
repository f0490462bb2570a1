// Fighter and arena information ("revur/fighters/fi%d.cmp"): one record per number 0 to 12 that holds
// fighter n's physical constants and arena n's ring size, fall depth and floor part animation.
#include "arena_look.h"
#include "content.h"
#include "fighter_body.h"
#include "formats.h"
#include "revur_formats.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace zvforge {

namespace {

// Half sizes of the sixteen parts' hit boxes, in 1/256 units.
constexpr uint8_t PART_R[16] = {22, 20, 22, 22, 20, 27, 43, 38, 22, 20, 22, 22, 20, 27, 31, 26};

FighterRecord info_record(int n) {
    const ArenaLook& a = ARENA_LOOKS[n < ARENAS ? n : 6];
    const FighterLook& f = LOOKS[size_t(n >= 1 && n <= FIGHTERS ? n : 1)];
    FighterRecord r;
    r.name = n >= 1 && n <= FIGHTERS ? f.name : "arena";
    r.arena = a.name;
    r.fall_depth_fx = int32_t(std::lround(a.fall_depth * 65536));
    r.ring_half = a.ring_half;
    // Heavier builds take less stun per point of damage and shake it off faster.
    r.stun_k = 2.2f - 0.6f * (f.bulk - 0.8f);
    r.stun_decay = 0.012f + 0.008f * (f.bulk - 0.8f);
    r.mash = {8, 12, 16};
    r.jump_v = 0.7f + 0.05f * float(n % 3);
    r.jump_g = -1.4f;
    r.jump_s = 8.0f - 0.5f * (f.bulk - 1.0f);
    const float body[4] = {0.3f, 0.26f, 0.34f, 0.32f};
    for (int c = 0; c < 4; ++c) r.body_r[size_t(c)] = body[c] * (0.85f + 0.15f * f.bulk);
    // body_r[4] and [5] share their bytes with the part sizes.
    for (int p = 0; p < 16; ++p) r.part_r[size_t(p)] = uint8_t(float(PART_R[p]) * (0.9f + 0.1f * f.bulk));
    if (a.animated) {
        // Slots 16 and 17 drive the last two floor meshes: a turning ornament and a bobbing lantern.
        r.fa_type[16] = 5, r.fa_speed[16] = 1.0f, r.fa_limit[16] = 360.0f;
        r.fa_type[17] = 2, r.fa_speed[17] = 0.004f, r.fa_limit[17] = 0.5f;
    }
    return r;
}

// The DOS information screen types a fighter's description stored from byte 326 of the record, words broken
// into rows of its terminal (21 columns) with "|".
constexpr const char* DESCRIPTIONS[10] = {
    "",
    "A DOCK BRAWLER FROM|VULKARA. HITS LIKE A|FALLING CRANE AND|NEVER STEPS BACK.",
    "ICE DANCER OF|THESSEK. FAST FEET,|COLD EYES AND A KICK|THAT CUTS LIKE SLEET.",
    "MINER OF MORIBUND.|PATIENT, HEAVY, AND|HARD TO KNOCK DOWN.",
    "GARDENER OF CALYX.|HIS THROWS UPROOT|THE STRONGEST FOES.",
    "STORM RIDER OF OSTER.|STRIKES IN BURSTS|LIKE LIGHTNING.",
    "CANYON SCOUT OF|NADIR. QUICK TO THE|EDGE, QUICKER TO|PUSH.",
    "CRYSTAL MONK OF|PELLUCID. EVERY BLOW|IS A BENT RAY OF|LIGHT.",
    "ESCAPED PRISONER OF|HARROW. FIGHTS FOR|HIS FREEDOM.",
    "THE CHAMPION OF|ZENITH. NONE HAS SEEN|HIM LOSE.",
};
constexpr size_t DESCRIPTION_AT = 326;

} // namespace

void forge_fighter_info(DataSet& ds) {
    for (int n = 0; n <= FIGHTERS; ++n) {
        char name[40];
        snprintf(name, sizeof name, "revur/fighters/fi%d.cmp", n);
        // The record is stored one higher in every byte in both editions.
        ds.add(name, fighter_info_file(info_record(n), true), VEKTRA);
        // The DOS records name their fighters in capitals, the only letters the DOS menus' fonts have.
        FighterRecord dos = info_record(n);
        for (char& c : dos.name) c = char(toupper(static_cast<unsigned char>(c)));
        Bytes rec = fighter_record_bytes(dos);
        if (n >= 1 && n <= 9) {
            rec.resize(DESCRIPTION_AT, 0);
            for (const char* c = DESCRIPTIONS[n]; *c; ++c) rec.push_back(uint8_t(*c));
            rec.push_back(0);
        }
        ds.add(name, cmp_encode(rec, true), DOS);
    }
}

} // namespace zvforge
