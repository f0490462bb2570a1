#include "match/exits.h"

#include "audio/mixer.h"
#include "match/match.h"
#include "shell/config.h"
#include "shell/state.h"
#include "sprfx/sprfx.h"

namespace zv {

ExitLog g_exit;

void fe_enter_entry(Game& g, int entry) {
    g_exit.fe_entries += 1;
    g_exit.fe_entry = entry;
    if (g_fe_ok) {
        // The scripts' restart at the entry, the settings and high scores handed to them and their progress
        // line come with the front end's host.
        g.flow.fe_mode = -1;
        g.endurance.endu = 0;
        g.tournament.tour = 0;
        g.flow.game = 1;
        g.flow.debug_revur = 0;
        g.flow.revur_paused = 0;
        g.cont.on = 0;
        music_set_volume(g_cfg.music / 10.0f);
        set_state(g, ST_FE3D);
    } else if (g_dos_fe) {
        dos_fe_return(g, DOSFE_RES_ABORT);
    }
}

void fe_enter(Game& g) {
    fe_enter_entry(g, 0);
}

void dos_fe_return(Game& g, int result) {
    Revur& f = g.revur;
    g.match.dos_result = result;
    g.match.dosfe_wins[0] = f.p[0].wins;
    g.match.dosfe_wins[1] = f.p[1].wins;
    if (result != DOSFE_RES_ABORT) dosfe_combo_record(f.best_combo);
    g.dcont.on = 0;
    g.flow.revur_paused = 0;
    sprfx_clear();
    set_state(g, ST_DOSFE);
}

void start_vs_revur(Game&) {
    g_exit.vs_starts += 1;
}

void tour_result(Game&, int w) {
    g_exit.tour_results += 1;
    g_exit.tour_winner = w;
}

void ladder_advance(Game&) {
    g_exit.ladder_advances += 1;
}

int endurance_rotate(Game&, int loser) {
    g_exit.endu_rotations += 1;
    g_exit.endu_loser = loser;
    // No teams are kept yet, so the losing side has nobody to send in.
    return 0;
}

void endurance_result(Game&, int w) {
    g_exit.endu_results += 1;
    g_exit.endu_winner = w;
}

void play_videos(Game&, const char* const* names, int n, void (*done)(Game& g)) {
    g_exit.videos += 1;
    g_exit.video = n > 0 ? names[0] : nullptr;
    g_exit.video_done = done;
}

void after_lose_video(Game& g) {
    fe_enter_entry(g, 0);
}

void dosfe_combo_record(const int* best) {
    g_exit.combo_records += 1;
    g_exit.combo[0] = best[0];
    g_exit.combo[1] = best[1];
}

void fe_global_set(int index, int32_t value) {
    if (index == 67) {
        g_exit.fe_g67_set = 1;
        g_exit.fe_g67 = value;
    }
}

} // namespace zv
