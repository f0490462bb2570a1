// The demo fighters' animation clips: the generic set shared by everyone (movement, reactions, falls, poses)
// and each fighter's own set (attacks, throws, specials) in its own style.
#pragma once

#include "skeleton_anim.h"

namespace zvforge {

// Generic clips, by index in "revur/fighters/f0.ani".
enum GenericClip : int {
    G_STANCE,
    G_WALK_FWD,
    G_WALK_BACK,
    G_CROUCH,
    G_CROUCHED,
    G_STAND_UP,
    G_JUMP_UP,
    G_JUMP_FWD,
    G_JUMP_BACK,
    G_BLOCK_HI,
    G_BLOCK_LO,
    G_HIT_HEAD,
    G_HIT_HEAD_SIDE,
    G_HIT_BODY,
    G_HIT_BODY_SIDE,
    G_HIT_LEGS,
    G_FALL_BACK,
    G_FALL_SPIN,
    G_FALL_FWD,
    G_LYING,
    G_GET_UP,
    G_KO,
    G_STUNNED,
    G_THROWN,
    G_RINGOUT_BACK,
    G_RINGOUT_FWD,
    G_RINGOUT_ROLL_BACK,
    G_RINGOUT_ROLL_FWD,
    G_WIN,
    G_TIMEOUT,
    G_TURN,
    G_FLINCH,
    G_SWEPT,
    G_TAUNT,
    G_LYING_HIT,
    G_CLIPS
};

// A fighter's own clips, by index in "revur/fighters/f%d.ani" (moves name them as 200 + index).
enum OwnClip : int {
    O_JAB,
    O_CROSS,
    O_UPPERCUT,
    O_LOW_PUNCH,
    O_FRONT_KICK,
    O_HIGH_KICK,
    O_SWEEP,
    O_ROUNDHOUSE,
    O_BACKFIST,
    O_THROW,
    O_RUSH,
    O_JUMP_KICK,
    O_JUMP_PUNCH,
    O_STOMP,
    O_SPECIAL,
    O_KNEE,
    O_ELBOW,
    O_CLIPS
};

std::vector<Clip> generic_clips();
std::vector<Clip> fighter_clips(int id);

// Frames at which a clip's strike lands (its fullest extension), for the movesets.
int strike_frame(int own_clip, int id);

} // namespace zvforge
