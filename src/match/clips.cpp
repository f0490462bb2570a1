/*
 * Runs a queue of named clips one after another and calls a stored function when the queue is used
 * up. play_videos copies the names into g.clips, video_start_next opens the next one found,
 * video_update shows frames as they fall due, and video_finish closes the clip and goes back to
 * video_start_next.
 */
#include "match/clips.h"

#include "audio/mixer.h"
#include "audio/music.h"
#include "core/files.h"
#include "core/switches.h"
#include "game/state.h"
#include "match/credits.h"
#include "match/exits.h"

#include <cstdio>
#include <cstring>

namespace zv {

bool videos_allowed() {
    return !(sw_on(SW_AUTOTEST) && !sw_on(SW_VIDEOTEST)) && !sw_on(SW_NOVIDEO);
}

namespace {

// Every clip is shown through the same picture buffer; it grows to the largest clip once and is reused.
void open_clip(Game& g, std::unique_ptr<Video> v, const char* name) {
    Clips& c = g.clips;
    size_t frames = 0;
    int rate = 0;
    const int16_t* pcm = video_audio(v.get(), &frames, &rate);
    audio_stream_play(pcm, pcm ? frames : 0, rate);
    c.vid_t = c.vid_end = 0;
    c.vid_ts = 0;
    c.vid_pending = c.vid_eof = 0;
    c.frame_w = video_width(v.get());
    c.frame_h = video_height(v.get());
    c.frame.assign(size_t(c.frame_w) * size_t(c.frame_h) * 3, 0);
    c.clip_serial += 1;
    c.vid.p = std::move(v);
    g.flow.state = ST_VIDEO;
    if (sw_on(SW_AUTOTEST)) {
        printf("video %s %dx%d\n", name, c.frame_w, c.frame_h);
        fflush(stdout);
    }
}

} // namespace

void play_videos(Game& g, const char* const* names, int n, void (*done)(Game& g)) {
    Clips& c = g.clips;
    // A queue started over a playing clip replaces it rather than leaving its sound running.
    if (c.vid.p) {
        audio_stream_stop();
        video_close(c.vid.p);
    }
    if (!c.vid_keep_music) music_stop();
    // Cleared for each queue, since cr_clip_done reads it afterwards to tell Escape from a clip
    // that simply ended.
    c.vid_esc = 0;
    if (n < 0) n = 0;
    if (n > VQ_MAX) n = VQ_MAX;
    for (int i = 0; i < n; ++i) snprintf(c.vq[i], sizeof c.vq[i], "%.*s", VQ_NAME, names[i] ? names[i] : "");
    c.vq_n = n;
    c.vq_done = done;
    g_exit.videos += 1;
    g_exit.video = n > 0 ? c.vq[0] : nullptr;
    g_exit.video_done = done;
    c.vq_i = 0;
    video_start_next(g);
}

void video_start_next(Game& g) {
    Clips& c = g.clips;
    while (c.vq_i < c.vq_n) {
        const char* name = c.vq[c.vq_i++];
        // The first folder that has the clip wins; a name found in none is skipped without an
        // error.
        for (const std::string& dir : g_vid_dirs) {
            char path[1200];
            snprintf(path, sizeof path, "%.1100s%.40s.kvp", dir.c_str(), name);
            std::unique_ptr<Video> v = video_open(path_any_case(path).c_str());
            if (!v) continue;
            open_clip(g, std::move(v), name);
            return;
        }
    }
    // Emptied before the call because done may call play_videos, whose new queue would otherwise
    // be wiped here. If no clip opens, done runs inside play_videos itself.
    void (*done)(Game&) = c.vq_done;
    c.vq_i = c.vq_n = 0;
    c.vq_done = nullptr;
    if (done) done(g);
}

void video_update(Game& g, double dt) {
    Clips& c = g.clips;
    Video* v = c.vid.p.get();
    if (!v) return;
    c.vid_t += dt;
    const double now_ms = c.vid_t * 1000;
    // A decoded frame that is not yet due stays pending for a later update; after a long dt the
    // loop catches up, and only the last due frame remains in the buffer.
    for (;;) {
        if (!c.vid_pending && !c.vid_eof) {
            if (!video_next(v, &c.vid_ts)) {
                c.vid_eof = 1;
                c.vid_end = c.vid_t;
                break;
            }
            c.vid_pending = 1;
        }
        if (!c.vid_pending || double(c.vid_ts) > now_ms) break;
        const uint8_t* rgb = video_rgb(v);
        if (rgb && c.frame.size() == size_t(c.frame_w) * size_t(c.frame_h) * 3)
            memcpy(c.frame.data(), rgb, c.frame.size());
        c.frame_serial += 1;
        c.vid_pending = 0;
    }
    // With data that ran out at 5.00 s, the clip ends at the first update at or past 5.07 s.
    if (c.vid_eof && c.vid_t >= c.vid_end + VIDEO_HOLD) video_finish(g);
}

int video_key(Game& g, int key) {
    if (key == VK_F11) return 1;
    Clips& c = g.clips;
    if (!c.vid.p) return 0;
    if (key == VK_ESCAPE) {
        c.vid_esc = 1;
        // Leaves nothing for video_start_next to open, so it goes straight to the queue's done
        // function.
        c.vq_i = c.vq_n;
    }
    video_finish(g);
    return 0;
}

void video_finish(Game& g) {
    Clips& c = g.clips;
    audio_stream_stop();
    video_close(c.vid.p);
    c.vid.p = nullptr;
    video_start_next(g);
}

void after_win_video(Game& g) {
    credits_start(g);
}

void after_lose_video(Game& g) {
    fe_enter_entry(g, 0);
}

} // namespace zv
