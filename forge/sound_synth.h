// Sound effects made in code for the demo sound banks: whooshes, hits, blocks, falls, crowds, menu sounds,
// doors and explosions. Each is a pure function of its arguments, so the forge writes the same bytes on
// every run.
#pragma once

#include <cstdint>
#include <vector>

namespace zvforge {

using Pcm = std::vector<int16_t>;

constexpr int SFX_RATE = 22050;

// The four arena families give their hits and whooshes a different colour: stone, metal, wood, energy.
Pcm sfx_whoosh(int family, bool heavy);
Pcm sfx_hit(int family, bool heavy);
Pcm sfx_block(int family);
Pcm sfx_thud(int family);
Pcm sfx_crowd(int rate, bool cheer);
Pcm sfx_bell();
Pcm sfx_beep(float freq, float secs);
Pcm sfx_blip(float from, float to, float secs);
Pcm sfx_door(bool slam);
Pcm sfx_clang();
Pcm sfx_typing();
Pcm sfx_explosion();
Pcm sfx_fanfare(bool sad);
// A voice-like buzz standing in for a spoken line when no speech synthesiser is installed.
Pcm sfx_voice_stand_in(int syllables, float pitch);

} // namespace zvforge
