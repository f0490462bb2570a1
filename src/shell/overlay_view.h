// The bout overlay's view of the running match.
#pragma once

#include "game/game.h"
#include "ui/layout.h"

namespace zv {

OverlayView overlay_view_now(const Game& g);

} // namespace zv
