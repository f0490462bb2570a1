// A match on the demo data with every match, mode and exit global back at its start value, ticked as the
// main loop ticks it; developer switches set for one test only; the sounds the mixer was asked to start.
#pragma once

#include "audio/mixer.h"
#include "audio/sound_bank.h"
#include "game/config.h"
#include "game/host.h"
#include "match/exits.h"
#include "match/match.h"
#include "match/step.h"
#include "present/fighter.h"
#include "shell_forge.h"
#include "sprfx/sprfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace matchtest {

using namespace zv;

using zvtest::EnvVar;

// What a match reads outside the game value: the settings, the start-up flags, the stand-ins' log.
inline void reset_match_globals() {
    g_cfg = Config{};
    g_dos_fe = 0;
    g_fe_ok = 0;
    g_exit = ExitLog{};
    g_host.read_input = nullptr;
    g_host.menu_input = nullptr;
}

class MatchTest : public ::testing::Test {
  protected:
    Game g; // fresh for every test
    virtual bool dos_data() const { return false; }
    void SetUp() override {
        ASSERT_TRUE(shelltest::open_edition(dos_data()));
        reset_match_globals();
        srand(77);
    }
    void TearDown() override {
        g_dev = 0;
        g_audio_pac = nullptr;
        for (Voice& v : g_voice) v = Voice{};
        g_speech_n = 0;
        audio_free_samples();
        for (Fighter& f : g.assets->fighter) fighter_free(&f);
        arena_free(&g.assets->arena);
        sprfx_clear();
        reset_match_globals();
        shelltest::close_edition();
    }

    // One fight step as the loop runs it, without a keyboard or controllers.
    void fight_tick() { fight_step(g, FightHooks{}); }
    // Ticks until pred holds; the number of ticks, or -1 after limit.
    template <class P> int tick_until(P pred, int limit) {
        for (int t = 1; t <= limit; ++t) {
            fight_tick();
            if (pred()) return t;
        }
        return -1;
    }

    // Round w decided as the engine leaves it once its end-of-round sequence is over, with the wins that end
    // the match; then match_tick alone runs the pause. Returns the ticks from the pause's start to the exit.
    int decide_match(int w) {
        Revur& f = g.revur;
        f.winner = w;
        f.p[w].wins = rounds_to_win(g);
        f.over_timer = 0;
        match_tick(g);
        if (g.match.match_over_t != MATCH_OVER_TICKS) return -1;
        int t = 0;
        while (g.match.match_over_t > 0 && t < 1000) {
            match_tick(g);
            ++t;
        }
        return t;
    }

    // Lets the mixer take requests without a device, loading banks from the open archive.
    static void listen() {
        g_audio_pac = &g_pac;
        g_dev = 1;
        g_sfx_on = 1;
        for (Voice& v : g_voice) v = Voice{};
        g_speech_n = 0;
    }
    // The bank-0 slots of the sounds started since listen(), oldest first.
    static std::vector<int> started_slots() {
        std::vector<std::pair<uint32_t, int>> by_age;
        for (const Voice& v : g_voice) {
            if (!v.s) continue;
            const int k = int(v.s - g_samples);
            for (int s = 0; s < g_bank_n[0]; ++s)
                if (g_bank[0][s] == k) by_age.push_back({v.age, s + 1});
        }
        std::sort(by_age.begin(), by_age.end());
        std::vector<int> slots;
        for (auto& a : by_age) slots.push_back(a.second);
        return slots;
    }
};

} // namespace matchtest
