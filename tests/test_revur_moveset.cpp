/*
 * Checks the loaders for movesets and fighter information against files built in memory from known
 * records. A moveset comes from two files, a header with the moves and a list of state records,
 * and is read back through ms_move and ms_state. Fighter information is a single record, tried
 * with both values of the global cmp_dos_bias. Both loaders are also given input that is too
 * short, and must then return 0 and leave no old data behind.
 */
#include "assets/pac.h"
#include "revur/moveset.h"
#include "revur_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zv;
using namespace rvt;

namespace {

// The bias is global, so it is put back in a destructor, which also runs when a failed ASSERT
// leaves the test early.
struct BiasReset {
    ~BiasReset() { cmp_dos_bias = 0; }
};

} // namespace

TEST(RevurMoveset, HeaderRecordsAndTrailingBytes) {
    MoveRecord a{"punch", 3, 0x47, 1, 205, 130, {0x41, 1, 2, 3, 4, 5, 6, 7}, 9, 4};
    // The name takes up all 20 characters, so the loaded copy needs room for one more, the
    // terminator. State 65535 shows that the number is read as unsigned.
    MoveRecord b{"exactly_twenty_chars", 30, 8, 3, 255, 0, {0x80}, 0, 65535};
    MoveRecord c{"c", 0, 0, 0, 0, 0, {}, 0, 1};
    Bytes h = zvforge::moveset_header_file({a, b, c});
    h.resize(h.size() + 20, 0xEE); // a partial fourth record is ignored
    // The header is 2 bytes followed by 36 per move; the 20 bytes left over are too few for
    // another.
    ASSERT_EQ(h.size(), size_t(2 + 36 * 3 + 20));
    Bytes s = zvforge::moveset_state_file({ev(3, 7, -2, 0x48), end_rec(9, 5, 203, 10)});
    s.push_back(0x55); // 25 bytes: two records

    MoveSet ms;
    ASSERT_EQ(moveset_load(&ms, h.data(), h.size(), s.data(), s.size()), 1);
    ASSERT_EQ(ms.nmoves, 3);
    ASSERT_EQ(ms.nst, 2);
    const MoveDef& m = ms.moves[0];
    EXPECT_STREQ(m.name, "punch");
    EXPECT_EQ(m.limbs, 3);
    EXPECT_EQ(m.stance, 0x47);
    EXPECT_EQ(m.cls, 1);
    EXPECT_EQ(m.clip, 205);
    EXPECT_EQ(m.sound, 130);
    EXPECT_EQ(m.flags, 0x41);
    EXPECT_EQ(m.cam, 9);
    EXPECT_EQ(m.state, 4);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(m.ai[k], a.ai[size_t(k)]) << k;
    EXPECT_EQ(strlen(ms.moves[1].name), 20u);
    EXPECT_STREQ(ms.moves[1].name, "exactly_twenty_chars");
    EXPECT_EQ(ms.moves[1].state, 65535);
    // The first ai byte and the flags are the same stored byte, seen under two names.
    for (const MoveDef& d : ms.moves) EXPECT_EQ(d.ai[0], d.flags);

    const StateRec& r0 = ms_state(&ms, 0);
    EXPECT_EQ(r0.op, 3);
    EXPECT_EQ(r0.fr, 7);
    EXPECT_EQ(r0.val, 0xFF00);
    EXPECT_EQ(r0.mask, 0xFF00);
    EXPECT_EQ(r0.cond, 0x48);
    EXPECT_EQ(r0.tgt, -2);
    EXPECT_EQ(ms_state(&ms, 1).op, 203);
    EXPECT_EQ(ms_state(&ms, 1).cond, 10);
    // Outside the list: the all-zero end record.
    for (int idx : {2, 3, -1, 65535, 1 << 30}) {
        const StateRec& z = ms_state(&ms, idx);
        EXPECT_TRUE(is_end_record(z));
        EXPECT_EQ(z.op, 0);
        EXPECT_EQ(z.tgt, 0);
    }
    // Unlike ms_state, a move lookup out of range gives null, which callers have to test for.
    EXPECT_EQ(ms_move(&ms, 3), nullptr);
    EXPECT_EQ(ms_move(&ms, -1), nullptr);
    moveset_free(&ms);
    EXPECT_EQ(ms.nmoves, 0);
    EXPECT_TRUE(ms_state(&ms, 0).op == 0 && is_end_record(ms_state(&ms, 0)));
}

TEST(RevurMoveset, ShortFilesGiveAnEmptyMoveset) {
    Bytes h = zvforge::moveset_header_file({MoveRecord{"a"}});
    Bytes s = zvforge::moveset_state_file({end_rec(1, 0)});
    MoveSet ms;
    // A good load comes first, so the next check shows that a failed one empties the moveset
    // instead of keeping the old moves.
    ASSERT_EQ(moveset_load(&ms, h.data(), h.size(), s.data(), s.size()), 1);
    // One move needs 2 + 36 = 38 bytes, so 37 is one too few. Likewise 11 below is one short of a
    // 12-byte state record.
    EXPECT_EQ(moveset_load(&ms, h.data(), 37, s.data(), s.size()), 0);
    EXPECT_EQ(ms.nmoves, 0);
    EXPECT_EQ(moveset_load(&ms, h.data(), h.size(), s.data(), 11), 0);
    EXPECT_EQ(ms.nmoves, 0);
    EXPECT_EQ(ms.nst, 0);
    EXPECT_EQ(ms_move(&ms, 0), nullptr);
}

