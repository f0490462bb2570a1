// The software mixer: decoded samples, 24 effect voices and a speech voice with its queue, the looping music
// track and a video clip's sound track, mixed into 44100 Hz stereo 16-bit frames with integer gains.
// Pure arithmetic: the platform layer owns the device, calls audio_mix from its callback and provides the
// lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zv {

constexpr int AUDIO_RATE = 44100;
constexpr int MAX_SAMPLES = 400;
constexpr int EFFECT_VOICES = 24;
constexpr int SPEECH_VOICE = 24;
constexpr int SPEECH_QUEUE = 10;
constexpr int MIX_FRAMES = 4096;

struct Sample {
    char name[16] = {};             // the first 15 characters of the sound's name
    std::string key;                // the whole name, which identifies the sound
    std::unique_ptr<int16_t[]> pcm; // mono
    int32_t n = 0;
    int32_t rate = 0;
};

struct Voice {
    const Sample* s = nullptr; // null: free
    uint64_t pos = 0;          // 16.16 sample position
    uint32_t step = 0;         // 16.16 increment per output frame
    uint32_t age = 0;          // start stamp; larger is newer
};

extern Sample g_samples[MAX_SAMPLES];
extern int g_nsamples;
extern Voice g_voice[EFFECT_VOICES + 1];
extern int32_t g_speech_q[SPEECH_QUEUE];
extern int g_speech_head, g_speech_n;
extern uint32_t g_age;

extern const int16_t* g_vs; // video sound track, interleaved stereo; not owned
extern uint64_t g_vs_n, g_vs_pos;
extern uint32_t g_vs_step;

extern float g_mvol, g_svol;
extern int g_music_on, g_sfx_on;
// Set by the platform layer when an output device is open; without it every request is ignored.
extern uint32_t g_dev;

// The music source of the open track: reads up to `frames` stereo frames, returns frames read (<= 0 at the
// end), and rewinds to the start (false when it cannot). Null when no track is open.
struct MusicSource {
    int (*read)(int16_t* stereo, int frames) = nullptr;
    bool (*rewind)() = nullptr;
};
extern MusicSource g_music;

// The device lock; the platform layer points these at its lock. They do nothing by default.
extern void (*audio_lock)();
extern void (*audio_unlock)();

uint32_t audio_step(int32_t rate);
int audio_gain(float volume);

// Plays slot `index` (1-based) of a sound bank.
void sfx_play(int bank, int index);
void sfx_stop_all();
void audio_stream_play(const int16_t* stereo, uint64_t frames, int rate);
void audio_stream_stop();

void music_toggle();
void sfx_toggle();
int sfx_enabled();
void music_set_volume(float v);
void sfx_set_volume(float v);
float music_get_volume();
float sfx_get_volume();
void music_volume(float delta);

// Fills `len` bytes of the device buffer (stereo 16-bit frames): the callback's whole work.
void audio_mix(uint8_t* stream, int len);

// Frees every sample's PCM and empties the table (only with no device running).
void audio_free_samples();

} // namespace zv
