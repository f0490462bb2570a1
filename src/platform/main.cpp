// The entry of zarvok: finds the archive, opens the window and the GL context, picks the data set, reads
// the command line and settings, and starts the command-line fight or the front end of the data set.
#include "assets/model.h"

#include "assets/pac.h"
#include "audio/music.h"
#include "core/files.h"
#include "core/switches.h"
#include "fe3d/fe_assets.h"
#include "game/config.h"
#include "game/fe_input.h"
#include "game/host.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/clips.h"
#include "match/exits.h"
#include "match/fe_bridge.h"
#include "match/match.h"
#include "match/step.h"
#include "platform/app.h"
#include "platform/fe_gl.h"
#include "platform/render.h"
#include "platform/sdl_audio.h"
#include "platform/stop_signal.h"
#include "present/fighter.h"
#include "present/shading.h"
#include "present/texture.h"
#include "present/texture_export.h"
#include "shell/archive_search.h"
#include "shell/cmdline.h"
#include "shell/headless.h"
#include "shell/settings.h"
#include "shell/title.h"
#include "shell/window_look.h"
#include "sprfx/sprfx.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zv {

SDL_Window* g_win = nullptr;
std::vector<Material> g_materials;
std::vector<Model> g_shadow;
FeAssets g_fe;

namespace {

constexpr const char* TITLE_VEKTRA = "Zarvok Vektra";
constexpr int MATERIALS_MAX = 256;

// A start-up error in a message box. An automated run has nobody to close it, so there the text goes to
// standard error alone (where the callers have already written their line).
void error_box(const char* title, const char* text) {
    if (sw_on(SW_AUTOTEST)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

int open_archive(const char* first) {
    char* base = SDL_GetBasePath();
    const ArchiveSearch found = archive_search(&g_pac, archive_places(first, base ? base : "", ZV_DEMO_DIR));
    SDL_free(base);
    fputs(found.err.c_str(), stderr);
    if (!found.ok) {
        error_box("Zarvok", found.box.c_str());
        return 0;
    }
    fputs(found.out.c_str(), stdout);
    remember_pac_dir(found.path.c_str());
    return 1;
}

void choose_data_set() {
    size_t n = 0;
    if (const uint8_t* d = pac_get(&g_pac, "revur/boutgfx/material.mat", &n)) {
        g_materials.resize(MATERIALS_MAX);
        int k = material_load_all(d, n, g_materials.data(), MATERIALS_MAX);
        g_materials.resize(size_t(k > 0 ? k : 0));
    } else {
        g_dos = 1;
        memcpy(g_keys, KEYS_DOS, sizeof g_keys);
        g_materials = dos_materials();
    }
    g_mats = g_materials.data();
    g_nmats = int(g_materials.size());
    shading_defaults(g_dos);
}

void load_generic() {
    size_t n = 0;
    if (const uint8_t* d = pac_get(&g_pac, "revur/fighters/shadow0.dat", &n)) {
        g_shadow.resize(1);
        if (model_load_all(d, n, g_shadow.data(), 1) < 1) g_shadow.clear();
    }
    const uint8_t* a = pac_get(&g_pac, "revur/fighters/f0.ani", &n);
    if (!a || !ani_load(a, n, &g_generic)) fprintf(stderr, "f0.ani missing\n");
}

// 0 when the fight cannot be set up; the reason is on standard error.
int start_fight(Game& g, const CmdLine& c) {
    int p1 = c.has_p1 ? c.p1 : next_existing_fighter(0);
    int p2 = c.has_p2 ? c.p2 : next_existing_fighter(p1);
    int arena = c.has_arena ? c.arena : (p2 >= 1 && p2 <= 11 ? p2 : 1);
    const float yaw = g.cam.yaw;
    if (!begin_match(g, p1, p2, arena, c.demo, !c.two_p)) return 0;
    if (c.viewer) {
        g.flow.game = 0;
        g.cam.yaw = yaw;
        g.cam.pitch = 0.38f;
        g.cam.dist = 5.0f;
        for (Fighter& f : g.assets->fighter) {
            if (c.has_clip) f.clip = c.clip >= 0 && c.clip < f.anim.nclips ? c.clip : 0;
            if (c.has_time) f.time = c.time;
        }
    }
    if (c.pitch > -90) g.cam.pitch = c.pitch;
    if (c.dist > 0) g.cam.dist = c.dist;
    if (sw_on(SW_KEEP_YAW)) g.cam.yaw = yaw;
    g.flow.two_players = c.two_p;
    return 1;
}

// ZV_STUCK: reports fighters frozen in one move frame and the first non-finite value of the fight.
struct StuckWatch {
    int mode = 0; // 1 report, 2 also drive player 1 with random input
    int same[2] = {}, last[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
    int nan_seen = 0, decided_at = -1, rounds = 0;

    void before(Revur& f, int t) {
        if (mode == 2 && t % 6 == 0) f.p[0].in = unsigned(rand() % 64);
    }
    void after(Game& g, int t) {
        Revur& f = g.revur;
        for (int i = 0; i < 2; ++i) {
            const Player& P = f.p[i];
            const int now[3] = {P.move, P.sp, P.frame};
            if (f.winner < 0 && now[0] == last[i][0] && now[1] == last[i][1] && now[2] == last[i][2]) {
                if (++same[i] == 300) {
                    const Player& O = f.p[1 - i];
                    printf("STUCK t=%d P%d move %d (%s) sp %d frame %d mode %d z %.2f | opp move %d (%s)\n",
                           t, i + 1, P.move, player_move_name(&P), P.sp, P.frame, P.mode, double(P.z), O.move,
                           player_move_name(&O));
                }
            } else {
                same[i] = 0;
            }
            for (int k = 0; k < 3; ++k) last[i][k] = now[k];
        }
        if (!nan_seen) {
            const float v[19] = {g.cam.yaw,  g.cam.pitch, g.cam.dist, f.p[0].s,    f.p[0].z,
                                 f.p[0].vel, f.p[0].vz,   f.p[0].jt,  f.p[0].stun, f.p[0].tx,
                                 f.p[0].ty,  f.p[1].s,    f.p[1].z,   f.p[1].vel,  f.p[1].vz,
                                 f.p[1].jt,  f.p[1].stun, f.p[1].tx,  f.p[1].ty};
            for (int k = 0; k < 19; ++k)
                if (!std::isfinite(v[k])) {
                    printf("NAN t=%d var %d | P1 %s P2 %s\n", t, k, player_move_name(&f.p[0]),
                           player_move_name(&f.p[1]));
                    nan_seen = 1;
                    break;
                }
        }
        if (f.winner >= 0 && decided_at < 0) decided_at = t;
        if (decided_at >= 0 && t - decided_at >= 200) {
            restart_revur(g);
            ++rounds;
            decided_at = -1;
        }
    }
};

// Headless fight: simulate, then photograph the fight.
int screenshot_run(Game& g, const CmdLine& c) {
    Revur& f = g.revur;
    StuckWatch stuck;
    if (const char* e = sw_value(SW_STUCK)) stuck.mode = atoi(e) == 2 ? 2 : 1;
    if (stuck.mode == 2) f.p[0].cpu = 0;
    const FightHooks hooks = {nullptr, nullptr, note_fight_tick};
    int ran = 0;
    auto tick = [&g, &hooks, &ran] {
        fight_step(g, hooks);
        ++ran;
    };
    if (c.ticks > 0) {
        // ZV_COMBOSTOP / ZV_CAMSTOP: stop once the combo counter has been on screen, or the camera has framed
        // player 2, for that many ticks.
        const char* combo_env = sw_value(SW_COMBOSTOP);
        const char* cam_env = sw_value(SW_CAMSTOP);
        const int combo_stop = combo_env ? atoi(combo_env) : 0, cam_stop = cam_env ? atoi(cam_env) : 0;
        int combo_ticks = 0, cam_ticks = 0;
        for (int t = 1; t <= c.ticks && !stop_requested(); ++t) {
            if (stuck.mode) stuck.before(f, t);
            tick();
            if (stuck.mode) stuck.after(g, t);
            combo_ticks = f.acombo_shown[0] > 0 || f.acombo_shown[1] > 0 ? combo_ticks + 1 : 0;
            cam_ticks = g.cam.cm_p2set ? cam_ticks + 1 : 0;
            if ((combo_env && combo_ticks > 0 && combo_ticks >= combo_stop) ||
                (cam_env && cam_ticks > 0 && cam_ticks >= cam_stop))
                break;
        }
        if (stuck.mode) printf("rounds %d\n", stuck.rounds);
    } else if (c.ticks < 0) {
        const bool any = sw_on(SW_KO);
        int t = 0;
        while (t < SCREENSHOT_TICKS_MAX && !stop_requested()) {
            tick();
            ++t;
            if (f.winner >= 0 && (any || f.ko_reason == 1)) {
                printf("ring out / KO at tick %d\n", t);
                break;
            }
        }
        for (int k = 0; k < -c.ticks && t < SCREENSHOT_TICKS_MAX && !stop_requested(); ++k, ++t) tick();
    }
    // Stopped by a signal: no picture of a fight that did not run its course.
    if (stop_requested()) return 1;
    // ZV_CHECKSUM: the whole game's state after the run, comparable with zvfight's for the same fight.
    if (sw_on(SW_CHECKSUM)) printf("ticks %d checksum %016llx\n", ran, (unsigned long long)game_checksum(g));
    fflush(stdout);
    return screenshot_mode(g, c.screenshot, g_win);
}

// Ten frames to warm up (textures, skins, buffers), waited for by the driver.
template <class Frame> void warm_up(Frame frame) {
    for (int i = 0; i < 10; ++i) frame();
    glFinish();
}

// Frames a second of `frames` calls of frame(), each waited for by the driver; 0 when a signal stopped the
// run: no figure for frames that were not run, and no wait for those still being drawn.
template <class Frame> double frame_rate(int frames, Frame frame) {
    const Uint64 t0 = SDL_GetPerformanceCounter();
    for (int i = 0; i < frames && !stop_requested(); ++i) frame();
    if (stop_requested()) return 0;
    glFinish();
    const double secs = double(SDL_GetPerformanceCounter() - t0) / double(SDL_GetPerformanceFrequency());
    return secs > 0 ? frames / secs : 0.0;
}

// An empty frame of the window, cleared and shown: what a frame's drawing is weighed against.
double empty_rate(int frames, int w, int h) {
    auto frame = [&] {
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(g_win);
    };
    warm_up(frame);
    return frame_rate(frames, frame);
}

// Developer timing: one fight tick and one picture per frame, without waiting for the display, against
// empty frames of the same window; the ratio is the figure.
int bench_run(Game& g, const CmdLine& c) {
    Revur& f = g.revur;
    SDL_GL_SetSwapInterval(0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_win, &w, &h);
    // ZV_SPRFILL keeps the sprite pool full with hit sparks on both fighters, to weigh the effects' cost.
    const bool fill = sw_on(SW_SPRFILL);
    long live = 0;
    auto frame = [&] {
        for (int k = 0; fill && k < 64 && g_nspr < SPR_MAX; ++k) sprfx_trigger(&f, k & 1, 7, 24);
        fight_step(g, FightHooks{});
        live += g_nspr;
        render(g, w, h);
        SDL_GL_SwapWindow(g_win);
    };
    warm_up(frame);
    live = 0;
    const double fight = frame_rate(c.bench_frames, frame);
    const double empty = stop_requested() ? 0 : empty_rate(c.bench_frames, w, h);
    if (stop_requested()) return 1;
    printf("frames %d at %dx%d: %.1f fps, %.0f live sprites; empty frames: %.1f fps; ratio %.2f\n",
           c.bench_frames, w, h, fight, double(live) / c.bench_frames, empty,
           empty > 0 ? fight / empty : 0.0);
    return 0;
}

// The 3D menus from REVUR.EXE beside the archive: their data, their script machine (restarted at the title)
// with its system calls and the settings, the best ladder times and the menus' textures. 0, with the reason
// in *err, when they cannot be loaded.
int load_front_end(Game& g, const char** err) {
    *err = "VM init failed";
    const std::string exe = path_any_case(g_pac_dir + "REVUR.EXE");
    if (!fe_assets_load(&g_fe, &g_pac, exe.c_str(), err)) {
        if (!*err) *err = "VM init failed";
        return 0;
    }
    if (!fe_vm_init(&g.vm, &g_fe)) {
        *err = "VM init failed";
        return 0;
    }
    g.vm.sys = fe_sys;
    g.vm.sys_user = &g;
    // The menus show the settings in force from their first tick, in every kind of run: the option block
    // REVUR.EXE brings holds the DOS game's choices, which a Save would otherwise write back.
    port_to_fecfg(&g.vm);
    fe_vm_cfg_to_g(&g.vm);
    hs_load_file(pref_file("hiscores.dat").c_str());
    hs_to_opt(&g.vm);
    fe_gl_init(g_fe);
    return 1;
}

// ZV_FE_G: "index=hexvalue" items separated by commas preset the script registers; the first item without
// "=" ends the list.
void preset_registers(FeVm* vm, const char* list) {
    for (const char* s = list; s && *s;) {
        char* end = nullptr;
        const long index = strtol(s, &end, 10);
        if (end == s || *end != '=') return;
        const unsigned long value = strtoul(end + 1, &end, 16);
        if (index >= 0 && index < 256) vm->G[index] = int32_t(uint32_t(value));
        s = *end == ',' ? end + 1 : end;
    }
}

// A picture of the 3D menus: loaded, optionally restarted at an entry with registers preset, run for some
// ticks with scripted input until they choose a mode, then drawn and written.
int fe_screenshot_run(Game& g, const CmdLine& c) {
    const char* err = nullptr;
    if (!load_front_end(g, &err)) {
        fprintf(stderr, "3D front end: %s\n", err);
        return 1;
    }
    g_fe_ok = 1;
    if (const char* entry = sw_value(SW_FE_ENTRY)) {
        preset_registers(&g.vm, sw_value(SW_FE_G));
        fe_vm_restart(&g.vm, atoi(entry));
    }
    const char* ticks_env = sw_value(SW_FE_TICKS);
    const int ticks = ticks_env ? atoi(ticks_env) : 60;
    const char* script = sw_value(SW_FE_INPUT);
    for (int t = 0; t < ticks && g.vm.mode < 0; ++t) {
        if (stop_requested()) return 1;
        fe_script_input(&g.vm, script, t);
        fe_vm_tick(&g.vm);
    }
    const char* alpha_env = sw_value(SW_FE_ALPHA);
    g.flow.fe_alpha = alpha_env ? float(atof(alpha_env)) : 1.0f;
    g.flow.state = ST_FE3D;
    return screenshot_mode(g, c.screenshot, g_win);
}

// Developer timing of the menus: frames of the title (a menu tick, the scene and the picture each) against
// empty frames of the same window (clear and swap), both as fast as the driver goes; the ratio is the figure.
int fe_bench_run(Game& g, const CmdLine& c) {
    const char* err = nullptr;
    if (!load_front_end(g, &err)) {
        fprintf(stderr, "3D front end: %s\n", err);
        return 1;
    }
    g_fe_ok = 1;
    g.flow.state = ST_FE3D;
    SDL_GL_SetSwapInterval(0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_win, &w, &h);
    auto frame = [&] {
        fe_vm_tick(&g.vm);
        render(g, w, h);
        SDL_GL_SwapWindow(g_win);
    };
    warm_up(frame);
    const double menus = frame_rate(c.bench_frames, frame);
    const double empty = stop_requested() ? 0 : empty_rate(c.bench_frames, w, h);
    if (stop_requested()) return 1;
    printf("menu frames %d at %dx%d: %.1f fps; empty frames: %.1f fps; ratio %.2f\n", c.bench_frames, w, h,
           menus, empty, empty > 0 ? menus / empty : 0.0);
    return 0;
}

void set_window_icon(SDL_Window* win) {
    static uint8_t px[ICON_SIZE * ICON_SIZE * 4];
    game_icon_rgba(px);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(px, ICON_SIZE, ICON_SIZE, 32, ICON_SIZE * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(win, icon);
    SDL_FreeSurface(icon);
}

int fail(const char* fmt, const char* what) {
    fprintf(stderr, fmt, what);
    return 1;
}

// Developer timing of clip playback: the intro's fight clip shown frame after frame without waiting for the
// display or the clock. Reported per shown picture: its decoding, its upload alone (into a texture of its
// own), and the whole frame (decoding, upload and drawing) against a cleared frame, each waited for with
// glFinish and timed apart from the presentation; "times real time" is the clip time the decoding and upload
// of one picture stand for, over what they cost.
int clip_bench_run(Game& g, const CmdLine& c) {
    static const char* const CLIP[] = {"zvintro"};
    SDL_GL_SetSwapInterval(0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g_win, &w, &h);
    const double freq = double(SDL_GetPerformanceFrequency());
    auto secs_since = [&](Uint64 t0) { return double(SDL_GetPerformanceCounter() - t0) / freq; };
    double clip_secs = 0, decode_secs = 0, frame_secs = 0;
    auto clip_frame = [&] {
        if (!g.clips.vid.p) play_videos(g, CLIP, 1, nullptr);
        if (!g.clips.vid.p) return false;
        // Straight to the next picture's time, so every step shows a new frame (or ends the clip).
        const Clips& cl = g.clips;
        const double step =
            cl.vid_eof ? VIDEO_HOLD : std::max(0.0, double(cl.vid_ts) / 1000 - cl.vid_t) + 1e-6;
        const Uint64 t0 = SDL_GetPerformanceCounter();
        video_update(g, step);
        decode_secs += secs_since(t0);
        render(g, w, h);
        glFinish();
        frame_secs += secs_since(t0);
        clip_secs += step;
        SDL_GL_SwapWindow(g_win);
        return true;
    };
    for (int i = 0; i < 10; ++i)
        if (!clip_frame()) return fail("clip benchmark: %s\n", "no \"zvintro\" clip in the clip folders");
    clip_secs = decode_secs = frame_secs = 0;
    const uint32_t shown0 = g.clips.frame_serial;
    for (int i = 0; i < c.bench_frames && !stop_requested(); ++i) clip_frame();
    const double shown = std::max(1u, g.clips.frame_serial - shown0);

    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 512, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    Uint64 t0 = SDL_GetPerformanceCounter();
    for (int i = 0; i < c.bench_frames && !stop_requested(); ++i) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, g.clips.frame_w, g.clips.frame_h, GL_RGB, GL_UNSIGNED_BYTE,
                        g.clips.frame.data());
        glFinish();
    }
    const double upload = secs_since(t0) / c.bench_frames;
    glDeleteTextures(1, &tex);
    double cleared = 0;
    for (int i = 0; i < c.bench_frames && !stop_requested(); ++i) {
        t0 = SDL_GetPerformanceCounter();
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        cleared += secs_since(t0);
        SDL_GL_SwapWindow(g_win);
    }
    if (stop_requested()) return 1;
    const double decode = decode_secs / shown, clip_time = clip_secs / shown;
    printf("clip frames %.0f of %dx%d at %dx%d on %s: decode %.3f ms, upload %.3f ms, whole frame %.2f ms (a "
           "cleared frame %.2f ms); decode and upload %.0f times real time\n",
           shown, g.clips.frame_w, g.clips.frame_h, w, h,
           reinterpret_cast<const char*>(glGetString(GL_RENDERER)), 1000 * decode, 1000 * upload,
           1000 * frame_secs / shown, 1000 * cleared / c.bench_frames, clip_time / (decode + upload));
    return 0;
}

} // namespace

int run(int argc, char** argv) {
    // The one game: everything the loop changes from tick to tick.
    static Game g;
    CmdLine cl = cmdline_parse(argc, argv);
    if (cl.unknown) {
        fprintf(stderr, "zarvok: unknown option \"%s\"\n", cl.unknown);
        cmdline_usage(stderr);
        return 2;
    }
    if (cl.help) {
        cmdline_help(stdout);
        return 0;
    }
    if (cl.version) {
        printf("zarvok %s\n", ZV_VERSION);
        return 0;
    }
    if (!open_archive(argc > 1 ? argv[1] : nullptr)) return 1;
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "0");
    // SIGTERM and SIGINT are the game's own (stop_signal.h), not SDL's quit events: those reach only a loop
    // that polls SDL's events, which the headless runs never do.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0)
        return fail("SDL: %s\n", SDL_GetError());
    if (const char* driver = SDL_GetCurrentVideoDriver();
        video_driver_unseen(driver) && !run_is_headless(cl)) {
        fprintf(stderr, "%s\n(SDL's video driver is \"%s\".)\n", NO_DISPLAY_TEXT, driver);
        error_box("Zarvok", NO_DISPLAY_TEXT);
        SDL_Quit();
        return 1;
    }
    const bool autotest = sw_on(SW_AUTOTEST);
    const Uint32 hidden = autotest ? SDL_WINDOW_HIDDEN : 0;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    // Never larger than the desktop's usable area, so the title bar and the panels leave it whole.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
    const WindowSize size = initial_window_size(usable.w, usable.h);
    g_win = SDL_CreateWindow(TITLE_VEKTRA, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | hidden);
    if (!g_win) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        g_win = SDL_CreateWindow(TITLE_VEKTRA, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | hidden);
        if (!g_win) return fail("window: %s\n", SDL_GetError());
    }
    set_window_icon(g_win);
    SDL_GLContext gl = SDL_GL_CreateContext(g_win);
    if (!gl) return fail("GL: %s\n", SDL_GetError());
    SDL_GL_SetSwapInterval(1);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    gl_textures_init();
    g_host.read_input = read_input;
    g_host.menu_input = dos_menu_input;
    g_host.fe_input = fe_input;
    g_host.cfg_load = cfg_load;
    g_host.cfg_save = cfg_save;
    g_host.cfg_apply = cfg_apply;
    g_host.hs_save = hs_save;
    g_host.key_scan = [](int key) { return int(SDL_GetScancodeFromKey(SDL_Keycode(key))); };
    g_host.held = held_now;

