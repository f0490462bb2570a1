// The demo sound content read back by the engine: ASF samples against their source, every bank the game
// loads with what its slots mean, and the music tracks of both editions through the mixer's decoders.
#include "arena_look.h"
#include "assets/pac.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "content.h"
#include "fighter_body.h"
#include "fixtures.h"
#include "sound_asf.h"
#include "sound_content.h"
#include "sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace zv;
using namespace zvtest;

namespace {

double snr_db(const std::vector<int16_t>& src, const int16_t* got) {
    double sig = 0, err = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        sig += double(src[i]) * src[i];
        err += (double(src[i]) - got[i]) * (double(src[i]) - got[i]);
    }
    return 10 * std::log10(sig / std::max(err, 1.0));
}

void open_image(Pac* pac, const std::map<std::string, Bytes>& files) {
    Bytes image = zvforge::pac_image(files);
    auto data = std::make_unique<uint8_t[]>(image.size());
    memcpy(data.get(), image.data(), image.size());
    ASSERT_EQ(pac_open_image(pac, std::move(data), image.size()), 1);
}

} // namespace

TEST(SoundForgeAsf, DecodesToWhatTheEncoderTrackedAndStaysCloseToTheSource) {
    zv::cmp_dos_bias = 0; // a DOS archive opened by an earlier test leaves it set
    std::vector<int16_t> tone(11025), square(4000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(std::lround(20000 * std::sin(double(i) * 0.125)));
    // Full-scale edges: a careless coder wraps round the 16-bit range here.
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 32767 : -32768;
    const struct {
        const char* what;
        std::vector<int16_t> pcm;
        int rate;
        double min_snr_db;
    } cases[] = {{"tone", tone, 22050, 30},
                 {"square", square, 11025, 15},
                 {"hit", zvforge::sfx_hit(1, true), 22050, 20},
                 {"whoosh", zvforge::sfx_whoosh(2, false), 22050, 20},
                 {"crowd", zvforge::sfx_crowd(22050, true), 22050, 20}};
    for (const auto& c : cases) {
        std::vector<int16_t> tracked;
        Bytes file = zvforge::asf_file(c.pcm, c.rate, &tracked);
        size_t blocks = (c.pcm.size() + 31) / 32;
        EXPECT_EQ(file.size(), 44 + 17 * blocks) << c.what;
        std::unique_ptr<int16_t[]> pcm;
        int rate = 0;
        int n = asf_decode(file.data(), file.size(), &pcm, &rate);
        ASSERT_EQ(n, int(blocks * 32)) << c.what;
        EXPECT_EQ(rate, c.rate) << c.what;
        EXPECT_TRUE(std::equal(tracked.begin(), tracked.end(), pcm.get())) << c.what;
        EXPECT_GE(snr_db(c.pcm, pcm.get()), c.min_snr_db) << c.what;
        for (size_t i = c.pcm.size(); i < size_t(n); ++i) EXPECT_LE(std::abs(pcm[i]), 2048) << c.what;
        // Never wrapped round: away from the edges the decoded sign is the source's.
        if (c.pcm == square)
            for (size_t i = 0; i < square.size(); ++i)
                if (i % 50 >= 10) {
                    EXPECT_EQ(pcm[i] < 0, square[i] < 0) << "sample " << i;
                }
    }
}

// The banks written once for every bank test; the sound content alone, without the rest of the data set.
class SoundForgeBanks : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ds = new zvforge::DataSet;
        zvforge::forge_sound_banks(*ds);
    }
    static void TearDownTestSuite() {
        delete ds;
        ds = nullptr;
    }
    void TearDown() override {
        g_audio_pac = nullptr;
        audio_free_samples();
        cmp_dos_bias = 0;
    }
    static zvforge::DataSet* ds;

    // Every list the game loads, by the name it loads it with.
    static std::vector<std::string> bank_names() {
        std::vector<std::string> names = {"frontend", "continue", "tour",    "generic", "credits", "title",
                                          "select",   "planets",  "welcome", "youw",    "youl",    "explode"};
        for (int id = 1; id <= zvforge::FIGHTERS; ++id) names.push_back(zvforge::LOOKS[size_t(id)].name);
        for (int a = 0; a < zvforge::ARENAS; ++a) names.push_back("b" + std::to_string(a));
        return names;
    }
};
zvforge::DataSet* SoundForgeBanks::ds = nullptr;

