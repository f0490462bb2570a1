/*
 * Loads banks of sounds from the archive in g_audio_pac, which must be set first. sfx_bank_load
 * reads a bank's list, fxl_parse turns it into slots, and resolve_sample maps each name to an
 * index in g_samples, calling asf_decode for names not yet there. Banks store only these indexes,
 * so several slots or banks can share one decoded sound.
 */
#include "audio/sound_bank.h"

#include "assets/pac.h"
#include "audio/mixer.h"
#include "core/bytes.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace zv {

int32_t g_bank[SOUND_BANKS][BANK_SLOTS];
int32_t g_bank_n[SOUND_BANKS];
uint8_t g_bank_speech[SOUND_BANKS][BANK_SLOTS];
const Pac* g_audio_pac = nullptr;

namespace {

constexpr size_t ASF_HEADER = 44;
// With at most 256 samples per block this caps a sound at 256,000,000 samples, which fits the int
// that asf_decode returns.
constexpr uint32_t ASF_MAX_BLOCKS = 1000000;

bool is_line_break(char c) {
    return c == '\r' || c == '\n' || c == 0x1A;
}

std::string lower(const std::string& s) {
    std::string out = s;
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& c : out) c = char(tolower(uint8_t(c)));
    return out;
}

// The sample index of a sound name, decoding the sound on first use; -1 when it has no sound.
int32_t resolve_sample(const std::string& name) {
    if (name == "null") return -1;
    for (int i = 0; i < g_nsamples; ++i)
        if (name == g_samples[i].key) return i;
    // Checked after the search, so a full table still resolves names it already holds.
    if (g_nsamples >= MAX_SAMPLES) return -1;
    char path[128];
    snprintf(path, sizeof path, "revur/sound/%s.asf", name.c_str());
    size_t n = 0;
    const uint8_t* d = pac_get(g_audio_pac, path, &n);
    if (!d) return -1;
    Sample& s = g_samples[g_nsamples];
    s = Sample{};
    snprintf(s.name, sizeof s.name, "%s", name.c_str());
    s.key = name;
    s.rate = 22050;
    s.n = asf_decode(d, n, &s.pcm, &s.rate);
    if (s.n <= 0) {
        s = Sample{}; // not committed: the next load reuses the entry
        return -1;
    }
    // Only here does the entry become part of the table, after a successful decode.
    return g_nsamples++;
}

} // namespace

std::vector<BankLine> fxl_parse(const char* text, size_t n) {
    std::vector<BankLine> out;
    size_t at = 0;
    while (at < n && out.size() < BANK_SLOTS) {
        while (at < n && is_line_break(text[at])) ++at;
        size_t end = at;
        while (end < n && !is_line_break(text[end]) && text[end] != 0) ++end;
        std::string line(text + at, end - at);
        // A NUL ends the whole list, but the line in front of it is still handled.
        at = end < n && text[end] == 0 ? n : end;
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        if (line == "end") break;
        // A semicolon anywhere drops the line. Like a blank line it uses up no slot, so later
        // names move up.
        if (line.find(';') != std::string::npos) continue;
        BankLine slot;
        slot.speech = line[0] == '*' || line[0] == '#';
        // "*+Hello" becomes the speech slot "hello"; a leading '+' is removed without marking
        // speech. A line of markers alone keeps its slot with an empty name.
        line.erase(0, line.find_first_not_of("*+#"));
        size_t last = line.find_last_not_of(" \t");
        line.erase(last == std::string::npos ? 0 : last + 1);
        slot.name = lower(line);
        out.push_back(std::move(slot));
    }
    return out;
}

int sfx_bank_load(int bank, const char* name) {
    if (bank < 0 || bank >= SOUND_BANKS || !g_audio_pac || !name) return 0;
    // Cleared before the list is looked up, so a missing list leaves the bank empty instead of
    // holding its former sounds.
    for (int s = 0; s < BANK_SLOTS; ++s) g_bank[bank][s] = -1;
    memset(g_bank_speech[bank], 0, BANK_SLOTS);
    g_bank_n[bank] = 0;
    std::string list = lower(std::string(name).substr(0, 31));
    char path[128];
    snprintf(path, sizeof path, "revur/sound/%s.fxl", list.c_str());
    size_t n = 0;
    const uint8_t* text = pac_get(g_audio_pac, path, &n);
    if (!text) return 0;
    std::vector<BankLine> slots = fxl_parse(reinterpret_cast<const char*>(text), n);
    for (size_t s = 0; s < slots.size(); ++s) {
        // A name without a sound stores -1 but still counts as a slot, which keeps the numbers of
        // the slots after it.
        g_bank[bank][s] = resolve_sample(slots[s].name);
        g_bank_speech[bank][s] = slots[s].speech;
    }
    g_bank_n[bank] = int32_t(slots.size());
    return g_bank_n[bank];
}

int asf_decode(const uint8_t* d, size_t n, std::unique_ptr<int16_t[]>* pcm, int* rate) {
    pcm->reset();
    *rate = 22050;
    if (!d || n < ASF_HEADER || memcmp(d, "ASF", 3) != 0) return 0;
    uint32_t blocks = rd32le(d, n, 24), per_block = rd32le(d, n, 28);
    if (per_block < 1 || per_block > 256 || blocks > ASF_MAX_BLOCKS) return 0;
    int header_rate = rd16le(d, n, 36);
    if (header_rate >= 4000 && !cmp_dos_bias) *rate = header_rate;
    // A block cannot start past the end of the file, so the buffer never needs more than the file's blocks.
    size_t half = per_block / 2;
    // Each block is one head byte plus half data bytes, and the division rounds up for a cut-off
    // last block. With n = 144 and per_block = 16, 100 bytes remain and (100 + 8) / 9 gives 12
    // blocks, whatever larger count the header claims.
    size_t fit = (n - ASF_HEADER + half) / (half + 1);
    size_t used_blocks = std::min<size_t>(blocks, fit);
    *pcm = std::make_unique<int16_t[]>(used_blocks * per_block + 2);
    if (blocks == 0 || n <= ASF_HEADER || half == 0) return 0;
    int16_t* out = pcm->get();
    // The last two samples carry over from block to block, so blocks must be decoded in order.
    int32_t p1 = 0, p2 = 0;
    size_t written = 0, at = ASF_HEADER;
    for (uint32_t b = 0; b < blocks && at < n; ++b) {
        uint8_t head = d[at++];
        int shift = head >> 4;
        bool second_order = head & 4;
        for (size_t k = 0; k < half; ++k, ++at) {
            // In a cut-off last block rd8 supplies zeroes, so the remaining samples follow the
            // prediction alone.
            uint8_t byte = rd8(d, n, at);
            for (int nibble : {byte >> 4, byte & 15}) {
                int32_t v = nibble >= 8 ? nibble - 16 : nibble;
                // With p1 = 100, p2 = 90 and head 0x34, the shift is 3 and the second-order
                // prediction is 2 * 100 - 90 = 110. Nibble 14 means -2, which adds -16 and gives
                // 94.
                int32_t a = v * (1 << shift) + (second_order ? 2 * p1 - p2 : p1);
                a = int16_t(uint16_t(a)); // keep the low 16 bits: the decoder wraps, it never clips
                p2 = p1;
                p1 = a;
                out[written++] = int16_t(a);
            }
        }
    }
    return int(written);
}

} // namespace zv
