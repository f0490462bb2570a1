// Clip files: opening (headers and the whole sound track) and every frame to the end of the clip.
#include "video/video.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto v = zv::video_open_image(std::vector<uint8_t>(data, data + size));
    if (!v) return 0;
    size_t frames = 0;
    int rate = 0;
    if (const int16_t* pcm = zv::video_audio(v.get(), &frames, &rate)) {
        volatile int16_t last = frames ? pcm[frames * 2 - 1] : 0;
        (void)last;
    }
    uint32_t ts = 0;
    while (zv::video_next(v.get(), &ts)) {
        volatile uint8_t corner = zv::video_rgb(v.get())[size_t(v->w) * v->h * 3 - 1];
        (void)corner;
    }
    zv::video_close(v);
    return 0;
}
