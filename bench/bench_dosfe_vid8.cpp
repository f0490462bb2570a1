// Decoding the DOS menus' 8-bit clips: a full-screen 320 x 200 run-length clip and an 80 x 96
// vector-quantised portrait, both as the forge writes them. Counter fps: frames decoded per second (the
// full-screen clips play at 15, the portraits at 30).
#include "dosfe/vid8.h"
#include "video_clips.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const zvforge::Bytes& dos_clip(const std::string& name) {
    static const auto files = zvforge::dos_video_files();
    for (const auto& [n, file] : files)
        if (n == name) return file;
    static const zvforge::Bytes none;
    return none;
}

void decode_clip(benchmark::State& state, const char* name, int palbase) {
    zv::Vid8 v;
    if (!zv::vid_open_image(v, dos_clip(name))) return state.SkipWithError("clip does not open");
    uint8_t pal[768];
    int64_t frames = 0;
    for (auto _ : state) {
        zv::vid_rewind(v);
        while (zv::vid_frame_pal(v, palbase, pal)) ++frames;
        benchmark::DoNotOptimize(v.pix.data());
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void BM_Vid8FullScreen320x200(benchmark::State& state) {
    decode_clip(state, "REVUR/VIDEO/GA_1.KVP", 0);
}
BENCHMARK(BM_Vid8FullScreen320x200)->Unit(benchmark::kMillisecond);

void BM_Vid8Portrait80x96(benchmark::State& state) {
    decode_clip(state, "REVUR/VIDEO/F1.KVP", 128);
}
BENCHMARK(BM_Vid8Portrait80x96)->Unit(benchmark::kMillisecond);

} // namespace
