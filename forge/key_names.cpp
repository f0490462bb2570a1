#include "key_names.h"

namespace zvforge {

namespace {

struct Key {
    int code;
    const char* name;
};

// The keys whose name is not the character on their cap. 88 is F12, the DOS menus' pause key; 200 to 208
// are the arrows, which the 3D edition gives player 2.
constexpr Key NAMED[] = {
    {1, "ESC"},     {14, "BACKSPACE"}, {15, "TAB"},   {28, "ENTER"}, {29, "CTRL"},      {42, "LSHIFT"},
    {54, "RSHIFT"}, {55, "KP *"},      {56, "ALT"},   {57, "SPACE"}, {58, "CAPS"},      {69, "NUMLOCK"},
    {70, "SCROLL"}, {71, "KP 7"},      {72, "KP 8"},  {73, "KP 9"},  {74, "KP -"},      {75, "KP 4"},
    {76, "KP 5"},   {77, "KP 6"},      {78, "KP +"},  {79, "KP 1"},  {80, "KP 2"},      {81, "KP 3"},
    {82, "KP 0"},   {83, "KP ."},      {87, "F11"},   {88, "F12"},   {156, "KP ENTER"}, {157, "RCTRL"},
    {181, "KP /"},  {184, "RALT"},     {199, "HOME"}, {200, "UP"},   {201, "PGUP"},     {203, "LEFT"},
    {205, "RIGHT"}, {207, "END"},      {208, "DOWN"}, {209, "PGDN"}, {210, "INSERT"},   {211, "DELETE"}};

// The rows of the keyboard by scan code from 2 on: the characters on the caps (0 for a named key).
constexpr char ROWS[] = "1234567890-=\0\0QWERTYUIOP[]\0\0ASDFGHJKL;'`\0\\ZXCVBNM,./";

} // namespace

std::string key_name(int code) {
    for (const Key& k : NAMED)
        if (k.code == code) return k.name;
    if (code >= 59 && code <= 68) return "F" + std::to_string(code - 58);
    const int row = code - 2;
    if (row >= 0 && row < int(sizeof ROWS) - 1 && ROWS[row]) return std::string(1, ROWS[row]);
    return "";
}

} // namespace zvforge
