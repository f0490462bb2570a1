// Game controllers: the two slots, hot-plug, menu steps of the stick, buttons as taps or synthetic keys,
// rumble on hits; and the keyboard and controllers handed to the fight's and the menus' input, without what
// the key gate sets aside (ZV_INPUTTRACE prints what each is given).
#include "core/switches.h"
#include "game/config.h"
#include "game/fe_input.h"
#include "game/input.h"
#include "game/key_gate.h"
#include "game/state.h"
#include "match/dos_bridge.h"
#include "match/match.h"
#include "platform/app.h"

#include <SDL.h>

#include <cstdio>

namespace zv {

// snapshot casts its loop index straight to SDL's button enum, so PAD_ values must match SDL's
// numbers; a mismatch stops the build here.
static_assert(int(PAD_A) == int(SDL_CONTROLLER_BUTTON_A) &&
              int(PAD_START) == int(SDL_CONTROLLER_BUTTON_START) &&
              int(PAD_LSHOULDER) == int(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) &&
              int(PAD_UP) == int(SDL_CONTROLLER_BUTTON_DPAD_UP) &&
              int(PAD_RIGHT) == int(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));

namespace {

SDL_GameController* g_pad[2] = {};

// The instance id stays with a controller while it is connected, whereas a device index shifts as
// others come and go. Slots are therefore matched by instance id.
int instance_of(SDL_GameController* c) {
    return int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)));
}

// An empty slot yields a default PadState without asking SDL, so callers can pass g_pad entries as
// they are.
PadState snapshot(SDL_GameController* c) {
    PadState s;
    if (!c) return s;
    s.open = 1;
    for (int b = 0; b < PAD_BUTTONS; ++b)
        s.button[b] = SDL_GameControllerGetButton(c, SDL_GameControllerButton(b));
    s.lx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    s.ly = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    s.ltrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s.rtrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    return s;
}

} // namespace

void pad_load_mappings() {
    // Extra controller layouts in SDL's text format; lines for other systems are skipped. (SDL itself reads
    // the file its variable SDL_GAMECONTROLLERCONFIG_FILE names when it starts.)
    const std::string f = pref_file("gamecontrollerdb.txt");
    SDL_RWops* rw = SDL_RWFromFile(f.c_str(), "rb");
    if (!rw) return;
    // The 1 makes SDL close rw itself, so there is no close here on success or failure.
    const int n = SDL_GameControllerAddMappingsFromRW(rw, 1);
    if (n < 0)
        printf("controller layouts: %s: %s\n", f.c_str(), SDL_GetError());
    else
        printf("controller layouts: %d new from %s\n", n, f.c_str());
}

void pad_added(int device) {
    if (!SDL_IsGameController(device)) return;
    // -1 marks an empty slot, as SDL's instance ids start at 0. When pad_free_slot answers with a
    // negative number, the device stays unopened.
    const int held[2] = {g_pad[0] ? instance_of(g_pad[0]) : -1, g_pad[1] ? instance_of(g_pad[1]) : -1};
    const int s = pad_free_slot(held, int(SDL_JoystickGetDeviceInstanceID(device)));
    if (s < 0) return;
    // A failed open stores null, which leaves the slot free for the next device.
    g_pad[s] = SDL_GameControllerOpen(device);
    if (g_pad[s]) printf("controller %d: %s\n", s + 1, SDL_GameControllerName(g_pad[s]));
}

void pad_removed(int instance) {
    for (SDL_GameController*& c : g_pad)
        if (c && instance_of(c) == instance) {
            // The instance id is read from the open controller, so the comparison comes before the
            // close; clearing the pointer then frees the slot for pad_added.
            SDL_GameControllerClose(c);
            c = nullptr;
        }
}

int pad_slot(int instance) {
    for (int s = 0; s < 2; ++s)
        if (g_pad[s] && instance_of(g_pad[s]) == instance) return s;
    return -1;
}

void pad_close_all() {
    for (SDL_GameController*& c : g_pad)
        if (c) SDL_GameControllerClose(c), c = nullptr;
}

// Queues a key press with no matching release. SDL_PushEvent does not touch SDL's keyboard state,
// so held_now never sees this key, and with an unknown scancode a handler has to go by the
// keycode.
void push_key(int keycode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = 0;
    e.key.keysym.sym = keycode;
    e.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    e.key.keysym.mod = 0;
    SDL_PushEvent(&e);
}

