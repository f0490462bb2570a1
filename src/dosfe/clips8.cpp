// The full-screen clip player of the DOS menus.
#include "dosfe/clips8.h"

#include "audio/mixer.h"
#include "core/switches.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/screen.h"

#include <cstring>

namespace zv {

int vid_open(Vid8& v, const char* name) {
    return vid_open_path(v, H.root ? H.root : "", name);
}

int vid_frame(Vid8& v, int palbase) {
    return vid_frame_pal(v, palbase, g_dac);
}

int vid_loop(Vid8& v, int palbase) {
    if (v.pix.empty()) return 0;
    if (vid_frame(v, palbase)) return 1;
    vid_rewind(v);
    return vid_frame(v, palbase);
}

void play_video(const char* name, int skippable, int min_secs) {
    const int sound = g_vid_sfx;
    g_vid_sfx = 0;
    if (sw_on(SW_NOVIDEO)) return;
    Vid8 v;
    if (!vid_open(v, name)) return;
    ed_prime();
    if (sound) sfx_play(1, 1);
    const uint32_t start = fe_time();
    const uint32_t hold = uint32_t(min_secs > 0 ? min_secs : 0) * CLIP_SECOND_TICKS;
    uint32_t due = start;
    while (!g_quit && vid_frame(v, 0)) {
        rect_copy((SCR_W - v.w) / 2, (SCR_H - v.h) / 2, v.pix.data(), v.w, v.h);
        flip();
        due += CLIP_FRAME_TICKS;
        wait_until(due);
        if (!skippable) continue;
        // Presses during the hold-off are used up here, so a key tapped early does not skip later.
        const int key = any_key();
        const unsigned bits = player_input(0) | player_input(1);
        if ((key || bits) && fe_time() - start > hold) break;
    }
    vid_close(v);
    memset(g_screen, 0, SCR_SIZE);
}

} // namespace zv
