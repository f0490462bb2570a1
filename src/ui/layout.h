// The bout overlay's layout: from the fight and match state, the list of what to draw over one frame, in
// drawing order. Two layouts: the full archive's on a 640 x 480 virtual screen, and the DOS data's on a
// 320 x 200 one. The list has a fixed capacity, so laying out a frame allocates nothing.
#pragma once

#include "revur/revur.h"
#include "ui/sprites.h"

namespace zv {

enum : int { OC_SPRITE = 0, OC_RECT = 1 };

struct OverlayCmd {
    int kind = OC_SPRITE;
    const Sprite* s = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0; // the source rectangle in picture pixels
    float x = 0, y = 0;                 // top-left corner, or the centre when centred
    float sc = 1;
    float a = 1;
    int centred = 0;
    float x1 = 0, y1 = 0;      // a rectangle's lower-right corner (x, y is its upper-left)
    float r = 0, g = 0, b = 0; // a rectangle's colour
};

constexpr int OVERLAY_MAX_CMDS = 64;

struct OverlayList {
    int dos = 0; // coordinates of the 320 x 200 screen
    int n = 0;
    OverlayCmd c[OVERLAY_MAX_CMDS];
};

// What the overlay reads of one frame.
// The continue screen of the 3D front end's modes, as far as the overlay shows it.
struct ContView {
    int on = 0;
    int side = 0;    // the player offered the continue
    int phase = 0;   // 0 the doors close, 1 the count runs
    int n_last = -1; // the second shown
    float x = 0;     // door travel in virtual pixels
};

// The DOS menus' continue prompt.
struct DosContView {
    int on = 0;
    double left = 0; // seconds
};

struct OverlayView {
    const Revur* f = nullptr;
    int fighter[2] = {1, 1}; // fighter numbers 1 to 12
    int round = 1;
    int need = 1; // round wins the match needs
    int paused = 0;
    int dos = 0; // DOS data: the DOS layout
    ContView cont;
    DosContView dcont;
    int entrant[2] = {-1, -1}; // in a tournament, a human side's entrant number 0..7; -1 otherwise
    int versus = 0;
    int champ_side = -1;
    int champ_streak = 0;
};

void overlay_layout(const OverlayView& v, OverlayList* out);

// The clock's seconds for the remaining timer units: ceil(units / 48), 99 from 4,753 units on.
int clock_seconds(int units);

} // namespace zv
