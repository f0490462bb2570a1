// The fighters of the DOS menus and clips (1 to 9; 9 is the final opponent) and the colour each is shown in.
#pragma once

#include <cstdint>

namespace zvforge {

constexpr int DOS_FIGHTERS = 9;
constexpr uint32_t FIGHTER_RGB[DOS_FIGHTERS] = {0xC82828, 0x2850D2, 0x28A040, 0xD2A020, 0x8C3CB4,
                                                0x20A0B0, 0xE06E20, 0x707070, 0xE0E0E0};

} // namespace zvforge
