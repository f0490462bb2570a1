// The round clock with its countdown, the knock-out and time-out decisions, and the end-of-round sequence.
#include "revur/revur.h"

namespace zv {

// A full queue drops the request silently.
void common_sound(Revur* f, int index) {
    if (f->nsnd < MAX_SOUNDS) f->snd[f->nsnd++] = {0, uint8_t(index)};
}

namespace {

// Each call adds a win, so it must run once per round. The timer it starts is what round_over
// counts down.
void decide(Revur* f, int winner, int reason) {
    f->winner = winner;
    f->ko_reason = reason;
    f->p[winner].wins += 1;
    f->over_timer = OVER_TICKS;
}

} // namespace

void round_clock(Revur* f) {
    if (f->round_secs >= 0) f->clock_acc += f->tick_pit > 0 ? f->tick_pit : REVUR_TICK_PIT;
    // The remainder is carried over, so ticks of any length keep the clock exact; a doubled
    // tick_pit takes two units per tick.
    while (f->clock_acc >= REVUR_TICK_PIT && f->round_timer > 0) {
        f->clock_acc -= REVUR_TICK_PIT;
        int old = f->round_timer--;
        // Sounds on reaching 240, 192, 144, 96 and 48, the last five whole seconds, but not on 0.
        if (old >= 2 && old <= 288 && f->round_timer % CLOCK_UNITS_PER_SEC == 0) common_sound(f, 17);
    }
    const Player& a = f->p[0];
    const Player& b = f->p[1];
    // Tested before the clock, so a knock-out on the final tick counts as one. Equal health, here
    // or at time-out, favours fighter 0.
    if (a.health <= 0 || b.health <= 0) {
        int w;
        if (a.health > 0)
            w = 0;
        else if (b.health > 0)
            w = 1;
        else
            w = b.health > a.health ? 1 : 0;
        decide(f, w, 0);
    } else if (f->round_timer == 0) {
        decide(f, a.health < b.health ? 1 : 0, 2);
        common_sound(f, 4);
    }
}

void round_over(Revur* f) {
    f->over_timer -= 1;
    int w = f->winner & 1, l = w ^ 1;
    if (f->over_timer == 240) {
        if (f->name_snd[w] > 0)
            common_sound(f, f->name_snd[w]);
        else if ((f->p[0].cpu != 0) != (f->p[1].cpu != 0))
            common_sound(f, f->p[w].cpu ? 3 : 2);
        else
            common_sound(f, w == 0 ? 14 : 15);
        if (f->p[w].health == 120) common_sound(f, 7);
    }
    if (f->over_timer == 192) {
        // A fighter still playing a move owned by the opponent, such as a throw, is not
        // interrupted.
        if (f->p[w].owner == w) start_move_t(f, w, MOVE_WIN_POSE, w);
        const Player& L = f->p[l];
        if (L.health > 0 && !L.ringout && L.owner == l) start_move_t(f, l, MOVE_LOSE_POSE, l);
    }
    if (f->over_timer <= 0) {
        if (f->hold)
            f->over_timer = 0;
        else
            revur_reset(f);
    }
}

} // namespace zv
