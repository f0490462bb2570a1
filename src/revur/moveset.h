// A fighter's behaviour as data: its moves, the flat list of state records that drives the move state
// machine, and the physical constants of a fighter or an arena. The loaders are pure: they take file bytes
// already fetched from the archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

struct MoveDef {
    char name[21] = {};
    uint8_t limbs = 0;  // row of LIMB_SETS
    uint8_t stance = 0; // bits 0-4 stance number, bits 6-7 attack class; low six bits 8: carried by a throw
    uint8_t cls = 0;    // body class
    uint8_t clip = 0;   // 255 keep, below 200 generic clip, else own clip (value - 200)
    uint8_t sound = 0;
    uint8_t flags = 0; // also ai[0]
    uint8_t cam = 0;
    uint8_t ai[8] = {};
    uint16_t state = 0; // first state record
};

// Twelve bytes, laid out as in the state files.
struct StateRec {
    uint8_t op = 0;
    uint8_t fr = 0;
    uint16_t val = 0;
    uint16_t mask = 0;
    uint8_t cond = 0;
    uint8_t minfr = 0;
    uint8_t ctx = 0;
    uint8_t pad = 0;
    int16_t tgt = 0;
};
static_assert(sizeof(StateRec) == 12);

struct MoveSet {
    std::vector<MoveDef> moves;
    int nmoves = 0;
    std::vector<StateRec> st; // nst records plus one all-zero end record
    int nst = 0;
};

struct FighterInfo {
    char name[16] = {};
    char arena[16] = {};
    float fall_depth = 0;
    float ring_half = 0;
    float stun_k = 0;
    float stun_decay = 0;
    int mash[3] = {};
    float jump_v = 0;
    float jump_g = 0;
    float jump_s = 0;
    float body_r[6] = {};
    float part_r[16] = {};
    uint8_t fa_type[18] = {};
    float fa_speed[18] = {};
    float fa_limit[18] = {};
};

constexpr size_t MOVE_RECORD_BYTES = 36;
constexpr size_t STATE_RECORD_BYTES = 12;
constexpr size_t FI_MIN_BYTES = 152;
constexpr size_t FI_FLOOR_BYTES = 324;

int moveset_load(MoveSet* ms, const uint8_t* h, size_t hsz, const uint8_t* s, size_t ssz);
void moveset_free(MoveSet* ms);
int fighter_info_load(FighterInfo* fi, const uint8_t* src, size_t n);

// The clamped read every walk over state records uses: any index outside the list gives the all-zero end
// record. A null or empty moveset reads that record too.
const StateRec& ms_state(const MoveSet* ms, int idx);
// The move m of ms, or null when there is none.
const MoveDef* ms_move(const MoveSet* ms, int m);

// A record whose mask and context are both 0 ends a move's list.
inline bool is_end_record(const StateRec& r) {
    return r.mask == 0 && r.ctx == 0;
}

} // namespace zv
