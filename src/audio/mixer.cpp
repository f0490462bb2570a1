/*
 * Mixes music, mono sound voices and one stereo stream into 16-bit stereo output. The play and
 * stop functions only change shared state under the audio lock; audio_mix later reads that state,
 * advances the play positions and writes the sound. It takes no lock itself, so whoever runs it on
 * another thread has to install audio_lock and audio_unlock and hold the lock around it. Positions
 * and steps are 16.16 fixed point, counted in source samples or frames.
 */
#include "audio/mixer.h"

#include "audio/sound_bank.h"

#include <algorithm>
#include <cstring>

namespace zv {

Sample g_samples[MAX_SAMPLES];
int g_nsamples = 0;
Voice g_voice[EFFECT_VOICES + 1];
// A ring of sample indexes: g_speech_head is the line that plays next, g_speech_n how many wait.
int32_t g_speech_q[SPEECH_QUEUE];
int g_speech_head = 0, g_speech_n = 0;
uint32_t g_age = 0;

// The stream is borrowed, not copied: the caller keeps the buffer alive until playback ends or is
// stopped. Null means no stream.
const int16_t* g_vs = nullptr;
uint64_t g_vs_n = 0, g_vs_pos = 0;
uint32_t g_vs_step = 0;

float g_mvol = 0.6f, g_svol = 0.9f;
int g_music_on = 1, g_sfx_on = 1;
uint32_t g_dev = 0;
MusicSource g_music;

namespace {
void no_lock() {}
// Sums are kept in 32 bits so that loud sources can add up past the 16-bit range before audio_mix
// clamps them.
int32_t g_mix[2 * MIX_FRAMES];

struct Locked {
    Locked() { audio_lock(); }
    ~Locked() { audio_unlock(); }
};

void start_voice(Voice& v, const Sample& s) {
    v.s = &s;
    v.pos = 0;
    v.step = audio_step(s.rate);
    // Ages grow with each start, so the smallest age marks the voice that started first.
    v.age = ++g_age;
}

// Linear interpolation between neighbouring samples a and b at a 16-bit fraction, with the floor shift.
inline int32_t lerp16(int32_t a, int32_t b, uint32_t frac) {
    // Halfway (frac 32768) between 100 and 200 this gives 100 + 50 = 150. The product needs 64
    // bits, since a difference can reach 65535.
    return a + int32_t((int64_t(b - a) * int64_t(frac)) >> 16);
}

// Reads the track into the output buffer as scratch space and assigns to g_mix instead of adding,
// so it has to run before the other sources. While music is off nothing is read, so the track does
// not advance.
void mix_music(uint8_t* scratch, int frames, int gain) {
    if (!g_music.read || !g_music_on) return;
    auto* pcm = reinterpret_cast<int16_t*>(scratch);
    int got = 0;
    while (got < frames) {
        int r = g_music.read(pcm + 2 * got, frames - got);
        if (r <= 0) {
            // The track loops; a track that cannot start again stays silent until the next callback.
            if (!g_music.rewind || !g_music.rewind()) break;
            r = g_music.read(pcm + 2 * got, frames - got);
            if (r <= 0) break;
        }
        got += std::min(r, frames - got);
    }
    for (int i = 0; i < 2 * got; ++i) g_mix[i] = (int32_t(pcm[i]) * gain) >> 8;
}

void mix_voices(int frames, int gain) {
    for (int k = 0; k <= SPEECH_VOICE; ++k) {
        Voice& v = g_voice[k];
        for (int f = 0; f < frames && v.s; ++f) {
            uint64_t i = v.pos >> 16;
            // Interpolation needs a following sample, so a voice ends on reaching its last one.
            if (i + 1 < uint64_t(v.s->n)) {
                int32_t x = lerp16(v.s->pcm[i], v.s->pcm[i + 1], uint32_t(v.pos & 0xFFFF));
                int32_t c = (x * gain) >> 8;
                g_mix[2 * f] += c;
                g_mix[2 * f + 1] += c;
                v.pos += v.step;
                continue;
            }
            v.s = nullptr;
            // Queued speech follows at once; the frame where the old one ended gets none.
            if (k == SPEECH_VOICE && g_speech_n > 0) {
                start_voice(v, g_samples[g_speech_q[g_speech_head]]);
                g_speech_head = (g_speech_head + 1) % SPEECH_QUEUE;
                --g_speech_n;
            }
        }
    }
}

void mix_stream(int frames, int gain) {
    for (int f = 0; f < frames && g_vs; ++f) {
        uint64_t i = g_vs_pos >> 16;
        if (i + 1 >= g_vs_n) {
            g_vs = nullptr;
            break;
        }
        uint32_t frac = uint32_t(g_vs_pos & 0xFFFF);
        for (int ch = 0; ch < 2; ++ch) {
            int32_t x = lerp16(g_vs[2 * i + ch], g_vs[2 * (i + 1) + ch], frac);
            g_mix[2 * f + ch] += (x * gain) >> 8;
        }
        g_vs_pos += g_vs_step;
    }
}

} // namespace

void (*audio_lock)() = no_lock;
void (*audio_unlock)() = no_lock;

uint32_t audio_step(int32_t rate) {
    // A rate equal to AUDIO_RATE gives 65536, one source sample per output frame. The product is
    // 64-bit because 96000 * 65536 no longer fits in 32.
    return uint32_t(uint64_t(uint32_t(rate)) * 65536u / AUDIO_RATE);
}

int audio_gain(float volume) {
    // Full volume gives 256, which the mixers' shift by 8 cancels out; 0.9 gives 230.
    return int(volume * 256.0f);
}

void sfx_play(int bank, int index) {
    if (!g_dev || bank < 0 || bank > 3 || index < 1 || index > g_bank_n[bank]) return;
    int32_t k = g_bank[bank][index - 1];
    if (k < 0 || k >= g_nsamples) return;
    Locked lock;
    if (g_bank_speech[bank][index - 1]) {
        Voice& speech = g_voice[SPEECH_VOICE];
        // Speech never overlaps: a line waits while another plays, and is dropped when the queue
        // is full.
        if (!speech.s) {
            start_voice(speech, g_samples[k]);
        } else if (g_speech_n < SPEECH_QUEUE) {
            g_speech_q[(g_speech_head + g_speech_n) % SPEECH_QUEUE] = k;
            ++g_speech_n;
        }
        return;
    }
    Voice* chosen = nullptr;
    Voice* oldest = nullptr;
    for (int i = 0; i < EFFECT_VOICES && !chosen; ++i) {
        Voice& v = g_voice[i];
        if (!v.s)
            chosen = &v;
        else if (!oldest || v.age < oldest->age)
            oldest = &v;
    }
    // If no voice was free, the loop has seen them all, so oldest is set and its sound is cut off.
    start_voice(chosen ? *chosen : *oldest, g_samples[k]);
}

void sfx_stop_all() {
    if (!g_dev) return;
    Locked lock;
    for (Voice& v : g_voice) v.s = nullptr;
    g_speech_n = 0;
}

void audio_stream_play(const int16_t* stereo, uint64_t frames, int rate) {
    if (!g_dev) return;
    Locked lock;
    g_vs_pos = 0;
    // A stream of fewer than two frames cannot be interpolated; such a call just stops the current
    // stream.
    if (stereo && frames > 1 && rate > 0) {
        g_vs = stereo;
        g_vs_n = frames;
        g_vs_step = audio_step(rate);
    } else {
        g_vs = nullptr;
    }
}

void audio_stream_stop() {
    if (!g_dev) return;
    Locked lock;
    g_vs = nullptr;
    g_vs_n = g_vs_pos = 0;
    g_vs_step = 0;
}

void music_toggle() {
    g_music_on = !g_music_on;
}
void sfx_toggle() {
    g_sfx_on = !g_sfx_on;
}
int sfx_enabled() {
    return g_sfx_on;
}
void music_set_volume(float v) {
    g_mvol = std::clamp(v, 0.0f, 1.0f);
}
void sfx_set_volume(float v) {
    g_svol = std::clamp(v, 0.0f, 1.0f);
}
float music_get_volume() {
    return g_mvol;
}
float sfx_get_volume() {
    return g_svol;
}
void music_volume(float delta) {
    g_mvol = std::clamp(g_mvol + delta, 0.0f, 1.0f);
}

void audio_mix(uint8_t* stream, int len) {
    int frames = std::min(std::max(len, 0) / 4, MIX_FRAMES);
    memset(g_mix, 0, sizeof(int32_t) * 2 * size_t(frames));
    mix_music(stream, frames, audio_gain(g_mvol));
    // Voices are not advanced while effects are off, so they resume where they stood.
    if (g_sfx_on) mix_voices(frames, audio_gain(g_svol));
    mix_stream(frames, audio_gain(g_svol));
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < 2 * frames; ++i) out[i] = int16_t(std::clamp(g_mix[i], -32768, 32767));
    // Clears what lies beyond MIX_FRAMES and any partial frame: a len of 10 holds two frames, and
    // the last 2 bytes become 0.
    if (len > 4 * frames) memset(stream + 4 * frames, 0, size_t(len - 4 * frames));
}

void audio_free_samples() {
    for (int i = 0; i < g_nsamples; ++i) g_samples[i] = Sample{};
    // With the count at 0, sfx_play turns down every sample index.
    g_nsamples = 0;
}

} // namespace zv
