// Audio speed: one 1024-frame callback with every voice busy, speech, music and a clip sound track (its
// budget is 2% of the 23 ms it produces), and ADPCM decoding in samples per second.
#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "byte_writer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times the mixer and the ADPCM decoder on generated sound. The mixing case fills the mixer's
// global samples, voices, clip track and music callbacks directly, times audio_mix alone, then
// resets them for whatever runs next. The decoding case touches none of these globals: it builds
// one file in memory and decodes all of it in each pass.
void BM_MixCallback1024(benchmark::State& state) {
    zv::audio_free_samples();
    for (int k = 0; k < 2; ++k) {
        zv::Sample& s = zv::g_samples[k];
        s.n = 1 << 20;
        s.rate = k ? 22050 : 44100;
        s.pcm = std::make_unique<int16_t[]>(size_t(s.n));
        for (int i = 0; i < s.n; ++i) s.pcm[i] = int16_t((i * 37) & 0x3FFF);
    }
    zv::g_nsamples = 2;
    for (int v = 0; v < zv::EFFECT_VOICES; ++v)
        zv::g_voice[v] = {&zv::g_samples[v & 1], 0, zv::audio_step(22050), 0};
    zv::g_voice[zv::SPEECH_VOICE] = {&zv::g_samples[1], 0, zv::audio_step(22050), 0};
    static std::vector<int16_t> clip(2 << 20, 100);
    zv::g_vs = clip.data();
    // The length is in stereo frames, half the number of values: 2097152 values give 1048576
    // frames.
    zv::g_vs_n = clip.size() / 2;
    zv::g_vs_pos = 0;
    zv::g_vs_step = zv::audio_step(22050);
    zv::g_music.read = [](int16_t* pcm, int frames) {
        for (int i = 0; i < 2 * frames; ++i) pcm[i] = int16_t(i);
        return frames;
    };
    zv::g_music.rewind = [] { return true; };
    // 1024 frames of two 16-bit channels take 4096 bytes.
    std::vector<uint8_t> out(4096);
    for (auto _ : state) {
        // Back to the start before each call; otherwise the voices would run off their samples
        // after enough passes and the mixer would have less to do.
        for (zv::Voice& v : zv::g_voice) v.pos = 0;
        zv::g_vs_pos = 0;
        zv::audio_mix(out.data(), int(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of audio made per second of mixing; the 2% budget is a factor of 50.
    state.counters["realtime_x"] =
        benchmark::Counter(double(state.iterations()) * 1024.0 / 44100.0, benchmark::Counter::kIsRate);
    zv::g_music = {};
    zv::g_vs = nullptr;
    // Clear the voices before freeing, since they still point at the samples.
    for (zv::Voice& v : zv::g_voice) v = zv::Voice{};
    zv::audio_free_samples();
}
BENCHMARK(BM_MixCallback1024);

void BM_AsfDecode(benchmark::State& state) {
    zvforge::ByteWriter w;
    w.bytes("ASF", 3);
    // Zero padding puts the four fields at offset 24; they end at 38, and the second resize moves
    // the first block to 44.
    w.b.resize(24, 0);
    const uint32_t blocks = 20000;
    w.u32le(blocks).u32le(32).u32le(0).u16le(22050);
    w.b.resize(44, 0);
    for (uint32_t b = 0; b < blocks; ++b) {
        // A block is this byte plus 16 data bytes, whose 32 nibbles are the 32 samples counted per
        // block below.
        w.u8((b & 7) << 4 | (b & 1 ? 4 : 0));
        for (int k = 0; k < 16; ++k) w.u8((b * 31 + k * 7) & 0xFF);
    }
    for (auto _ : state) {
        std::unique_ptr<int16_t[]> pcm;
        int rate = 0;
        benchmark::DoNotOptimize(zv::asf_decode(w.b.data(), w.b.size(), &pcm, &rate));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * blocks * 32);
}
BENCHMARK(BM_AsfDecode);

} // namespace
