// The launcher window's controls: kind, text, place (x, y, width, height in window pixels), identifier and
// the setting each one shows.
#pragma once

namespace zv {

enum class Ctl { Group, Check, Label, Value, Slider, List, Button, DefaultButton };

struct Control {
    Ctl kind;
    const char* text;
    int x, y, w, h;
    int id; // 0 for controls the logic never touches
    const char* setting;
};

constexpr int WINDOW_W = 530, WINDOW_H = 536;
constexpr const char* WINDOW_TITLE = "Zarvok DOS launcher";
constexpr const char* WINDOW_CLASS = "ZarvokDOSLauncher";
constexpr const char* BOX_TITLE = "Zarvok DOS";
constexpr int CHECK_H = 22;
constexpr int SLIDER_MAX = 10;
// A drop-down list's height is that of its open list; closed it is one line.
constexpr int LIST_OPEN_H = 200;

enum : int {
    ID_FIRST = 100,
    ID_MUSIC = 116,
    ID_SFX = 117,
    ID_MUSIC_VALUE = 118,
    ID_SFX_VALUE = 119,
    ID_SAVE = 124,
    ID_PLAY = 125,
    ID_DEFAULTS = 126,
    ID_CLOSE = 127,
    ID_MESSAGE = 128,
    ID_STATUS = 129,
    ID_AUTOSTART = 130,
    ID_LAST = ID_AUTOSTART,
};

// The original program's layout, but for three places where its texts, at this font and with FLTK's wider
// list arrow, crossed a control: the effects slider starts 6 pixels later, after "Sound effects"; the four
// lists start 30 pixels earlier and the speed list is 20 wider, so "3 (****: fastest)" shows whole; "Skin in
// sheet + replacements (textures/)" has its row to itself, with the texture export in a fourth row of
// "Other", and everything below it is 22 pixels lower.
constexpr Control LAYOUT[] = {
    {Ctl::Group, "Display", 10, 10, 250, 110, 0, nullptr},
    {Ctl::Check, "Fullscreen", 22, 32, 250, CHECK_H, 100, "fullscreen"},
    {Ctl::Check, "Vertical sync (VSync)", 22, 56, 250, CHECK_H, 101, "vsync"},
    {Ctl::Check, "SCREEN WIDE (F6 toggles it)", 22, 80, 250, CHECK_H, 102, "wide_screen"},
    {Ctl::Group, "Sound", 270, 10, 250, 110, 0, nullptr},
    {Ctl::Label, "Music", 282, 35, 60, 20, 0, nullptr},
    {Ctl::Slider, "", 340, 30, 140, 26, ID_MUSIC, "music"},
    {Ctl::Value, "", 486, 33, 24, 20, ID_MUSIC_VALUE, nullptr},
    {Ctl::Label, "Sound effects", 282, 69, 90, 20, 0, nullptr},
    {Ctl::Slider, "", 376, 64, 104, 26, ID_SFX, "sfx"},
    {Ctl::Value, "", 486, 67, 24, 20, ID_SFX_VALUE, nullptr},
    {Ctl::Label, "Auto-start", 282, 97, 80, 20, 0, nullptr},
    {Ctl::List, "", 370, 92, 110, LIST_OPEN_H, ID_AUTOSTART, nullptr},
    {Ctl::Group, "Revur", 10, 130, 510, 170, 0, nullptr},
    {Ctl::Label, "CPU level:", 22, 155, 110, 20, 0, nullptr},
    {Ctl::List, "", 135, 150, 110, LIST_OPEN_H, 120, "difficulty"},
    {Ctl::Label, "Game speed:", 22, 183, 110, 20, 0, nullptr},
    {Ctl::List, "", 135, 178, 130, LIST_OPEN_H, 121, "speed"},
    {Ctl::Label, "Handicap P1:", 22, 211, 110, 20, 0, nullptr},
    {Ctl::List, "", 135, 206, 60, LIST_OPEN_H, 122, "handicap1"},
    {Ctl::Label, "Handicap P2:", 22, 239, 110, 20, 0, nullptr},
    {Ctl::List, "", 135, 234, 60, LIST_OPEN_H, 123, "handicap2"},
    {Ctl::Check, "Flat colours match skin (F8)", 22, 264, 250, CHECK_H, 107, "bank_match"},
    {Ctl::Check, "Generated skin texture (F9)", 280, 270, 235, CHECK_H, 108, "bank_tex"},
    {Ctl::Check, "Win by ring-out", 280, 152, 250, CHECK_H, 111, "ringouts"},
    {Ctl::Check, "Ring guard (player stays on ring)", 280, 176, 250, CHECK_H, 112, "ring_guard"},
    {Ctl::Check, "Controller rumble", 280, 200, 250, CHECK_H, 113, "rumble"},
    {Ctl::Check, "Challenger (CPU may challenge)", 280, 224, 250, CHECK_H, 114, "challenger"},
    {Ctl::Check, "Quick continue", 280, 248, 250, CHECK_H, 115, "quick_continue"},
    {Ctl::Group, "Other", 10, 310, 510, 126, 0, nullptr},
    {Ctl::Check, "Auto-save statistics", 22, 332, 250, CHECK_H, 103, "autosave_stats"},
    {Ctl::Check, "WIDE: fill window, no bars (F7)", 280, 332, 235, CHECK_H, 106, "wide_fill"},
    {Ctl::Check, "Detailed model: P1", 22, 354, 230, CHECK_H, 104, "model_detail1"},
    {Ctl::Check, "Detailed model: P2", 280, 354, 230, CHECK_H, 105, "model_detail2"},
    {Ctl::Check, "Skin in sheet + replacements (textures/)", 22, 376, 250, CHECK_H, 110, "tex_hd"},
    {Ctl::Check, "Export textures (textures_dump/)", 22, 398, 250, CHECK_H, 109, "tex_dump"},
    {Ctl::Label, "", 10, 446, 510, 20, ID_STATUS, nullptr},
    {Ctl::Label, "", 10, 470, 510, 20, ID_MESSAGE, nullptr},
    {Ctl::Button, "Save", 10, 498, 110, 28, ID_SAVE, nullptr},
    {Ctl::Button, "Defaults", 130, 498, 110, 28, ID_DEFAULTS, nullptr},
    {Ctl::DefaultButton, "Play", 330, 498, 110, 28, ID_PLAY, nullptr},
    {Ctl::Button, "Close", 450, 498, 70, 28, ID_CLOSE, nullptr},
};

struct ListItem {
    const char* text;
    int value;
};

constexpr ListItem LEVEL_ITEMS[] = {{"0 (easiest)", 0}, {"1", 1}, {"2", 2}, {"3", 3},
                                    {"4", 4},           {"5", 5}, {"6", 6}, {"7 (hardest)", 7}};
constexpr ListItem SPEED_ITEMS[] = {
    {"0 (*: slowest)", 0}, {"1 (**)", 1}, {"2 (***)", 2}, {"3 (****: fastest)", 3}};
constexpr ListItem HANDICAP_ITEMS[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4},
                                       {"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}};

} // namespace zv
