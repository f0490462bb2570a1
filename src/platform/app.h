// The program around the game: the window, the controllers, the preferences folder and the main loop.
// The SDL and GL parts of the shell, linked only into zarvok.
#pragma once

#include "assets/model.h"
#include "fe3d/fe_assets.h"
#include "game/game.h"
#include "game/input.h"

#include <string>
#include <vector>

struct SDL_Window;

namespace zv {

extern SDL_Window* g_win;
// Loaded at start: the archive's material library (or the DOS table), the blob shadow mesh, and the 3D
// front end's data with REVUR.EXE's data section.
extern std::vector<Material> g_materials;
extern std::vector<Model> g_shadow;
extern FeAssets g_fe;

// Preferences folder.
std::string pref_file(const char* name);
void cfg_load();
// Writes options.cfg; a failure is reported on standard error ("cannot save PATH: REASON") and gives false.
bool cfg_save();
// Writes the 3D menus' hiscores.dat, reported the same way.
bool hs_save();
void cfg_apply(Game& g);

// Controllers and synthetic keys.
// Loads the controller layouts of "gamecontrollerdb.txt" in the preferences folder.
void pad_load_mappings();
void pad_added(int device);
void pad_removed(int instance);
int pad_slot(int instance);
void pad_button(Game& g, int slot, int button);
void pad_axis(Game& g, int slot, int axis, int value);
void pad_close_all();
void push_key(int keycode);
void pad_rumble_hits(const Game& g);
void read_input(Game& g);
// The keyboard (by SDL scan code) and both controllers as they are now.
void held_now(const uint8_t** keys, int* nkeys, PadState pads[2]);
// The 3D menus' input for one tick: keyboard, controllers, or the ZV_FE_INPUT script.
void fe_input(Game& g);
unsigned dos_menu_input(int p);
// Hands the DOS menus their host record (the archive, the window, the callbacks) and starts them.
void dosfe_host_start(Game& g);

// The watchdog: the main thread's stack access (on the main thread) and the thread itself.
void wd_stack_init();
void watchdog_start(const Game* g);

// Runs frames until the player quits.
void main_loop(Game& g);
// Called at every fight tick; the first reports the start-up time when asked to (ZV_STARTUP).
void note_fight_tick();

} // namespace zv
