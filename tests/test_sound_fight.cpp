// Listening to a fight: two demo fighters fight on the demo data, every sound the fight asks for goes
// through the mixer's banks and voices exactly as the game plays them, and the mixed output is written to
// a WAV file that sox checks: not silent, no clipping, and the announcer's calls where the fight makes them.
#include "assets/pac.h"
#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "content.h"
#include "fixtures.h"
#include "shell/sim.h"
#include "sound_content.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace zv;
using namespace zvtest;

namespace {

constexpr double TICK_FRAMES = 44100.0 * REVUR_TICK_PIT / 1193182.0;

struct Request {
    int tick, bank, index;
};

Bytes wav_file(const std::vector<int16_t>& stereo) {
    ByteWriter w;
    uint32_t data = uint32_t(stereo.size() * 2);
    w.fixed("RIFF", 4).u32le(36 + data).fixed("WAVEfmt ", 8).u32le(16).u16le(1).u16le(2).u32le(44100);
    w.u32le(44100 * 4).u16le(4).u16le(16).fixed("data", 4).u32le(data);
    for (int16_t s : stereo) w.u16le(uint16_t(s));
    return w.b;
}

// A figure from sox's stats for a stretch of the file ("RMS lev dB", "Pk lev dB"); -999 when absent.
double sox_stat(const std::string& wav, double from, double secs, const char* what) {
    char cmd[512];
    snprintf(cmd, sizeof cmd, "sox '%s' -n trim %.4f %.4f stats 2>&1", wav.c_str(), from, secs);
    FILE* p = popen(cmd, "r");
    if (!p) return -999;
    char line[256];
    double v = -999;
    while (fgets(line, sizeof line, p))
        if (strncmp(line, what, strlen(what)) == 0) {
            const char* num = line + strlen(what);
            v = strstr(num, "-inf") ? -200 : atof(num);
        }
    pclose(p);
    return v;
}

struct Rendered {
    std::vector<Request> asked;
    std::vector<int16_t> stereo;
    int decided_at = -1;
};

// Fights `ticks` ticks between two CPU fighters, playing every requested sound and mixing each tick's
// share of output frames, as the game's loop does.
Rendered render_fight(const Pac& pac, int p1, int p2, int arena, int ticks) {
    Rendered r;
    SimSetup setup;
    setup.fighter[0] = p1;
    setup.fighter[1] = p2;
    setup.arena = arena;
    setup.round_secs = 12;
    SimFight sf;
    if (!sim_setup(&sf, &pac, setup, stderr)) return r;
    sf.f.hold = 1;

    audio_free_samples();
    for (Voice& v : g_voice) v = Voice{};
    g_speech_head = g_speech_n = 0;
    g_vs = nullptr;
    g_music = {};
    g_svol = 0.9f;
    g_sfx_on = 1;
    g_dev = 1;
    g_audio_pac = &pac;
    sfx_bank_load(0, "generic");
    sfx_bank_load(1, sf.fighter[0].fi.name);
    sfx_bank_load(2, sf.fighter[1].fi.name);
    sfx_bank_load(3, ("b" + std::to_string(arena)).c_str());

    std::vector<uint8_t> buf(4096 * 4);
    for (int t = 1; t <= ticks; ++t) {
        revur_tick(&sf.f);
        for (int i = 0; i < sf.f.nsnd; ++i) {
            r.asked.push_back({t, sf.f.snd[i].bank, sf.f.snd[i].index});
            sfx_play(sf.f.snd[i].bank, sf.f.snd[i].index);
        }
        sf.f.nsnd = sf.f.nfx = 0;
        if (r.decided_at < 0 && sf.f.winner >= 0) r.decided_at = t;
        size_t want = size_t(std::llround(TICK_FRAMES * t)) - r.stereo.size() / 2;
        while (want > 0) {
            size_t n = std::min<size_t>(want, 4096);
            audio_mix(buf.data(), int(n * 4));
            const auto* s = reinterpret_cast<const int16_t*>(buf.data());
            r.stereo.insert(r.stereo.end(), s, s + 2 * n);
            want -= n;
        }
    }
    g_dev = 0;
    g_audio_pac = nullptr;
    for (Voice& v : g_voice) v = Voice{};
    g_speech_n = 0;
    audio_free_samples();
    return r;
}

} // namespace

