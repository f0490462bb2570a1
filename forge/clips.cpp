/*
 * Builds the demo fighters' animation clips from key poses written in code. A few base poses
 * (stance, crouched, tucked, lying, prone) are copied and edited, then placed at frame numbers by
 * clip, reaction or attack. generic_clips makes the set that doesn't depend on the fighter, while
 * fighter_clips makes the attacks, varied by a Style computed from the fighter's id. strike_frame
 * repeats the timing of those attacks without building them, so its table and the clip lengths
 * must stay in step. Angles are in radians, and a negative root_y is a step forward.
 */
#include "clips.h"

#include <algorithm>
#include <cmath>

namespace zvforge {

namespace {

constexpr float PI = 3.14159265f;

// Keeps both feet flat on the floor: the ankle undoes the thigh's and shin's swing.
Pose& flat(Pose& p) {
    // Call this after the last change to hip or knee, since the ankle isn't updated by itself. In
    // the stance the front ankle becomes 0.42 - 0.62 = -0.20.
    for (int s = 0; s < 2; ++s) p.ankle[s] = p.hip[s] - p.knee[s];
    return p;
}

// The fighting stance: left foot forward, knees bent, fists up by the chin.
Pose stance(float breathe = 0) {
    // breathe runs from 0 to 1 and only moves the lean (0.12 to 0.15) and the elbows (2.1 to
    // 2.15), so the legs stay still.
    Pose p;
    p.hip[0] = 0.42f, p.knee[0] = 0.62f, p.hip[1] = -0.12f, p.knee[1] = 0.42f;
    p.hip_out[0] = 0.06f, p.hip_out[1] = 0.08f;
    p.lean = 0.12f + breathe * 0.03f;
    p.twist = -0.15f;
    p.head_nod = -0.08f;
    for (int s = 0; s < 2; ++s)
        p.shoulder[s] = 0.55f, p.shoulder_out[s] = 0.12f, p.elbow[s] = 2.1f + breathe * 0.05f;
    // Must come after the loop, which gives both shoulders 0.55.
    p.shoulder[0] = 0.75f; // the leading fist a little further out
    return flat(p);
}

Pose crouched() {
    // Arms and twist come from the stance; only the legs and the lean change, so flat has to run
    // again.
    Pose p = stance();
    p.hip[0] = 1.05f, p.knee[0] = 1.9f, p.hip[1] = 0.7f, p.knee[1] = 1.9f;
    p.lean = 0.35f;
    return flat(p);
}

// Legs drawn up in the air.
Pose tucked() {
    Pose p = stance();
    p.hip[0] = p.hip[1] = 1.3f;
    p.knee[0] = p.knee[1] = 1.8f;
    // Set by hand instead of with flat, as the feet have no floor to lie on; ground is cleared for
    // the same reason.
    p.ankle[0] = p.ankle[1] = 0.3f;
    p.ground = false;
    return p;
}

// Lying on the back, face up, the body along the line with the head away from the opponent.
Pose lying(float lift = 0) {
    Pose p;
    // -PI / 2 lays the body on its back and lift raises it from there: lying(1.1f) leaves about
    // -0.47, nearly sitting. Poses that set root_z themselves also clear ground.
    p.hips_lean = -PI / 2 + lift;
    p.root_z = -0.66f;
    p.root_y = 0.15f;
    p.hip[0] = 0.25f, p.knee[0] = 0.5f, p.hip[1] = 0.05f, p.knee[1] = 0.15f;
    for (int s = 0; s < 2; ++s) p.shoulder_out[s] = 0.5f, p.elbow[s] = 0.4f;
    p.ground = false;
    return p;
}

// Face down on the floor.
Pose prone() {
    Pose p;
    // The opposite sign to lying turns the face down, just short of a full quarter turn.
    p.hips_lean = PI / 2 - 0.05f;
    p.root_z = -0.68f;
    p.root_y = -0.2f;
    for (int s = 0; s < 2; ++s) p.shoulder[s] = 1.3f, p.elbow[s] = 1.7f, p.shoulder_out[s] = 0.5f;
    p.ground = false;
    return p;
}

// Works on a copy, so the caller's pose stays as it was. edit is a plain function pointer: a
// lambda passed here can't capture anything, such as a Style.
Pose with(Pose p, void (*edit)(Pose&)) {
    edit(p);
    return p;
}

// Every clip here has its first key at 0, its last at frames - 1 and the others in rising order;
// keep to that when changing a length.
Clip clip(const char* name, int frames, std::vector<Key> keys) {
    return {name, frames, std::move(keys)};
}

// A hit reaction: the struck pose at frame 4, back to the stance by the end.
Clip reaction(const char* name, const Pose& struck, int frames = 18) {
    // frames must be above 5, so that the closing stance comes after the struck pose. The default
    // of 18 gives keys at 0, 4 and 17.
    return clip(name, frames, {{0, stance()}, {4, struck}, {frames - 1, stance()}});
}

} // namespace

std::vector<Clip> generic_clips() {
    // Slots are filled by enumerator, so the statements may stand in any order except where one
    // reads another's clip, as the flinch does with the high block.
    std::vector<Clip> c(G_CLIPS);
    // Starts and ends on the same pose, so it can repeat without a jump.
    c[G_STANCE] = clip("stance", 48, {{0, stance(0)}, {24, stance(1)}, {47, stance(0)}});

    Pose stride_a = stance(), stride_b = stance();
    stride_a.hip[0] = 0.6f, stride_a.knee[0] = 0.5f, stride_a.hip[1] = -0.3f, stride_a.knee[1] = 0.5f;
    stride_b.hip[0] = 0.1f, stride_b.knee[0] = 0.9f, stride_b.hip[1] = 0.2f, stride_b.knee[1] = 0.7f;
    flat(stride_a), flat(stride_b);
    Pose walk_end = stance();
    // The last key is the stance moved 0.32 forward, not back at the start: the clip itself
    // carries the step. Walking back ends at 0.26 the other way.
    walk_end.root_y = -0.32f;
    stride_a.root_y = -0.1f, stride_b.root_y = -0.22f;
    c[G_WALK_FWD] = clip("walk_fwd", 24, {{0, stance()}, {8, stride_a}, {16, stride_b}, {23, walk_end}});
    Pose back_end = stance();
    back_end.root_y = 0.26f;
    // Walking back uses the same two strides in reverse order. The copies bring the forward root_y
    // along, so the next line has to replace it.
    Pose back_a = stride_b, back_b = stride_a;
    back_a.root_y = 0.08f, back_b.root_y = 0.18f;
    c[G_WALK_BACK] = clip("walk_back", 24, {{0, stance()}, {8, back_a}, {16, back_b}, {23, back_end}});

    c[G_CROUCH] = clip("crouch", 8, {{0, stance()}, {7, crouched()}});
    Pose low_b = crouched();
    low_b.lean += 0.05f;
    c[G_CROUCHED] = clip("crouched", 24, {{0, crouched()}, {12, low_b}, {23, crouched()}});
    // The crouch clip with its two keys swapped, so that the two join at either end.
    c[G_STAND_UP] = clip("stand_up", 8, {{0, crouched()}, {7, stance()}});

    for (int k = 0; k < 3; ++k) {
        // k is 0 for up, 1 for forward and 2 for back, and is added to G_JUMP_UP, so the three
        // enumerators must follow each other in this order. Only the backward jump leans back, and
        // only the forward one lets the second leg trail.
        Pose air = tucked();
        air.lean = k == 2 ? -0.3f : 0.25f;
        if (k == 1) air.hip[1] = 0.4f, air.knee[1] = 0.9f;
        const char* names[3] = {"jump_up", "jump_fwd", "jump_back"};
        // Crouch at 5 to push off, air pose held from 9 to 28, crouch again at 33 to land. None of
        // these keys sets root_z, so the clip holds no jump height.
        c[size_t(G_JUMP_UP + k)] =
            clip(names[k], 40,
                 {{0, stance()}, {5, crouched()}, {9, air}, {28, air}, {33, crouched()}, {39, stance()}});
    }

    Pose block_hi = stance();
    for (int s = 0; s < 2; ++s)
        block_hi.shoulder[s] = 1.05f, block_hi.shoulder_out[s] = -0.15f, block_hi.elbow[s] = 2.35f;
    block_hi.lean = -0.05f, block_hi.head_nod = 0.2f;
    // The guard is reached at frame 4 and repeated at the last frame, so the clip ends with the
    // block still up.
    c[G_BLOCK_HI] = clip("block_hi", 12, {{0, stance()}, {4, block_hi}, {11, block_hi}});
    Pose block_lo = crouched();
    for (int s = 0; s < 2; ++s)
        block_lo.shoulder[s] = 0.9f, block_lo.elbow[s] = 1.2f, block_lo.shoulder_out[s] = -0.1f;
    c[G_BLOCK_LO] = clip("block_lo", 12, {{0, crouched()}, {4, block_lo}, {11, block_lo}});

    c[G_HIT_HEAD] = reaction("hit_head", with(stance(), [](Pose& p) {
                                 p.head_nod = -0.6f, p.lean = -0.3f, p.root_y = 0.12f;
                                 p.elbow[0] = p.elbow[1] = 1.2f;
                             }));
    c[G_HIT_HEAD_SIDE] = reaction("hit_head_side", with(stance(), [](Pose& p) {
                                      p.head_turn = 0.7f, p.twist = 0.5f, p.lean = -0.1f, p.root_y = 0.08f;
                                  }));
    c[G_HIT_BODY] = reaction("hit_body", with(stance(), [](Pose& p) {
                                 p.lean = 0.7f, p.head_nod = 0.3f, p.root_y = 0.14f;
                                 p.shoulder[0] = p.shoulder[1] = 0.9f;
                                 p.elbow[0] = p.elbow[1] = 1.6f;
                             }));
    c[G_HIT_BODY_SIDE] = reaction(
        "hit_body_side", with(stance(), [](Pose& p) { p.twist = -0.6f, p.lean = 0.35f, p.root_y = 0.1f; }));
    c[G_HIT_LEGS] = reaction("hit_legs", with(stance(), [](Pose& p) {
                                 p.knee[0] = 1.2f, p.hip[0] = 0.6f, p.lean = 0.3f, p.root_y = 0.06f;
                                 // This reaction bends a leg, so the ankles must be worked out
                                 // again; the others leave the legs as the stance has them.
                                 flat(p);
                             }));

    // Halfway to the floor; the knockout and the spinning fall use this pose too.
    Pose falling = stance();
    falling.hips_lean = -0.8f, falling.ground = false, falling.root_z = -0.25f, falling.root_y = 0.35f;
    for (int s = 0; s < 2; ++s) falling.shoulder[s] = 1.6f, falling.elbow[s] = 0.5f;
    Pose down = lying();
    down.root_y = 1.1f;
    c[G_FALL_BACK] = clip("fall_back", 40, {{0, stance()}, {10, falling}, {22, down}, {39, down}});
    Pose spin = falling;
    spin.yaw = -PI;
    Pose spun_down = prone();
    // A full turn is written as -2 * PI, not 0, so that yaw keeps falling from 0 through -PI. With
    // 0 the second half would turn back the way it came.
    spun_down.yaw = -2 * PI;
    spun_down.root_y = 0.9f;
    c[G_FALL_SPIN] = clip("fall_spin", 44, {{0, stance()}, {12, spin}, {26, spun_down}, {43, spun_down}});
    Pose tip = stance();
    tip.hips_lean = 0.8f, tip.ground = false, tip.root_z = -0.2f, tip.root_y = -0.1f;
    c[G_FALL_FWD] = clip("fall_fwd", 40, {{0, stance()}, {10, tip}, {22, prone()}, {39, prone()}});
    c[G_LYING] = clip("lying", 24, {{0, lying()}, {12, lying(0.05f)}, {23, lying()}});
    Pose sitting = lying(1.1f);
    sitting.root_z = -0.55f, sitting.hip[0] = 1.6f, sitting.knee[0] = 2.2f;
    Pose kneel = crouched();
    kneel.root_y = 0.05f;
    // The body rises in stages: flat, propped up, crouched and then standing, with root_y going
    // from 0.15 to 0.05 on the way.
    c[G_GET_UP] = clip("get_up", 32, {{0, lying()}, {10, sitting}, {22, kneel}, {31, stance()}});
    Pose limp = lying();
    limp.head_turn = 0.6f, limp.shoulder_out[0] = 0.9f;
    c[G_KO] = clip("ko", 48, {{0, stance()}, {8, falling}, {20, down}, {30, limp}, {47, limp}});

    Pose sway_a = stance(), sway_b = stance();
    sway_a.lean = 0.4f, sway_a.twist = 0.4f, sway_a.head_nod = 0.5f;
    sway_b.lean = 0.3f, sway_b.twist = -0.4f, sway_b.head_turn = 0.4f;
    for (Pose* p : {&sway_a, &sway_b})
        p->elbow[0] = p->elbow[1] = 0.6f, p->shoulder[0] = p->shoulder[1] = 0.2f;
    c[G_STUNNED] = clip("stunned", 48, {{0, stance()}, {12, sway_a}, {36, sway_b}, {47, stance()}});

    Pose lifted = stance();
    lifted.ground = false, lifted.root_z = 0.3f, lifted.hips_lean = -1.2f, lifted.root_y = -0.2f;
    Pose over = lifted;
    // Tipped back by 2.8, close to upside down, before the landing key brings the lean back to
    // lying flat.
    over.hips_lean = -2.8f, over.root_z = 0.2f, over.root_y = 0.3f;
    Pose slammed = lying();
    slammed.root_y = 1.1f;
    c[G_THROWN] = clip("thrown", 48, {{0, stance()}, {10, lifted}, {22, over}, {30, slammed}, {47, slammed}});

    Pose teeter = stance();
    teeter.lean = -0.5f, teeter.root_y = 0.35f;
    for (int s = 0; s < 2; ++s)
        teeter.shoulder[s] = 2.0f, teeter.shoulder_out[s] = 0.9f, teeter.elbow[s] = 0.3f;
    Pose gone = lying();
    gone.root_y = 0.9f, gone.root_z = -0.4f;
    c[G_RINGOUT_BACK] = clip("ringout_back", 60, {{0, stance()}, {14, teeter}, {30, gone}, {59, gone}});
    Pose pitch = stance();
    pitch.lean = 0.8f, pitch.root_y = -0.35f;
    Pose gone_fwd = prone();
    gone_fwd.root_y = -0.8f;
    c[G_RINGOUT_FWD] = clip("ringout_fwd", 60, {{0, stance()}, {14, pitch}, {30, gone_fwd}, {59, gone_fwd}});
    Pose rolled = prone();
    rolled.root_y = 0.7f, rolled.twist = 0.8f;
    // The rolls turn the body over: this one starts on the back and ends face down, the next one
    // starts face down and ends on the back.
    c[G_RINGOUT_ROLL_BACK] = clip("ringout_roll_b", 48, {{0, lying()}, {20, rolled}, {47, rolled}});
    Pose rolled_fwd = lying();
    rolled_fwd.root_y = -0.5f;
    c[G_RINGOUT_ROLL_FWD] = clip("ringout_roll_f", 48, {{0, prone()}, {20, rolled_fwd}, {47, rolled_fwd}});

    Pose win = stance();
    win.lean = -0.1f, win.head_nod = -0.3f;
    win.shoulder[1] = 1.5f, win.shoulder_out[1] = 0.35f, win.elbow[1] = 1.3f;
    win.shoulder[0] = 0.3f, win.elbow[0] = 1.9f;
    Pose win_b = win;
    win_b.shoulder[1] = 1.65f, win_b.elbow[1] = 1.15f;
    // Ends in the victory pose instead of the stance, so the last frame can be held.
    c[G_WIN] = clip("win", 72, {{0, stance()}, {14, win}, {40, win_b}, {71, win}});
    Pose slump = stance();
    slump.lean = 0.45f, slump.head_nod = 0.6f;
    for (int s = 0; s < 2; ++s) slump.shoulder[s] = 0.05f, slump.elbow[s] = 0.15f;
    c[G_TIMEOUT] = clip("timeout", 72, {{0, stance()}, {20, slump}, {71, slump}});

    Pose turned = stance();
    turned.yaw = PI;
    c[G_TURN] = clip("turn", 12, {{0, stance()}, {11, turned}});
    // Reads the last key of the high block, so that clip must already be in c; back() on an empty
    // key list is undefined.
    Pose pushed = c[G_BLOCK_HI].keys.back().pose;
    pushed.root_y = 0.1f;
    c[G_FLINCH] = clip("flinch", 10, {{0, block_hi}, {3, pushed}, {9, stance()}});
    Pose swept = stance();
    swept.hips_lean = -1.0f, swept.hip[0] = swept.hip[1] = 1.2f, swept.ground = false, swept.root_z = -0.35f;
    c[G_SWEPT] = clip("swept", 36, {{0, stance()}, {6, swept}, {16, lying()}, {35, lying()}});
    Pose beckon = stance();
    beckon.shoulder[0] = 1.4f, beckon.elbow[0] = 1.6f, beckon.twist = 0.2f;
    Pose beckon_b = beckon;
    beckon_b.elbow[0] = 2.4f;
    c[G_TAUNT] =
        clip("taunt", 48, {{0, stance()}, {10, beckon}, {20, beckon_b}, {30, beckon}, {47, stance()}});
    Pose jolt = lying(0.25f);
    jolt.knee[0] = 1.2f, jolt.hip[0] = 0.9f;
    // The only hit that starts and ends on the floor, so it fits between frames of the lying clip.
    c[G_LYING_HIT] = clip("lying_hit", 16, {{0, lying()}, {4, jolt}, {15, lying()}});
    return c;
}

namespace {

// How a fighter moves: pace (frames scale), reach and flourish vary with the fighter.
struct Style {
    float pace;  // frames per clip relative to the base timing
    float lunge; // how far attacks carry the body forward
    float flair; // extra body turn in attacks
};

Style style_of(int id) {
    // Pace runs from 0.85 to 1.03, lunge from 0.08 to 0.14 and flair from 0.1 to 0.25. Fighter 8
    // gets 0.88, 0.125 and 0.1. As 7, 5 and 4 share no factor, a combination returns only after
    // 140 ids.
    return {0.85f + 0.03f * float(id % 7), 0.08f + 0.015f * float(id % 5), 0.1f + 0.05f * float(id % 4)};
}

int frames(const Style& st, int base) {
    // Rounds to the nearest frame and never goes below 8: 16 frames at pace 0.85 are 13.6, so 14.
    return std::max(8, int(std::lround(float(base) * st.pace)));
}

// An attack: stance, wind-up, strike (held a few frames), recovery.
Clip attack(const char* name, const Style& st, int base, const Pose& wind, const Pose& hit,
            const Pose& from) {
    // For n = 24 the wind-up is at 7, the strike is held from 12 to 15 and the last key is at 23.
    // n must be at least 9 to keep the held strike apart from the recovery; the shortest attack
    // here has 14.
    int n = frames(st, base);
    int w = n * 3 / 10, h = n / 2;
    return clip(name, n, {{0, from}, {w, wind}, {h, hit}, {h + 3, hit}, {n - 1, from}});
}

} // namespace

// Gives the frame at which an attack's striking pose is reached. The index isn't checked, so
// own_clip must be below O_CLIPS.
int strike_frame(int own_clip, int id) {
    // These are the base lengths passed in fighter_clips, in the order of the O_ enumerators.
    // Change a length in both places, or this frame no longer falls on the strike key.
    static const int BASE[O_CLIPS] = {16, 20, 24, 18, 24, 28, 28, 32, 28, 48, 30, 28, 24, 28, 40, 20, 20};
    int n = frames(style_of(id), BASE[own_clip]);
    // The throw counts from its grab key, not from the middle: for fighter 0 it has 41 frames and
    // this gives 8. The others match h in attack, or the n / 2 key of the backfist.
    if (own_clip == O_THROW) return n / 5;
    return n / 2;
}

std::vector<Clip> fighter_clips(int id) {
    const Style st = style_of(id);
    std::vector<Clip> c(O_CLIPS);
    const Pose base = stance();

    Pose jab = base, jab_wind = base;
    jab.shoulder[0] = 1.55f, jab.elbow[0] = 0.05f, jab.shoulder_out[0] = 0.02f, jab.twist = -0.35f - st.flair;
    // Only the strike pose moves forward; the recovery key goes back to base, so the attack as a
    // whole gains no ground.
    jab.root_y = -st.lunge;
    jab_wind.elbow[0] = 2.4f;
    c[O_JAB] = attack("jab", st, 16, jab_wind, jab, base);

    Pose cross = base, cross_wind = base;
    cross.shoulder[1] = 1.55f, cross.elbow[1] = 0.05f, cross.twist = 0.45f + st.flair, cross.lean = 0.25f;
    cross.root_y = -st.lunge * 1.5f;
    cross_wind.twist = -0.3f, cross_wind.elbow[1] = 2.4f;
    c[O_CROSS] = attack("cross", st, 20, cross_wind, cross, base);

    // Winding up in a crouch lets the body rise with the punch.
    Pose upper = base, upper_wind = crouched();
    upper.shoulder[1] = 1.7f, upper.elbow[1] = 1.2f, upper.twist = 0.3f, upper.lean = -0.15f,
    upper.head_nod = -0.3f;
    upper_wind.shoulder[1] = 0.2f, upper_wind.elbow[1] = 1.6f;
    c[O_UPPERCUT] = attack("uppercut", st, 24, upper_wind, upper, base);

    Pose low = crouched(), low_wind = crouched();
    low.shoulder[0] = 1.1f, low.elbow[0] = 0.1f, low.twist = -0.3f;
    low_wind.elbow[0] = 2.2f;
    // Starts and ends crouched, so it joins the crouched clip without standing up; the sweep does
    // the same.
    c[O_LOW_PUNCH] = attack("low_punch", st, 18, low_wind, low, crouched());

    Pose front = base, front_wind = base;
    front.hip[0] = 1.5f, front.knee[0] = 0.15f, front.ankle[0] = 0.2f, front.lean = -0.2f;
    front.root_y = -st.lunge;
    front_wind.hip[0] = 1.4f, front_wind.knee[0] = 1.9f, front_wind.ankle[0] = 0.4f;
    c[O_FRONT_KICK] = attack("front_kick", st, 24, front_wind, front, base);

    Pose high = base, high_wind = base;
    high.hip[1] = 2.05f, high.knee[1] = 0.1f, high.lean = -0.45f, high.yaw = 0.35f + st.flair;
    high.hip[0] = -0.05f, high.knee[0] = 0.2f;
    high_wind.hip[1] = 1.6f, high_wind.knee[1] = 2.0f, high_wind.yaw = 0.2f;
    c[O_HIGH_KICK] = attack("high_kick", st, 28, high_wind, high, base);

    Pose sweep = crouched(), sweep_wind = crouched();
    sweep.hip_out[1] = 1.5f, sweep.hip[1] = 0.3f, sweep.knee[1] = 0.05f, sweep.yaw = 1.6f;
    sweep_wind.yaw = -0.4f;
    c[O_SWEEP] = attack("sweep", st, 28, sweep_wind, sweep, crouched());

    Pose round = base, round_wind = base;
    // The yaw swings from 0.5 in the wind-up to -1.2 here, so the hips turn 1.7 into the kick.
    round.hip[1] = 1.2f, round.hip_out[1] = 0.9f, round.knee[1] = 0.2f, round.yaw = -1.2f, round.lean = -0.3f;
    round_wind.yaw = 0.5f, round_wind.hip[1] = 0.8f, round_wind.knee[1] = 1.8f;
    c[O_ROUNDHOUSE] = attack("roundhouse", st, 32, round_wind, round, base);

    Pose spin = base, spun = base;
    spin.yaw = -PI;
    spun.yaw = -2 * PI + 0.3f, spun.shoulder[1] = 1.5f, spun.shoulder_out[1] = 0.6f, spun.elbow[1] = 0.2f;
    spun.root_y = -st.lunge;
    {
        // Built by hand because attack would end on yaw 0 and unwind the turn. This recovery ends
        // at -2 * PI, the same heading after a full turn.
        int n = frames(st, 28);
        c[O_BACKFIST] =
            clip("backfist", n,
                 {{0, base}, {n / 4, spin}, {n / 2, spun}, {n / 2 + 3, spun}, {n - 1, with(base, [](Pose& p) {
                                                                                   p.yaw = -2 * PI;
                                                                               })}});
    }

    Pose grab = base, lift = base, toss = base;
    for (int s = 0; s < 2; ++s) grab.shoulder[s] = 1.4f, grab.elbow[s] = 0.4f, grab.shoulder_out[s] = 0.05f;
    grab.lean = 0.3f;
    // Each pose is copied from the finished one before it, so the order matters: lift keeps the
    // grab's arm spread, and toss keeps the lift's.
    lift = grab;
    lift.lean = -0.3f;
    for (int s = 0; s < 2; ++s) lift.shoulder[s] = 1.6f, lift.elbow[s] = 1.1f;
    toss = lift;
    toss.lean = -0.15f;
    for (int s = 0; s < 2; ++s) toss.shoulder[s] = 1.7f, toss.elbow[s] = 1.0f;
    {
        int n = frames(st, 48);
        c[O_THROW] =
            clip("throw", n, {{0, base}, {n / 5, grab}, {n / 2, lift}, {n * 7 / 10, toss}, {n - 1, base}});
    }

    Pose rush = base, rush_wind = base;
    rush.lean = 0.45f, rush.shoulder[1] = 1.5f, rush.elbow[1] = 0.1f, rush.twist = 0.4f;
    rush.hip[0] = 0.8f, rush.knee[0] = 0.6f, rush.hip[1] = -0.5f, rush.knee[1] = 0.3f;
    // Both legs have changed, so the feet are levelled again: the front ankle becomes 0.2, the
    // rear one -0.8.
    flat(rush);
    rush_wind.lean = 0.3f;
    c[O_RUSH] = attack("rush", st, 30, rush_wind, rush, base);

    Pose air_kick = tucked(), air_punch = tucked();
    air_kick.hip[0] = 1.4f, air_kick.knee[0] = 0.1f, air_kick.lean = -0.3f;
    air_punch.shoulder[1] = 1.3f, air_punch.elbow[1] = 0.1f, air_punch.twist = 0.4f;
    // Air attacks start, wind up and end tucked, so the fighter never comes back to the standing
    // pose in mid-jump.
    c[O_JUMP_KICK] = attack("jump_kick", st, 28, tucked(), air_kick, tucked());
    c[O_JUMP_PUNCH] = attack("jump_punch", st, 24, tucked(), air_punch, tucked());

    Pose knee_up = base, stomp = base;
    knee_up.hip[0] = 1.6f, knee_up.knee[0] = 1.8f, knee_up.lean = 0.2f;
    stomp.hip[0] = 0.7f, stomp.knee[0] = 0.3f, stomp.lean = 0.45f, stomp.ankle[0] = -0.5f;
    stomp.root_y = -st.lunge;
    c[O_STOMP] = attack("stomp", st, 28, knee_up, stomp, base);

    // The special: both palms driven forward from a deep stance.
    Pose gather = crouched(), palms = base;
    for (int s = 0; s < 2; ++s)
        gather.shoulder[s] = 0.3f, gather.elbow[s] = 1.8f, palms.shoulder[s] = 1.5f, palms.elbow[s] = 0.1f;
    // The longest reach forward of all the attacks: 0.28 to 0.34, depending on the fighter's
    // lunge.
    palms.lean = 0.35f, palms.root_y = -0.2f - st.lunge;
    palms.shoulder_out[0] = palms.shoulder_out[1] = -0.1f;
    c[O_SPECIAL] = attack("special", st, 40, gather, palms, base);

    Pose knee = base;
    knee.hip[1] = 1.9f, knee.knee[1] = 2.3f, knee.lean = 0.1f, knee.root_y = -st.lunge;
    for (int s = 0; s < 2; ++s) knee.shoulder[s] = 1.3f, knee.elbow[s] = 1.2f;
    // The wind-up is the base pose itself, so the body stays still for the first three tenths of
    // the clip; the elbow below works the same way.
    c[O_KNEE] = attack("knee", st, 20, base, knee, base);

    Pose elbow = base;
    elbow.shoulder[1] = 1.4f, elbow.shoulder_out[1] = 0.5f, elbow.elbow[1] = 2.5f, elbow.twist = 0.6f;
    c[O_ELBOW] = attack("elbow", st, 20, base, elbow, base);
    return c;
}

} // namespace zvforge
