// The frame loop: events, one accumulator for the fixed ticks of whichever state is active, the picture.
#include "audio/mixer.h"

#include "core/switches.h"
#include "match/exits.h"
#include "match/fe_bridge.h"
#include "match/match.h"
#include "platform/app.h"
#include "platform/render.h"
#include "present/fighter.h"
#include "shell/config.h"
#include "shell/fe_input.h"
#include "shell/input.h"
#include "shell/state.h"
#include "shell/step.h"
#include "shell/title.h"
#include "shell/watchdog.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

constexpr double FRAME_CAP = 0.25;
static_assert(VK_ESCAPE == SDLK_ESCAPE && VK_F11 == SDLK_F11 && CR_KEY_ESCAPE == SDLK_ESCAPE &&
              CR_KEY_SPACE == SDLK_SPACE);
constexpr double FE_TICK = 1.0 / 15.0;
const FightHooks FIGHT_HOOKS = {read_input, pad_rumble_hits, note_fight_tick};

void update_title(const Game& g) {
    static const bool debug = sw_on(SW_TITLE);
    SDL_SetWindowTitle(g_win, title_text(g, debug).c_str());
}

// The key dispatch of a fight: player 2's punch lets a challenger join a ladder bout; a bound key records a
// tap; Escape goes back to the 3D menus, or leaves when no menus are loaded.
void key_down(Game& g, const SDL_KeyboardEvent& k, int* running) {
    if (g.flow.state == ST_FE3D) {
        // Controller mappings send key codes without a scan code.
        int sc = k.keysym.scancode ? int(k.keysym.scancode) : int(SDL_GetScancodeFromKey(k.keysym.sym));
        if (sc > 0 && sc < FE_LATCH_KEYS) g_fe_latch[sc] = 1;
        return;
    }
    if (g.flow.state == ST_VIDEO) {
        if (video_key(g, int(k.keysym.sym)))
            SDL_SetWindowFullscreen(g_win, (SDL_GetWindowFlags(g_win) & SDL_WINDOW_FULLSCREEN_DESKTOP)
                                               ? 0
                                               : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (g.flow.state == ST_CREDITS) {
        credits_key(g, int(k.keysym.sym));
        return;
    }
    int sc = int(k.keysym.scancode);
    if (challenger_key(g, sc)) return;
    // A player's key is never a hotkey too ("P" is a DOS kick key).
    if (g.flow.state == ST_REVUR && k.keysym.sym != SDLK_ESCAPE &&
        player_key(&g.revur, sc, g.flow.game, g_dos))
        return;
    if (k.keysym.sym == SDLK_ESCAPE && !g_dos_fe) {
        if (g_fe_ok)
            fe_enter_entry(g, 0);
        else
            *running = 0;
        return;
    }
    if (k.keysym.sym == SDLK_p && g.flow.state == ST_REVUR) g.flow.revur_paused = !g.flow.revur_paused;
}

// ZV_WDTEST: the first time a round runs past 100 ticks, the picture takes 4 s, so the watchdog reports.
void wd_test_hook(const Game& g) {
    static const bool on = sw_on(SW_WDTEST);
    static bool done = false;
    if (!on || done || g.flow.state != ST_REVUR || g.revur.round_age <= 100) return;
    done = true;
    SDL_Delay(4000);
}

// A developer's picture of the DOS continue prompt once it has been up for a while; the program ends with
// the screenshot's result.
void dcont_shot_hook(const Game& g) {
    static const char* path = sw_value(SW_DCONT_SHOT);
    if (path && g.dcont.on && g.dcont.left < 11.5) exit(screenshot_mode(g, path, g_win));
}

} // namespace

void main_loop(Game& g) {
    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double acc = 0;
    int frames = 0, drag = 0;
    const char* speed_env = sw_value(SW_SPEED);
    const double speed = speed_factor(speed_env);
    for (;;) {
        g_wd_beat = g_wd_beat + 1;
        g_wd_stage = "ciklus";
        int running = 1;
        for (;;) {
            g_wd_stage = "SDL_PollEvent";
            SDL_Event e;
            if (!SDL_PollEvent(&e)) break;
            g_wd_stage = "esemény";
            switch (e.type) {
            case SDL_QUIT: running = 0; break;
            case SDL_CONTROLLERDEVICEADDED: pad_added(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: pad_removed(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN: pad_button(g, pad_slot(e.cbutton.which), e.cbutton.button); break;
            case SDL_CONTROLLERAXISMOTION:
                pad_axis(g, pad_slot(e.caxis.which), e.caxis.axis, e.caxis.value);
                break;
            case SDL_MOUSEBUTTONDOWN: drag = 1; break;
            case SDL_MOUSEBUTTONUP: drag = 0; break;
            case SDL_MOUSEMOTION:
                if (drag && g.flow.state == ST_REVUR) {
                    (g.flow.game ? g.cam.yaw_ofs : g.cam.yaw) += e.motion.xrel * 0.01f;
                    g.cam.pitch = std::clamp(g.cam.pitch + e.motion.yrel * 0.005f, -0.3f, 1.2f);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (g.flow.state == ST_REVUR)
                    g.cam.dist = std::clamp(g.cam.dist * (e.wheel.y < 1 ? 1.1f : 0.9f), 0.8f, 12.0f);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) key_down(g, e.key, &running);
                break;
            default: break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min(double(now - last) / freq, FRAME_CAP);
        if (speed_env) dt *= speed;
        switch (g.flow.state) {
        case ST_VIDEO:
            video_update(g, dt);
            acc = 0;
            break;
        case ST_CREDITS:
            credits_update(g, dt);
            acc = 0;
            break;
        case ST_DOSFE: acc = 0; break;
        case ST_FE3D:
            acc += dt;
            while (acc >= FE_TICK) {
                fe_tick(g);
                acc -= FE_TICK;
                if (g.flow.state != ST_FE3D) {
                    acc = 0;
                    break;
                }
            }
            g.flow.fe_alpha = g.flow.state == ST_FE3D ? float(acc / FE_TICK) : 0.0f;
            if (g.flow.quit) running = 0;
            if (++frames % 30 == 0) SDL_SetWindowTitle(g_win, "Zarvok Vektra (open port)");
            break;
        case ST_REVUR:
            acc += dt;
            if (offer_ticks(g, &acc)) {
                if (!g.flow.game) g.cam.view_yaw = g.cam.yaw;
            } else if (g.flow.game) {
                if (g.flow.revur_paused) acc = 0;
                while (acc >= tick_secs() && g.flow.state == ST_REVUR) {
                    fight_step(g, FIGHT_HOOKS);
                    acc -= tick_secs();
                }
                if (++frames % 15 == 0) update_title(g);
            } else {
                if (!g.flow.paused)
                    for (Fighter& f : g_f) f.time += float(dt);
                acc = 0;
            }
            if (!g.flow.game) g.cam.view_yaw = g.cam.yaw;
            break;
        default: break;
        }
        g_wd_stage = "render";
        wd_test_hook(g);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(g_win, &w, &h);
        render(g, w, h);
        g_wd_stage = "swap";
        dcont_shot_hook(g);
        SDL_GL_SwapWindow(g_win);
        if (!g_cfg.vsync) SDL_Delay(1);
        if (!running) break;
        last = now;
    }
}

} // namespace zv