TEST(SoundFight, FightsRenderedThroughTheMixerSoundRight) {
    zvforge::DataSet ds;
    zvforge::forge_fighters(ds);
    zvforge::forge_arenas(ds);
    zvforge::forge_fighter_info(ds);
    zvforge::forge_movesets(ds);
    zvforge::forge_sound_banks(ds);
    Bytes image = zvforge::pac_image(ds.archive(zvforge::VEKTRA));
    auto data = std::make_unique<uint8_t[]>(image.size());
    memcpy(data.get(), image.data(), image.size());
    Pac pac;
    ASSERT_EQ(pac_open_image(&pac, std::move(data), image.size()), 1);
    TempDir dir;

    const int pairs[2][3] = {{1, 9, 3}, {1, 4, 5}};
    int hits = 0;
    for (const auto& pair : pairs) {
        SCOPED_TRACE("fighters " + std::to_string(pair[0]) + " and " + std::to_string(pair[1]));
        Rendered r = render_fight(pac, pair[0], pair[1], pair[2], 48 * 20);
        ASSERT_GT(r.decided_at, 0) << "the round should be over within 20 s";

        // The round call and the fight call where the fight makes them, the fighters' own voices, and the
        // arena's sounds for their moves.
        auto asked_at = [&](int tick, int bank, int index) {
            for (const Request& q : r.asked)
                if (q.tick == tick && q.bank == bank && q.index == index) return true;
            return false;
        };
        EXPECT_TRUE(asked_at(48, 0, 19));
        EXPECT_TRUE(asked_at(105, 0, 1));
        int own = 0, arena = 0;
        for (const Request& q : r.asked) {
            hits += q.bank == 3 && (q.index == 3 || q.index == 4);
            arena += q.bank == 3;
            own += q.bank == 1 || q.bank == 2;
        }
        EXPECT_GT(arena, 10);
        EXPECT_GT(own, 0);

        // No clipping run: never two full-scale samples in a row on a channel.
        int run = 0, worst = 0;
        for (size_t i = 0; i < r.stereo.size(); i += 2) {
            run = r.stereo[i] >= 32767 || r.stereo[i] <= -32768 ? run + 1 : 0;
            worst = std::max(worst, run);
        }
        EXPECT_LT(worst, 2);

        // ZV_SOUND_WAV names a folder that keeps the rendered fights for listening.
        const char* keep = getenv("ZV_SOUND_WAV");
        std::string wav =
            (keep && *keep ? std::string(keep) : dir.str()) + "/fight" + std::to_string(pair[1]) + ".wav";
        ASSERT_TRUE(zvforge::write_file(wav, wav_file(r.stereo)));
        double secs = double(r.stereo.size() / 2) / 44100;
        const double tick = TICK_FRAMES / 44100;
        double whole = sox_stat(wav, 0, secs, "RMS lev dB");
        ASSERT_GT(whole, -999) << "sox gave no figures";
        EXPECT_GT(whole, -40.0) << "the fight is silent";
        EXPECT_LT(sox_stat(wav, 0, secs, "Pk lev dB"), 0.0);
        // Nothing sounds before the round call; the calls are heard where the fight makes them.
        EXPECT_LT(sox_stat(wav, 0, 47 * tick, "RMS lev dB"), -90.0);
        EXPECT_GT(sox_stat(wav, 48 * tick, 0.3, "RMS lev dB"), -30.0);
        EXPECT_GT(sox_stat(wav, 105 * tick, 0.3, "RMS lev dB"), -30.0);
    }
    EXPECT_GT(hits, 0) << "no blow landed in either fight";
}
