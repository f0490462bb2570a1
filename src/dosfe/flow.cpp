// The menus' flow: which screen follows which, from the boot clips through the title menu into the modes and
// back, with the fights handed to the game in between. dosfe_run resumes in the mode it left.
#include "dosfe/flow.h"

#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"
#include "dosfe/title.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

int g_state = FS_BOOT;
int g_phase = PHASE_ENTER;
int g_fighter[2] = {1, 4};
int g_humans = 0;
int g_demo_p1 = 255;
int intro_n = 0;
int g_ladder[9] = {};
int g_lad_pos = 0, g_lad_wins = 0;
unsigned g_beaten = 0;
int g_credits[2] = {4, 4};
int g_champ_reset = 0;
int g_vid_sfx = 0;

namespace {

// The publisher's still picture holds 2 s; a pause of 1 s between the intro clips.
constexpr uint32_t STILL_HOLD = 2385510, INTRO_PAUSE = 1192755;

DosFeCfg settings() {
    DosFeCfg c;
    if (H.config) H.config(&c, DOSFE_CFG_GET);
    return c;
}

void boot() {
    play_clip("qel", 1, 1);
    memset(g_palbuf + 3, 0, sizeof g_palbuf - 3);
    pal_apply();
    memset(g_screen, 0, sizeof g_screen);
    any_key();
    ed_prime();
    load_into(g_work, WORK_PIC, "revur/front/qelcopy.cmp");
    uint8_t pal[768];
    memcpy(pal, g_work + PIC_PAL, sizeof pal);
    memcpy(g_screen, g_work + PIC_PIXELS, SCR_SIZE);
    memcpy(g_front, g_screen, SCR_SIZE);
    for (int level = 0; level <= 252 && !g_quit; level += 6) {
        pal_level(pal, level);
        show(g_front);
    }
    wait_until(fe_time() + STILL_HOLD);
    for (int level = 255; level >= 3 && !g_quit; level -= 12) {
        pal_level(pal, level);
        show(g_front);
    }
    memset(g_screen, 0, sizeof g_screen);
    play_clip("holvane", 1, 1);
}

void intro() {
    sfx_stop_all();
    sfx_bank_load(1, "welcome");
    g_vid_sfx = 1;
    play_clip("ga_1", 1, 2);
    wait_until(fe_time() + INTRO_PAUSE);
    music_play(2);
    play_clip("cuts", 1, 1);
}

// Coming back from a demonstration: the high scores and a clip; otherwise the next fighter's information
// screen and, if nobody pressed a key, its demonstration.
int run_attract(FightResult o, DosFeRevur* out) {
    if (g_phase != PHASE_ENTER) {
        g_phase = PHASE_ENTER;
        g_state = FS_TITLE;
        if (o.res == DOSFE_RES_ABORT || hiscore_screen() < 0) return 0;
        play_clip(ATTRACT_CLIPS[intro_n % 10], 1, 0);
        intro_n = attract_next(intro_n);
        return 0;
    }
    g_demo_p1 = (g_demo_p1 + 1) & 7;
    if (info_screen(g_demo_p1 + 1) < 0) {
        g_state = FS_TITLE;
        return 0;
    }
    const unsigned r1 = unsigned(rand()), r2 = unsigned(rand());
    attract_request(out, g_demo_p1 + 1, r1, r2);
    g_phase = PHASE_FIGHT;
    return DOSFE_REVUR;
}

int run_state(FightResult o, DosFeRevur* out) {
    switch (g_state) {
    case FS_BOOT:
        boot();
        g_state = FS_INTRO;
        return 0;
    case FS_INTRO:
    case FS_INTRO_AGAIN:
        intro();
        g_state = FS_TITLE;
        return 0;
    case FS_TITLE_FIRST:
    case FS_TITLE:
        g_phase = PHASE_ENTER;
        music_play(2);
        return title_menu() < 0 ? DOSFE_QUIT : 0;
    case FS_ATTRACT: return run_attract(o, out);
    case FS_CONFIG:
        config_menu();
        g_state = FS_TITLE;
        return 0;
    case FS_ONE: return run_ladder(o, out);
    case FS_TWO: return run_versus(o, out);
    case FS_TOUR: return run_tournament(o, out);
    case FS_LADDER_WON:
        run_ladder_won();
        g_state = FS_TITLE;
        return 0;
    case FS_TEST_STATS: stats_screen(); return DOSFE_QUIT;
    default:
        if (g_state >= FS_TEST_HISCORE && g_state < FS_TEST_STATS) run_test_state(g_state);
        g_state = FS_TITLE;
        return 0;
    }
}

// Leaving the program: the statistics are kept when the settings ask for it.
int quit_path() {
    stats_keep();
    return DOSFE_QUIT;
}

} // namespace

FightResult outcome_split(int result) {
    if (result < 0) return {result, 0};
    return {result & ~DOSFE_RES_CONT, (result & DOSFE_RES_CONT) ? 1 : 0};
}

int attract_next(int n) {
    return (n + 1 + (n % 10 == 9 ? 2 : 0)) % 10;
}

void attract_request(DosFeRevur* out, int p1, unsigned r1, unsigned r2) {
    *out = DosFeRevur{};
    out->p1 = p1;
    out->p2 = int(r1 & 7) + 1;
    out->arena = (r2 & 15) == 7 ? 0 : p1;
    out->cpu1 = out->cpu2 = 1;
    out->demo = 1;
    out->level = 7;
    out->hc[0] = out->hc[1] = -1;
    out->cont = 0;
}

void play_clip(const char* base, int skippable, int min_secs) {
    char name[64];
    snprintf(name, sizeof name, "revur/video/%s.kvp", base);
    play_video(name, skippable, min_secs);
}

int dosfe_run(int result, DosFeRevur* out) {
    if (g_stat_file < 0) stats_load(settings().autosave);
    // A key let go while the host had the window (during a fight) was never seen let go here.
    keys_forget();
    // Only the first state handled sees the outcome.
    FightResult o = outcome_split(result);
    for (;;) {
        const int r = run_state(o, out);
        o = {};
        if (g_quit || r == DOSFE_QUIT) return quit_path();
        if (r == DOSFE_REVUR) return DOSFE_REVUR;
    }
}

} // namespace zv
