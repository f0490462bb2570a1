#include "shell/hotkeys.h"

#include "audio/mixer.h"
#include "core/switches.h"
#include "game/config.h"
#include "game/fe_input.h"
#include "game/host.h"
#include "game/input.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/clips.h"
#include "match/credits.h"
#include "match/exits.h"
#include "match/match.h"
#include "match/modes.h"
#include "present/fighter.h"

#include <algorithm>
#include <cstdlib>

namespace zv {

namespace {

constexpr int MUSIC_MAX = 10;
// The arenas a command-line fight steps through.
constexpr int ARENA_LAST = 11;
// The fixed camera: the eight views' index, the distance and pitch limits, the steps of a key (fine with
// Shift).
constexpr int FIXED_FIRST = 8, FIXED_LAST = 15;
constexpr float FIXED_DIST_MIN = 2, FIXED_DIST_MAX = 8, FIXED_PITCH_MIN = 30, FIXED_PITCH_MAX = 80;
constexpr float DIST_STEP = 1.0f, DIST_STEP_FINE = 0.1f, ANGLE_STEP = 5, ANGLE_STEP_FINE = 2;
// The fight view's camera when the viewer hands back to it.
constexpr float VIEW_YAW = -1.5708f, VIEW_PITCH = 0.28f, VIEW_DIST = 3.6f;
// The viewer's frame step, one fight tick.
constexpr float VIEWER_STEP = 1.0f / 48;

void save_settings() {
    if (g_host.cfg_save) g_host.cfg_save();
}

void apply_and_save(Game& g) {
    if (g_host.cfg_apply) g_host.cfg_apply(g);
    save_settings();
}

bool fullscreen_key(int key, int mod) {
    return key == KC_F11 || (key == KC_RETURN && (mod & KM_ALT));
}

// Music on and off, its volume, full screen: everywhere the dispatch reaches.
bool common_hotkey(Game& g, int key, int mod) {
    if (key == 'm') {
        music_toggle();
    } else if (key == KC_MINUS || key == KC_KP_MINUS) {
        g_cfg.music = std::max(g_cfg.music - 1, 0);
        apply_and_save(g);
    } else if (key == KC_EQUALS || key == KC_PLUS || key == KC_KP_PLUS) {
        g_cfg.music = std::min(g_cfg.music + 1, MUSIC_MAX);
        apply_and_save(g);
    } else if (fullscreen_key(key, mod)) {
        g_cfg.fullscreen = !g_cfg.fullscreen;
        apply_and_save(g);
    } else {
        return false;
    }
    return true;
}

// The DOS data's skin switches, saved at once.
bool dos_hotkey(int key) {
    int* v = key == KC_F9   ? &g_cfg.banktex
             : key == KC_F8 ? &g_cfg.bankmatch
             : key == KC_F7 ? &g_cfg.widefill
                            : nullptr;
    if (!v) return false;
    *v = !*v;
    save_settings();
    return true;
}

void escape(Game& g, unsigned* out) {
    if (g_dos_fe) {
        if (g.dcont.on)
            dcont_finish(g, 0);
        else
            dos_fe_return(g, DOSFE_RES_ABORT);
    } else if (g_fe_ok) {
        fe_enter_entry(g, 0);
    } else {
        *out |= KEY_QUIT;
    }
}

bool dos_pause_key(int sc) {
    const int d = di_scan(sc);
    return g_dos && d > 0 && d == g_pause_key;
}

// In a fight the DOS menus started, only pause, effects and the detail keys go on to the hotkeys.
bool dos_fight_key(int key, int sc) {
    return key == 'p' || key == 'x' || key == KC_PAUSE || (key >= KC_F1 && key <= KC_F6) || dos_pause_key(sc);
}

int flip(int v) {
    return v ? 0 : 1;
}

// The detail switches, applied at once (the picture reads them every frame) and kept only until the
// settings are next saved.
bool detail_key(int key) {
    int* det = g_cfg.det;
    switch (key) {
    case KC_F1: det[0] = flip(det[0]); break;
    case KC_F2: det[2] = flip(det[2]); break;
    case KC_F3: det[1] = flip(det[1]); break;
    case KC_F4: det[3] = flip(det[3]); break;
    case KC_F5: det[4] = (det[4] + 1) % 3; break;
    case KC_F6:
        if (g_dos)
            g_cfg.wide = flip(g_cfg.wide);
        else
            det[6] = flip(det[6]);
        break;
    default: return false;
    }
    return true;
}

// Both fighters' clip index and time in the viewer: player 2 takes player 1's index within its own clips.
void viewer_clip(Game& g, int dir) {
    Fighter& a = g.assets->fighter[0];
    Fighter& b = g.assets->fighter[1];
    const int n = a.anim.nclips;
    if (n > 0) a.clip = ((a.clip + dir) % n + n) % n;
    const int nb = b.anim.nclips;
    b.clip = nb > 0 ? a.clip % nb : 0;
    a.time = b.time = 0;
}

bool viewer_key(Game& g, int key) {
    const int p1 = g.assets->fighter[0].id, p2 = g.assets->fighter[1].id, arena = g.assets->arena.id;
    switch (key) {
    case KC_UP: reload_match(g, next_fighter(p1, 1), p2, arena); break;
    case KC_DOWN: reload_match(g, next_fighter(p1, -1), p2, arena); break;
    case KC_PAGEUP: reload_match(g, p1, next_fighter(p2, 1), arena); break;
    case KC_PAGEDOWN: reload_match(g, p1, next_fighter(p2, -1), arena); break;
    case KC_RIGHT: viewer_clip(g, 1); break;
    case KC_LEFT: viewer_clip(g, -1); break;
    case KC_PERIOD:
    case KC_COMMA:
        for (Fighter& f : g.assets->fighter)
            f.time = std::max(f.time + (key == KC_PERIOD ? VIEWER_STEP : -VIEWER_STEP), 0.0f);
        break;
    case KC_SPACE: g.flow.paused = !g.flow.paused; break;
    default: return false;
    }
    return true;
}

bool fight_view_key(Game& g, int key, int mod) {
    Revur& f = g.revur;
    const int p1 = g.assets->fighter[0].id, p2 = g.assets->fighter[1].id, arena = g.assets->arena.id;
    switch (key) {
    case '1': reload_match(g, next_fighter(p1, -1), p2, arena); break;
    case '2': reload_match(g, next_fighter(p1, 1), p2, arena); break;
    case '9': reload_match(g, p1, next_fighter(p2, -1), arena); break;
    case '0': reload_match(g, p1, next_fighter(p2, 1), arena); break;
    case KC_F3: f.p[1].cpu = !f.p[1].cpu; break;
    case KC_F4: f.p[0].cpu = !f.p[0].cpu; break;
    case KC_F5:
        g.match.round = 1;
        f.p[0].wins = f.p[1].wins = 0;
        g.match.match_over_t = 0;
        restart_revur(g);
        break;
    case 'r':
        g.match.ringouts = !g.match.ringouts;
        f.ringouts = g.match.ringouts;
        break;
    default: return fixed_view_key(g, key, (mod & KM_SHIFT) != 0) != 0;
    }
    return true;
}

// The developer keys of a command-line fight, in the fight view and in the viewer.
bool debug_key(Game& g, int key, int mod) {
    switch (key) {
    case KC_F1:
        g.flow.game = !g.flow.game;
        if (g.flow.game) g.cam.yaw = VIEW_YAW, g.cam.pitch = VIEW_PITCH, g.cam.dist = VIEW_DIST;
        return true;
    case 'n':
        reload_match(g, g.assets->fighter[0].id, g.assets->fighter[1].id,
                     g.assets->arena.id == ARENA_LAST ? 0 : g.assets->arena.id + 1);
        return true;
    case 'b': g.flow.show_bg = !g.flow.show_bg; return true;
    default: return g.flow.game ? fight_view_key(g, key, mod) : viewer_key(g, key);
    }
}

float wrap_yaw(float y) {
    while (y > 360) y -= 360;
    while (y <= 0) y += 360;
    return y;
}

// In a clip full screen (F11 or Alt+Enter) switches without skipping it; any other key ends the clip, Escape
// the whole queue. Alt alone is no such key: it goes down first on the way to Alt+Enter.
void video_rule(Game& g, int key, int mod, unsigned* out) {
    if (key == KC_LALT || key == KC_RALT) return;
    if (fullscreen_key(key, mod)) {
        if (common_hotkey(g, key, mod)) *out |= KEY_TITLE;
        return;
    }
    video_key(g, key);
}

// The credits end with Escape or Space; other keys are ignored.
void credits_rule(Game& g, int key) {
    credits_key(g, key);
}

} // namespace

int fixed_view_key(Game& g, int key, int fine) {
    Camera& c = g.cam;
    float* v = c.fixed[std::clamp(c.fixed_k - FIXED_FIRST, 0, FIXED_LAST - FIXED_FIRST)];
    const float dist = fine ? DIST_STEP_FINE : DIST_STEP, angle = fine ? ANGLE_STEP_FINE : ANGLE_STEP;
    // The angles turn only a fixed view that is shown, and never under a second human player's arrow keys.
    const bool turns = c.fixed_view && g.revur.p[1].cpu;
    switch (key) {
    case KC_INSERT: c.fixed_k = c.fixed_k >= FIXED_LAST ? FIXED_FIRST : c.fixed_k + 1; break;
    case KC_DELETE: c.fixed_k = c.fixed_k <= FIXED_FIRST ? FIXED_LAST : c.fixed_k - 1; break;
    case KC_HOME: c.fixed_view = !c.fixed_view; break;
    case KC_PAGEUP: v[2] = std::max(v[2] - dist, FIXED_DIST_MIN); break;
    case KC_PAGEDOWN: v[2] = std::min(v[2] + dist, FIXED_DIST_MAX); break;
    case KC_RIGHT:
    case KC_LEFT:
        if (!turns) return 0;
        v[0] = wrap_yaw(v[0] + (key == KC_RIGHT ? angle : -angle));
        break;
    case KC_DOWN:
    case KC_UP:
        if (!turns) return 0;
        v[1] = std::clamp(v[1] + (key == KC_DOWN ? angle : -angle), FIXED_PITCH_MIN, FIXED_PITCH_MAX);
        break;
    default: return 0;
    }
    return 1;
}

unsigned key_dispatch(Game& g, int key, int sc, int mod) {
    unsigned out = 0;
    const int state = g.flow.state;
    const bool fight = state == ST_REVUR;
    Revur& f = g.revur;
    if (state == ST_VIDEO) {
        video_rule(g, key, mod, &out);
        return out;
    }
    if (state == ST_CREDITS) {
        credits_rule(g, key);
        return out;
    }
    if (fight && g.flow.fe_mode == 0) {
        if (g_dos_fe)
            dos_fe_return(g, DOSFE_RES_ABORT);
        else
            fe_enter_entry(g, 0);
        return out;
    }
    if (fight && g.tournament.tour && f.p[0].cpu && f.p[1].cpu && key != KC_ESCAPE && !sw_on(SW_AUTOTEST)) {
        g.match.match_over_t = 0;
        tour_result(g, rand() % 2);
        return out;
    }
    if (challenger_key(g, sc)) return out;
    if (fight && key != KC_ESCAPE && player_key(&f, sc, g.flow.game, g_dos)) return out;
    if (state == ST_FE3D) {
        const int s = sc ? sc : g_host.key_scan ? g_host.key_scan(key) : 0;
        if (s > 0 && s < FE_LATCH_KEYS) g_fe_latch[s] = 1;
        if (common_hotkey(g, key, mod)) out |= KEY_TITLE;
        return out;
    }
    if (common_hotkey(g, key, mod) || (g_dos && dos_hotkey(key))) return out | KEY_TITLE;
    if (key == KC_ESCAPE) {
        escape(g, &out);
        return out;
    }
    if (g_dos_fe && !dos_fight_key(key, sc)) return out;
    bool acted = true;
    if (key == 'p' || key == KC_PAUSE || dos_pause_key(sc))
        g.flow.revur_paused = !g.flow.revur_paused;
    else if (key == 'x')
        sfx_toggle();
    else if (!g.flow.debug_revur)
        acted = detail_key(key);
    else
        acted = debug_key(g, key, mod);
    return acted ? out | KEY_TITLE : out;
}

} // namespace zv
