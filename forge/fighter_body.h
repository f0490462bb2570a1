// The demo fighters' bodies: sixteen parts per fighter, each a mesh in its own joint frame, and the 256 x 256
// texture sheet whose tile t skins part t. Model space: x to the fighter's left, y backwards (the fighter
// faces -y), z up; the root is the pelvis joint.
#pragma once

#include "arena_look.h"
#include "mesh.h"

#include <array>
#include <string>

namespace zvforge {

constexpr int FIGHTERS = 12; // 1 to 11, and the boss 12
constexpr int PARTS = 16;

// Part numbers. One side's leg and arm are 5-0-1 and 2-4-3, the other's 13-8-9 and 10-12-11.
enum Part : int {
    P_SHIN_L = 0,
    P_FOOT_L = 1,
    P_UARM_L = 2,
    P_FIST_L = 3,
    P_FARM_L = 4,
    P_THIGH_L = 5,
    P_CHEST = 6,
    P_PELVIS = 7,
    P_SHIN_R = 8,
    P_FOOT_R = 9,
    P_UARM_R = 10,
    P_FIST_R = 11,
    P_FARM_R = 12,
    P_THIGH_R = 13,
    P_HEAD = 14,
    P_CROWN = 15,
};

struct FighterLook {
    const char* name;
    float bulk;                  // limb and torso thickness
    int skin, hair, cloth, trim; // banks
    int alt_cloth, alt_trim;     // the alternate costume's banks
    int style;                   // costume pattern
};

extern const std::array<FighterLook, FIGHTERS + 1> LOOKS; // index 1 to 12

// Rest positions of the sixteen joints. Every fighter shares the skeleton, so that the generic animations fit
// them all; they differ in build, colours and costume.
struct Joint {
    int parent;    // -1 for the pelvis
    float x, y, z; // offset from the parent's joint in the rest pose
};
extern const std::array<Joint, PARTS> SKELETON;

enum class Detail { Medium, Low, Plain };

// The meshes of fighter id (1 to 12); alt gives the alternate costume.
std::vector<Mesh> fighter_meshes(int id, Detail detail, bool alt);
// The fighter's texture sheet, 256 x 256 palette indices for the given first bank index (10 or 0).
Bytes fighter_sheet(int id, bool alt, int bank0);

} // namespace zvforge
