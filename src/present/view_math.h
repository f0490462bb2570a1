// Frame set-up arithmetic of the fight view: the viewport and frustum (with the DOS wide-screen band), and
// the arena's floor part animation counters and offsets.
#pragma once

#include "revur/moveset.h"

namespace zv {

struct FrameView {
    int vx, vy, vw, vh;             // viewport, GL convention (origin bottom left)
    float left, right, bottom, top; // frustum at the near plane
    float znear, zfar;
};

// The fight view for a drawable of w x h. With DOS data and `wide`, the view is the DOS screen's letterbox
// band; `fill` stretches it over the whole window keeping the band's horizontal field.
FrameView fight_view(int w, int h, bool dos, bool wide, bool fill);

// Floor part animation: advance the counters once per fight tick (arena detail 2, not arena 5), and the
// movement of floor mesh i of n.
void floor_anim_tick(const FighterInfo& fi, int nparts, float fa_acc[18], int fa_n[18]);

struct FloorMotion {
    int axis = -1; // 0 x, 1 y, 2 z; -1 none
    bool rotate = false;
    float amount = 0; // degrees, or world units
};
FloorMotion floor_motion(const FighterInfo& fi, int i, int nparts, const int fa_n[18]);

} // namespace zv
