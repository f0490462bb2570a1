#include "match/fe_bridge.h"

#include "audio/mixer.h"
#include "audio/music.h"
#include "core/switches.h"
#include "game/config.h"
#include "game/fe_input.h"
#include "game/host.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/exits.h"
#include "match/match.h"
#include "match/modes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

namespace {

// The option bytes of the menus' settings block.
enum : int {
    FECFG_HC = 0,
    FECFG_DIFF = 4,
    FECFG_RTIME = 6,
    FECFG_ROUNDS = 8,
    FECFG_DET = 11,
    FECFG_KEYS = 18,
    FECFG_SPEED = 33,
    FECFG_SVOL = 34,
    FECFG_CDVOL = 35,
    FECFG_QUICK = 38,
};

// The stored ladder time counts 1/65536 of the PC timer's 18.2 Hz tick.
constexpr uint32_t HS_MINUTE = 71565300;
constexpr uint32_t HS_SECOND = 1192755;
constexpr int FRONTEND_TRACK = 14;
// The register the option conversions clear: after the calls that save the settings it tells the scripts
// whether the save failed (1.0) or not (0), the only result those calls can hand back.
constexpr int G_SAVE_FAILED = 53;
constexpr int MORVATH_ID = 12;

int clampi(int v, int lo, int hi) {
    return std::clamp(v, lo, hi);
}

// What the menus are given for the settings they can show only approximately: 99 s as 90 and the rounds
// as a choice (seven as five). A value handed back as it was given keeps the exact setting.
int rtime_to_fe(int secs) {
    return secs > 90 ? 90 : secs;
}

int rounds_to_fe(int rounds) {
    return (rounds + 1) / 2;
}

void apply_settings(Game& g) {
    if (g_host.cfg_apply) g_host.cfg_apply(g);
}

// The settings the menus show back at the game's own defaults, the keys at the edition's: the menus' built-in
// defaults are the DOS game's (30-second rounds, its keys, other handicaps and volumes), and none of their
// difficulty choices is the game's level 4.
void menu_settings_default() {
    const Config d;
    Config& c = g_cfg;
    c.hc[0] = d.hc[0], c.hc[1] = d.hc[1];
    c.difficulty = d.difficulty, c.round_secs = d.round_secs, c.rounds = d.rounds;
    std::copy(std::begin(d.det), std::end(d.det), std::begin(c.det));
    c.speed = d.speed, c.sfx = d.sfx, c.music = d.music, c.quick_cont = d.quick_cont;
    memcpy(g_keys, g_dos ? KEYS_DOS : KEYS_VEKTRA, sizeof g_keys);
}

} // namespace

int vol_to_fe(int v) {
    return clampi((8 * v + 5) / 10, 1, 8);
}

int vol_from_fe(int f) {
    return (10 * clampi(f, 1, 8) + 4) / 8;
}

int vol_sync(int v, int f) {
    return f == vol_to_fe(v) ? v : vol_from_fe(f);
}

int diff_to_fe(int level) {
    return level == 0 || level == 5 ? level : 7;
}

int diff_sync(int level, int f) {
    return f == diff_to_fe(level) ? level : std::min(f, 7);
}

void port_to_fecfg(FeVm* vm) {
    uint8_t* c = vm->cfg;
    c[FECFG_HC] = uint8_t(g_cfg.hc[0]);
    c[FECFG_HC + 1] = uint8_t(g_cfg.hc[1]);
    c[FECFG_DIFF] = uint8_t(g_cfg.difficulty);
    const int secs = rtime_to_fe(g_cfg.round_secs);
    c[FECFG_RTIME] = uint8_t(secs & 0xFF);
    c[FECFG_RTIME + 1] = uint8_t((secs >> 8) & 0xFF);
    c[FECFG_ROUNDS] = uint8_t(rounds_to_fe(g_cfg.rounds));
    for (int i = 0; i < 7; ++i) c[FECFG_DET + i] = uint8_t(g_cfg.det[i]);
    for (int i = 0; i < 12; ++i) c[FECFG_KEYS + i] = g_keys[i];
    c[FECFG_SPEED] = uint8_t(g_cfg.speed);
    c[FECFG_SVOL] = uint8_t(vol_to_fe(g_cfg.sfx));
    c[FECFG_CDVOL] = uint8_t(vol_to_fe(g_cfg.music));
    c[FECFG_QUICK] = g_cfg.quick_cont != 0;
}