void pad_button(Game& g, int slot, int button) {
    if (slot < 0 || slot > 1) return;
    // Outside the fight a button turns into a key, and the slot picks the player's side of the
    // keyboard: slot 0 gives W, A, S, D and F, slot 1 the arrows and K. B and Back give the same
    // key for both.
    if (g.flow.state != ST_REVUR) {
        switch (button) {
        case PAD_A:
        case PAD_X:
        case PAD_START: push_key(slot == 0 ? SDLK_f : SDLK_k); break;
        case PAD_B: push_key(SDLK_BACKSPACE); break;
        case PAD_BACK: push_key(SDLK_ESCAPE); break;
        case PAD_UP: push_key(slot == 0 ? SDLK_w : SDLK_UP); break;
        case PAD_DOWN: push_key(slot == 0 ? SDLK_s : SDLK_DOWN); break;
        case PAD_LEFT: push_key(slot == 0 ? SDLK_a : SDLK_LEFT); break;
        case PAD_RIGHT: push_key(slot == 0 ? SDLK_d : SDLK_RIGHT); break;
        default: break;
        }
        return;
    }
    int t = pad_tap_slot(button);
    // Taps gather as bits, so two different buttons pressed before the next read are both kept: t
    // = 0 and t = 3 leave 9.
    if (t >= 0) g_tap[slot] |= 1u << t;
    if (button == PAD_BACK) push_key(SDLK_ESCAPE);
    // Player 2's Start lets a challenger join a ladder bout; otherwise Start pauses, except under the DOS
    // continue prompt.
    if (button == PAD_START) {
        if (slot == 1 && challenger_ok(g))
            challenger_join(g);
        else if (!g.dcont.on)
            push_key(SDLK_p);
    }
}

// Lets the stick step through menus by passing pad_button the button that pad_axis_step returns; a
// negative result means no step. In the fight it is ignored, as read_input hands over the pads'
// state there.
void pad_axis(Game& g, int slot, int axis, int value) {
    if (g.flow.state == ST_REVUR) return;
    int b = pad_axis_step(slot, axis, value);
    if (b >= 0) pad_button(g, slot, b);
}

void pad_rumble_hits(const Game& g) {
    for (int i = 0; i < 2; ++i) {
        // A fall from 100 to 88 rumbles for a drop of 12, while a rise gives nothing. The last
        // health is stored even with rumble off or no controller, so switching it on later does
        // not answer old damage.
        int health = g.revur.p[i].health;
        if (g_cfg.rumble && g_pad[i] && health < g_last_health[i]) {
            int strength = 0, ms = 0;
            rumble_for_drop(g_last_health[i] - health, &strength, &ms);
            SDL_GameControllerRumble(g_pad[i], Uint16(strength), Uint16(strength), Uint32(ms));
        }
        g_last_health[i] = health;
    }
}

// The key array belongs to SDL and must not be freed; nkeys receives its length. The pads are
// copies taken at this moment.
void held_now(const uint8_t** keys, int* nkeys, PadState pads[2]) {
    *keys = SDL_GetKeyboardState(nkeys);
    pads[0] = snapshot(g_pad[0]);
    pads[1] = snapshot(g_pad[1]);
}

namespace {

// ZV_INPUTTRACE: the bits each reader hands on, printed when they change.
bool tracing() {
    static const bool on = sw_on(SW_INPUTTRACE);
    return on;
}

} // namespace

unsigned dos_menu_input(int p) {
    // The menus, and the continue prompt of their fights, run only once they are started with their game.
    if (!g_dos_game) return 0;
    ScreenInput in;
    screen_input(*g_dos_game, &in);
    // p & 1 folds any player number onto the two slots, for the pads as for the trace below.
    const unsigned bits = dos_menu_bits(p, in.keys, GATE_KEYS, in.pads[p & 1]);
    static unsigned shown[2] = {};
    if (tracing() && bits != shown[p & 1]) {
        shown[p & 1] = bits;
        printf("input dos p%d %02x\n", (p & 1) + 1, bits);
        fflush(stdout);
    }
    return bits;
}

void fe_input(Game& g) {
    ScreenInput in;
    screen_input(g, &in);
    // The players' bits come back in g_fe_bits and the escape key as the return value, so the
    // trace compares three values and prints them together when one changes.
    const bool esc = fe_read_input(&g.vm, in.keys, GATE_KEYS, in.pads, sw_value(SW_FE_INPUT), g.fe.ticks);
    static unsigned shown[3] = {};
    const unsigned now[3] = {g_fe_bits[0], g_fe_bits[1], esc ? 1u : 0u};
    if (tracing() && (now[0] != shown[0] || now[1] != shown[1] || now[2] != shown[2])) {
        for (int i = 0; i < 3; ++i) shown[i] = now[i];
        printf("input menu p1 %02x p2 %02x esc %u\n", now[0], now[1], now[2]);
        fflush(stdout);
    }
}

void read_input(Game& g) {
    ScreenInput in;
    screen_input(g, &in);
    // The result goes into the in field of both fighters, which the trace then reads back.
    read_input_state(&g.revur, in.keys, GATE_KEYS, in.pads, g.cam.view_yaw);
    static unsigned shown[2] = {};
    const unsigned now[2] = {g.revur.p[0].in, g.revur.p[1].in};
    if (tracing() && (now[0] != shown[0] || now[1] != shown[1])) {
        shown[0] = now[0], shown[1] = now[1];
        printf("input fight p1 %02x p2 %02x\n", now[0], now[1]);
        fflush(stdout);
    }
}

} // namespace zv
