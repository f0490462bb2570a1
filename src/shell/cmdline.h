// The command line of zarvok: an optional archive path first, then options, declared once in a table that
// also prints the help.
#pragma once

#include <cstdio>

namespace zv {

// The most fight ticks a screenshot run simulates before its picture: twenty minutes of fight.
constexpr int SCREENSHOT_TICKS_MAX = 57600;

struct CmdLine {
    const char* pac_path = nullptr; // the first word, when it does not begin with "-"
    int arena = 0, p1 = 0, p2 = 0;
    int has_arena = 0, has_p1 = 0, has_p2 = 0;
    int clip = 0, has_clip = 0;
    float time = 0;
    int has_time = 0;
    float yaw = 0;
    int has_yaw = 0;
    float pitch = -1000; // applied only when above -90
    float dist = 0;      // applied only when above 0
    const char* screenshot = nullptr;
    int ticks = 0; // within [-SCREENSHOT_TICKS_MAX, SCREENSHOT_TICKS_MAX]
    int viewer = 0, two_p = 0, demo = 0;
    const char* screen = nullptr;
    int bench_frames = 0;          // render this many fight frames as fast as possible and report the rate
    int debug_fight = 0;           // g_debug_revur
    int help = 0;                  // --help or -h
    int version = 0;               // --version
    const char* unknown = nullptr; // the first word that looks like an option but is none
};

// Words that are neither options nor values are skipped one at a time, and an option missing its value at
// the end is ignored; a word beginning with "-" that is no option is kept in `unknown`, for the program to
// refuse the command line.
CmdLine cmdline_parse(int argc, const char* const* argv);
// The usage line and every option.
void cmdline_usage(FILE* out);
// The usage, then the developer switches.
void cmdline_help(FILE* out);

} // namespace zv
