// The demo sound banks: every list the game loads ("revur/sound/%s.fxl") and the samples they name
// ("revur/sound/%s.asf"). Slot numbers are the ones the game plays: the fight's common bank answers the
// round, fight, time, winner and countdown requests, each fighter's bank its move sounds, each arena's
// bank the whooshes, hits, blocks and falls of every move, and the menus' banks their screens' sounds.
// Sample names keep to eight letters, as DOS file names must.
#include "arena_look.h"
#include "content.h"
#include "fighter_body.h"
#include "sound_asf.h"
#include "sound_content.h"
#include "sound_parallel.h"
#include "sound_speech.h"
#include "sound_synth.h"

#include <cstdio>
#include <map>

namespace zvforge {

namespace {

struct SoundSet {
    std::map<std::string, std::pair<Pcm, int>> samples; // name -> samples, rate

    void add(const std::string& name, Pcm pcm, int rate = SFX_RATE) {
        samples[name] = {std::move(pcm), rate};
    }
};

// The announcer's lines, by sample name.
const std::pair<const char*, const char*> CALLS[] = {
    {"a_fight", "Fight!"},
    {"a_youwin", "You win!"},
    {"a_youlos", "You lose!"},
    {"a_time", "Time!"},
    {"a_ko", "Knock out!"},
    {"a_ringot", "Ring out!"},
    {"a_perf", "Perfect!"},
    {"a_final", "Final fighter!"},
    {"a_p1wins", "Player one wins!"},
    {"a_p2wins", "Player two wins!"},
    {"a_round", "Round!"},
    {"a_cont", "Continue?"},
    {"a_zarvok", "Zarvok!"},
    {"a_choose", "Choose your fighter!"},
    {"a_thanks", "Thank you for playing!"},
    {"a_welcom", "Welcome to Zarvok!"},
    {"a_champ", "You are the champion!"},
    {"a_gover", "Game over!"},
};
constexpr SpeechVoice ANNOUNCER = {"en+m3", 35, 140};

// Each fighter's voice and the line it taunts with when it wins.
struct FighterVoice {
    SpeechVoice voice;
    const char* taunt;
};
const FighterVoice FIGHTER_VOICES[FIGHTERS + 1] = {
    {{"en", 50, 160}, ""},
    {{"en+m1", 25, 150}, "Too slow!"},
    {{"en+f2", 70, 170}, "Is that all?"},
    {{"en+m4", 40, 160}, "Stay down!"},
    {{"en+m2", 15, 130}, "Crushed!"},
    {{"en+f4", 75, 175}, "Next!"},
    {{"en+m5", 45, 165}, "Easy!"},
    {{"en+m6", 20, 140}, "Feel that?"},
    {{"en+m7", 35, 155}, "Go home!"},
    {{"en+m3", 30, 150}, "Victory!"},
    {{"en+f1", 65, 170}, "Too easy!"},
    {{"en+m1", 50, 160}, "Bow to me!"},
    {{"en+croak", 10, 120}, "Kneel!"},
};
// The fighter's own bank, slots 1 to 8: shout, kick shout, hurt, big hurt, knock-out scream, win taunt,
// throw grunt, jump.
const char* const FIGHTER_SLOTS[8] = {"sh", "ki", "hu", "bh", "ko", "ta", "th", "ju"};
const char* const FIGHTER_LINES[8] = {"Hah!",    "Hyaah!", "Ugh!",   "Aargh!",
                                      "Nooooo!", nullptr,  "Hnnah!", "Hup!"};

std::string fighter_sample(int id, int slot) {
    char s[16];
    snprintf(s, sizeof s, "f%02d%s", id, FIGHTER_SLOTS[slot]);
    return s;
}

// Arena families: a bank's hits and whooshes sound of its ring's material.
std::string family_sample(int family, const char* what) {
    return "k" + std::to_string(family) + what;
}

void make_samples(SoundSet& set) {
    // One synthesiser run per voice: the announcer's, then each fighter's.
    std::vector<std::pair<SpeechVoice, std::vector<std::string>>> runs;
    std::vector<std::string> calls;
    for (const auto& c : CALLS) calls.push_back(c.second);
    for (int id = 1; id <= 11; ++id) calls.push_back(std::string(LOOKS[size_t(id)].name) + " wins!");
    runs.push_back({ANNOUNCER, calls});
    for (int id = 1; id <= FIGHTERS; ++id) {
        std::vector<std::string> own;
        for (int s = 0; s < 8; ++s)
            own.push_back(FIGHTER_LINES[s] ? FIGHTER_LINES[s] : FIGHTER_VOICES[id].taunt);
        runs.push_back({FIGHTER_VOICES[id].voice, own});
    }
    std::vector<std::vector<Pcm>> said(runs.size());
    run_parallel(runs.size(), [&](size_t k) { said[k] = speak_lines(runs[k].first, runs[k].second); });
    size_t k = 0;
    for (const auto& c : CALLS) set.add(c.first, std::move(said[0][k++]));
    for (int id = 1; id <= 11; ++id)
        set.add("wn" + std::to_string(100 + id).substr(1), std::move(said[0][k++]));
    for (int id = 1; id <= FIGHTERS; ++id)
        for (int s = 0; s < 8; ++s) set.add(fighter_sample(id, s), std::move(said[size_t(id)][size_t(s)]));

    for (int f = 0; f < 4; ++f) {
        set.add(family_sample(f, "whsh"), sfx_whoosh(f, false));
        set.add(family_sample(f, "whsh2"), sfx_whoosh(f, true));
        set.add(family_sample(f, "hit"), sfx_hit(f, false));
        set.add(family_sample(f, "hit2"), sfx_hit(f, true));
        set.add(family_sample(f, "blck"), sfx_block(f));
        set.add(family_sample(f, "thud"), sfx_thud(f));
    }
    // Every sample at 22050 Hz: a DOS installation's samples always play at that rate.
    set.add("crowd", sfx_crowd(SFX_RATE, true));
    set.add("murmur", sfx_crowd(SFX_RATE, false));
    set.add("bell", sfx_bell());
    set.add("beep", sfx_beep(1000.0f, 0.15f));
    set.add("tick", sfx_beep(1400.0f, 0.08f));
    set.add("tock", sfx_beep(900.0f, 0.08f));
    set.add("blip", sfx_blip(600.0f, 900.0f, 0.06f));
    set.add("select", sfx_blip(500.0f, 1500.0f, 0.15f));
    set.add("back", sfx_blip(900.0f, 400.0f, 0.12f));
    set.add("chime", sfx_bell());
    set.add("doorrum", sfx_door(false));
    set.add("doorslam", sfx_door(true));
    set.add("clang", sfx_clang());
    set.add("type", sfx_typing());
    set.add("explode", sfx_explosion());
    set.add("fanfare", sfx_fanfare(false));
    set.add("sadhorn", sfx_fanfare(true));
}

// The fight's common bank (bank 0), slot by slot: 1 fight, 2 the human won, 3 the CPU won, 4 time-out,
// 7 a perfect round, 11 a team's last fighter, 14 and 15 player one or two won, 17 the last seconds'
// countdown, 19 the round call. The other slots carry fitting sounds nothing asks for yet.
std::vector<std::string> fight_bank(bool tournament) {
    std::vector<std::string> l = {tournament ? "; tournament fight bank" : "; fight bank",
                                  "*a_fight",
                                  "*a_youwin",
                                  "*a_youlos",
                                  "*a_time",
                                  "*a_ko",
                                  "*a_ringot",
                                  "*a_perf",
                                  "crowd",
                                  "murmur",
                                  "bell",
                                  "*a_final",
                                  "null",
                                  "null",
                                  "*a_p1wins",
                                  "*a_p2wins",
                                  "null",
                                  "beep",
                                  "null",
                                  "*a_round"};
    // In a tournament the winner is called by name: slot 19 + fighter number.
    if (tournament)
        for (int id = 1; id <= 11; ++id) l.push_back("*wn" + std::to_string(100 + id).substr(1));
    return l;
}

} // namespace

void forge_sound_banks(DataSet& ds) {
    SoundSet set;
    make_samples(set);
    std::vector<const std::pair<const std::string, std::pair<Pcm, int>>*> list;
    for (const auto& entry : set.samples) list.push_back(&entry);
    std::vector<Bytes> files(list.size());
    run_parallel(list.size(),
                 [&](size_t k) { files[k] = asf_file(list[k]->second.first, list[k]->second.second); });
    for (size_t k = 0; k < list.size(); ++k)
        ds.add("revur/sound/" + list[k]->first + ".asf", std::move(files[k]));

    auto bank = [&](const std::string& name, const std::vector<std::string>& lines) {
        ds.add("revur/sound/" + name + ".fxl", fxl_file(lines));
    };
    bank("generic", fight_bank(false));
    bank("tour", fight_bank(true));
    // Continue screen: 1 the doors start, 2 they shut, 5 the offer, 3 and 4 the even and odd seconds.
    bank("continue", {"doorrum", "doorslam", "tick", "tock", "*a_cont"});
    // The 3D menus' sounds, numbered as their scripts ask for them.
    bank("frontend", {"blip", "select", "back", "k0whsh", "doorslam", "*a_zarvok", "*a_choose", "chime"});
    bank("credits", {"fanfare", "crowd", "*a_thanks", "bell"});
    // DOS title: 1 move, 2 pick, 3 emblem and plate, 4 plate (second bank), 5 doors (second bank), 6 doors.
    bank("title", {"blip", "select", "clang", "clang", "doorslam", "doorrum"});
    bank("select", {"blip", "doorslam", "*a_choose"});
    bank("planets", {"blip", "type"});
    // Played as the intro clip's sound track, and the ladder's ending sequences.
    bank("welcome", {"a_welcom", "fanfare"});
    bank("youw", {"fanfare", "*a_champ"});
    bank("youl", {"sadhorn", "*a_gover"});
    bank("explode", {"explode"});

    for (int id = 1; id <= FIGHTERS; ++id) {
        std::vector<std::string> l = {"; " + std::string(LOOKS[size_t(id)].name)};
        // The taunt line carries a "+": a plain effect, not speech, so that it never waits behind the
        // announcer.
        for (int s = 0; s < 8; ++s) l.push_back((s == 5 ? "+" : "") + fighter_sample(id, s));
        bank(LOOKS[size_t(id)].name, l);
    }
    // Arena banks, slots 1 to 6 as the movesets ask: whoosh, heavy whoosh, hit, heavy hit, block, body
    // thud; then the crowd and the bell.
    for (int a = 0; a < ARENAS; ++a) {
        int f = ARENA_LOOKS[a].scenery_kind & 3;
        bank("b" + std::to_string(a),
             {"; " + std::string(ARENA_LOOKS[a].name), family_sample(f, "whsh"), family_sample(f, "whsh2"),
              family_sample(f, "hit"), family_sample(f, "hit2"), family_sample(f, "blck"),
              family_sample(f, "thud"), "crowd", "bell"});
    }
}

} // namespace zvforge
