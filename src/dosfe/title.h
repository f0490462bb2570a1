// The title menu: doors closing over the screen, the frame, a flash, the emblem and the plate, then the
// barrel that turns its faces (one player, two players, tournament, configuration, quit and three empty
// faces) under the plate. Idle for a while, it hands over to the attract mode.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

struct DosMenus;

constexpr int BARREL_W = 112, BARREL_H = 128, BARREL_X = 104, BARREL_ROWS = 48;
// The barrel's top row while it rises and at rest.
constexpr int BARREL_LOW = 240, BARREL_TOP = 140;
// Texture row shown on each screen row: the projection of a cylinder.
constexpr uint8_t BARREL_ROW[BARREL_ROWS] = {6,  11, 14, 16, 18, 20, 22, 24, 25, 27, 28, 30, 31, 32, 34, 35,
                                             36, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 49, 50, 52, 53, 54,
                                             56, 57, 58, 60, 61, 62, 64, 65, 67, 69, 71, 72, 75, 77, 80, 84};
// The barrel's shade ramp, darkened toward its top and bottom edges.
constexpr uint8_t SHADE_LO = 118, SHADE_HI = 128;
// Palette entries of the item labels, one per face; only the selected one is lit.
constexpr int LABEL_COLOUR = 112;
// Idle ticks on the title before the attract mode starts (about 8.4 s).
constexpr uint32_t TITLE_IDLE = 10000000;

// The faces the barrel shows.
enum : int { FACE_ONE = 0, FACE_TWO = 1, FACE_TOUR = 2, FACE_CONFIG = 3, FACE_QUIT = 4 };

// Draws the barrel with its top at row `by` and turned to `ang` into a 320-wide page.
void barrel_draw(uint8_t* page, const uint8_t* tex, int by, int ang);
// Which way the barrel turns to reach the face: +1, -1, or 0 when it is there.
int barrel_dir(int ang, int sel);
// Moves the barrel by `steps` units: it rises, turns toward the face, and passes the empty faces in the
// direction it turns.
void barrel_step(DosMenus& menus, int steps);
// Palette entries of the labels: all black but the selected face's.
void title_colours(DosMenus& menus);
// Runs the title menu: 0 with menus.flow.state set to the chosen mode or the attract mode, -1 to quit.
int title_menu(DosMenus& menus);

} // namespace zv
