// The demo fighters' movesets ("revur/moves/f%d.hdr" and ".ste"): every fighter has the same move numbers,
// which the engine and its reaction tables name, with its own clips, timing, damage and AI preferences.
#include "clips.h"
#include "content.h"
#include "effect_ids.h"
#include "fighter_body.h"
#include "revur_formats.h"

#include <cstdio>
#include <map>

namespace zvforge {

namespace {

// Input bits, relative to the fighter's facing.
constexpr uint16_t FWD = 1, BACK = 2, DOWN = 4, UP = 8, PUNCH = 16, KICK = 32;

// Move numbers. The engine starts 0, 1, 2, 6, 7, 9, 10, 97, 98, 104 and 116 itself, and the reaction tables
// name 11 to 99; numbers 5, 11 to 93, 104 to 113 and 115 to 119 count as hit reactions.
enum Move : int {
    M_STANCE = 0,
    M_WIN = 1,
    M_TIMEOUT = 2,
    M_WALK_FWD = 3,
    M_WALK_BACK = 4,
    M_RINGOUT_BACK = 6,
    M_RINGOUT_FWD = 7,
    M_CROUCH = 8,
    M_RINGOUT_ROLL_BACK = 9,
    M_RINGOUT_ROLL_FWD = 10,
    M_JUMP_UP = 94,
    M_JUMP_FWD = 95,
    M_JUMP_BACK = 96,
    M_KO = 97,
    M_BLOCKED = 98,
    M_GUARD_FLINCH = 99,
    M_BLOCK_HI = 100,
    M_BLOCK_LO = 101,
    M_TURN = 102,
    M_GET_UP = 103,
    M_STUN_DOWN = 104,
    M_THROWN = 114,
    M_KO_LYING = 115,
    M_LYING = 116,
    M_CROUCHED = 120,
    M_STAND_UP = 121,
    M_JAB = 125,
    M_CROSS,
    M_UPPERCUT,
    M_FRONT_KICK,
    M_HIGH_KICK,
    M_LOW_PUNCH,
    M_SWEEP,
    M_ROUNDHOUSE,
    M_BACKFIST,
    M_THROW,
    M_THROW_DONE,
    M_RUSH,
    M_JUMP_KICK,
    M_JUMP_PUNCH,
    M_STOMP,
    M_SPECIAL,
    M_KNEE,
    M_ELBOW,
    M_GUARD_HI, // a block held on
    M_GUARD_LO,
    M_WIN_HOLD = 150,
    M_TIMEOUT_HOLD,
    M_OUT_HOLD,
    M_TAUNT,
    M_COUNT = 160
};

// State record op codes.
constexpr uint8_t OP_NONE = 0, OP_NOTHING = 200, OP_KEEP_MODE = 202, OP_LANDED_END = 201, OP_OTHER_SET = 203,
                  OP_MASH_HALF = 204, OP_MASH = 205, OP_JUMP_UP = 208, OP_JUMP_FWD = 209, OP_JUMP_BACK = 210,
                  OP_TRAVEL = 213, OP_SOUND = 222, OP_EFFECT = 225, OP_DISTANCE = 232, OP_INERT = 233,
                  OP_GUARD_NO_EFFECT = 254, OP_GUARD_ALL = 253, OP_GUARD = 255;
constexpr uint8_t NEVER = 255;    // a frame no clip reaches: transitions stay available to the end
constexpr uint8_t COND_THROW = 8; // a record with this condition is a throw
constexpr uint8_t COND_TURN = 10; // on an end record: turn round
constexpr uint8_t CTX_CLOSE = 0x11, CTX_TURNED_AWAY = 0x22;
// Sound codes: 1 to 127 the fighter's own bank, 128 and up the arena's.
constexpr uint8_t SND_SHOUT = 1, SND_KICK_SHOUT = 2, SND_HURT = 3, SND_BIG_HURT = 4, SND_THROW = 7,
                  SND_JUMP = 8;
constexpr uint8_t SND_WHOOSH = 128, SND_WHOOSH_HEAVY = 129, SND_HIT = 130, SND_HIT_HEAVY = 131,
                  SND_BLOCK = 132, SND_THUD = 133;

// AI bytes: ai[0] is the kind (0 neutral, 1 attack, 2 defence, 3 turn) with bit 6 for high moves and bit 7
// for moves chosen only by the defence or a context; ai[1] to ai[5] score the slots (ai[1] far, ai[2] and
// ai[3] middling, ai[3] to ai[5] close); ai[6] the opponent situations that favour the move; ai[7] frames
// needed.
constexpr uint8_t AI_NEUTRAL = 0, AI_ATTACK = 1, AI_DEFENCE = 2, AI_TURN = 3, AI_HIGH = 0x40,
                  AI_NO_SCORE = 0x80;
constexpr uint8_t SIT_STUNNED = 8, SIT_GUARDING = 16, SIT_HIGH_ATTACK = 32, SIT_LOW_ATTACK = 64;

StateRecord event(uint8_t op, uint8_t fr, int16_t tgt = 0, uint8_t cond = 0);
// The first record: the frame the clip starts at, and the motion mode by its code.
StateRecord start(uint8_t op = OP_NONE, uint8_t fr = 0) {
    return event(op, fr);
}
StateRecord event(uint8_t op, uint8_t fr, int16_t tgt, uint8_t cond) {
    // An event must not read as an end record, nor as a transition: no input holds keys 14 and 15, and the
    // CPU opponent passes over records whose pattern is 0xFF00.
    return {op, fr, 0xFF00, 0xFF00, cond, 0, 0, tgt};
}
StateRecord strike(int damage, uint8_t fr, int dir) {
    return event(uint8_t(damage), fr, 0, uint8_t(dir << 6));
}
StateRecord guard(uint8_t code, uint8_t until) {
    return event(code, until);
}
// A transition on keys: `press` pressed this tick, `hold` held.
StateRecord on(uint16_t press, uint16_t hold, int16_t tgt, uint8_t minfr = 0, uint8_t cond = 0,
               uint8_t ctx = 0) {
    uint16_t mask = uint16_t(press | (press << 8) | (hold << 8));
    return {OP_NOTHING, NEVER, mask, mask, cond, minfr, ctx, tgt};
}
StateRecord released(uint16_t bits, int16_t tgt) {
    return {OP_NOTHING, NEVER, 0, uint16_t(bits << 8), 0, 0, 0, tgt};
}
// A context transition: taken as soon as the context holds, by players and the CPU alike.
StateRecord when(uint8_t ctx, int16_t tgt) {
    return {OP_NOTHING, NEVER, 0, 0, 0, 0, ctx, tgt};
}
StateRecord end(int16_t tgt, uint8_t op = OP_NONE, uint8_t cond = 0, uint8_t fr = NEVER) {
    return {op, fr, 0, 0, cond, 0, 0, tgt};
}

struct MoveDef {
    std::string name;
    int clip;           // generic clip, or 200 + own clip
    uint8_t stance = 0; // stance number, attack class in bits 6 and 7
    uint8_t cls = 0;    // body class
    uint8_t limbs = 0;
    uint8_t sound = 0;
    std::array<uint8_t, 8> ai{};
    uint8_t cam = 0;
    std::vector<StateRecord> recs;
};

constexpr uint8_t attack_class(int c) {
    return uint8_t(c << 6);
}

class MovesetBuilder {
  public:
    void set(int m, MoveDef d) { moves_[m] = std::move(d); }
    void write(DataSet& ds, int id) const {
        std::vector<MoveRecord> hdr(M_COUNT);
        std::vector<StateRecord> ste;
        for (int m = 0; m < M_COUNT; ++m) {
            auto it = moves_.find(m);
            // Numbers without a move of their own fall back to the stance at once.
            MoveDef d = it != moves_.end()
                            ? it->second
                            : MoveDef{"unused", G_STANCE, 0, 0, 0, 0, {}, 0, {start(), end(M_STANCE)}};
            MoveRecord& r = hdr[size_t(m)];
            r.name = d.name;
            r.limbs = d.limbs, r.stance = d.stance, r.cls = d.cls, r.clip = uint8_t(d.clip),
            r.sound = d.sound;
            r.ai = d.ai, r.cam = d.cam;
            r.state = uint16_t(ste.size());
            ste.insert(ste.end(), d.recs.begin(), d.recs.end());
        }
        char name[40];
        snprintf(name, sizeof name, "revur/moves/f%d.hdr", id);
        ds.add(name, moveset_header_file(hdr));
        snprintf(name, sizeof name, "revur/moves/f%d.ste", id);
        ds.add(name, moveset_state_file(ste));
    }

