// The window title: the game's name, or with ZV_TITLE a debug line about the fight or the viewer.
#pragma once

#include "game/game.h"

#include <string>

namespace zv {

const char* game_name();
// debug: the ZV_TITLE line in place of the plain title.
std::string title_text(const Game& g, bool debug);

} // namespace zv