    choose_data_set();
    g.flow.debug_revur = cl.debug_fight;
    if (cl.has_yaw) g.cam.yaw = cl.yaw;
    load_generic();

    char* base_path = SDL_GetBasePath();
    const std::string b = base_path ? base_path : "";
    SDL_free(base_path);
    const std::string vid[VIDEO_DIRS] = {b + "video/", b + "../video/", g_pac_dir + "port/video/",
                                         g_pac_dir + "video/", g_pac_dir + "REVUR/VIDEO/"};
    for (int i = 0; i < VIDEO_DIRS; ++i) g_vid_dirs[i] = vid[i];
    unsigned seed = 1234;
    if (cl.screenshot || cl.bench_frames > 0) {
        // Only the fight's share: a screenshot run never changes the window or the sound.
        if (sw_on(SW_PREFDIR)) cfg_load();
        cfg_apply_game(g);
    } else {
        std::string folders[6] = {b + "music/",         b + "../music/", g_pac_dir + "port/music/",
                                  g_pac_dir + "music/", "music/",        "../music/"};
        const char* dirs[6];
        for (int i = 0; i < 6; ++i) dirs[i] = folders[i].c_str();
        audio_init(&g_pac, dirs, 6);
        if (const char* t = sw_value(SW_MUSICTEST)) {
            const int ok = music_test_decode(atoi(t), 220500) > 0;
            audio_shutdown();
            return ok ? 0 : 1;
        }
        cfg_load();
        cfg_apply(g);
        pad_load_mappings();
        for (int i = 0; i < SDL_NumJoysticks(); ++i) pad_added(i);
        if (!g_dos && !g.flow.debug_revur) {
            const char* err = nullptr;
            if (load_front_end(g, &err))
                g_fe_ok = 1;
            else
                fprintf(stderr, "3D front end unavailable (%s)\n", err);
        }
        if (g_dos && !g.flow.debug_revur) dosfe_host_start(g);
        seed = SDL_GetTicks() ^ 0x5eed;
    }
    srand(seed);
    g_tex_dump_fallback = pref_file("");
    if (g_dos && tex_dump_on()) dump_all_textures();

