/*
 * Computes the game's effects as mono 16-bit samples, with no recorded material. The sfx functions
 * share one path: silence() gives a zeroed float buffer, a loop fills it with noise or waves
 * shaped by an envelope, add_glide() may lay a falling tone on top, and finish() scales, fades and
 * converts the result. Because finish() scales to the requested peak, factors inside an effect set
 * the balance of its parts and not its loudness. Noise seeds are fixed and filters live inside the
 * call, so a sound does not depend on what ran before it.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

namespace zvforge {

namespace {

constexpr float PI = 3.14159265358979f;

// A small linear congruential noise source: the same sequence on every run and platform.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    float next() {
        s = s * 1664525u + 1013904223u;
        // The shift happens on the unsigned state, so 0 to 2^24 - 1 becomes -1 to just under 1.
        return float(int32_t(s >> 8) - (1 << 23)) / float(1 << 23);
    }
};

// A two-pole resonant band-pass, enough to colour noise.
struct BandPass {
    float y1 = 0, y2 = 0;
    float run(float x, float freq, float q, int rate) {
        // Pole radius: the narrower the band, the nearer to 1, and the clamp below 1 keeps the
        // filter from running away. 700 Hz at q 3 and 22050 Hz gives about 0.967.
        float r = std::clamp(1.0f - PI * freq / (q * float(rate)), 0.0f, 0.9995f);
        float c = 2 * r * std::cos(2 * PI * freq / float(rate));
        float y = (1 - r) * x + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct LowPass {
    float y = 0;
    float run(float x, float a) { return y += a * (x - y); }
};

std::vector<float> silence(float secs, int rate = SFX_RATE) {
    return std::vector<float>(size_t(secs * float(rate)), 0.0f);
}

// A fight plays several sounds at once and the mixer has no limiter: every effect keeps this much headroom.
constexpr float HEADROOM = 0.75f;

// Scales to a peak of `peak` (of full scale, before the headroom) and fades the last few milliseconds so that
// no sound ends in a click.
Pcm finish(std::vector<float> x, float peak, int rate = SFX_RATE) {
    // The tiny floor keeps an all-zero buffer from dividing by zero.
    float top = 1e-9f;
    for (float v : x) top = std::max(top, std::fabs(v));
    // 5 ms, 110 samples at 22050 Hz, ending on an exact zero; a shorter sound fades over its whole
    // length.
    size_t fade = std::min(x.size(), size_t(rate / 200));
    for (size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= float(i) / float(fade);
    // A peak of 0.6 comes out at 0.6 * 0.75 * 32767, about 14745.
    Pcm out(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        out[i] = int16_t(std::lround(x[i] / top * peak * HEADROOM * 32767.0f));
    return out;
}

// A sine whose frequency glides exponentially from f0 to f1 over the sound, decaying with time constant tau.
void add_glide(std::vector<float>& x, float f0, float f1, float tau, float amp, int rate = SFX_RATE) {
    float phase = 0, n = float(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / float(rate);
        // Equal ratios in equal times, so both frequencies must be above zero: 220 to 90 Hz passes
        // about 141 Hz halfway.
        float f = f0 * std::pow(f1 / f0, float(i) / n);
        phase += 2 * PI * f / float(rate);
        x[i] += amp * std::sin(phase) * std::exp(-t / tau);
    }
}

const float FAMILY_TONE[4] = {900, 2400, 600, 1500};

} // namespace

Pcm sfx_whoosh(int family, bool heavy) {
    auto x = silence(heavy ? 0.42f : 0.28f);
    Noise nz(uint32_t(17 + family * 3 + heavy));
    BandPass bp;
    float n = float(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        float u = float(i) / n;
        // The 0.7 power pulls the swell forward: it peaks about 37% of the way through.
        float env = std::pow(std::sin(PI * std::pow(u, 0.7f)), 2.0f);
        // The band climbs to 3.5 times its start, for a light whoosh of family 0 from 700 to
        // nearly 2450 Hz.
        float f = (heavy ? 350.0f : 700.0f) * (1 + 2.5f * u) * (1 + 0.2f * float(family));
        x[i] = env * bp.run(nz.next(), f, 3.0f, SFX_RATE);
    }
    return finish(x, heavy ? 0.45f : 0.35f);
}

Pcm sfx_hit(int family, bool heavy) {
    auto x = silence(heavy ? 0.35f : 0.22f);
    Noise nz(uint32_t(101 + family * 7 + heavy));
    BandPass bp;
    float tone = FAMILY_TONE[family & 3];
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE;
        x[i] = bp.run(nz.next(), tone, 1.5f, SFX_RATE) * std::exp(-t / (heavy ? 0.05f : 0.03f)) * 3.0f;
    }
    // Comes after the loop because the loop assigns and the glide adds.
    add_glide(x, heavy ? 140.0f : 220.0f, heavy ? 45.0f : 90.0f, heavy ? 0.09f : 0.05f, 1.0f);
    return finish(x, heavy ? 0.6f : 0.5f);
}

Pcm sfx_block(int family) {
    auto x = silence(0.3f);
    const float base = 500.0f + 150.0f * float(family);
    // Partials off the whole-number ratios ring like struck metal; the higher ones are weaker and
    // die sooner.
    const float partials[4] = {1.0f, 2.76f, 5.4f, 8.93f};
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE;
        for (int k = 0; k < 4; ++k)
            x[i] += std::sin(2 * PI * base * partials[k] * t) * std::exp(-t * (12.0f + 10.0f * float(k))) /
                    float(k + 1);
    }
    Noise nz(uint32_t(7 + family));
    // A 9 ms noise burst marks the impact; the 0.3 s buffer is far longer than its 200 samples.
    for (size_t i = 0; i < 200; ++i) x[i] += nz.next() * (1 - float(i) / 200);
    return finish(x, 0.4f);
}

Pcm sfx_thud(int family) {
    auto x = silence(0.5f);
    Noise nz(uint32_t(303 + family));
    LowPass lp;
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE;
        x[i] = lp.run(nz.next(), 0.05f) * std::exp(-t / 0.08f) * 4.0f;
    }
    add_glide(x, 90.0f, 40.0f, 0.15f, 1.0f);
    return finish(x, 0.6f);
}

Pcm sfx_crowd(int rate, bool cheer) {
    auto x = silence(cheer ? 1.6f : 1.2f, rate);
    Noise nz(cheer ? 55u : 56u);
    // One filter per band, since a filter carries its own past output.
    BandPass voices[6];
    const float centre[6] = {320, 480, 650, 900, 1250, 1800};
    float n = float(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / float(rate), u = float(i) / n;
        // The cheer rises within a quarter of a second and then sinks; the murmur swells and dies
        // away evenly.
        float env = cheer ? std::min(1.0f, t * 4) * (1 - u * u) : std::sin(PI * u);
        float s = 0;
        for (int k = 0; k < 6; ++k) {
            float wobble = 1 + 0.15f * std::sin(2 * PI * (0.7f + 0.31f * float(k)) * t + float(k));
            s += voices[k].run(nz.next(), centre[k] * wobble, 4.0f, rate);
        }
        x[i] = env * s;
    }
    return finish(x, 0.35f, rate);
}

Pcm sfx_bell() {
    auto x = silence(1.2f);
    const float partials[5] = {1.0f, 2.0f, 2.4f, 3.0f, 4.2f};
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE;
        for (int k = 0; k < 5; ++k)
            x[i] += std::sin(2 * PI * 620.0f * partials[k] * t) * std::exp(-t * (2.5f + 1.5f * float(k)));
    }
    return finish(x, 0.4f);
}

Pcm sfx_beep(float freq, float secs) {
    auto x = silence(secs);
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE;
        // Rises in 5 ms and decays to about a fifth by the end, where the fade in finish() takes
        // over.
        x[i] = std::sin(2 * PI * freq * t) * std::min(1.0f, t * 200) * std::exp(-t / (secs * 0.6f));
    }
    return finish(x, 0.35f);
}

Pcm sfx_blip(float from, float to, float secs) {
    auto x = silence(secs);
    float phase = 0, n = float(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        float u = float(i) / n;
        phase += 2 * PI * (from + (to - from) * u) / SFX_RATE;
        // The sign of the sine makes a square wave, which a straight fade brings down towards
        // nothing.
        x[i] = (std::sin(phase) > 0 ? 1.0f : -1.0f) * (1 - u) * 0.5f;
    }
    return finish(x, 0.25f);
}

Pcm sfx_door(bool slam) {
    auto x = silence(slam ? 0.6f : 0.9f);
    Noise nz(slam ? 77u : 78u);
    LowPass lp;
    float n = float(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE, u = float(i) / n;
        float rumble = lp.run(nz.next(), 0.02f) * 6.0f;
        x[i] = slam ? rumble * std::exp(-t / 0.12f) : rumble * std::sin(PI * u) * 0.6f;
    }
    if (slam) add_glide(x, 120.0f, 50.0f, 0.2f, 0.8f);
    return finish(x, slam ? 0.6f : 0.4f);
}

Pcm sfx_clang() {
    auto x = silence(0.9f);
    const float partials[4] = {1.0f, 1.47f, 2.09f, 2.56f};
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE;
        for (int k = 0; k < 4; ++k)
            x[i] += std::sin(2 * PI * 330.0f * partials[k] * t) * std::exp(-t * (4.0f + 3.0f * float(k)));
    }
    return finish(x, 0.5f);
}

Pcm sfx_typing() {
    auto x = silence(0.05f);
    Noise nz(91u);
    BandPass bp;
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = bp.run(nz.next(), 3000.0f, 2.0f, SFX_RATE) * std::exp(-float(i) / SFX_RATE / 0.008f);
    return finish(x, 0.3f);
}

Pcm sfx_explosion() {
    auto x = silence(2.0f);
    Noise nz(1234u);
    LowPass lp, lp2;
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE;
        // The filters start wide, at about 0.22, and close towards 0.02, so a bright burst turns
        // into a low rumble.
        float cut = 0.02f + 0.2f * std::exp(-t / 0.1f);
        x[i] = lp2.run(lp.run(nz.next(), cut), cut) * std::exp(-t / 0.6f) * std::min(1.0f, t * 300);
    }
    add_glide(x, 70.0f, 30.0f, 0.5f, 0.3f);
    return finish(x, 0.7f);
}

Pcm sfx_fanfare(bool sad) {
    // Four brass-like notes, the last one held.
    const float happy[4] = {392.0f, 523.25f, 659.25f, 783.99f};
    const float down[4] = {392.0f, 369.99f, 349.23f, 329.63f};
    const float* notes = sad ? down : happy;
    auto x = silence(1.6f);
    float phase = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE;
        // Notes change every 0.18 s; the min holds the fourth from 0.54 s to the end.
        int k = std::min(3, int(t / 0.18f));
        float start = 0.18f * float(k), age = t - start;
        float env = std::min(1.0f, age * 60) * (k < 3 ? std::exp(-age * 3) : std::exp(-age * 1.2f));
        // The phase runs on across note changes, so the wave does not jump; the inner sine adds a
        // 5 Hz vibrato of 0.4%.
        phase += 2 * PI * notes[k] * (1 + 0.004f * std::sin(2 * PI * 5 * t)) / SFX_RATE;
        float saw = 0;
        // Eight harmonics reach about 6300 Hz at the highest note, below the 11025 Hz limit at
        // this rate.
        for (int h = 1; h <= 8; ++h) saw += std::sin(phase * float(h)) / float(h);
        x[i] = env * saw;
    }
    return finish(x, 0.5f);
}

Pcm sfx_voice_stand_in(int syllables, float pitch) {
    // Lasts 0.22 s a syllable plus 0.1 s of silence at the end: two syllables give 0.54 s. With a
    // count of zero the buffer has the length for one and stays silent.
    auto x = silence(0.22f * float(std::max(1, syllables)) + 0.1f);
    float phase = 0;
    BandPass f1, f2;
    const float vowels[4][2] = {{730, 1090}, {270, 2290}, {570, 840}, {440, 1020}};
    for (size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / SFX_RATE;
        int syl = int(t / 0.22f);
        float in_syl = std::fmod(t, 0.22f) / 0.22f;
        phase += 2 * PI * pitch * (1 - 0.1f * in_syl) / SFX_RATE;
        // A sawtooth, rich in harmonics for the two vowel bands to pick from.
        float buzz = std::fmod(phase / (2 * PI), 1.0f) * 2 - 1;
        const float* v = vowels[syl & 3];
        x[i] = (f1.run(buzz, v[0], 5, SFX_RATE) + 0.5f * f2.run(buzz, v[1], 5, SFX_RATE)) *
               (syl < syllables ? std::sin(PI * in_syl) : 0.0f);
    }
    return finish(x, 0.45f);
}

} // namespace zvforge
