// Keyframed skeleton animation for the demo fighters: poses as joint angles, forward kinematics over the
// shared skeleton, and the animation file that stores every part's placement per frame.
#pragma once

#include "byte_writer.h"

#include <string>
#include <vector>

namespace zvforge {

// Joint angles in radians; positive values: limbs swing forward, out to the side or bend at the joint.
struct Pose {
    float root_x = 0, root_y = 0, root_z = 0; // root offset in world units: left, backwards, up
    float yaw = 0;                            // whole body turned to the left
    float hips_lean = 0, lean = 0, twist = 0; // pelvis and chest forward lean, chest turned to the left
    float head_nod = 0, head_turn = 0;
    float hip[2] = {}, hip_out[2] = {}, knee[2] = {}, ankle[2] = {}; // [0] left, [1] right
    float shoulder[2] = {}, shoulder_out[2] = {}, elbow[2] = {};
    bool ground = true; // feet kept on the floor by moving the root up or down
};

struct Key {
    int frame;
    Pose pose;
};

struct Clip {
    std::string name;
    int frames;
    std::vector<Key> keys; // the first key at frame 0; poses between keys are eased
};

// Where each part sits in one frame: rotation (columns are the part's axes in model space) and joint
// position.
struct PartPlace {
    float m[3][3];
    float p[3];
};
void pose_parts(const Pose& pose, PartPlace out[16]);
Pose pose_at(const Clip& clip, int frame);

// The six bytes of one part in a frame: angles about x, z, y, then offsets along x, z, y.
void encode_part(const PartPlace& place, uint8_t out[6]);

// An animation file of the given clips.
Bytes ani_file(const std::vector<Clip>& clips);

} // namespace zvforge
