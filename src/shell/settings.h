// The settings put to work: the preferences folder's file names and the part of applying the settings that
// touches the fight (the window and the sound volumes are the program's part).
#pragma once

#include "game/game.h"

#include <string>

namespace zv {

// The path of a file in the preferences folder: with prefdir (ZV_PREFDIR) "%s/%s"; else with the
// platform's folder (ending in a separator) "%s%s"; else the bare name.
std::string pref_join(const char* prefdir, const char* platform_dir, const char* name);

// The fight's share of the settings: ring-outs, CPU level, handicaps, tick length, ring guard, input
// buffering, the data set; then the key bindings.
void cfg_apply_game(Game& g);

} // namespace zv
