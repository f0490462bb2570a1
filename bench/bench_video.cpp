// Clip decoding speed against real time. The clip is the forge's intro fight: 320 x 240, 15 frames a
// second, 75 frames, with a 22050 Hz stereo sound track. Counters: fps (frames decoded per second) and
// x_realtime (fps over the clip's 15), sound_x_realtime (seconds of sound decoded per second when opening).
#include "video/video.h"
#include "video_clips.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const zvforge::Bytes& intro_clip() {
    static const zvforge::Bytes file = [] {
        for (const zvforge::DemoClip& c : zvforge::demo_clips())
            if (strcmp(c.name, "zvintro") == 0) return zvforge::code_clip(c).file;
        return zvforge::Bytes{};
    }();
    return file;
}

void BM_VideoDecode320x240(benchmark::State& state) {
    auto v = zv::video_open_image(intro_clip());
    if (!v) return state.SkipWithError("clip does not open");
    const size_t start = v->pos;
    int64_t frames = 0;
    for (auto _ : state) {
        v->pos = start; // the clip opens with a key frame, so every pass decodes the same pictures
        uint32_t ts;
        while (zv::video_next(v.get(), &ts)) ++frames;
        benchmark::DoNotOptimize(v->rgb.data());
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter(double(frames) / zvforge::CLIP_FPS, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VideoDecode320x240)->Unit(benchmark::kMillisecond);

void BM_VideoOpenWithSound(benchmark::State& state) {
    const zvforge::Bytes& file = intro_clip();
    double seconds = 0;
    for (auto _ : state) {
        auto v = zv::video_open_image(std::vector<uint8_t>(file));
        if (!v) return state.SkipWithError("clip does not open");
        seconds += double(v->pcm_frames) / v->rate;
        benchmark::DoNotOptimize(v->pcm.data());
    }
    state.counters["sound_x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VideoOpenWithSound)->Unit(benchmark::kMillisecond);

} // namespace
