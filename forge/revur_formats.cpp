/*
 * Serialises fight data field by field, so the order of the write calls is the byte layout itself.
 * A fighter record is first laid out plain by fighter_record_bytes, then fighter_info_file biases
 * it and packs it with cmp_encode.
 */
#include "revur_formats.h"

#include "formats.h"

#include <bit>

namespace zvforge {

namespace {

void f32le(ByteWriter& w, float v) {
    w.u32le(std::bit_cast<uint32_t>(v));
}

} // namespace

Bytes moveset_header_file(const std::vector<MoveRecord>& moves) {
    ByteWriter w;
    w.u16le(uint16_t(moves.size()));
    for (const MoveRecord& m : moves) {
        w.fixed(m.name, 20).u8(m.limbs).u8(m.stance).u8(m.cls).u8(m.clip).u8(m.sound);
        for (uint8_t a : m.ai) w.u8(a);
        w.u8(m.cam).u16le(m.state);
    }
    return w.b;
}

Bytes moveset_state_file(const std::vector<StateRecord>& recs) {
    ByteWriter w;
    for (const StateRecord& r : recs)
        w.u8(r.op).u8(r.fr).u16le(r.val).u16le(r.mask).u8(r.cond).u8(r.minfr).u8(r.ctx).u8(0).u16le(
            uint16_t(r.tgt));
    return w.b;
}

Bytes fighter_record_bytes(const FighterRecord& r, size_t size) {
    ByteWriter w;
    // Name, zero and arena end at byte 31; zeros fill up to 76, where the numeric fields start.
    w.fixed(r.name, 15).u8(0).fixed(r.arena, 15);
    while (w.size() < 76) w.u8(0);
    w.u32le(uint32_t(r.fall_depth_fx)).u32le(0);
    f32le(w, r.ring_half);
    f32le(w, r.stun_k);
    f32le(w, r.stun_decay);
    for (int32_t m : r.mash) w.u32le(uint32_t(m));
    f32le(w, r.jump_v);
    f32le(w, r.jump_g);
    f32le(w, r.jump_s);
    for (float b : r.body_r) f32le(w, b);
    for (uint8_t p : r.part_r) w.u8(p);
    while (w.size() < 160) w.u8(0);
    for (uint8_t t : r.fa_type) w.u8(t);
    w.u16le(0);
    for (float v : r.fa_speed) f32le(w, v);
    for (float v : r.fa_limit) f32le(w, v);
    // The fields end at byte 324; a smaller size cuts the tail, a larger one appends zeros.
    w.b.resize(size);
    return w.b;
}

Bytes fighter_info_file(const FighterRecord& r, bool dos_bias, size_t size) {
    Bytes rec = fighter_record_bytes(r, size);
    // The bias wraps within a byte (0 becomes 1, 255 becomes 0) and must be added once: here, or
    // by cmp_encode under dos_bias.
    if (!dos_bias)
        for (uint8_t& b : rec) b = uint8_t(b + 1);
    return cmp_encode(rec, dos_bias);
}

Bytes ani_set_file(const std::vector<AniClipRecord>& clips) {
    // The total precedes the clips in the file, so it is summed first. One clip of two frames
    // takes 12 + 20 + 2 * 108 = 248 bytes.
    uint32_t total = 0;
    for (const AniClipRecord& c : clips) total += uint32_t(c.frames.size());
    ByteWriter w;
    w.u32le(16).u32le(uint32_t(clips.size())).u32le(total);
    for (const AniClipRecord& c : clips) {
        w.fixed(c.name, 16).u32le(uint32_t(c.frames.size()));
        for (const AniPose& p : c.frames) {
            for (int32_t v : p.root) w.u32le(uint32_t(v));
            for (const auto& b : p.bone)
                for (uint8_t v : b) w.u8(v);
        }
    }
    return w.b;
}

} // namespace zvforge
