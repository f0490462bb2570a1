// Moveset and fighter-information loaders.
#include "revur/moveset.h"

#include "assets/pac.h"
#include "assets/pixmap.h"
#include "core/bytes.h"

#include <bit>
#include <cstring>

namespace zv {

namespace {

// Returned by reference from ms_state when nothing is loaded, so it must outlive the call. Its
// zero mask and context make it read as an end record.
constexpr StateRec ZERO_STATE{};

float rdfle(const uint8_t* d, size_t n, size_t at) {
    return std::bit_cast<float>(rd32le(d, n, at));
}

} // namespace

int moveset_load(MoveSet* ms, const uint8_t* h, size_t hsz, const uint8_t* s, size_t ssz) {
    // Clearing comes before the size check, so a failed load leaves an empty set rather than the
    // previous fighter's moves.
    moveset_free(ms);
    if (!h || !s || hsz < 2 + MOVE_RECORD_BYTES || ssz < STATE_RECORD_BYTES) return 0;
    // The two leading bytes are skipped and a partial record at the tail is dropped: 80 bytes give
    // (80 - 2) / 36 = 2 moves.
    size_t nmoves = (hsz - 2) / MOVE_RECORD_BYTES;
    ms->moves.assign(nmoves, MoveDef{});
    for (size_t k = 0; k < nmoves; ++k) {
        size_t at = 2 + k * MOVE_RECORD_BYTES;
        MoveDef& m = ms->moves[k];
        memcpy(m.name, h + at, 20);
        m.name[20] = 0;
        m.limbs = rd8(h, hsz, at + 20);
        m.stance = rd8(h, hsz, at + 21);
        m.cls = rd8(h, hsz, at + 22);
        m.clip = rd8(h, hsz, at + 23);
        m.sound = rd8(h, hsz, at + 24);
        m.flags = rd8(h, hsz, at + 25);
        for (size_t k = 0; k < 8; ++k) m.ai[k] = rd8(h, hsz, at + 25 + k);
        m.cam = rd8(h, hsz, at + 33);
        m.state = rd16le(h, hsz, at + 34);
    }
    size_t nst = ssz / STATE_RECORD_BYTES;
    // The extra element stays all zero. ms_state hands it out for any bad index, so the size must
    // remain nst + 1.
    ms->st.assign(nst + 1, StateRec{});
    for (size_t k = 0; k < nst; ++k) {
        size_t at = k * STATE_RECORD_BYTES;
        StateRec& r = ms->st[k];
        r.op = rd8(s, ssz, at);
        r.fr = rd8(s, ssz, at + 1);
        r.val = rd16le(s, ssz, at + 2);
        r.mask = rd16le(s, ssz, at + 4);
        r.cond = rd8(s, ssz, at + 6);
        r.minfr = rd8(s, ssz, at + 7);
        r.ctx = rd8(s, ssz, at + 8);
        r.pad = rd8(s, ssz, at + 9);
        r.tgt = int16_t(rd16le(s, ssz, at + 10));
    }
    ms->nmoves = int(nmoves);
    ms->nst = int(nst);
    return 1;
}

void moveset_free(MoveSet* ms) {
    *ms = MoveSet{};
}

const StateRec& ms_state(const MoveSet* ms, int idx) {
    if (!ms || ms->st.empty()) return ZERO_STATE;
    if (idx < 0 || idx >= ms->nst) return ms->st[size_t(ms->nst)];
    return ms->st[size_t(idx)];
}

const MoveDef* ms_move(const MoveSet* ms, int m) {
    if (!ms || m < 0 || m >= ms->nmoves) return nullptr;
    return &ms->moves[size_t(m)];
}

// Returns 0 with fi zeroed when decoding fails or the record is short. The fields are read at
// fixed offsets of the decoded bytes.
int fighter_info_load(FighterInfo* fi, const uint8_t* src, size_t n) {
    *fi = FighterInfo{};
    size_t size = 0;
    std::unique_ptr<uint8_t[]> buf = cmp_decode(src, n, &size);
    if (!buf || size < FI_MIN_BYTES) return 0;
    uint8_t* d = buf.get();
    // Every byte of the record is stored plus one; the decoder already took it off for DOS data.
    if (!cmp_dos_bias)
        for (size_t k = 0; k < size; ++k) d[k] = uint8_t(d[k] - 1);
    // Copies 15 of 16 bytes; the zeroed last one ends the string.
    memcpy(fi->name, d, 15);
    memcpy(fi->arena, d + 16, 15);
    // Signed 16.16 fixed point: 0x18000 becomes 1.5.
    fi->fall_depth = float(rd32le_s(d, size, 76)) / 65536.0f;
    fi->ring_half = rdfle(d, size, 84);
    fi->stun_k = rdfle(d, size, 88);
    fi->stun_decay = rdfle(d, size, 92);
    for (int k = 0; k < 3; ++k) fi->mash[k] = rd32le_s(d, size, 96 + 4 * size_t(k));
    fi->jump_v = rdfle(d, size, 108);
    fi->jump_g = rdfle(d, size, 112);
    fi->jump_s = rdfle(d, size, 116);
    for (int k = 0; k < 6; ++k) fi->body_r[k] = rdfle(d, size, 120 + 4 * size_t(k));
    // Bytes are 1/256 units, so 128 gives 0.5. The last one read is d[151], which FI_MIN_BYTES
    // just covers.
    for (int k = 0; k < 16; ++k) fi->part_r[k] = float(d[136 + k]) * 0.00390625f;
    // The last limit ends at 252 + 18 * 4 = 324 bytes. In a shorter record these three arrays stay
    // zero.
    if (size >= FI_FLOOR_BYTES) {
        memcpy(fi->fa_type, d + 160, 18);
        for (int k = 0; k < 18; ++k) {
            fi->fa_speed[k] = rdfle(d, size, 180 + 4 * size_t(k));
            fi->fa_limit[k] = rdfle(d, size, 252 + 4 * size_t(k));
        }
    }
    return 1;
}

} // namespace zv
