// The selection records: strip codes, input, the strip's move, the doors and the portraits.
#include "dosfe/select.h"

#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "core/types.h"
#include "dosfe/clips8.h"
#include "dosfe/clock.h"
#include "dosfe/menus.h"
#include "dosfe/names.h"
#include "dosfe/screen.h"
#include "dosfe/text.h"

#include <algorithm>

namespace zv {

namespace {

constexpr size_t DOORS_IN_PIC = 73801;
constexpr int HC_MAX = 7;
// The one-player screen's door area and portrait.
constexpr int DOOR_X1 = 80, DOOR_Y1 = 25, VIDEO_X1 = 88, VIDEO_Y1 = 25, DOOR_Y2 = 50;
constexpr int PALBASE_P1 = 128, PALBASE_P2 = 192;

// Bank of player p's sounds: the move blip in slot 1, the door in slot 2.
constexpr int SND_MOVE = 1, SND_DOOR = 2;
int bank(int p) {
    return p + 1;
}

// Relies on the door states being numbered in order from the sound through opening to open.
bool door_open_or_opening(int door) {
    return door >= SEL_DOOR_SOUND && door <= SEL_DOOR_OPEN;
}

} // namespace

// The frame stands over strip slot 2 (one player), 1 (player 1) or 6 (player 2); fighter k + 1 is slot k.
int strip_fighter(int two, int p, int pos) {
    const int slot = two ? ADD[p & 1] : 2;
    // One player at position 0 sees slot 2, fighter 3; six steps on, (6 + 2) % 8 + 1 wraps to
    // fighter 1.
    return (pos / STRIP_STEP + slot) % 8 + 1;
}

// The inverse of strip_fighter: fighter 1 for one player gives (1 + 5) & 7 = 6 steps, and there
// strip_fighter returns 1. A change to the frame's slots must be made in both.
int strip_start(int two, int p, int f) {
    const int back = two ? (p ? 1 : 6) : 5;
    return ((f + back) & 7) * STRIP_STEP;
}

// Not wrapped to 8, because sel_video does that when it picks the clip. The result is at least 1
// for a target of 0 or more, which leaves 0 free to mean that no clip is pending.
int strip_code(int two, int p, int target) {
    return two ? ADD[p & 1] + target / STRIP_STEP + 1 : target / STRIP_STEP + 3;
}

int sel_secs(uint32_t start, uint32_t now) {
    // Signed and truncated toward zero: 0 shows from a second before the end to a second after it.
    return int32_t(start + SEL_COUNTDOWN - now) / int32_t(SEL_SECOND);
}

void sel_begin(DosMenus& menus, const char* image) {
    load_into(menus, menus.pages.work, WORK_PIC, image);
    // This and the door sprite point into the work block, so they hold only until another picture
    // is decoded there.
    menus.fonts.menu = menus.pages.work + PIC_EXTRA;
    menus.selection.door_sprite = menus.pages.work + DOORS_IN_PIC;
    names_load(menus);
    sfx_stop_all();
    sfx_bank_load(1, "select");
}

int sel_input(DosMenus& menus, int p, uint32_t now) {
    SelP& s = menus.selection.players[p & 1];
    // Taking the presses and clearing them makes each one act once.
    s.in = s.pend;
    s.pend = 0;
    // Player 2 faces left: his forward turns the strip the other way.
    const int fwd = p ? -STRIP_STEP : STRIP_STEP;
    if (s.in & IN_FWD) {
        s.target = int16_t(s.target + fwd);
        sfx_play(bank(p), SND_MOVE);
    }
    if (s.in & IN_BACK) {
        s.target = int16_t(s.target - fwd);
        sfx_play(bank(p), SND_MOVE);
    }
    // Both positions shift by a full turn, so the distance between them stays and the strip slides
    // one step across the seam instead of all the way back.
    if (s.target > STRIP_TURN) {
        s.cur = int16_t(s.cur - STRIP_TURN);
        s.target = int16_t(s.target - STRIP_TURN);
    } else if (s.target < 0) {
        s.cur = int16_t(s.cur + STRIP_TURN);
        s.target = int16_t(s.target + STRIP_TURN);
    }
    const unsigned vert = s.in & (IN_UP | IN_DOWN);
    // Up and down together cancel out. The signed difference keeps the repeat delay right when the
    // tick counter wraps.
    if (menus.selection.two_players && (vert == IN_UP || vert == IN_DOWN) && int32_t(now - s.hc_t) >= 0) {
        const int hc = std::clamp(menus.selection.handicaps[p & 1] + (vert == IN_UP ? 1 : -1), 0, HC_MAX);
        if (hc != menus.selection.handicaps[p & 1]) sfx_play(bank(p), SND_MOVE);
        menus.selection.handicaps[p & 1] = hc;
        // The delay restarts even when the handicap was already at its limit and nothing changed.
        s.hc_t = now + SEL_HC_REPEAT;
    }
    return (s.in & (IN_PUNCH | IN_KICK)) != 0;
}

void sel_step(DosMenus& menus, int p, uint32_t now) {
    SelP& s = menus.selection.players[p & 1];
    if (s.ok) return;
    // Input is read only while the strip stands still; presses made during a slide wait in pend.
    if (s.cur == s.target) {
        if (sel_input(menus, p, now)) {
            s.ok = 1;
            if (door_open_or_opening(s.door)) s.door = SEL_DOOR_CLOSE;
        }
        // Still set on the first call after a slide, so each arrival asks for its portrait once.
        if (s.moving) {
            s.moving = 0;
            s.pending = uint8_t(strip_code(menus.selection.two_players, p, s.target));
        }
        return;
    }
    s.moving = 1;
    if (door_open_or_opening(s.door)) s.door = SEL_DOOR_CLOSE;
    const int d = 2 * int(menus.clock.steps);
    // The limit stops the strip exactly on the target: from 10 towards 13 with a move of 4 it ends
    // at 13.
    s.cur =
        int16_t(s.target > s.cur ? std::min<int>(s.target, s.cur + d) : std::max<int>(s.target, s.cur - d));
}

void sel_strip(DosMenus& menus, const uint8_t* strip, int y, int scroll) {
    // The remainder of a negative scroll is negative in C++, so a turn is added and the remainder
    // taken again.
    scroll = ((scroll % STRIP_TURN) + STRIP_TURN) % STRIP_TURN;
    for (int j = 0; j < STRIP_H; ++j) {
        if (y + j < 0 || y + j >= SCR_H) continue;
        const uint8_t* row = strip + j * SCR_W;
        uint8_t* d = menus.pages.drawing + (y + j) * SCR_W;
        for (int x = 0; x < SCR_W; ++x) {
            const int sx = x + scroll;
            // Columns past the right edge go on at the row's start; one subtraction suffices only
            // while a turn is no wider than the row.
            const uint8_t c = row[sx < SCR_W ? sx : sx - SCR_W];
            if (c) d[x] = c;
        }
    }
}

// Advances one player's doors and then draws them; doorw is the width each half still covers.
// Opening takes step off it per call and closing adds twice that. From shut, the doors open again
// only when sel_video starts a clip.
void sel_doors(DosMenus& menus, int p, int step, int secs, int mode) {
    SelP& s = menus.selection.players[p & 1];
    switch (s.door) {
    case SEL_DOOR_SOUND:
        sfx_play(bank(p), SND_DOOR);
        s.door = SEL_DOOR_OPENING;
        [[fallthrough]];
    case SEL_DOOR_OPENING:
        // A choice made while the doors open turns them round; the closing sound follows on the
        // next call.
        if (s.ok) {
            s.door = SEL_DOOR_CLOSE;
            break;
        }
        s.doorw = int16_t(s.doorw - step);
        if (s.doorw < SEL_DOOR_OPEN_W + 1) {
            s.doorw = SEL_DOOR_OPEN_W;
            s.door = SEL_DOOR_OPEN;
        }
        break;
    case SEL_DOOR_OPEN: break;
    case SEL_DOOR_CLOSE:
        // The state stays 4 while the doors close; the flag keeps the sound to once.
        if (!s.doorsnd) {
            sfx_play(bank(p), SND_DOOR);
            s.doorsnd = 1;
        }
        [[fallthrough]];
    case SEL_DOOR_CLOSING:
        s.doorw = int16_t(s.doorw + 2 * step);
        if (s.doorw >= SEL_DOOR_SHUT_W) {
            s.doorw = SEL_DOOR_SHUT_W;
            s.door = SEL_DOOR_SHUT;
        }
        break;
    case SEL_DOOR_SHUT:
        // When time runs out behind shut doors, the choice is made for the player. Dropping the
        // pending clip then keeps sel_video from opening them again.
        if (secs == 0) s.ok = 1;
        if (s.ok) s.pending = 0;
        s.doorsnd = 0;
        break;
    default: break;
    }
    // Tested after the state change, so the doors' states advance even with nothing to draw.
    if (!menus.selection.door_sprite) return;
    const int w = std::clamp<int>(s.doorw, 0, SEL_DOOR_SHUT_W);
    const int x = mode ? DX[p & 1] : DOOR_X1, y = mode ? DOOR_Y2 : DOOR_Y1;
    // The left half shows its rightmost w columns and the right half its leftmost w, so the panels
    // seem to slide apart into the frame.
    piece(menus, x, y, menus.selection.door_sprite + (SEL_DOOR_SHUT_W - w), w, SEL_DOOR_H, 1, SCR_W);
    piece(menus, x + 2 * SEL_DOOR_SHUT_W - w, y, menus.selection.door_sprite + SEL_DOOR_SHUT_W, w, SEL_DOOR_H,
          1, SCR_W);
}

void sel_video(DosMenus& menus, int p, uint32_t now, int palbase) {
    SelP& s = menus.selection.players[p & 1];
    if (int32_t(now - s.next) < 0) return;
    // Counted from now rather than from the last due time, so a delay is not followed by a burst
    // of frames.
    s.next = now + PORTRAIT_FRAME_TICKS;
    // While the current clip still yields frames, a pending one waits.
    if (!s.vid.pix.empty() && vid_frame(menus, s.vid, palbase)) return;
    // The bound keeps a clip that yields no frame from looping forever.
    for (int tries = 0; tries < 3; ++tries) {
        if (s.pending) {
            // Code 9 gives (9 + 7) & 7 = 0, the same clip as code 1.
            vid_open(menus, s.vid, SEL_VIDEO[(s.pending + 7) & 7]);
            s.pending = 0;
            s.door = SEL_DOOR_SOUND;
        } else {
            vid_rewind(s.vid);
        }
        if (vid_frame(menus, s.vid, palbase)) return;
    }
}

void sel_player(DosMenus& menus, int p, uint32_t now, int secs, int mode) {
    SelP& s = menus.selection.players[p & 1];
    sel_step(menus, p, now);
    sel_video(menus, p, now, mode && p ? PALBASE_P2 : PALBASE_P1);
    if (!s.vid.pix.empty())
        rect_copy(menus, mode ? VX[p & 1] : VIDEO_X1, mode ? DOOR_Y2 : VIDEO_Y1, s.vid.pix.data(), s.vid.w,
                  s.vid.h);
    // Drawn last, because rect_copy has no transparency and the portrait would cover the doors.
    sel_doors(menus, p, int(menus.clock.steps), secs, mode);
}

void sel_reset(DosMenus& menus) {
    for (SelP& s : menus.selection.players) {
        // The clip is closed before its record is overwritten with a fresh one.
        vid_close(s.vid);
        s = SelP{};
    }
}

} // namespace zv
