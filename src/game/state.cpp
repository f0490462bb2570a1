/*
 * Holds the program-wide settings and carries out state changes. set_state closes the key gate
 * through the host's held callback, and screen_input later reads the same callback through that
 * gate, so the two work as a pair.
 */
#include "game/state.h"

#include "core/switches.h"
#include "game/config.h"
#include "game/host.h"

#include <cmath>
#include <cstdlib>

namespace zv {

int g_dos = 0;
int g_fe_ok = 0;
int g_dos_fe = 0;
std::string g_vid_dirs[VIDEO_DIRS];
volatile int g_wd_beat = 0;
volatile int g_wd_on = 0;
const char* volatile g_wd_stage = "";

AniSet g_generic;
GameHost g_host;

int speed_pit(int sp) {
    int i = sp < 0 ? 0 : sp > 3 ? 3 : sp;
    return g_dos ? DOS_SPEED[i] : VEKTRA_SPEED[i];
}

double tick_secs() {
    // For example, a count of 24850 lasts about 0.0208 s, or 48 ticks a second.
    return speed_pit(g_cfg.speed) / TICK_PIT_HZ;
}

// Text after the number is ignored, so "2x" gives 2. Negative values fall back to 1, while
// infinity is cut to SPEED_MAX.
double speed_factor(const char* value) {
    if (!value) return 1;
    char* end = nullptr;
    const double v = strtod(value, &end);
    if (end == value || std::isnan(v) || v < 0) return 1;
    return v > SPEED_MAX ? SPEED_MAX : v;
}

} // namespace zv

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "game/key_gate.h"

#include <cstdio>

namespace zv {

void close_key_gate(Game& g) {
    if (!g_host.held) return;
    const uint8_t* keys = nullptr;
    int n = 0;
    PadState pads[2];
    g_host.held(&keys, &n, pads);
    gate_close(g.gate, keys, n, pads);
}

void screen_input(Game& g, ScreenInput* in) {
    const uint8_t* keys = nullptr;
    int n = 0;
    // Without the callback n stays 0, so gate_pass does not touch the null key pointer.
    if (g_host.held) g_host.held(&keys, &n, in->pads);
    gate_pass(g.gate, keys, n, in->keys, in->pads);
}

void set_state(Game& g, int s) {
    g.flow.state = s;
    close_key_gate(g);
    static const bool trace = sw_on(SW_INPUTTRACE);
    if (trace) {
        printf("input state %d\n", s);
        fflush(stdout);
    }
    if (sw_on(SW_AUTOTEST)) {
        printf("state %d round %d wins %d:%d ladder %d\n", s, g.match.round, g.revur.p[0].wins,
               g.revur.p[1].wins, g.ladder.ladder_pos);
        fflush(stdout);
    }
    if (s == ST_FE3D || s == ST_VIDEO || s == ST_CREDITS) {
        // The flag avoids reloading the bank between front-end states; it must be cleared when
        // other sounds go into bank 0.
        if (!g.match.bank0_front) {
            sfx_bank_load(0, "frontend");
            g.match.bank0_front = 1;
        }
        music_play(14);
    }
}

} // namespace zv
