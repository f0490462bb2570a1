// The continue screen of the 3D front end's modes: two doors close over the finished fight, then ten seconds
// count down while the player who lost may take the continue (punch, kick) or hurry the count (any other
// key). Only presses made while the screen is up count: a key already held when it opened does not.
#include "audio/mixer.h"

#include "audio/sound_bank.h"
#include "core/switches.h"
#include "game/config.h"
#include "game/host.h"
#include "game/state.h"
#include "match/exits.h"
#include "match/match.h"
#include "present/fighter.h"

#include <algorithm>
#include <cstdio>

namespace zv {

namespace {

constexpr float DOORS_SHUT = 160;
constexpr float DOOR_ACCEL = 1.2f;
constexpr double COUNT_SECS = 10.98;
constexpr double HURRY_SECS = 0.25;
// Bank-0 sounds of the "continue" bank.
constexpr int SND_OPEN = 1, SND_SHUT = 2, SND_EVEN = 3, SND_ODD = 4, SND_COUNT = 5;

void doors_step(ContScreen& c) {
    c.x += c.v;
    c.v += DOOR_ACCEL;
    if (c.x > DOORS_SHUT) {
        c.x = DOORS_SHUT;
        c.phase = 1;
        c.left = COUNT_SECS;
        sfx_play(0, SND_SHUT);
        sfx_play(0, SND_COUNT);
        music_set_volume(g_cfg.music / 20.0f);
    }
}

void count_step(Game& g, ContScreen& c) {
    c.left -= tick_secs();
    if (c.left < 0) {
        cont_finish(g, 0);
        return;
    }
    const int n = std::min(int(c.left), 10);
    if (n != c.n_last) {
        c.n_last = n;
        sfx_play(0, n % 2 == 0 ? SND_EVEN : SND_ODD);
    }
    if (g_host.read_input) g_host.read_input(g);
    const unsigned bits = g.revur.p[c.side].in;
    const unsigned pressed = bits & ~c.prev;
    c.prev = bits;
    if (pressed & IN_PUNCH)
        cont_finish(g, g_cfg.quick_cont ? 2 : 1);
    else if (pressed & IN_KICK)
        cont_finish(g, 1);
    else if (pressed)
        c.left -= HURRY_SECS;
}

void ladder_finish(Game& g, int r) {
    if (r == 2) {
        start_vs_revur(g);
    } else if (r == 1) {
        g.ladder.lad_old = g.assets->fighter[0].id;
        g.ladder.lad_resume = 1;
        fe_global_set(g, 67, (g.ladder.ladder_pos + 1) * 65536);
        fe_enter_entry(g, 3);
    } else if (g.assets->fighter[0].id != 9 && videos_allowed()) {
        static const char* const LOSE[] = {"lose"};
        play_videos(g, LOSE, 1, after_lose_video);
    } else {
        fe_enter_entry(g, 0);
    }
}

} // namespace

void cont_start(Game& g, int side) {
    side = side & 1;
    g.cont = ContScreen{};
    g.cont.on = 1;
    g.cont.side = side;
    g.cont.prev = g.revur.p[side].in;
    sfx_bank_load(0, "continue");
    g.match.bank0_front = 0;
    sfx_play(0, SND_OPEN);
    if (sw_on(SW_AUTOTEST)) {
        printf("continue: side %d\n", side);
        fflush(stdout);
    }
}

void cont_tick(Game& g) {
    if (!g.cont.on) return;
    if (g.cont.phase == 0)
        doors_step(g.cont);
    else
        count_step(g, g.cont);
}

void cont_finish(Game& g, int r) {
    g.cont.on = 0;
    music_set_volume(g_cfg.music / 10.0f);
    if (sw_on(SW_AUTOTEST)) {
        printf("continue: result %d\n", r);
        fflush(stdout);
    }
    if (g.flow.fe_mode == 1) {
        ladder_finish(g, r);
    } else if (r == 2) {
        start_vs_revur(g);
    } else if (r == 1) {
        g.versus.champ_keep = 1;
        fe_enter_entry(g, 4);
    } else {
        fe_enter_entry(g, 0);
    }
}

} // namespace zv
