// The audio output device: opens SDL's default device at 44100 Hz stereo 16-bit, runs the mixer in its
// callback and lends the mixer the device lock. Without a device the game runs silently.
#pragma once

namespace zv {

struct Pac;

// Remembers the archive for the sound banks, chooses the music folder from `dirs` (null entries skipped)
// and opens the device. 1 on success; 0 with "audio: <reason>" printed when there is no device.
int audio_init(const Pac* pac, const char* const* dirs, int ndirs);
// Closes the device and the music track and frees every loaded sample.
void audio_shutdown();

} // namespace zv
