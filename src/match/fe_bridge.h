// The game's side of the 3D menus: the settings and high scores handed to their scripts and taken back, the
// per-tick driver with its sounds, music and mode requests, the scripts' system calls, and the start of a
// match the menus asked for.
#pragma once

#include "fe3d/fe_vm.h"
#include "game/game.h"

namespace zv {

// The menus' 1..8 volume scale against the settings' 0..10: an untouched volume keeps its exact value.
int vol_to_fe(int v);
int vol_from_fe(int f);
int vol_sync(int v, int f);
// The menus' three difficulty choices carry the levels 0, 5 and 7; every other level shows as the last. A
// choice the menus left as it was keeps the level it stood for (the game's own level 4 among them).
int diff_to_fe(int level);
int diff_sync(int level, int f);

// The settings into the menus' 42 option bytes, and back.
void port_to_fecfg(FeVm* vm);
void fecfg_to_port(const FeVm* vm);
// The best ladder times into the scripts' OPT table, and back.
void hs_to_opt(FeVm* vm);
void opt_to_hs(const FeVm* vm);

// The scripts' system calls; user is the Game.
void fe_sys(FeVm* vm, int op, void* user);
// One front-end tick (15 a second while the menus show).
void fe_tick(Game& g);
// Starts the match of front-end mode m (0 demo, 1 arcade ladder, 2 versus, 3 endurance, 4 tournament).
void fe_start_match(Game& g, int m);

} // namespace zv
