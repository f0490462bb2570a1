// The DOS menus' 8-bit clips: the KVPP container with a video stream of palette indices. Frames update one
// picture in place; palette chunks land in a palette at an offset (the palette base), so two portraits and
// a backdrop can share the 256 colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

constexpr int VID8_MAX_W = 640;
constexpr int VID8_MAX_H = 480;

struct Vid8 {
    std::vector<uint8_t> file; // the whole clip
    size_t size = 0;
    size_t start = 0; // first chunk
    size_t pos = 0;   // next chunk to read
    int32_t w = 0, h = 0;
    int32_t idx = -1;         // stream index of the 8-bit video stream
    std::vector<uint8_t> pix; // w x h palette indices, zeroed at open
};

// Takes a clip image already in memory; frees whatever v held first. 1 when it holds an 8-bit clip.
int vid_open_image(Vid8& v, std::vector<uint8_t> file);
// Reads root + name from disk, each folder and the file found in any letter case (DOS installations copied
// from a CD are often all in capitals, others in mixed case).
int vid_open_path(Vid8& v, const char* root, const char* name);
// Decodes the next frame into pix, palette chunks into pal (256 RGB triplets). 1 for a frame, 0 at the
// end of the clip or where its data breaks off.
int vid_frame_pal(Vid8& v, int palbase, uint8_t* pal);
void vid_rewind(Vid8& v);
void vid_close(Vid8& v);

} // namespace zv
