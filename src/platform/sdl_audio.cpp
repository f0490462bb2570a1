#include "platform/sdl_audio.h"

#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"

#include <SDL.h>

#include <cstdio>

namespace zv {

namespace {

constexpr int DEVICE_FRAMES = 1024;

void device_lock() {
    SDL_LockAudioDevice(g_dev);
}
void device_unlock() {
    SDL_UnlockAudioDevice(g_dev);
}
// The hooks the mixer had before the device opened, given back when it closes.
void (*g_idle_lock)() = nullptr;
void (*g_idle_unlock)() = nullptr;

void SDLCALL audio_cb(void*, Uint8* stream, int len) {
    audio_mix(stream, len);
}

} // namespace

int audio_init(const Pac* pac, const char* const* dirs, int ndirs) {
    g_dir.clear();
    for (int32_t& n : g_bank_n) n = 0;
    g_audio_pac = pac;
    music_select_dir(dirs, ndirs);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        printf("audio: %s\n", SDL_GetError());
        return 0;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = DEVICE_FRAMES;
    want.callback = audio_cb;
    want.userdata = nullptr;
    // No changes allowed: SDL converts when the hardware wants another format.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        printf("audio: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    g_dev = dev;
    g_idle_lock = audio_lock;
    g_idle_unlock = audio_unlock;
    audio_lock = device_lock;
    audio_unlock = device_unlock;
    SDL_PauseAudioDevice(dev, 0);
    return 1;
}

void audio_shutdown() {
    if (g_dev) {
        music_stop();
        SDL_CloseAudioDevice(g_dev);
        g_dev = 0;
        audio_lock = g_idle_lock;
        audio_unlock = g_idle_unlock;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // With the callback gone nothing may point into the samples any more.
    for (Voice& v : g_voice) v = Voice{};
    g_speech_head = g_speech_n = 0;
    g_vs = nullptr;
    audio_free_samples();
}

} // namespace zv
