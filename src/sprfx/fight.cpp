// The effects' part of a fight tick: the bout's queued triggers run, the queue empties, the sprites move.
#include "revur/revur.h"
#include "sprfx/sprfx.h"

namespace zv {

void sprfx_tick(Revur* f, const float eye[3], const float dir[3]) {
    for (int k = 0; k < f->nfx && k < MAX_EFFECTS; ++k)
        sprfx_trigger(f, f->fx[k].player, f->fx[k].group, f->fx[k].id);
    f->nfx = 0;
    sprfx_update(f, 1, eye, dir);
}

} // namespace zv
