// The full-screen clip player of the DOS menus.
#include "dosfe/clips8.h"

#include "audio/mixer.h"
#include "core/switches.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"

#include <cstring>

namespace zv {

int vid_open(DosMenus& menus, Vid8& v, const char* name) {
    return vid_open_path(v, menus.host.root ? menus.host.root : "", name);
}

int vid_frame(DosMenus& menus, Vid8& v, int palbase) {
    return vid_frame_pal(v, palbase, menus.pages.palette);
}

// A clip that gives no frame even after the rewind returns 0 instead of looping for ever.
int vid_loop(DosMenus& menus, Vid8& v, int palbase) {
    if (v.pix.empty()) return 0;
    if (vid_frame(menus, v, palbase)) return 1;
    vid_rewind(v);
    return vid_frame(menus, v, palbase);
}

void play_video(DosMenus& menus, const char* name, int skippable, int min_secs) {
    const int sound = menus.flow.clip_sound;
    // Cleared before the early returns, so a clip that is not played leaves no sound request for
    // the next one.
    menus.flow.clip_sound = 0;
    if (sw_on(SW_NOVIDEO)) return;
    Vid8 v;
    if (!vid_open(menus, v, name)) return;
    ed_prime(menus);
    if (sound) sfx_play(1, 1);
    const uint32_t start = fe_time(menus);
    const uint32_t hold = uint32_t(min_secs > 0 ? min_secs : 0) * CLIP_SECOND_TICKS;
    uint32_t due = start;
    while (!menus.flow.quit && vid_frame(menus, v, 0)) {
        rect_copy(menus, (SCR_W - v.w) / 2, (SCR_H - v.h) / 2, v.pix.data(), v.w, v.h);
        flip(menus);
        // Counted from the previous due time, not from now, so one slow frame does not delay all
        // later ones.
        due += CLIP_FRAME_TICKS;
        wait_until(menus, due);
        if (!skippable) continue;
        // Presses during the hold-off are used up here, so a key tapped early does not skip later.
        const int key = any_key(menus);
        const unsigned bits = player_input(menus, 0) | player_input(menus, 1);
        // The unsigned difference stays right when the clock wraps. With min_secs = 2 the hold-off
        // is 2385510 ticks; presses until then are read but have no effect.
        if ((key || bits) && fe_time(menus) - start > hold) break;
    }
    vid_close(v);
    // Leaves the drawing page zeroed, without the clip's last picture.
    memset(menus.pages.drawing, 0, SCR_SIZE);
}

} // namespace zv
