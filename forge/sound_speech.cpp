/*
 * Turns a list of lines into one levelled sample per line by having espeak-ng speak them in a
 * single run, with long breaks between, and cutting the recording at the silences. speak_lines()
 * drives it: run_espeak() collects the WAV, split_lines() cuts and levels it, and the result is
 * used when its rate and line count fit. Otherwise every line of that call becomes a tone built
 * from its syllable count.
 */
#include "sound_speech.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zvforge {

namespace {

// A pause between lines long enough that no gap inside a line comes near it.
constexpr int GAP_MS = 600;
constexpr int QUIET = 8;                    // sample level counted as silence
// 6615 samples at 22050 Hz, half the break asked for between lines.
constexpr size_t SPLIT = SFX_RATE * 3 / 10; // a silence this long separates two lines
constexpr int PEAK = 13000;                 // every line at the same level, with room for the fight's sounds

Pcm levelled(Pcm line) {
    // Starting at 1 keeps a line of zeros from dividing by zero.
    int top = 1;
    for (int16_t x : line) top = std::max(top, std::abs(int(x)));
    for (int16_t& x : line) x = int16_t(x * PEAK / top);
    return line;
}

bool run_espeak(const SpeechVoice& v, const std::vector<std::string>& lines, Bytes* wav) {
    std::string ssml = "<speak>";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) ssml += "<break time=\"" + std::to_string(GAP_MS) + "ms\"/>";
        ssml += lines[i];
    }
    ssml += "</speak>";
    char cmd[2048];
    snprintf(cmd, sizeof cmd, "espeak-ng -v %s -p %d -s %d -m --stdout '%s' 2>/dev/null", v.name, v.pitch,
             v.speed, ssml.c_str());
    FILE* p = popen(cmd, "r");
    if (!p) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) wav->insert(wav->end(), buf, buf + n);
    // The length test guarantees the 44 header bytes that split_lines() and the rate check rely
    // on.
    return pclose(p) == 0 && wav->size() > 44 && memcmp(wav->data(), "RIFF", 4) == 0;
}

// Cuts the synthesiser's one long recording at its long silences.
std::vector<Pcm> split_lines(const Bytes& wav) {
    std::vector<Pcm> out;
    size_t n = (wav.size() - 44) / 2;
    auto at = [&](size_t i) { return int16_t(uint16_t(wav[44 + 2 * i] | wav[45 + 2 * i] << 8)); };
    size_t start = 0, last = 0, quiet = 0;
    bool in_line = false;
    for (size_t i = 0; i < n; ++i) {
        int16_t x = at(i);
        if (std::abs(x) <= QUIET) {
            if (in_line && ++quiet >= SPLIT) {
                Pcm line;
                for (size_t k = start; k <= last; ++k) line.push_back(at(k));
                out.push_back(levelled(std::move(line)));
                in_line = false;
            }
            continue;
        }
        if (!in_line) start = i;
        in_line = true;
        quiet = 0;
        last = i;
    }
    // The last line may end with too little silence to have been cut in the loop.
    if (in_line) {
        Pcm line;
        for (size_t k = start; k <= last; ++k) line.push_back(at(k));
        out.push_back(levelled(std::move(line)));
    }
    return out;
}

// Counts runs of vowels, y not among them: "Game over!" gives 4, "Victory!" 2.
int syllables(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (strchr("aeiouAEIOU", s[i]) && (i == 0 || !strchr("aeiouAEIOU", s[i - 1]))) ++n;
    return n;
}

} // namespace

std::vector<Pcm> speak_lines(const SpeechVoice& voice, const std::vector<std::string>& lines) {
    static std::atomic<bool> warned{false};
    Bytes wav;
    if (run_espeak(voice, lines, &wav)) {
        int rate = wav[24] | wav[25] << 8;
        std::vector<Pcm> got = split_lines(wav);
        // Callers match samples to lines by position, so a wrong count makes the whole batch
        // unusable.
        if (rate == SFX_RATE && got.size() == lines.size()) return got;
    }
    // Voices run on several threads; the exchange lets one of them print.
    if (!warned.exchange(true))
        fprintf(stderr, "zvforge: espeak-ng gave no usable speech; spoken lines become tones\n");
    std::vector<Pcm> out;
    for (const std::string& line : lines)
        out.push_back(sfx_voice_stand_in(syllables(line), 60.0f + float(voice.pitch)));
    return out;
}

} // namespace zvforge
