// The versus screen: both fighters' portraits looping side by side under their names for three seconds.
#include "audio/music.h"
#include "dosfe/clips8.h"
#include "dosfe/clock.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/names.h"
#include "dosfe/screen.h"
#include "dosfe/select.h"
#include "dosfe/text.h"

#include <cstring>

namespace zv {

namespace {

constexpr const char* VS_PICTURE = "revur/front/seltvs.cmp";
constexpr int VS_ROWS = 199, VS_NAME_Y = 17;
constexpr int VS_NAME_X[2] = {95, 223}, VS_VIDEO_X[2] = {54, 186}, VS_VIDEO_Y = 40,
              VS_PALBASE[2] = {128, 192};

// The portrait slot of a fighter; the final opponent (9) has none of his own and shows the first.
int vs_slot(int f) {
    return ((f - 1) % 9) & 7;
}

} // namespace

void vs_screen() {
    load_into(g_work, WORK_PIC, VS_PICTURE);
    g_font = g_work + PIC_EXTRA;
    memcpy(g_palbuf, g_work + PIC_PAL, sizeof g_palbuf);
    pal_apply();
    names_load();
    Vid8 v[2];
    for (int p = 0; p < 2; ++p) vid_open(v[p], SEL_VIDEO[vs_slot(g_fighter[p])]);
    music_play(0);
    memset(g_screen, 0, SCR_SIZE);
    memcpy(g_screen, g_work + PIC_PIXELS, size_t(VS_ROWS) * SCR_W);
    for (int p = 0; p < 2; ++p) {
        const char* name = fighter_name(g_fighter[p]);
        text_draw(VS_NAME_X[p] - text_width(name) / 2, VS_NAME_Y, name, 0);
    }
    ed_prime();
    const uint32_t start = fe_time();
    uint32_t due = start;
    while (!g_quit) {
        for (int p = 0; p < 2; ++p) {
            if (v[p].pix.empty()) continue;
            vid_loop(v[p], VS_PALBASE[p]);
            rect_copy(VS_VIDEO_X[p], VS_VIDEO_Y, v[p].pix.data(), v[p].w, v[p].h);
        }
        flip();
        due += PORTRAIT_FRAME_TICKS;
        wait_until(due);
        if (fe_time() - start >= VS_LENGTH) break;
        // Both are read so a key that ends the screen is used up here.
        const uint8_t action = menu_key();
        if (any_key() || action) break;
    }
    memset(g_screen, 0, SCR_SIZE);
    for (Vid8& c : v) vid_close(c);
}

} // namespace zv
