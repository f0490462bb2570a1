// The game's side of the DOS menus: their view of the settings both ways, and the match they ask for.
#pragma once

#include "dosfe/host.h"
#include "game/game.h"

namespace zv {

// The game the DOS menus' callbacks act on (the host's callbacks carry no game of their own).
extern Game* g_dos_game;

// The settings through the menus' record: DOSFE_CFG_GET fills it, SET and SAVE take it over (SAVE also writes
// the settings file), LOAD rereads the file, DEFAULT restores the defaults, VOLUME only tries its volumes.
// Returns the pause key.
int dos_fe_config_game(Game& g, DosFeCfg* c, int op);
// The host callback: the same on g_dos_game.
int dos_fe_config(DosFeCfg* c, int op);
// The host callback of a screen of the menus opening: the keys and buttons held now do not reach it until
// released.
void dos_fe_screen_open();
// Starts the match the menus asked for.
void dos_fe_revur(Game& g, const DosFeRevur& ff);

} // namespace zv
