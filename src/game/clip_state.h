// The records of the clip queue and the credits, held by the game. The GL textures that show them belong to
// the program around the game; these records only say what is to be shown and when it changed.
#pragma once

#include "assets/pixmap.h"
#include "video/video.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

struct Game;

constexpr int VQ_MAX = 8;   // clips in one queue
constexpr int VQ_NAME = 40; // characters of a clip name that are used
constexpr int CR_W = 640;   // the credits canvas
constexpr int CR_H = 480;
constexpr int CR_LINE = 256;   // a script line, with its terminating NUL
constexpr int CR_LETTERS = 26; // A..Z in each font table

// The open clip. The game is one copyable value, so a copy of it gets a copy of the decoder too.
struct ClipVideo {
    std::unique_ptr<Video> p;
    ClipVideo() = default;
    ClipVideo(const ClipVideo& o) : p(o.p ? std::make_unique<Video>(*o.p) : nullptr) {}
    ClipVideo& operator=(const ClipVideo& o) {
        if (this != &o) p = o.p ? std::make_unique<Video>(*o.p) : nullptr;
        return *this;
    }
    ClipVideo(ClipVideo&&) = default;
    ClipVideo& operator=(ClipVideo&&) = default;
};

// A queue of clips and the clip playing from it.
struct Clips {
    char vq[VQ_MAX][VQ_NAME + 1] = {};
    int vq_n = 0;
    int vq_i = 0;                       // the next entry to try
    void (*vq_done)(Game& g) = nullptr; // called once the queue is over
    ClipVideo vid;
    double vid_t = 0;    // seconds since the clip started
    double vid_end = 0;  // the clip time at which its data ran out
    uint32_t vid_ts = 0; // time stamp (ms) of the decoded frame that waits
    int vid_pending = 0;
    int vid_eof = 0;
    int vid_keep_music = 0; // the next queue leaves the music playing (a credits clip)
    int vid_esc = 0;        // the queue was cut short with Escape
    // The picture last shown, R, G, B rows top to bottom. A decoded frame waits in the decoder until its time
    // comes, so the picture on screen is a copy of its own.
    std::vector<uint8_t> frame;
    int frame_w = 0, frame_h = 0;
    uint32_t clip_serial = 0;  // counts clips opened: a new clip gets a fresh, black texture
    uint32_t frame_serial = 0; // counts pictures shown: the drawing uploads when it changes
};

enum : int { CR_PARSE = 0, CR_TEAM = 1, CR_SCROLL = 2, CR_CLIP = 3 };

// The credits sequence.
struct Credits {
    int on = 0;
    int mode = 0; // 1 name cards, 2 list, 3 the next line names a clip, 4 the next line is a sound number
    int phase = CR_PARSE;
    int abort = 0; // Escape or Space was pressed
    int st = 0;    // pixels the current list line has scrolled
    int lim = 0;   // pixels a list line scrolls before the next is read
    int hd = 0;    // the current list line is a heading
    int x = 0;     // the current list line's position from the canvas centre
    int have_font = 0;
    int steps = 0;
    std::string txt; // the script
    size_t len = 0, pos = 0;
    double t = 0;                       // phase clock in seconds
    std::vector<uint8_t> canvas, shown; // CR_W x CR_H palette indexes each while the credits run
    float bright = 0;
    char line[CR_LINE] = {};
    Pixmap font;
    // Letter columns and widths of the big [0] and the small [1] font, read from the menus' data at start.
    int font_s[2][CR_LETTERS] = {};
    int font_g[2][CR_LETTERS] = {};
    // Counts the changes to `shown` and `bright`: the drawing converts and uploads when it differs from the
    // count it last uploaded (the flag of a drawing that may not write to the game).
    uint32_t dirty = 0;
};

} // namespace zv
