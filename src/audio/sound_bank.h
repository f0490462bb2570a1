// Sound banks: text lists ("revur/sound/%s.fxl") that name one sound per slot, and the game's 4-bit ADPCM
// samples ("revur/sound/%s.asf") they name, each decoded once into the shared sample table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

struct Pac;

constexpr int SOUND_BANKS = 4;
constexpr int BANK_SLOTS = 64;

extern int32_t g_bank[SOUND_BANKS][BANK_SLOTS]; // sample index of slot s + 1, or -1
extern int32_t g_bank_n[SOUND_BANKS];
extern uint8_t g_bank_speech[SOUND_BANKS][BANK_SLOTS];
// The archive the banks load from; set when audio starts.
extern const Pac* g_audio_pac;

// One slot line of a bank list: the sound's base name and whether it is speech.
struct BankLine {
    std::string name;
    bool speech = false;
};
// Splits a bank list into its slot lines (at most 64), following the list's comment, blank and "end" rules.
std::vector<BankLine> fxl_parse(const char* text, size_t n);

int sfx_bank_load(int bank, const char* name);

// Decodes an ASF file; returns the sample count and hands out the buffer and its rate.
int asf_decode(const uint8_t* d, size_t n, std::unique_ptr<int16_t[]>* pcm, int* rate);

} // namespace zv
