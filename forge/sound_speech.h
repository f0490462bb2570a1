// Spoken lines for the demo sound banks, made with the espeak-ng speech synthesiser when the forge runs.
// Its output is the same on every run for a fixed voice and fixed options; without the program the lines
// become voice-like tones so that the data set is still complete.
#pragma once

#include "byte_writer.h"
#include "sound_synth.h"

#include <string>
#include <vector>

namespace zvforge {

struct SpeechVoice {
    const char* name; // espeak-ng voice, e.g. "en+m3"
    int pitch;        // 0 to 99
    int speed;        // words per minute
};

// Speaks every line with one voice; returns one mono 22050 Hz sample per line, trimmed of silence.
std::vector<Pcm> speak_lines(const SpeechVoice& voice, const std::vector<std::string>& lines);

} // namespace zvforge
