// Clip queues: the intro, the ladder's "win" and "lose" clips and the credits' clips, each looked up in the
// clip folders, paced against the game clock and shown full screen with its sound as one stream. The
// decisions live here; the program uploads and draws the picture the queue says is current.
#pragma once

#include "game/game.h"

namespace zv {

// Key codes video_key understands: the window system's codes for Escape and F11.
constexpr int VK_ESCAPE = 27;
constexpr int VK_F11 = 0x40000044;

// The last picture of a clip stays up this long after its data has run out.
constexpr double VIDEO_HOLD = 0.07;

// Clips, win and lose sequences play unless an automated run did not ask for them or they are switched off.
bool videos_allowed();

// Plays up to VQ_MAX clips by name, then calls done (null for nothing). Stops the music unless the queue
// is a credits clip (vid_keep_music).
void play_videos(Game& g, const char* const* names, int n, void (*done)(Game& g));
// Opens the next clip of the queue that some folder has, or ends the queue.
void video_start_next(Game& g);
// Advances the clip by dt seconds: every frame that is due is decoded and the latest shown.
void video_update(Game& g, double dt);
// A key while a clip plays: Escape ends the whole queue, F11 does nothing here and returns 1 (the window
// toggles full screen), any other key ends the current clip. 0 otherwise.
int video_key(Game& g, int key);
// Ends the current clip and goes on with the queue.
void video_finish(Game& g);
// The ladder is beaten and its clip is over.
void after_win_video(Game& g);
// A continue was refused and the clip is over.
void after_lose_video(Game& g);

} // namespace zv
