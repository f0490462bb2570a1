// The DOS menus' continue prompt: the finished fight keeps running behind it in its end pose while the camera
// drifts, and the loser has fourteen of the PC timer's seconds to press punch; kick hurries the count. Both
// keys are read as held, not as presses, as the DOS menus read them.
#include "audio/mixer.h"

#include "audio/music.h"
#include "core/switches.h"
#include "game/host.h"
#include "game/state.h"
#include "match/exits.h"
#include "match/match.h"
#include "match/step.h"
#include "sprfx/sprfx.h"

#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

// 14 timer ticks of 18.2 Hz in 1/65536 units, as seconds of the 1193182 Hz clock.
constexpr double PROMPT_SECS = 13.995013325734591;
constexpr double KICK_COOL_SECS = 0.12495516183643708;
constexpr double KICK_HURRY_SECS = 0.24991032367287416;
constexpr float DRIFT_YAW = 0.0017453292f;
constexpr float DRIFT_DIST = 0.01f;
constexpr int PROMPT_TRACK = 29;
constexpr unsigned MENU_SELECT = 16, MENU_SECOND = 32;

void camera_drift(Camera& cam, int variant) {
    if (variant == 0 || variant == 3) cam.yaw_ofs -= DRIFT_YAW;
    if (variant == 1 || variant == 4) cam.yaw_ofs += DRIFT_YAW;
    if (variant >= 2 && variant <= 4) cam.dist += DRIFT_DIST;
}

// The developer's automatic answer: "y..." as soon as less than 13 s are left, "n..." at once. True when it
// answered.
bool scripted_answer(Game& g, const DosContPrompt& d) {
    const char* a = sw_value(SW_DOSCONT);
    if (!a) return false;
    if (a[0] == 'y' && d.left < 13) {
        dcont_finish(g, 1);
        return true;
    }
    if (a[0] == 'n') {
        dcont_finish(g, 0);
        return true;
    }
    return false;
}

} // namespace

void dcont_start(Game& g, int loser) {
    loser = loser & 1;
    g.dcont = DosContPrompt{};
    g.dcont.on = 1;
    g.dcont.player = loser;
    g.dcont.variant = rand() % 5;
    g.dcont.left = PROMPT_SECS;
    g.dcont.kick = 0;
    music_play(PROMPT_TRACK);
    if (sw_on(SW_AUTOTEST)) {
        printf("dos continue: player %d\n", loser + 1);
        fflush(stdout);
    }
}

void dcont_tick(Game& g) {
    DosContPrompt& d = g.dcont;
    if (!d.on) return;
    camera_drift(g.cam, d.variant);
    fight_step(g, FightHooks{}, STEP_BEHIND);
    const double t = tick_secs();
    d.left -= t;
    d.kick -= t;
    const unsigned bits = g_host.menu_input ? g_host.menu_input(d.player) : 0;
    if (scripted_answer(g, d)) return;
    if (int(d.left) < 0) {
        dcont_finish(g, 0);
    } else if (bits & MENU_SELECT) {
        dcont_finish(g, 1);
    } else if ((bits & MENU_SECOND) && d.kick <= 0) {
        d.kick = KICK_COOL_SECS;
        d.left -= KICK_HURRY_SECS;
    }
}

void dcont_finish(Game& g, int yes) {
    Revur& f = g.revur;
    g.dcont.on = 0;
    music_stop();
    g.cam.yaw_ofs = 0;
    g.cam.dist = 3.6f;
    if (sw_on(SW_AUTOTEST)) {
        printf("dos continue: %s\n", yes ? "yes" : "no");
        fflush(stdout);
    }
    const int p1_won = g.dcont.player == 1;
    g.match.dos_result = (p1_won ? DOSFE_RES_P1 : DOSFE_RES_P2) + (yes ? DOSFE_RES_CONT : 0);
    if (g.dos_menus) {
        DosMenus& menus = *g.dos_menus;
        g.dos_menus.tally().wins[0] = f.p[0].wins;
        g.dos_menus.tally().wins[1] = f.p[1].wins;
        dosfe_combo_record(menus, f.best_combo);
    }
    g.flow.revur_paused = 0;
    sprfx_clear();
    set_state(g, ST_DOSFE);
}

} // namespace zv
