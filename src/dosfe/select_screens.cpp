// The two selection screens around the selection records: pictures, strips, names, the countdown, the
// handicaps, and the developer's selection trace. The selection pictures keep their sheets from byte 64800:
// the menu font, the doors (73801) and the strip frames (one player: 73900; two players: 73760 and 85280);
// their face strip is rows 168 to 199.
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/switches.h"
#include "core/types.h"
#include "dosfe/clips8.h"
#include "dosfe/clock.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/names.h"
#include "dosfe/screen.h"
#include "dosfe/select.h"
#include "dosfe/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

namespace {

constexpr size_t STRIP_IN_PIC = PIC_PIXELS + 168 * SCR_W; // 54560
// A small patch of the picture's sheets that the screen clears before use.
constexpr size_t PATCH_AT = 82567;
constexpr int PATCH_W = 9, PATCH_H = 6;

struct Frame {
    size_t at;
    int w, h, x, y;
};
constexpr Frame FRAME_1P = {73900, 40, 36, 80, 158};
constexpr Frame FRAME_2P[2] = {{73760, 40, 35, 40, 1}, {85280, 40, 36, 240, 158}};

// The one-player screen shows the picture's first 168 rows; the two-player screen its first 127 rows from
// row 34.
constexpr int BACK_ROWS_1P = 168, BACK_ROWS_2P = 127, BACK_Y_2P = 34;
constexpr int STRIP_Y_1P = 162, STRIP_Y_2P[2] = {1, 162};
constexpr int NAME_X_1P = 127, NAME_Y_1P = 2, NAME_X_2P[2] = {59, 259}, NAME_Y_2P = 148;
constexpr int COUNT_X_1P = 259, COUNT_Y_1P = 31, COUNT_X_2P = 160, COUNT_Y_2P = 54, HC_Y = 96;
// A tournament entrant's name, in the instructions' column under the picture's "CHOOSE YOUR FIGHTER".
constexpr int ENTRANT_X = COUNT_X_1P, ENTRANT_Y = 136;
// Menu font colours: gold names, white figures.
constexpr int NAME_COLOUR = 0, FIGURE_COLOUR = 1;

// What the screens share: the clock at entry, the countdown and the end after both doors are shut.
struct SelRun {
    int32_t acc = 0;
    uint32_t start = 0;
    int forced = 0; // the countdown has forced the doors shut
    int shut = 0;   // all choices confirmed and doors shut, since shut_at
    uint32_t shut_at = 0;
};

void text_centred(DosMenus& menus, int cx, int y, const char* s, int colour) {
    text_draw(menus, cx - text_width(s) / 2, y, s, colour);
}

const uint8_t* strip(DosMenus& menus) {
    return menus.pages.work + STRIP_IN_PIC;
}

void draw_frame(DosMenus& menus, const Frame& f) {
    piece(menus, f.x, f.y, menus.pages.work + f.at, f.w, f.h, 1, SCR_W);
}

// Everything up to the first frame: records, portraits, picture, palette, input, clock.
SelRun sel_open(DosMenus& menus, int two, const char* image) {
    SelRun r;
    r.acc = menus.clock.carry;
    sel_reset(menus);
    menus.selection.two_players = two;
    for (int p = 0; p < 2; ++p) {
        menus.selection.players[p].door = SEL_DOOR_SOUND;
        menus.selection.players[p].doorw = SEL_DOOR_SHUT_W;
        menus.selection.players[p].cur = menus.selection.players[p].target =
            int16_t(strip_start(two, p, menus.flow.fighters[two ? p : 0]));
    }
    for (int p = 0; p <= two; ++p)
        vid_open(menus, menus.selection.players[p].vid,
                 SEL_VIDEO[(strip_fighter(two, p, menus.selection.players[p].cur) - 1) & 7]);
    sel_begin(menus, image);
    if (two) {
        sfx_bank_load(2, "select");
        music_play(3);
    }
    memset(menus.pages.drawing, 0, SCR_SIZE);
    for (int j = 0; j < PATCH_H; ++j) memset(menus.pages.work + PATCH_AT + size_t(j) * SCR_W, 0, PATCH_W);
    flip(menus);
    ed_prime(menus);
    const uint32_t now = fe_time(menus);
    for (SelP& s : menus.selection.players) s.next = s.hc_t = now;
    memcpy(menus.pages.palette_next, menus.pages.work + PIC_PAL, sizeof menus.pages.palette_next);
    pal_apply(menus);
    r.start = now;
    return r;
}

// The backdrop of each frame; it also erases last frame's names, figures and door edges.
void backdrop(DosMenus& menus, int two) {
    memset(menus.pages.drawing, 0, SCR_SIZE);
    if (two)
        memcpy(menus.pages.drawing + BACK_Y_2P * SCR_W, menus.pages.work + PIC_PIXELS,
               size_t(BACK_ROWS_2P) * SCR_W);
    else
        memcpy(menus.pages.drawing, menus.pages.work + PIC_PIXELS, size_t(BACK_ROWS_1P) * SCR_W);
}

// The countdown's seconds for the doors (0 once run out); past a second beyond zero, every door is forced
// shut once.
int countdown(DosMenus& menus, SelRun& r, uint32_t now) {
    const int secs = sel_secs(r.start, now);
    if (secs < 0 && !r.forced) {
        r.forced = 1;
        menus.selection.players[0].door = menus.selection.players[1].door = SEL_DOOR_CLOSE;
    }
    return std::max(secs, 0);
}

void draw_count(DosMenus& menus, int cx, int y, int secs) {
    char s[16];
    snprintf(s, sizeof s, "%02d", secs);
    text_centred(menus, cx, y, s, FIGURE_COLOUR);
}

// True once the players' choices have been shut in for 2 s.
bool done(DosMenus& menus, SelRun& r, int players, uint32_t now) {
    for (int p = 0; p < players; ++p)
        if (!menus.selection.players[p].ok || menus.selection.players[p].door != SEL_DOOR_SHUT) return false;
    if (!r.shut) {
        r.shut = 1;
        r.shut_at = now;
    }
    return now - r.shut_at >= SEL_LINGER;
}

void sel_close(DosMenus& menus, const SelRun& r) {
    menus.clock.carry = r.acc;
    memset(menus.pages.drawing, 0, SCR_SIZE);
    for (SelP& s : menus.selection.players) vid_close(s.vid);
    sfx_stop_all();
}

// ZV_SELTRACE: a forward press every 3 s, five of them, then the screen ends as cancelled; a line whenever
// the doors or the pending portrait change.
struct Trace {
    int on = sw_on(SW_SELTRACE);
    int presses = 0;
    uint32_t due = 0;
    int door = -1, pending = -1;

