// A game window nobody can see. Where no display can be opened SDL falls back to a driver that draws into
// memory, and the game would run unseen; only the runs that ask for no window may go on there.
#pragma once

#include "shell/cmdline.h"

namespace zv {

// What the player is told (on standard error and in a message box) when the window cannot be shown.
constexpr const char* NO_DISPLAY_TEXT =
    "The game's window cannot be shown: there is no display to open it on.\n"
    "Start zarvok from a desktop session.";

// SDL's video drivers that show nothing: "offscreen" (drawing into memory, SDL's fall-back without a
// display) and "dummy" (nowhere).
bool video_driver_unseen(const char* driver);

// The run wants no window on a screen: a screenshot (of a fight, the viewer or the 3D menus), a frame-rate
// run, an automated run (ZV_AUTOTEST), the DOS menus' or the continue prompt's picture (ZV_DOSFE_SHOT,
// ZV_DCONT_SHOT) or the music decoding test (ZV_MUSICTEST).
bool run_is_headless(const CmdLine& c);

} // namespace zv
