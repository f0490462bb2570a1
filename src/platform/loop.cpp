// The frame loop: events, one accumulator for the fixed ticks of whichever state is active, the picture.
#include "audio/mixer.h"

#include "core/switches.h"
#include "dosfe/host.h"
#include "game/config.h"
#include "game/key_gate.h"
#include "game/state.h"
#include "game/watchdog.h"
#include "match/clips.h"
#include "match/credits.h"
#include "match/dos_bridge.h"
#include "match/fe_bridge.h"
#include "match/match.h"
#include "match/step.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/stop_signal.h"
#include "present/fighter.h"
#include "shell/headless.h"
#include "shell/hotkeys.h"
#include "shell/title.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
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

// The game's key codes and modifier bits are SDL's.
static_assert(int(KC_F1) == int(SDLK_F1) && int(KC_F11) == int(SDLK_F11) &&
              int(KC_PAUSE) == int(SDLK_PAUSE) && int(KC_INSERT) == int(SDLK_INSERT) &&
              int(KC_HOME) == int(SDLK_HOME) && int(KC_PAGEUP) == int(SDLK_PAGEUP) &&
              int(KC_PAGEDOWN) == int(SDLK_PAGEDOWN) && int(KC_DELETE) == int(SDLK_DELETE) &&
              int(KC_RIGHT) == int(SDLK_RIGHT) && int(KC_UP) == int(SDLK_UP) &&
              int(KC_KP_MINUS) == int(SDLK_KP_MINUS) && int(KC_KP_PLUS) == int(SDLK_KP_PLUS) &&
              int(KC_RETURN) == int(SDLK_RETURN) && int(KC_ESCAPE) == int(SDLK_ESCAPE) &&
              int(KC_LALT) == int(SDLK_LALT) && int(KC_RALT) == int(SDLK_RALT));
static_assert(int(KM_SHIFT) == int(KMOD_SHIFT) && int(KM_ALT) == int(KMOD_ALT));

// Every key press goes to the game's dispatch; the program quits or sets the title when it says so.
void key_down(Game& g, const SDL_KeyboardEvent& k, int* running) {
    static const bool trace = sw_on(SW_INPUTTRACE);
    if (trace) {
        printf("input key %d state %d\n", int(k.keysym.scancode), g.flow.state);
        fflush(stdout);
    }
    const unsigned r = key_dispatch(g, int(k.keysym.sym), int(k.keysym.scancode), int(k.keysym.mod));
    if (r & KEY_QUIT) *running = 0;
    if (r & KEY_TITLE) update_title(g);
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

// A developer's picture of a fight however it was started (through the menus' modes too), once its round
// has run for a while; the program ends with the screenshot's result.
void fight_shot_hook(const Game& g) {
    static const char* path = sw_value(SW_FIGHT_SHOT);
    if (path && g.flow.state == ST_REVUR && g.flow.game && g.revur.round_age >= 100)
        exit(screenshot_mode(g, path, g_win));
}

// One call of the DOS menus with the last fight's outcome; a fight they ask for starts at once.
int dos_menus(Game& g) {
    DosFeRevur ff;
    const int r = dosfe_run(*g.dos_menus, g.match.dos_result, &ff);
    g.match.dos_result = DOSFE_RES_NONE;
    if (r != DOSFE_QUIT) dos_fe_revur(g, ff);
    return r;
}

} // namespace

void main_loop(Game& g) {
    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double acc = 0;
    int frames = 0, drag = 0;
    const char* speed_env = sw_value(SW_SPEED);
    const double speed = speed_factor(speed_env);
    // Without a display (SDL drawing into memory) a swap waits for nothing, and the software renderer's
    // pictures would queue up ever further behind the game until a frame waited seconds for them: the game
    // stopped answering, even to a signal. There each frame waits for its picture, as a display paces it.
    const bool unseen = video_driver_unseen(SDL_GetCurrentVideoDriver());
    for (;;) {
        g_wd_beat = g_wd_beat + 1;
        g_wd_stage = "ciklus";
        if (stop_requested()) break;
        if (g.flow.state == ST_DOSFE) {
            // The DOS menus run their own loop; the watchdog rests while they own it.
            g_wd_on = 0;
            if (dos_menus(g) == DOSFE_QUIT) break;
            g_wd_on = 1;
            last = SDL_GetPerformanceCounter();
            acc = 0;
            continue;
        }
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
            case SDL_CONTROLLERBUTTONDOWN:
                gate_button_event(g.gate, pad_slot(e.cbutton.which), e.cbutton.button);
                pad_button(g, pad_slot(e.cbutton.which), e.cbutton.button);
                break;
            case SDL_CONTROLLERBUTTONUP:
                gate_button_event(g.gate, pad_slot(e.cbutton.which), e.cbutton.button);
                break;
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
                if (e.key.repeat) break;
                // A new press is the screen's own, even of a key held as the screen was entered.
                gate_key_event(g.gate, int(e.key.keysym.scancode));
                key_down(g, e.key, &running);
                break;
            case SDL_KEYUP: gate_key_event(g.gate, int(e.key.keysym.scancode)); break;
            default: break;
            }
        }
        // Asked to end by a signal: no more ticks and no picture, which may be slow in coming.
        if (stop_requested()) break;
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
                    for (Fighter& f : g.assets->fighter) f.time += float(dt);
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
        fight_shot_hook(g);
        SDL_GL_SwapWindow(g_win);
        if (unseen) glFinish();
        if (!g_cfg.vsync) SDL_Delay(1);
        if (!running) break;
        last = now;
    }
}

} // namespace zv