void fecfg_to_port(const FeVm* vm) {
    const uint8_t* c = vm->cfg;
    for (int i = 0; i < 2; ++i) g_cfg.hc[i] = c[FECFG_HC + i] > 7 ? 3 : c[FECFG_HC + i];
    g_cfg.difficulty = diff_sync(g_cfg.difficulty, c[FECFG_DIFF]);
    // Round time, rounds and speed as the menus were given them are left as they are (99 s, seven rounds and
    // speed 0 have no choice of their own there); a changed one takes the menus' value.
    const int secs = int16_t(uint16_t(c[FECFG_RTIME] | c[FECFG_RTIME + 1] << 8));
    if (secs != int16_t(rtime_to_fe(g_cfg.round_secs)))
        g_cfg.round_secs = secs < 0 ? -1 : secs == 30 || secs == 90 ? secs : 60;
    const int r = c[FECFG_ROUNDS];
    if (r != rounds_to_fe(g_cfg.rounds)) g_cfg.rounds = r < 2 ? 1 : r == 2 ? 3 : 5;
    for (int i = 0; i < 7; ++i) g_cfg.det[i] = c[FECFG_DET + i] > 2 ? 1 : c[FECFG_DET + i];
    for (int i = 0; i < 12; ++i)
        if (sdl_scan(c[FECFG_KEYS + i])) g_keys[i] = c[FECFG_KEYS + i];
    keys_apply();
    const int sp = c[FECFG_SPEED];
    if (sp != g_cfg.speed) g_cfg.speed = sp == 0 ? 1 : sp > 3 ? 3 : sp;
    g_cfg.sfx = vol_sync(g_cfg.sfx, c[FECFG_SVOL]);
    g_cfg.music = vol_sync(g_cfg.music, c[FECFG_CDVOL]);
    g_cfg.quick_cont = c[FECFG_QUICK] != 0;
}

void hs_to_opt(FeVm* vm) {
    for (int i = 0; i < HS_COUNT; ++i) {
        const HiScore& h = g_hs[size_t(i)];
        vm->OPT[i] = int32_t(uint32_t(uint8_t(h.initials[0] - 'A')) << 24 |
                             uint32_t(uint8_t(h.initials[1] - 'A')) << 16 |
                             uint32_t(uint8_t(h.initials[2] - 'A')) << 8 | h.fighter);
        const uint32_t minutes = h.time / HS_MINUTE, seconds = (h.time % HS_MINUTE) / HS_SECOND % 60;
        vm->OPT[10 + i] =
            int32_t((minutes / 10 % 256) << 24 | (minutes % 10) << 16 | (seconds / 10) << 8 | (seconds % 10));
    }
    for (int i = 20; i <= 30; ++i) vm->OPT[i] = 2;
}

void opt_to_hs(const FeVm* vm) {
    for (int i = 0; i < HS_COUNT; ++i) {
        HiScore& h = g_hs[size_t(i)];
        const uint32_t who = uint32_t(vm->OPT[i]), t = uint32_t(vm->OPT[10 + i]);
        for (int k = 0; k < 3; ++k) h.initials[k] = char(uint8_t(who >> (24 - 8 * k)) + 'A');
        h.fighter = uint8_t(who);
        h.time = (10 * (t >> 24 & 0xFF) + (t >> 16 & 0xFF)) * HS_MINUTE + (t >> 8 & 0xFF) * 10 * HS_SECOND +
                 (t & 0xFF) * HS_SECOND;
    }
}

void fe_sys(FeVm* vm, int op, void* user) {
    Game& g = *static_cast<Game*>(user);
    switch (op) {
    case 216:
        if (g_host.cfg_load) g_host.cfg_load();
        apply_settings(g);
        port_to_fecfg(vm);
        fe_vm_cfg_to_g(vm);
        break;
    case 217:
    case 221: {
        fecfg_to_port(vm);
        apply_settings(g);
        const bool saved = !g_host.cfg_save || g_host.cfg_save();
        vm->G[G_SAVE_FAILED] = saved ? 0 : FE_ONE;
        break;
    }
    case 220:
        menu_settings_default();
        apply_settings(g);
        port_to_fecfg(vm);
        fe_vm_cfg_to_g(vm);
        break;
    case 222:
        opt_to_hs(vm);
        if (g_host.hs_save) g_host.hs_save();
        break;
    case 223:
        g_cfg.sfx = vol_sync(g_cfg.sfx, vm->cfg[FECFG_SVOL]);
        sfx_set_volume(float(g_cfg.sfx) / 10.0f);
        break;
    case 224:
        g_cfg.music = vol_sync(g_cfg.music, vm->cfg[FECFG_CDVOL]);
        music_set_volume(float(g_cfg.music) / 10.0f);
        break;
    case 236: {
        const int sp = vm->cfg[FECFG_SPEED];
        g_cfg.speed = sp == 0 ? 1 : std::min(sp, 3);
        g.revur.tick_pit = speed_pit(g_cfg.speed);
        break;
    }
    default: break;
    }
}

