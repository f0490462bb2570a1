// The DOS menus' clips on screen: opening a clip from the data folder, its palette chunks going into the
// palette in effect, and the full-screen clip player with its skip rules.
#pragma once

#include "dosfe/vid8.h"

#include <cstdint>

namespace zv {

struct DosMenus;

constexpr uint32_t CLIP_FRAME_TICKS = 79517;     // full-screen clips: 15 frames a second
constexpr uint32_t PORTRAIT_FRAME_TICKS = 39758; // portraits: 30 frames a second
constexpr uint32_t CLIP_SECOND_TICKS = 1192755;  // a second of a clip's hold-off before keys skip it

// Set by the flow (which owns it) when the next clip is to start slot 1 of sound bank 1 as its sound track.

// Opens the clip `name` ("revur/video/f1.kvp") from the data folder. 1 on success.
int vid_open(DosMenus& menus, Vid8& v, const char* name);
// Decodes the next frame; palette chunks land in the palette in effect from `palbase` on.
int vid_frame(DosMenus& menus, Vid8& v, int palbase);
// Decodes the next frame of a looping clip: at its end it starts over. 1 for a frame.
int vid_loop(DosMenus& menus, Vid8& v, int palbase);
// Plays a clip full screen at 15 frames a second. With `skippable`, a fresh key or any input bit of
// either player ends it once more than `min_secs` seconds have passed. Missing clips are skipped.
void play_video(DosMenus& menus, const char* name, int skippable, int min_secs);

} // namespace zv