TEST_F(SoundForgeBanks, EverySlotOfEveryBankResolvesOnBothEditions) {
    // The DOS edition as an installation folder of loose files in capitals, where every sample plays at
    // 22050 Hz whatever its header says.
    TempDir dir;
    ASSERT_TRUE(ds->write(dir.str()));
    for (zvforge::Edition e : {zvforge::VEKTRA, zvforge::DOS}) {
        Pac pac;
        if (e == zvforge::DOS)
            ASSERT_EQ(pac_open(&pac, (dir.str() + "/dos").c_str()), 1);
        else
            open_image(&pac, ds->archive(e));
        g_audio_pac = &pac;
        for (const std::string& name : bank_names()) {
            size_t n = 0;
            const uint8_t* text = pac_get(&pac, ("revur/sound/" + name + ".fxl").c_str(), &n);
            ASSERT_NE(text, nullptr) << name;
            std::vector<BankLine> lines = fxl_parse(reinterpret_cast<const char*>(text), n);
            // Bank 1 takes its list in capitals too: fighter names come from the fighter information.
            std::string upper = name;
            for (char& c : upper) c = char(toupper(uint8_t(c)));
            ASSERT_EQ(sfx_bank_load(1, upper.c_str()), int(lines.size())) << name;
            EXPECT_GT(lines.size(), 0u) << name;
            for (size_t s = 0; s < lines.size(); ++s) {
                int32_t k = g_bank[1][s];
                if (lines[s].name == "null") {
                    EXPECT_EQ(k, -1) << name << " slot " << s + 1;
                    continue;
                }
                ASSERT_GE(k, 0) << name << " slot " << s + 1 << " " << lines[s].name;
                EXPECT_GT(g_samples[k].n, 1000) << lines[s].name;
                EXPECT_EQ(g_samples[k].rate, 22050) << lines[s].name;
            }
        }
        EXPECT_LE(g_nsamples, MAX_SAMPLES);
        g_audio_pac = nullptr;
        audio_free_samples();
        pac_close(&pac);
        cmp_dos_bias = 0;
    }
}

TEST_F(SoundForgeBanks, SlotsHoldWhatTheGamePlaysThere) {
    Pac pac;
    open_image(&pac, ds->archive(zvforge::VEKTRA));
    g_audio_pac = &pac;
    auto sample = [](int bank, int slot) -> const Sample* {
        int32_t k = slot <= g_bank_n[bank] ? g_bank[bank][slot - 1] : -1;
        return k >= 0 ? &g_samples[k] : nullptr;
    };
    // The fight's calls: fight, you win, you lose, time, perfect, last fighter, player one and two win and
    // the round call are spoken; the countdown is a beep.
    ASSERT_GE(sfx_bank_load(0, "generic"), 19);
    const struct {
        int slot;
        const char* name;
    } calls[] = {{1, "a_fight"},  {2, "a_youwin"},  {3, "a_youlos"},  {4, "a_time"},  {7, "a_perf"},
                 {11, "a_final"}, {14, "a_p1wins"}, {15, "a_p2wins"}, {19, "a_round"}};
    for (const auto& c : calls) {
        const Sample* s = sample(0, c.slot);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_STREQ(s->name, c.name);
        EXPECT_EQ(g_bank_speech[0][c.slot - 1], 1) << c.name;
        // A spoken line: between a fifth of a second and three seconds, and not silence.
        EXPECT_GT(s->n, 22050 / 5) << c.name;
        EXPECT_LT(s->n, 22050 * 3) << c.name;
        double energy = 0;
        for (int i = 0; i < s->n; ++i) energy += double(s->pcm[i]) * s->pcm[i];
        EXPECT_GT(std::sqrt(energy / s->n), 1000.0) << c.name;
    }
    ASSERT_NE(sample(0, 17), nullptr);
    EXPECT_STREQ(sample(0, 17)->name, "beep");
    EXPECT_EQ(g_bank_speech[0][16], 0);

    // In a tournament, slots 20 to 30 name the winners of fighters 1 to 11; slots 1 to 19 are the same
    // samples as in the fight bank.
    std::vector<int32_t> generic(g_bank[0], g_bank[0] + 19);
    ASSERT_EQ(sfx_bank_load(0, "tour"), 30);
    EXPECT_EQ(std::vector<int32_t>(g_bank[0], g_bank[0] + 19), generic);
    for (int id = 1; id <= 11; ++id) {
        const Sample* s = sample(0, id + 19);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::string(s->name), "wn" + std::to_string(100 + id).substr(1));
        EXPECT_EQ(g_bank_speech[0][id + 18], 1);
    }

    // Each fighter's own sounds 1 to 8 (shout, kick shout, hurt, big hurt, knock-out, taunt, throw, jump)
    // are its own, in no other fighter's bank.
    ASSERT_EQ(sfx_bank_load(1, "drubal"), 8);
    ASSERT_EQ(sfx_bank_load(2, "Morvath"), 8);
    for (int s = 1; s <= 8; ++s) {
        ASSERT_NE(sample(1, s), nullptr);
        ASSERT_NE(sample(2, s), nullptr);
        EXPECT_NE(sample(1, s), sample(2, s));
        EXPECT_EQ(g_bank_speech[1][s - 1], 0);
    }
    EXPECT_STREQ(sample(1, 5)->name, "f01ko");

    // Arena banks: whoosh, heavy whoosh, hit, heavy hit, block, body thud; arenas of one ring material
    // share their samples.
    ASSERT_GE(sfx_bank_load(3, "b0"), 6);
    const char* want[6] = {"whsh", "whsh2", "hit", "hit2", "blck", "thud"};
    int family = zvforge::ARENA_LOOKS[0].scenery_kind & 3;
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(std::string(sample(3, s)->name), "k" + std::to_string(family) + want[s - 1]);
    for (int a = 1; a < zvforge::ARENAS; ++a)
        if ((zvforge::ARENA_LOOKS[a].scenery_kind & 3) == family) {
            std::vector<int32_t> b0(g_bank[3], g_bank[3] + 6);
            ASSERT_GE(sfx_bank_load(3, ("b" + std::to_string(a)).c_str()), 6);
            EXPECT_EQ(std::vector<int32_t>(g_bank[3], g_bank[3] + 6), b0);
            break;
        }

    // The continue screen: 1 doors, 2 and 5 when they shut (5 the spoken offer), 3 and 4 the seconds.
    ASSERT_EQ(sfx_bank_load(0, "continue"), 5);
    EXPECT_EQ(g_bank_speech[0][4], 1);
    EXPECT_STRNE(sample(0, 3)->name, sample(0, 4)->name);
}