    // From here on every loop ends when a signal asks it to; before, the signal's default action ends the
    // start.
    stop_signals_install();
    const bool fe_screen = cl.screen && strcmp(cl.screen, "fe3d") == 0;
    const bool fe_shot = cl.screenshot && fe_screen,
               fe_bench = cl.bench_frames > 0 && fe_screen && !cl.screenshot;
    if (fe_bench) {
        return fe_bench_run(g, cl);
    } else if (cl.bench_frames > 0 && !cl.screenshot && cl.screen && strcmp(cl.screen, "video") == 0) {
        return clip_bench_run(g, cl);
    } else if (g.flow.debug_revur || (cl.screenshot && !fe_shot)) {
        if (!start_fight(g, cl)) return 1;
    } else if (fe_shot) {
        // The 3D menus' picture, whatever the data set: on DOS data, whose archive lacks the menus' files,
        // the run ends with the loader's reason.
        return fe_screenshot_run(g, cl);
    } else if (g_dos) {
        set_state(g, ST_DOSFE);
    } else if (g_fe_ok) {
        if (sw_on(SW_CREDITS)) {
            // A developer's way into the credits without beating a ladder; they end in the menus.
            credits_start(g);
        } else if (!videos_allowed()) {
            fe_enter_entry(g, 0);
        } else {
            static const char* const INTRO[] = {"hollogo", "vorlix", "zvlogo", "zvintro"};
            play_videos(g, INTRO, 4, fe_enter);
        }
    } else {
        static const char* const NO_MENUS =
            "The menus need the original REVUR.EXE next to REVUR.PAC (see README.md).\nA "
            "single fight without menus: zarvok REVUR.PAC --p1 1 --p2 2";
        fprintf(stderr, "%s\n", NO_MENUS);
        error_box(TITLE_VEKTRA, NO_MENUS);
        return 1;
    }
    if (cl.screenshot) return screenshot_run(g, cl);
    if (cl.bench_frames > 0) return bench_run(g, cl);

    SDL_SetWindowTitle(g_win, title_text(g, sw_on(SW_TITLE)).c_str());
    watchdog_start(&g);
    main_loop(g);

    pad_close_all();
    audio_shutdown();
    // Ended by a signal: the process ends now (stop_exit) and the system takes the window and the GL context
    // back. Closing them would first wait for every picture still being drawn, which a software renderer
    // drawing into memory can have queued many seconds ahead.
    if (stop_requested()) return 0;
    for (Fighter& f : g.assets->fighter) fighter_free(&f);
    arena_free(&g.assets->arena);
    fe_gl_free();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(g_win);
    SDL_Quit();
    pac_close(&g_pac);
    return 0;
}

} // namespace zv

int main(int argc, char** argv) {
    return zv::stop_exit(zv::run(argc, argv));
}
