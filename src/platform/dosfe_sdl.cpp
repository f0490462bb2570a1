// The DOS menus' platform share: their page shown through GL, SDL's events in the menus' terms, the clock and
// sleeping; and the host record the game hands them at start.
#include "dosfe/host.h"
#include "dosfe/screen.h"

#include "assets/pac.h"
#include "core/switches.h"
#include "game/config.h"
#include "game/key_gate.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/dos_bridge.h"
#include "platform/app.h"
#include "platform/gl_stream.h"
#include "platform/overlay_gl.h"
#include "platform/render.h"
#include "platform/stop_signal.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

namespace zv {

namespace {

GLuint g_tex;       // created on the first presentation
FramePacer g_pacer; // the menus' frames at the VGA's rate, whatever the display's

void present(SDL_Window* win, const uint8_t* rgba) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(win, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The overlay's pixel space, without its virtual-screen scale and without blending.
    ui_begin(w, h);
    glLoadIdentity();
    glDisable(GL_BLEND);
    const Area a = present_area(w, h);
    glEnable(GL_TEXTURE_2D);
    if (!g_tex) {
        glGenTextures(1, &g_tex);
        glBindTexture(GL_TEXTURE_2D, g_tex);
        gl_clamp_filter(GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TEX_W, TEX_H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, g_tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, TEX_W, TEX_H, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const float u1 = float(SCR_W) / TEX_W, v1 = float(SCR_H) / TEX_H;
    const float x0 = float(a.x), y0 = float(a.y), x1 = float(a.x + a.w), y1 = float(a.y + a.h);
    glColor4f(1, 1, 1, 1);
    gl_stream_quad2d(x0, y0, x1, y1, 0, 0, u1, v1, 1);
    gl_stream_draw(GL_QUADS, GV_UV);
    ui_end();
    SDL_GL_SwapWindow(win);
}

SDL_Event g_ev; // the event last polled, handed on with it

// A key pressed or released in the menus is theirs from now on; ZV_INPUTTRACE prints each press.
void key_seen(int sc, int down) {
    if (g_dos_game) gate_key_event(g_dos_game->gate, sc);
    static const bool trace = sw_on(SW_INPUTTRACE);
    if (trace && down) {
        printf("input key %d state %d\n", sc, ST_DOSFE);
        fflush(stdout);
    }
}

int poll(DosFeEvent* e) {
    // A signal's request to end reaches the menus as a closed window does: every loop of theirs ends on it.
    const bool quit = g_dos_game && g_dos_game->dos_menus && dosfe_quitting(*g_dos_game->dos_menus);
    if (stop_requested() && !quit) {
        *e = DosFeEvent{};
        e->kind = DOSFE_EV_QUIT;
        return 1;
    }
    if (!SDL_PollEvent(&g_ev)) return 0;
    *e = DosFeEvent{};
    e->sys = &g_ev;
    switch (g_ev.type) {
    case SDL_QUIT: e->kind = DOSFE_EV_QUIT; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e->kind = DOSFE_EV_KEY;
        e->down = g_ev.type == SDL_KEYDOWN;
        e->repeat = g_ev.key.repeat != 0;
        e->code = g_ev.key.keysym.scancode;
        if (!e->repeat) key_seen(e->code, e->down);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int b = g_ev.cbutton.button;
        if (g_dos_game) gate_button_event(g_dos_game->gate, pad_slot(g_ev.cbutton.which), b);
        e->kind = DOSFE_EV_BUTTON;
        e->down = g_ev.type == SDL_CONTROLLERBUTTONDOWN;
        e->code = b == SDL_CONTROLLER_BUTTON_B      ? DOSFE_BTN_B
                  : b == SDL_CONTROLLER_BUTTON_BACK ? DOSFE_BTN_BACK
                                                    : DOSFE_BTN_OTHER;
        break;
    }
    default: break;
    }
    return 1;
}

uint64_t counter() {
    return SDL_GetPerformanceCounter();
}

uint64_t frequency() {
    return SDL_GetPerformanceFrequency();
}

void sleep_ms(unsigned ms) {
    SDL_Delay(ms);
}

// Events the menus do not take: controllers come and go, and F11 or Alt+Enter switches full screen.
void dos_fe_event(const DosFeEvent& de) {
    const SDL_Event* e = static_cast<const SDL_Event*>(de.sys);
    if (!e) return;
    if (e->type == SDL_CONTROLLERDEVICEADDED) {
        pad_added(e->cdevice.which);
    } else if (e->type == SDL_CONTROLLERDEVICEREMOVED) {
        pad_removed(e->cdevice.which);
    } else if (e->type == SDL_KEYDOWN && !e->key.repeat &&
               (e->key.keysym.sym == SDLK_F11 ||
                (e->key.keysym.sym == SDLK_RETURN && (e->key.keysym.mod & KMOD_ALT)))) {
        g_cfg.fullscreen = !g_cfg.fullscreen;
        if (g_dos_game) cfg_apply(*g_dos_game);
        cfg_save();
    }
}

} // namespace

void dosfe_host_start(Game& g) {
    g_dos_game = &g;
    DosFeHost h;
    h.pac = &g_pac;
    h.win = g_win;
    h.root = g_pac_dir.c_str();
    h.input = dos_menu_input;
    h.scan = di_scan;
    h.event = dos_fe_event;
    h.config = dos_fe_config;
    h.screen_open = dos_fe_screen_open;
    h.present = present;
    h.poll = poll;
    h.counter = counter;
    h.frequency = frequency;
    h.sleep_ms = sleep_ms;
    h.pacer = &g_pacer;
    h.pref = [](const char* name) { return pref_file(name); };
    dosfe_init(g.dos_menus.make(), h);
    g_dos_fe = 1;
}

} // namespace zv