TEST(SoundForgeMusic, EveryTrackEitherEditionPlaysOpensAndRepeatsExactly) {
    zvforge::DataSet a, b;
    zvforge::forge_music(a);
    zvforge::forge_music(b);
    EXPECT_EQ(a.loose(zvforge::VEKTRA), b.loose(zvforge::VEKTRA));
    EXPECT_EQ(a.loose(zvforge::DOS), b.loose(zvforge::DOS));
    // Arena 11's fight music: track 13 on Vektra data, track 34 on DOS data.
    std::vector<int> vektra = zvforge::music_tracks(zvforge::VEKTRA),
                     dos = zvforge::music_tracks(zvforge::DOS);
    EXPECT_NE(std::find(vektra.begin(), vektra.end(), 13), vektra.end());
    EXPECT_NE(std::find(dos.begin(), dos.end(), 34), dos.end());

    for (zvforge::Edition e : {zvforge::VEKTRA, zvforge::DOS}) {
        TempDir dir;
        for (const auto& [path, bytes] : a.loose(e))
            ASSERT_TRUE(zvforge::write_file(dir.str() + "/" + path, bytes));
        std::string folder = dir.str() + "/music";
        const char* dirs[1] = {folder.c_str()};
        testing::internal::CaptureStdout();
        music_select_dir(dirs, 1);
        testing::internal::GetCapturedStdout();
        ASSERT_FALSE(g_dir.empty());
        g_dev = 1;
        for (int t : zvforge::music_tracks(e)) {
            music_play(t);
            ASSERT_EQ(g_mopen, 1) << "track " << t;
            EXPECT_EQ(g_mogg, t == zvforge::MP3_TRACK ? 0 : 1) << "track " << t;
            std::vector<int16_t> frames(2 * 4096);
            int got = g_music.read(frames.data(), 4096);
            int loud = 0;
            for (int i = 0; i < 2 * got; ++i) loud = std::max(loud, std::abs(int(frames[size_t(i)])));
            EXPECT_GT(loud, 1000) << "track " << t;
            music_stop();
        }
        g_dev = 0;
        g_dir.clear();
    }
}
