// The menus' flow: which screen follows which, from the boot clips through the title menu into the modes and
// back, with the fights handed to the game in between. dosfe_run resumes in the mode it left.
#include "dosfe/flow.h"

#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"
#include "dosfe/title.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

// The publisher's still picture holds 2 s; a pause of 1 s between the intro clips.
constexpr uint32_t STILL_HOLD = 2385510, INTRO_PAUSE = 1192755;

DosFeCfg settings(DosMenus& menus) {
    DosFeCfg c;
    if (menus.host.config) menus.host.config(&c, DOSFE_CFG_GET);
    return c;
}

void boot(DosMenus& menus) {
    play_clip(menus, "qel", 1, 1);
    memset(menus.pages.palette_next + 3, 0, sizeof menus.pages.palette_next - 3);
    pal_apply(menus);
    memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    any_key(menus);
    ed_prime(menus);
    load_into(menus, menus.pages.work, WORK_PIC, "revur/front/qelcopy.cmp");
    uint8_t pal[768];
    memcpy(pal, menus.pages.work + PIC_PAL, sizeof pal);
    memcpy(menus.pages.drawing, menus.pages.work + PIC_PIXELS, SCR_SIZE);
    memcpy(menus.pages.front, menus.pages.drawing, SCR_SIZE);
    for (int level = 0; level <= 252 && !menus.flow.quit; level += 6) {
        pal_level(menus, pal, level);
        show(menus, menus.pages.front);
    }
    wait_until(menus, fe_time(menus) + STILL_HOLD);
    for (int level = 255; level >= 3 && !menus.flow.quit; level -= 12) {
        pal_level(menus, pal, level);
        show(menus, menus.pages.front);
    }
    memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
    play_clip(menus, "holvane", 1, 1);
}

void intro(DosMenus& menus) {
    sfx_stop_all();
    sfx_bank_load(1, "welcome");
    menus.flow.clip_sound = 1;
    play_clip(menus, "ga_1", 1, 2);
    wait_until(menus, fe_time(menus) + INTRO_PAUSE);
    music_play(2);
    play_clip(menus, "cuts", 1, 1);
}

// Coming back from a demonstration: the high scores and a clip; otherwise the next fighter's information
// screen and, if nobody pressed a key, its demonstration.
int run_attract(DosMenus& menus, FightResult o, DosFeRevur* out) {
    if (menus.flow.phase != PHASE_ENTER) {
        menus.flow.phase = PHASE_ENTER;
        menus.flow.state = FS_TITLE;
        if (o.res == DOSFE_RES_ABORT || hiscore_screen(menus) < 0) return 0;
        play_clip(menus, ATTRACT_CLIPS[menus.flow.attract_clip % 10], 1, 0);
        menus.flow.attract_clip = attract_next(menus.flow.attract_clip);
        return 0;
    }
    menus.flow.demo_fighter = (menus.flow.demo_fighter + 1) & 7;
    if (info_screen(menus, menus.flow.demo_fighter + 1) < 0) {
        menus.flow.state = FS_TITLE;
        return 0;
    }
    const unsigned r1 = unsigned(rand()), r2 = unsigned(rand());
    attract_request(out, menus.flow.demo_fighter + 1, r1, r2);
    menus.flow.phase = PHASE_FIGHT;
    return DOSFE_REVUR;
}

int run_state(DosMenus& menus, FightResult o, DosFeRevur* out) {
    switch (menus.flow.state) {
    case FS_BOOT:
        boot(menus);
        menus.flow.state = FS_INTRO;
        return 0;
    case FS_INTRO:
    case FS_INTRO_AGAIN:
        intro(menus);
        menus.flow.state = FS_TITLE;
        return 0;
    case FS_TITLE_FIRST:
    case FS_TITLE:
        menus.flow.phase = PHASE_ENTER;
        music_play(2);
        return title_menu(menus) < 0 ? DOSFE_QUIT : 0;
    case FS_ATTRACT: return run_attract(menus, o, out);
    case FS_CONFIG:
        config_menu(menus);
        menus.flow.state = FS_TITLE;
        return 0;
    case FS_ONE: return run_ladder(menus, o, out);
    case FS_TWO: return run_versus(menus, o, out);
    case FS_TOUR: return run_tournament(menus, o, out);
    case FS_LADDER_WON:
        run_ladder_won(menus);
        menus.flow.state = FS_TITLE;
        return 0;
    case FS_TEST_STATS: stats_screen(menus); return DOSFE_QUIT;
    default:
        if (menus.flow.state >= FS_TEST_HISCORE && menus.flow.state < FS_TEST_STATS)
            run_test_state(menus, menus.flow.state);
        menus.flow.state = FS_TITLE;
        return 0;
    }
}

// Leaving the program: the statistics are kept when the settings ask for it.
int quit_path(DosMenus& menus) {
    stats_keep(menus);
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

void play_clip(DosMenus& menus, const char* base, int skippable, int min_secs) {
    char name[64];
    snprintf(name, sizeof name, "revur/video/%s.kvp", base);
    play_video(menus, name, skippable, min_secs);
}

int dosfe_run(DosMenus& menus, int result, DosFeRevur* out) {
    if (menus.scores.stat_file < 0) stats_load(menus, settings(menus).autosave);
    // A key let go while the host had the window (during a fight) was never seen let go here.
    keys_forget(menus);
    // Only the first state handled sees the outcome.
    FightResult o = outcome_split(result);
    for (;;) {
        const int r = run_state(menus, o, out);
        o = {};
        if (menus.flow.quit || r == DOSFE_QUIT) return quit_path(menus);
        if (r == DOSFE_REVUR) return DOSFE_REVUR;
    }
}

} // namespace zv
