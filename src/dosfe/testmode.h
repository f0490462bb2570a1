// The headless test mode: frames are not shown but counted against a virtual clock, input comes from a
// script, and at the frame limit the front page is written as a picture and the program ends.
#pragma once

#include "dosfe/clock.h"

#include <cstdint>
#include <vector>

namespace zv {

struct DosMenus;

// One entry of the input script.
struct ScriptEntry {
    int frame = 0;
    int player = -1;   // 0 or 1 for a held input
    unsigned bits = 0; // its IN_* bits
    int esc = 0;       // the scripted Escape
    int key = 0;       // a DOS scan code pressed at that frame
};
// "frame:TOKEN ..."; an entry without ":" ends the script, an unknown token is skipped.
std::vector<ScriptEntry> script_parse(const char* s);

struct TestMode {
    int on = 0;
    const char* shot = nullptr; // the picture's path
    int frames = 300;           // the frame limit
    int frame = 0;              // frames presented
    uint32_t vtime = 0;         // the virtual clock
    std::vector<ScriptEntry> script;
    unsigned bits[2] = {}; // the scripted inputs of the current frame
    int esc = 0;           // the scripted Escape, until any_key takes it
};

// Reads the test-mode switches (dosfe_init).
void testmode_init(DosMenus& menus);
// One presented frame in test mode: the clock moves on by a VGA frame, the frame counts, the script applies;
// at the limit the page presented is written, its line printed and the program ends (status 1 when it cannot
// be written).
void testmode_frame(DosMenus& menus, const uint8_t* page);
// Rebuilds the scripted inputs for frame n.
void script_apply(DosMenus& menus, TestMode& t, int n);
// The front page through the palette as a P6 picture; 1 when written.
int page_write_ppm(const char* path, const uint8_t* page, const uint8_t* dac);

} // namespace zv