    // 1 when the screen is to end.
    int press(DosMenus& menus, uint32_t now) {
        if (!on || int32_t(now - due) < 0) return 0;
        if (presses == SEL_TRACE_PRESSES) return 1;
        ++presses;
        due += SEL_TRACE_EVERY;
        menus.selection.players[0].pend |= IN_FWD;
        return 0;
    }
    void print(DosMenus& menus, int frame) {
        const SelP& s = menus.selection.players[0];
        if (!on || (s.door == door && s.pending == pending)) return;
        door = s.door;
        pending = s.pending;
        printf("sel fr %d door %d pending %d cur %d target %d moving %d vid %s\n", frame, s.door, s.pending,
               s.cur, s.target, s.moving, s.vid.pix.empty() ? "nincs" : "van");
        fflush(stdout);
    }
};

} // namespace

int select_1p(DosMenus& menus, const char* entrant) {
    SelRun r = sel_open(menus, 0, "revur/front/select1p.cmp");
    Trace trace;
    trace.due = r.start + SEL_TRACE_EVERY;
    int result = 0;
    for (int frame = 0; !menus.flow.quit; ++frame) {
        const uint32_t now = fe_time(menus);
        backdrop(menus, 0);
        sel_strip(menus, strip(menus), STRIP_Y_1P, menus.selection.players[0].cur);
        menus.selection.players[0].pend |= fe_edge(menus, 2, merged_input(menus), 0);
        if (trace.press(menus, now) || any_key(menus) == SC_ESC) {
            result = 1;
            break;
        }
        const int secs = countdown(menus, r, now);
        sel_player(menus, 0, now, secs, 0);
        trace.print(menus, frame);
        text_centred(menus, NAME_X_1P, NAME_Y_1P,
                     fighter_name(menus, strip_fighter(0, 0, menus.selection.players[0].cur)), NAME_COLOUR);
        draw_frame(menus, FRAME_1P);
        draw_count(menus, COUNT_X_1P, COUNT_Y_1P, secs);
        if (entrant) text_centred(menus, ENTRANT_X, ENTRANT_Y, entrant, FIGURE_COLOUR);
        flip(menus);
        frame_step(menus, now, fe_time(menus));
        if (done(menus, r, 1, now)) break;
    }
    const int chosen = !menus.flow.quit && result == 0 && menus.selection.players[0].ok;
    if (chosen) menus.flow.fighters[0] = strip_fighter(0, 0, menus.selection.players[0].cur);
    sel_close(menus, r);
    return result;
}

int select_2p(DosMenus& menus) {
    SelRun r = sel_open(menus, 1, "revur/front/select2p.cmp");
    int result = 0;
    while (!menus.flow.quit) {
        const uint32_t now = fe_time(menus);
        backdrop(menus, 1);
        for (int p = 0; p < 2; ++p)
            sel_strip(menus, strip(menus), STRIP_Y_2P[p], menus.selection.players[p].cur);
        menus.selection.players[0].pend |= fe_edge(menus, 2, player_input(menus, 0), 0);
        menus.selection.players[1].pend |= fe_edge(menus, 3, player_input(menus, 1), 0);
        if (any_key(menus) == SC_ESC) {
            result = 1;
            break;
        }
        const int secs = countdown(menus, r, now);
        for (int p = 0; p < 2; ++p) sel_player(menus, p, now, secs, 1);
        char s[16];
        for (int p = 0; p < 2; ++p) {
            text_centred(menus, NAME_X_2P[p], NAME_Y_2P,
                         fighter_name(menus, strip_fighter(1, p, menus.selection.players[p].cur)),
                         NAME_COLOUR);
            draw_frame(menus, FRAME_2P[p]);
            snprintf(s, sizeof s, "%d", menus.selection.handicaps[p]);
            text_draw(menus, HX[p], HC_Y, s, FIGURE_COLOUR);
        }
        draw_count(menus, COUNT_X_2P, COUNT_Y_2P, secs);
        flip(menus);
        frame_step(menus, now, fe_time(menus));
        if (done(menus, r, 2, now)) break;
    }
    if (!menus.flow.quit && result == 0)
        for (int p = 0; p < 2; ++p)
            menus.flow.fighters[p] = strip_fighter(1, p, menus.selection.players[p].cur);
    sel_close(menus, r);
    return menus.flow.quit ? 1 : result;
}

} // namespace zv
