// The demo clips: original animations with sound, coded into the game's clip format.
#pragma once

#include "video_codec.h"

#include <string>

namespace zvforge {

struct Canvas;
struct Score;

constexpr int CLIP_W = 320, CLIP_H = 240;
constexpr int CLIP_FPS = 15;
constexpr int CLIP_RATE = 22050;
constexpr int CLIP_TOLERANCE = 8; // largest per-channel error the encoder leaves in a pixel

struct DemoClip {
    const char* name;
    int frames;
    void (*paint)(Canvas& c, int frame);
    bool (*cut)(int frame); // a new scene starts here: code it as a key frame
    void (*score)(Score& s);
};

// Every clip the game plays from its video folders, in a fixed order.
const std::vector<DemoClip>& demo_clips();

struct CodedClip {
    Bytes file;
    std::vector<Picture> sources;      // the frames as painted
    std::vector<int16_t> pcm_source;   // the sound as synthesised
    std::vector<int16_t> pcm_expected; // the sound a player decodes
    Mad1Stats stats;
};

CodedClip code_clip(const DemoClip& clip);

// The DOS menus' 8-bit clips (logos, intro, attract, ladder explosions, win and lose, fighter portraits),
// by their path in a DOS installation folder.
std::vector<std::pair<std::string, Bytes>> dos_video_files();

} // namespace zvforge
