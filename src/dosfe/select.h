// The fighter selection screens and the versus screen. A strip of the eight fighters' faces scrolls under a
// fixed frame; the fighter under the frame loops as a portrait clip between two sliding doors, which close
// while the strip moves and when a choice is confirmed; a countdown forces a choice. The two-player screen
// runs two of everything and adds a handicap per player. The versus screen then shows both portraits.
#pragma once

#include "dosfe/vid8.h"

#include <cstdint>

namespace zv {

struct DosMenus;

// Per player: the strip, the doors, the portrait and the input edges.
struct SelP {
    uint8_t pending = 0; // strip code of a fighter whose portrait is still to open; 0 for none
    int16_t cur = 0;     // the strip's scroll position in pixels, 40 a fighter
    int16_t target = 0;  // where the strip is moving to
    uint8_t door = 1;    // SEL_DOOR_*
    int16_t doorw = 48;  // width of each door half
    uint8_t ok = 0;      // the choice is confirmed
    uint8_t doorsnd = 0; // the closing sound has played
    uint8_t moving = 0;  // the strip is moving
    unsigned in = 0;     // the edges taken this frame
    unsigned pend = 0;   // the edges collected since they were last taken
    uint32_t hc_t = 0;   // the handicap does not change again before this tick
    uint32_t next = 0;   // tick of the next portrait frame
    Vid8 vid;            // the portrait
};

// The portrait clips by fighter slot (fighter - 1) & 7.
constexpr const char* SEL_VIDEO[8] = {"revur/video/f1.kvp", "revur/video/f2.kvp", "revur/video/f3.kvp",
                                      "revur/video/f4.kvp", "revur/video/f5.kvp", "revur/video/f6.kvp",
                                      "revur/video/f7.kvp", "revur/video/f8.kvp"};

// The two-player screen's layout per player: portrait x, door x, handicap x, strip code offset.
constexpr int VX[2] = {20, 220}, DX[2] = {12, 212}, HX[2] = {135, 172}, ADD[2] = {1, 6};

// Door states: the sound, opening, open, closing (its sound once), closing, shut.
enum : uint8_t {
    SEL_DOOR_SOUND = 1,
    SEL_DOOR_OPENING = 2,
    SEL_DOOR_OPEN = 3,
    SEL_DOOR_CLOSE = 4,
    SEL_DOOR_CLOSING = 5,
    SEL_DOOR_SHUT = 6
};
constexpr int SEL_DOOR_OPEN_W = 6, SEL_DOOR_SHUT_W = 48, SEL_DOOR_H = 96;

constexpr int STRIP_STEP = 40, STRIP_TURN = 320, STRIP_H = 32;
constexpr uint32_t SEL_HC_REPEAT = 298188;   // 0.25 s between handicap changes
constexpr uint32_t SEL_COUNTDOWN = 36975405; // 31 s of SEL_SECOND ticks
constexpr uint32_t SEL_SECOND = 1192755;
constexpr uint32_t SEL_LINGER = 2385510;      // 2 s from the shut doors to the end
constexpr uint32_t SEL_TRACE_EVERY = 3578265; // the trace's forward press every 3 s
constexpr uint32_t VS_LENGTH = 3578264;       // the versus screen's 3 s
constexpr int SEL_TRACE_PRESSES = 5;

// Strip codes. The fighter (1 to 8) under the frame at scroll position pos; the position that puts fighter f
// there; the strip code of the fighter under the frame at `target` (never 0), whose portrait is
// SEL_VIDEO[(code + 7) & 7]. `two` selects the two-player screen, p the player.
int strip_fighter(int two, int p, int pos);
int strip_start(int two, int p, int f);
int strip_code(int two, int p, int target);
// The countdown's seconds left, negative once it is more than a second past zero.
int sel_secs(uint32_t start, uint32_t now);

// Decodes the selection picture into the scratch block, takes its font and door sprite, loads the names,
// stops all sounds and loads bank 1 with "select".
void sel_begin(DosMenus& menus, const char* image);
// Takes player p's collected edges and applies them; 1 when a fire bit was among them.
int sel_input(DosMenus& menus, int p, uint32_t now);
// The strip of one frame: input while it rests (confirmation closes the doors), else a move of 2 x
// menus.clock.steps pixels toward the target.
void sel_step(DosMenus& menus, int p, uint32_t now);
// Draws the 320 x 32 face strip at row y, rotated left by `scroll` pixels, index 0 transparent.
void sel_strip(DosMenus& menus, const uint8_t* strip, int y, int scroll);
// Steps player p's doors by `step` units and draws them; `secs` the countdown (0: run out), `mode` 1 on the
// two-player screen.
void sel_doors(DosMenus& menus, int p, int step, int secs, int mode);
// Advances player p's portrait when its frame is due, opening the pending fighter's clip or rewinding.
void sel_video(DosMenus& menus, int p, uint32_t now, int palbase);
// One player's whole frame: strip step, portrait (drawn), doors (drawn).
void sel_player(DosMenus& menus, int p, uint32_t now, int secs, int mode);
// Closes both portraits and resets both records.
void sel_reset(DosMenus& menus);

// The one-player screen: 0 when menus.flow.fighters[0] was chosen (or the window closed), 1 when cancelled. A
// tournament names the entrant whose pick it is under the screen's "CHOOSE YOUR FIGHTER".
int select_1p(DosMenus& menus, const char* entrant = nullptr);
// Both players at once with their handicaps: 0 when menus.flow.fighters[0] and [1] were chosen, 1 when
// cancelled or the window closed.
int select_2p(DosMenus& menus);
// Both fighters of menus.flow.fighters with their portraits and names, 3 s or until a key.
void vs_screen(DosMenus& menus);

} // namespace zv
