// The DOS menus' 8-bit clips: opening and every frame to the end, at a palette base that wraps.
#include "dosfe/vid8.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Vid8 v;
    if (!zv::vid_open_image(v, std::vector<uint8_t>(data, data + size))) return 0;
    uint8_t pal[768] = {};
    const int base = size ? data[size - 1] : 0;
    while (zv::vid_frame_pal(v, base, pal)) {
        volatile uint8_t corner = v.pix.back();
        (void)corner;
    }
    zv::vid_rewind(v);
    zv::vid_frame_pal(v, 0, pal);
    zv::vid_close(v);
    return 0;
}