void fe_show_entry(Game& g, int entry) {
    port_to_fecfg(&g.vm);
    g.vm.sys = fe_sys;
    g.vm.sys_user = &g;
    if (g.vm.fe) fe_vm_restart(&g.vm, entry);
    memset(g_fe_latch, 0, sizeof g_fe_latch);
    g.fe.ticks = 0;
    set_state(g, ST_FE3D);
}

void fe_tick(Game& g) {
    FeVm& vm = g.vm;
    vm.sys = fe_sys;
    vm.sys_user = &g; // the game value may have moved since the last tick
    if (g_host.fe_input) g_host.fe_input(g);
    // The boss: a punch press while kick is held, on the selection screen.
    for (int p = 0; p < 2; ++p) {
        const unsigned now = g_fe_bits[p], before = g.fe.prev_bits[p];
        if ((now & FE_PUNCH) && !(before & FE_PUNCH) && (now & FE_KICK)) g.fe.morvath[p] = 1;
        g.fe.prev_bits[p] = now;
    }
    g.fe.ticks += 1;
    memset(g_fe_latch, 0, sizeof g_fe_latch);
    fe_vm_tick(&vm);
    for (int s = fe_vm_pop_sound(&vm); s >= 0; s = fe_vm_pop_sound(&vm)) sfx_play(0, s);
    if (vm.music == 2) music_play(FRONTEND_TRACK);
    if (vm.music == -2) music_stop();
    vm.music = 0;
    const int mode = vm.mode;
    if (mode < 0) return;
    vm.mode = -1;
    if (sw_on(SW_AUTOTEST)) {
        printf("fe3d mode %d p1 %d p2 %d arena %d\n", mode, vm.p1, vm.p2, vm.arena);
        fflush(stdout);
    }
    if (mode == 6) {
        if (g.tournament.tour_vs) {
            g.tournament.tour_vs = 0;
            tour_revur(g);
        } else {
            g.flow.quit = 1;
        }
    } else if (mode == 5 || mode == 7) {
        fe_vm_restart(&vm, 0);
    } else if (mode > 7) {
        fe_vm_restart(&vm, mode);
    } else {
        fe_start_match(g, mode);
    }
}

void fe_start_match(Game& g, int m) {
    FeVm& vm = g.vm;
    int p1 = vm.p1, p2 = vm.p2;
    const int arena = vm.arena;
    fe_vm_g_to_cfg(&vm);
    if (m == 2) {
        vm.cfg[FECFG_HC] = uint8_t(vm.hc1 - 1);
        vm.cfg[FECFG_HC + 1] = uint8_t(vm.hc2 - 1);
    }
    fecfg_to_port(&vm);
    apply_settings(g);
    if (m == 3) {
        endurance_start(g);
        return;
    }
    if (m == 4) {
        // A tournament whose entrants do not make four or eight falls back to the ladder.
        if (tour_start(g)) return;
        m = 1;
        p1 = vm.G[11] >> 16;
    }
    if (m == 1 || m == 2) {
        if (fighter_exists(MORVATH_ID)) {
            if (p1 == 1 && g.fe.morvath[0]) p1 = MORVATH_ID;
            if (m == 2 && p2 == 1 && g.fe.morvath[1]) p2 = MORVATH_ID;
        }
        if (sw_on(SW_AUTOTEST)) {
            printf("match: p1 %d p2 %d\n", p1, p2);
            fflush(stdout);
        }
    }
    g.fe.morvath[0] = g.fe.morvath[1] = 0;
    if (!fighter_exists(p1)) p1 = random_fighter();
    if (!fighter_exists(p2) || p2 == p1) p2 = next_fighter(p1, +1);
    g.flow.fe_mode = m;
    if (m == 2) {
        versus_start(g, p1, p2, arena);
    } else if (m == 1) {
        g.flow.two_players = 0;
        ladder_start(g, p1);
    } else {
        g.flow.two_players = 0;
        const int a = arena >= 1 && arena <= 11 ? arena : p2 <= 11 ? p2 : 1;
        if (!begin_match(g, p1, p2, a, 1, 1)) match_refused(g);
    }
}

} // namespace zv