  private:
    std::map<int, MoveDef> moves_;
};

// What every neutral move offers: walking, crouching, jumping, blocking and the attacks.
std::vector<StateRecord> neutral_transitions(bool walking_fwd, bool walking_back) {
    std::vector<StateRecord> t = {
        when(CTX_TURNED_AWAY, M_TURN),
        on(PUNCH | KICK, 0, M_THROW, 0, 0, CTX_CLOSE),
        on(KICK, 0, M_STOMP, 0, 7, CTX_CLOSE), // the opponent is lying on the floor
        on(UP, FWD, M_JUMP_FWD),
        on(UP, BACK, M_JUMP_BACK),
        on(UP, 0, M_JUMP_UP),
        on(PUNCH, DOWN | FWD, M_SPECIAL),
        on(KICK, FWD, M_KNEE, 0, 0, CTX_CLOSE),
        on(PUNCH, BACK, M_ELBOW),
        on(PUNCH, FWD, M_CROSS),
        on(KICK, FWD, M_HIGH_KICK),
        on(KICK, BACK, M_ROUNDHOUSE),
        on(PUNCH, 0, M_JAB),
        on(KICK, 0, M_FRONT_KICK),
        on(0, DOWN | BACK, M_BLOCK_LO),
        on(0, DOWN, M_CROUCH),
    };
    if (!walking_back) t.push_back(on(0, BACK, M_WALK_BACK));
    if (!walking_fwd) t.push_back(on(0, FWD, M_WALK_FWD));
    if (walking_fwd) t.push_back(released(FWD, M_STANCE));
    if (walking_back) t.push_back(released(BACK, M_STANCE));
    // Moves the CPU opponent can also choose from a neutral state.
    t.push_back(on(PUNCH, DOWN | BACK, M_RUSH));
    t.push_back(on(KICK, DOWN, M_SWEEP));
    t.push_back(on(PUNCH, DOWN, M_LOW_PUNCH));
    t.push_back(on(0, BACK | UP | DOWN, M_BLOCK_HI)); // no hand can hold this: a door for the CPU's defence
    t.push_back(on(0, FWD | BACK | DOWN, M_TAUNT));
    return t;
}

std::array<uint8_t, 8> ai(uint8_t kind, std::array<uint8_t, 5> slots, uint8_t situations = 0,
                          uint8_t frames = 0) {
    return {kind, slots[0], slots[1], slots[2], slots[3], slots[4], situations, frames};
}

// A reaction: its clip, a hurt sound at once, and the move that follows.
MoveDef reaction(const char* name, int clip, int next, uint8_t cls = 0, bool heavy = false) {
    std::vector<StateRecord> recs = {start(), event(OP_SOUND, 0, heavy ? SND_HIT_HEAVY : SND_HIT),
                                     event(OP_SOUND, 1, heavy ? SND_BIG_HURT : SND_HURT)};
    if (cls == 3) recs.push_back(event(OP_SOUND, 22, SND_THUD));
    recs.push_back(end(int16_t(next)));
    return {name, clip, 0, cls, 0, 0, {}, 0, recs};
}

// An attack: wind-up sound, the strike at the clip's hit frame, combos after it, back to the stance.
MoveDef attack(const char* name, int id, int own_clip, int limbs, int cls_attack, int damage, int dir,
               std::array<uint8_t, 8> ai_bytes, std::vector<StateRecord> follow = {},
               uint8_t first_op = OP_NONE, uint8_t stance = 0, int next = M_STANCE) {
    const uint8_t hit = uint8_t(strike_frame(own_clip, id));
    // Against a blow already on its way the move is worth starting only if it lands first.
    ai_bytes[7] = uint8_t(hit + 1);
    std::vector<StateRecord> recs = {start(first_op), strike(damage, hit, dir),
                                     event(OP_NONE, uint8_t(hit + 4))};
    for (StateRecord r : follow) {
        r.minfr = uint8_t(hit + 2);
        recs.push_back(r);
    }
    recs.push_back(end(int16_t(next), first_op == OP_KEEP_MODE ? OP_LANDED_END : OP_NONE));
    return {name,
            200 + own_clip,
            uint8_t(stance | attack_class(cls_attack)),
            0,
            uint8_t(limbs),
            damage >= 15 ? SND_WHOOSH_HEAVY : SND_WHOOSH,
            ai_bytes,
            0,
            recs};
}

void build(MovesetBuilder& b, int id) {
    // A little of each fighter's character in its damage and preferences.
    const int power = int(LOOKS[size_t(id)].bulk * 10.0f) - 10; // -2 .. +3
    auto dmg = [power](int base) { return std::max(3, base + power); };

    b.set(M_STANCE, {"stance", G_STANCE, 0, 0, 0, 0, ai(AI_NEUTRAL, {0, 0, 0, 0, 0}), 0, {}});
    {
        std::vector<StateRecord> r = {start()};
        auto t = neutral_transitions(false, false);
        r.insert(r.end(), t.begin(), t.end());
        r.push_back(end(M_STANCE));
        b.set(M_STANCE, {"stance", G_STANCE, 0, 0, 0, 0, ai(AI_NEUTRAL, {0, 0, 0, 0, 0}), 0, r});
    }
    {
        std::vector<StateRecord> r = {start()};
        auto t = neutral_transitions(true, false);
        r.insert(r.end(), t.begin(), t.end());
        r.push_back(end(M_WALK_FWD));
        b.set(M_WALK_FWD, {"walk forward", G_WALK_FWD, 0, 0, 0, 0, ai(AI_NEUTRAL, {12, 4, 2, 0, 0}), 0, r});
    }
    {
        // Walking back holds a guard against high and middle attacks.
        std::vector<StateRecord> r = {start(), guard(OP_GUARD, 254)};
        auto t = neutral_transitions(false, true);
        r.insert(r.end(), t.begin(), t.end());
        r.push_back(end(M_WALK_BACK));
        b.set(M_WALK_BACK, {"walk back", G_WALK_BACK, 0, 0, 0, 0,
                            ai(AI_NEUTRAL | 0x0C, {0, 3, 0, 0, 0}, SIT_HIGH_ATTACK), 0, r});
    }
    b.set(M_CROUCH, {"crouch",
                     G_CROUCH,
                     1,
                     0,
                     0,
                     0,
                     ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                     0,
                     {start(), on(PUNCH, 0, M_LOW_PUNCH), on(KICK, 0, M_SWEEP), end(M_CROUCHED)}});
    b.set(M_CROUCHED, {"crouched",
                       G_CROUCHED,
                       1,
                       0,
                       0,
                       0,
                       ai(AI_NEUTRAL, {0, 0, 0, 0, 0}),
                       0,
                       {start(), on(PUNCH, 0, M_LOW_PUNCH), on(KICK, 0, M_SWEEP), on(0, BACK, M_BLOCK_LO),
                        released(DOWN, M_STAND_UP), end(M_CROUCHED)}});
    b.set(
        M_STAND_UP,
        {"stand up", G_STAND_UP, 0, 0, 0, 0, ai(AI_NEUTRAL, {10, 6, 0, 0, 0}), 0, {start(), end(M_STANCE)}});

    const uint8_t jump_ops[3] = {OP_JUMP_UP, OP_JUMP_FWD, OP_JUMP_BACK};
    const int jump_moves[3] = {M_JUMP_UP, M_JUMP_FWD, M_JUMP_BACK};
    const char* jump_names[3] = {"jump", "jump forward", "jump back"};
    for (int k = 0; k < 3; ++k)
        b.set(jump_moves[k],
              {jump_names[k],
               G_JUMP_UP + k,
               2,
               0,
               0,
               SND_JUMP,
               ai(AI_NEUTRAL | (k == 2 ? 0x0C : 0), {uint8_t(k == 1 ? 3 : 0), 1, 1, 0, 0}, SIT_LOW_ATTACK),
               0,
               {start(jump_ops[k]), on(KICK, 0, M_JUMP_KICK, 6), on(PUNCH, 0, M_JUMP_PUNCH, 6),
                end(M_STANCE, OP_LANDED_END)}});

    // Blocks. A block plays its clip and ends; while a blow is still on its way the CPU opponent keeps its
    // guard up through the doors to the held guards (the block's clip from a frame at which the arms are up),
    // so the guard drops soon after the blow has passed and the CPU can strike back. How surely it finds the
    // door each tick, and how soon it acts once the guard is down, is what its level decides.
    constexpr uint8_t GUARD_UP = 8;
    const auto guarded = [](uint8_t code, uint8_t first_frame, std::vector<StateRecord> t, int next) {
        // The first record guards too: a blocked blow reads it before the move has taken a step.
        std::vector<StateRecord> r = {start(code, first_frame), guard(code, 254)};
        r.insert(r.end(), t.begin(), t.end());
        r.push_back(on(0, BACK | UP | DOWN, M_GUARD_HI));
        r.push_back(on(0, DOWN | BACK, M_GUARD_LO));
        r.push_back(end(int16_t(next)));
        return r;
    };
    const auto block_ai = ai(AI_DEFENCE | AI_NO_SCORE, {0, 0, 0, 0, 0});
    const auto block_hi_ai = ai(AI_DEFENCE | AI_HIGH | AI_NO_SCORE, {0, 0, 0, 0, 0});
    b.set(M_BLOCK_HI, {"block", G_BLOCK_HI, 0, 0, 0, 0, block_hi_ai, 0,
                       guarded(OP_GUARD, 0, {released(BACK, M_STANCE)}, M_STANCE)});
    b.set(M_GUARD_HI,
          {"block held", G_BLOCK_HI, 0, 0, 0, 0, block_hi_ai, 0, guarded(OP_GUARD, GUARD_UP, {}, M_STANCE)});
    b.set(M_BLOCK_LO, {"low block", G_BLOCK_LO, 1, 0, 0, 0, block_ai, 0,
                       guarded(OP_GUARD_ALL, 0, {released(DOWN, M_STAND_UP)}, M_CROUCHED)});
    b.set(M_GUARD_LO, {"low block held", G_BLOCK_LO, 1, 0, 0, 0, block_ai, 0,
                       guarded(OP_GUARD_ALL, GUARD_UP, {released(DOWN, M_STAND_UP)}, M_CROUCHED)});
    b.set(M_TURN, {"turn round",
                   G_TURN,
                   0,
                   0,
                   0,
                   0,
                   ai(AI_TURN | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                   0,
                   {start(), end(M_STANCE, OP_NONE, COND_TURN)}});
    b.set(M_TAUNT, {"taunt",
                    G_TAUNT,
                    0,
                    0,
                    0,
                    6,
                    ai(AI_NEUTRAL, {2, 0, 0, 0, 0}),
                    0,
                    {start(), on(PUNCH, 0, M_JAB), end(M_STANCE)}});

    // Attacks. Slots: far ai[1], middling ai[2] and ai[3], close ai[3] to ai[5]. The quick jab scores best
    // within reach and the throw when close; slow and heavy blows, which a quicker one breaks off, score
    // less. Each slot's score counts only when a roll passes, and the rolls pass more often the higher the
    // CPU's level: at the top it nearly always takes the best move, at the bottom often a lesser one.
    // Situation bits weigh more the higher the level too, so they go only on moves that suit the situation.
    // Every score stays below the 1000 that would set a blow before the guard against a blow on its way.
    b.set(M_JAB, attack("jab", id, O_JAB, 3, 0, dmg(7), 0, ai(AI_ATTACK | AI_HIGH, {0, 10, 0, 12, 0}),
                        {on(PUNCH, 0, M_CROSS), on(KICK, 0, M_FRONT_KICK)}));
    b.set(M_CROSS, attack("cross", id, O_CROSS, 11, 0, dmg(11), 0, ai(AI_ATTACK | AI_HIGH, {0, 0, 8, 0, 8}),
                          {on(PUNCH, 0, M_UPPERCUT), on(KICK, 0, M_ROUNDHOUSE)}));
    b.set(M_UPPERCUT,
          attack("uppercut", id, O_UPPERCUT, 18, 2, dmg(16), 3, ai(AI_ATTACK | AI_HIGH, {0, 0, 0, 8, 10})));
    b.set(M_FRONT_KICK, attack("front kick", id, O_FRONT_KICK, 1, 0, dmg(12), 0,
                               ai(AI_ATTACK, {0, 0, 10, 6, 0}), {on(KICK, 0, M_HIGH_KICK)}));
    b.set(M_HIGH_KICK,
          attack("high kick", id, O_HIGH_KICK, 9, 1, dmg(17), 1, ai(AI_ATTACK | AI_HIGH, {0, 6, 6, 5, 3})));
    b.set(M_LOW_PUNCH, attack("low punch", id, O_LOW_PUNCH, 3, 0, dmg(6), 0,
                              ai(AI_ATTACK, {0, 0, 2, 8, 10}, SIT_HIGH_ATTACK), {on(PUNCH, 0, M_UPPERCUT)},
                              OP_NONE, 1, M_CROUCHED));
    b.set(M_SWEEP,
          attack("sweep", id, O_SWEEP, 9, 3, dmg(10), 2,
                 ai(AI_ATTACK, {0, 0, 4, 8, 8}, SIT_GUARDING | SIT_HIGH_ATTACK), {}, OP_NONE, 1, M_CROUCHED));
    b.set(M_ROUNDHOUSE, attack("roundhouse", id, O_ROUNDHOUSE, 9, 1, dmg(19), 1,
                               ai(AI_ATTACK | AI_HIGH, {0, 4, 4, 4, 3}), {on(PUNCH, 0, M_BACKFIST)}));
    b.set(M_BACKFIST,
          attack("backfist", id, O_BACKFIST, 11, 2, dmg(15), 2, ai(AI_ATTACK | AI_HIGH, {0, 3, 5, 4, 3})));
    b.set(M_RUSH,
          attack("rush", id, O_RUSH, 11, 0, dmg(13), 0, ai(AI_ATTACK, {7, 0, 0, 0, 0}), {}, OP_TRAVEL));
    b.set(M_JUMP_KICK, attack("jump kick", id, O_JUMP_KICK, 1, 0, dmg(14), 0,
                              ai(AI_ATTACK | AI_HIGH, {0, 8, 8, 4, 2}), {}, OP_KEEP_MODE, 2));
    b.set(M_JUMP_PUNCH, attack("jump punch", id, O_JUMP_PUNCH, 11, 0, dmg(10), 0,
                               ai(AI_ATTACK | AI_HIGH, {0, 6, 8, 6, 4}), {}, OP_KEEP_MODE, 2));
    b.set(M_STOMP, attack("stomp", id, O_STOMP, 1, 0, dmg(9), 3, ai(AI_ATTACK, {0, 2, 10, 14, 14})));
    b.set(M_KNEE, attack("knee", id, O_KNEE, 8, 0, dmg(12), 0, ai(AI_ATTACK, {0, 0, 0, 6, 8}),
                         {on(PUNCH, 0, M_ELBOW)}));
    b.set(M_ELBOW, attack("elbow", id, O_ELBOW, 12, 2, dmg(11), 2, ai(AI_ATTACK | AI_HIGH, {0, 0, 4, 8, 8})));
    {
        MoveDef special = attack("special", id, O_SPECIAL, 11, 2, dmg(20), 0, ai(AI_ATTACK, {0, 2, 5, 6, 5}));
        special.cam = uint8_t(1 + id % 5);
        // A flash at the palms when the strike lands.
        special.recs.insert(special.recs.begin() + 2, event(OP_EFFECT, uint8_t(strike_frame(O_SPECIAL, id)),
                                                            int16_t(FX_SPECIAL + id), 11));
        b.set(M_SPECIAL, special);
    }
    {
        // The throw: reach for the opponent; if it can be held, both start their parts of the throw at once.
        const uint8_t grab = uint8_t(strike_frame(O_THROW, id));
        b.set(M_THROW,
              {"throw",
               200 + O_THROW,
               0,
               0,
               0,
               SND_THROW,
               ai(AI_ATTACK, {0, 0, 0, 0, 16}, SIT_GUARDING),
               2,
               {start(), event(OP_NONE, grab, M_THROW_DONE, COND_THROW),
                event(OP_INERT, grab, M_THROWN, COND_THROW), end(M_STANCE, OP_NONE, 0, uint8_t(grab + 8))}});
        b.set(M_THROW_DONE,
              {"throw hold",
               200 + O_THROW,
               0,
               0,
               0,
               SND_SHOUT,
               ai(AI_ATTACK | AI_NO_SCORE, {0, 0, 0, 0, 0}),
               2,
               {start(OP_NONE, grab), event(OP_DISTANCE, uint8_t(grab + 1), 90), end(M_STANCE)}});
        // The victim's part comes from the thrower's moveset and hands back to the victim's own lying move.
        b.set(M_THROWN, {"thrown",
                         G_THROWN,
                         8,
                         3,
                         0,
                         SND_BIG_HURT,
                         ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                         2,
                         {start(), event(uint8_t(100 + 22), 29), event(OP_SOUND, 30, SND_THUD),
                          end(M_LYING, OP_OTHER_SET)}});
    }

    // Hit reactions, as the reaction tables name them.
    const struct {
        int move;
        const char* name;
        int clip;
        bool heavy;
    } light[] = {
        {11, "hit head", G_HIT_HEAD, false},
        {12, "hit head hook", G_HIT_HEAD_SIDE, false},
        {13, "hit head uppercut", G_HIT_HEAD, true},
        {14, "hit body", G_HIT_BODY, false},
        {15, "hit body heavy", G_HIT_BODY, true},
        {16, "hit head side", G_HIT_HEAD_SIDE, false},
        {17, "hit head side hook", G_HIT_HEAD_SIDE, false},
        {18, "hit head side up", G_HIT_HEAD_SIDE, true},
        {19, "hit body side", G_HIT_BODY_SIDE, false},
        {20, "hit body side heavy", G_HIT_BODY_SIDE, true},
        {42, "hit legs side", G_HIT_LEGS, false},
        {79, "hit legs", G_HIT_LEGS, false},
        {60, "hit body", G_HIT_BODY, false},
        {82, "hit head", G_HIT_HEAD, false},
        {32, "hit head side", G_HIT_HEAD_SIDE, false},
        {85, "hit head hook", G_HIT_HEAD_SIDE, false},
        {35, "hit head side", G_HIT_HEAD_SIDE, false},
        {86, "hit head up", G_HIT_HEAD, true},
        {36, "hit head side", G_HIT_HEAD_SIDE, true},
    };
    for (const auto& r : light) b.set(r.move, reaction(r.name, r.clip, M_STANCE, 0, r.heavy));
    // Knock-downs: class 3, so that a knocked-out fighter's next move becomes the knock-out fall.
    const struct {
        int move;
        const char* name;
        int clip;
    } downs[] = {
        {23, "knocked down", G_FALL_BACK},
        {24, "spun down", G_FALL_SPIN},
        {25, "knocked aside", G_FALL_SPIN},
        {26, "floored", G_FALL_BACK},
        {27, "swept", G_SWEPT},
        {52, "swept", G_SWEPT},
        {54, "swept hard", G_SWEPT},
        {61, "knocked down", G_FALL_BACK},
        {66, "spun down", G_FALL_SPIN},
        {67, "spun down", G_FALL_SPIN},
        {111, "knocked down", G_FALL_BACK},
        {M_STUN_DOWN, "dizzy fall", G_FALL_FWD},
    };
    for (const auto& d : downs) b.set(d.move, reaction(d.name, d.clip, M_LYING, 3, true));
    // A blocked blow pushes the guard back, but the guard stays up.
    b.set(M_BLOCKED,
          {"blocked", G_FLINCH, 0, 0, 0, SND_BLOCK, block_ai, 0, guarded(OP_GUARD, 0, {}, M_STANCE)});
    b.set(M_GUARD_FLINCH, {"guard flinch",
                           G_FLINCH,
                           0,
                           0,
                           0,
                           SND_BLOCK,
                           ai(AI_DEFENCE | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                           0,
                           {start(OP_GUARD), end(M_STANCE)}});
    // On the floor: mashing gets a fighter up sooner; getting up cannot be interrupted.
    b.set(M_LYING, {"lying",
                    G_LYING,
                    7,
                    0,
                    0,
                    0,
                    ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                    0,
                    {start(), event(OP_MASH_HALF, 20, M_GET_UP), end(M_GET_UP)}});
    b.set(M_GET_UP, {"get up",
                     G_GET_UP,
                     7,
                     0,
                     0,
                     0,
                     ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                     0,
                     {start(), guard(OP_GUARD_NO_EFFECT, 24), end(M_STANCE)}});
    b.set(M_KO, {"knocked out",
                 G_KO,
                 7,
                 0,
                 0,
                 5,
                 ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                 0,
                 {start(OP_NONE, 30), end(M_KO_LYING)}});
    b.set(M_KO_LYING, {"out cold",
                       G_LYING,
                       7,
                       0,
                       0,
                       0,
                       ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                       0,
                       {start(), end(M_KO_LYING)}});

    // The round's ends.
    b.set(M_WIN, {"win",
                  G_WIN,
                  0,
                  0,
                  0,
                  6,
                  ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                  0,
                  {start(), end(M_WIN_HOLD)}});
    b.set(M_WIN_HOLD, {"win pose",
                       G_WIN,
                       0,
                       0,
                       0,
                       0,
                       ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                       0,
                       {start(OP_NONE, 40), end(M_WIN_HOLD)}});
    b.set(M_TIMEOUT, {"time up",
                      G_TIMEOUT,
                      0,
                      0,
                      0,
                      0,
                      ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                      0,
                      {start(), end(M_TIMEOUT_HOLD)}});
    b.set(M_TIMEOUT_HOLD, {"time up pose",
                           G_TIMEOUT,
                           0,
                           0,
                           0,
                           0,
                           ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                           0,
                           {start(OP_NONE, 40), end(M_TIMEOUT_HOLD)}});
    const struct {
        int move;
        const char* name;
        int clip;
    } outs[] = {{M_RINGOUT_BACK, "ring out", G_RINGOUT_BACK},
                {M_RINGOUT_FWD, "ring out", G_RINGOUT_FWD},
                {M_RINGOUT_ROLL_BACK, "ring out roll", G_RINGOUT_ROLL_BACK},
                {M_RINGOUT_ROLL_FWD, "ring out roll", G_RINGOUT_ROLL_FWD}};
    for (const auto& o : outs)
        b.set(o.move, {o.name,
                       o.clip,
                       7,
                       0,
                       0,
                       SND_BIG_HURT,
                       ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                       0,
                       {start(), end(M_OUT_HOLD)}});
    b.set(M_OUT_HOLD, {"out",
                       G_LYING,
                       7,
                       0,
                       0,
                       0,
                       ai(AI_NEUTRAL | AI_NO_SCORE, {0, 0, 0, 0, 0}),
                       0,
                       {start(), end(M_OUT_HOLD)}});
}

} // namespace

void forge_movesets(DataSet& ds) {
    for (int id = 1; id <= FIGHTERS; ++id) {
        MovesetBuilder b;
        build(b, id);
        b.write(ds, id);
    }
}

} // namespace zvforge