namespace {

FighterRecord sample_record() {
    FighterRecord r;
    r.name = "Fifteen_letters_x"; // cut to 15
    r.arena = "Dome";
    // Fixed point with 16 fraction bits: -65536 / 65536 is the -1.0 expected after loading.
    r.fall_depth_fx = -65536;
    r.ring_half = 4.5f;
    r.stun_k = 0.5f;
    r.stun_decay = 0.25f;
    r.mash = {10, 20, 30};
    r.jump_v = 0.8f;
    r.jump_g = -1.5f;
    r.jump_s = 7.0f;
    r.body_r = {0.31f, 0.32f, 0.33f, 0.34f};
    for (int k = 0; k < 16; ++k) r.part_r[size_t(k)] = uint8_t(30 + k);
    // Breaks the run of 30 + k, so the first radius becomes 36 / 256 = 0.140625.
    r.part_r[0] = 36;
    for (int k = 0; k < 18; ++k) {
        r.fa_type[size_t(k)] = uint8_t(k + 1);
        r.fa_speed[size_t(k)] = float(k) * 0.5f;
        r.fa_limit[size_t(k)] = float(k) + 100.0f;
    }
    return r;
}

} // namespace

TEST(RevurFighterInfo, FieldsFromTheStoredPlusOneRecord) {
    BiasReset reset;
    FighterRecord r = sample_record();
    for (int dos = 0; dos < 2; ++dos) {
        cmp_dos_bias = dos;
        // The file must be built for the same variant as the bias set above, or the fields would
        // not decode to the same values.
        Bytes file = zvforge::fighter_info_file(r, dos != 0);
        FighterInfo fi;
        ASSERT_EQ(fighter_info_load(&fi, file.data(), file.size()), 1) << dos;
        EXPECT_STREQ(fi.name, "Fifteen_letters");
        EXPECT_EQ(strlen(fi.name), 15u);
        EXPECT_STREQ(fi.arena, "Dome");
        EXPECT_FLOAT_EQ(fi.fall_depth, -1.0f);
        EXPECT_FLOAT_EQ(fi.ring_half, 4.5f);
        EXPECT_FLOAT_EQ(fi.stun_k, 0.5f);
        EXPECT_FLOAT_EQ(fi.stun_decay, 0.25f);
        EXPECT_EQ(fi.mash[2], 30);
        EXPECT_FLOAT_EQ(fi.jump_g, -1.5f);
        EXPECT_FLOAT_EQ(fi.body_r[3], 0.34f);
        EXPECT_FLOAT_EQ(fi.part_r[0], 0.140625f);
        EXPECT_FLOAT_EQ(fi.part_r[15], 45 / 256.0f);
        EXPECT_EQ(fi.fa_type[17], 18);
        EXPECT_FLOAT_EQ(fi.fa_speed[3], 1.5f);
        EXPECT_FLOAT_EQ(fi.fa_limit[17], 117.0f);
        // body_r[4] and [5] are the bytes of part_r[0..7].
        uint8_t raw[4] = {36, 31, 32, 33};
        float b4;
        memcpy(&b4, raw, 4);
        // Four radius bytes read as a float make no meaningful number, so the bits are compared
        // and not the value.
        EXPECT_EQ(memcmp(&fi.body_r[4], &b4, 4), 0);
    }
}

TEST(RevurFighterInfo, ShortRecordsAndBadFiles) {
    FighterRecord r = sample_record();
    // At 200 bytes the record still holds the ring size but not the fa tables, which must read as
    // zero. At 151 it is refused altogether.
    Bytes mid = zvforge::fighter_info_file(r, false, 200);
    FighterInfo fi;
    ASSERT_EQ(fighter_info_load(&fi, mid.data(), mid.size()), 1);
    EXPECT_FLOAT_EQ(fi.ring_half, 4.5f);
    for (int k = 0; k < 18; ++k) {
        EXPECT_EQ(fi.fa_type[k], 0);
        EXPECT_EQ(fi.fa_speed[k], 0.0f);
        EXPECT_EQ(fi.fa_limit[k], 0.0f);
    }
    Bytes tiny = zvforge::fighter_info_file(r, false, 151);
    // A value no load here produces, so the zero found afterwards proves that the failed load
    // cleared the structure.
    fi.ring_half = 9;
    EXPECT_EQ(fighter_info_load(&fi, tiny.data(), tiny.size()), 0);
    EXPECT_EQ(fi.ring_half, 0.0f);
    const uint8_t junk[3] = {1, 2, 3};
    EXPECT_EQ(fighter_info_load(&fi, junk, sizeof junk), 0);
    EXPECT_EQ(fighter_info_load(&fi, nullptr, 0), 0);
}
