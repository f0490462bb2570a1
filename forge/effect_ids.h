// Sprite effect numbers the demo data's moves request and its effect libraries define.
#pragma once

namespace zvforge {

// Each fighter's special-move flash is effect FX_SPECIAL + the fighter's number (71 to 82), clear of the
// engine's hit sparks (19 to 26) and the teleport-in (45).
constexpr int FX_SPECIAL = 70;

} // namespace zvforge
