/*
 * Turns the program's arguments into a CmdLine by way of one table, OPTIONS. cmdline_parse looks
 * each word up there by exact name and lets the entry's setter store the value; cmdline_usage
 * prints the same entries, so a new row is both parsed and listed. Bad numbers are not reported,
 * and the first unknown option is only recorded for the caller to act on.
 */
#include "shell/cmdline.h"

#include "core/numbers.h"
#include "core/switches.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace zv {

namespace {

// Decides whether a value word follows and which placeholder the usage text shows. The conversion
// itself is done by the option's setter, so the two have to agree.
enum class Kind { Int, Float, Text, Flag };

struct Option {
    const char* name;
    Kind kind;
    // Nonzero when giving the option also asks for a direct fight; cmdline_parse then sets
    // CmdLine::debug_fight. The setter of "--fight" is empty and works through this alone.
    int debug_fight;
    // Gets the value word, or null for a Flag, whose setter must not read it.
    void (*set)(CmdLine&, const char*);
    const char* help;
};

// Numbers are read by their leading digits: a word without one reads as 0, and one beyond the int range
// as the nearest end of it.
int to_int(const char* s) {
    return to_int_saturated(s);
}

// A screenshot fight never runs more than SCREENSHOT_TICKS_MAX ticks either way, so a larger count asks for
// nothing more; cutting it here also keeps INT_MIN, which has no negation, out of the count.
int to_ticks(const char* s) {
    return std::clamp(to_int(s), -SCREENSHOT_TICKS_MAX, SCREENSHOT_TICKS_MAX);
}
// A word without a leading number reads as 0.
float to_float(const char* s) {
    return float(atof(s));
}

// The has_ fields tell a given 0 from an absent option, as in "--p1 0". Pitch and distance have
// none, since their help names the range in which a value counts.
const Option OPTIONS[] = {
    {"--arena", Kind::Int, 1, [](CmdLine& c, const char* v) { c.arena = to_int(v), c.has_arena = 1; },
     "arena id of a direct fight"},
    {"--p1", Kind::Int, 1, [](CmdLine& c, const char* v) { c.p1 = to_int(v), c.has_p1 = 1; },
     "fighter id of player 1"},
    {"--p2", Kind::Int, 1, [](CmdLine& c, const char* v) { c.p2 = to_int(v), c.has_p2 = 1; },
     "fighter id of player 2"},
    {"--clip", Kind::Int, 0, [](CmdLine& c, const char* v) { c.clip = to_int(v), c.has_clip = 1; },
     "animation clip of both fighters (viewer)"},
    {"--time", Kind::Float, 0, [](CmdLine& c, const char* v) { c.time = to_float(v), c.has_time = 1; },
     "animation time of both fighters (viewer)"},
    {"--yaw", Kind::Float, 0, [](CmdLine& c, const char* v) { c.yaw = to_float(v), c.has_yaw = 1; },
     "camera yaw in radians"},
    {"--pitch", Kind::Float, 0, [](CmdLine& c, const char* v) { c.pitch = to_float(v); },
     "camera pitch (used when above -90)"},
    {"--dist", Kind::Float, 0, [](CmdLine& c, const char* v) { c.dist = to_float(v); },
     "camera distance (used when above 0)"},
    {"--screenshot", Kind::Text, 0, [](CmdLine& c, const char* v) { c.screenshot = v; },
     "headless run: write one PPM picture to this path and exit"},
    {"--ticks", Kind::Int, 0, [](CmdLine& c, const char* v) { c.ticks = to_ticks(v); },
     "with --screenshot: fight ticks first, at most 57600 (negative: until a ring-out, then that many more)"},
    {"--viewer", Kind::Flag, 1, [](CmdLine& c, const char*) { c.viewer = 1; }, "model viewer"},
    {"--2p", Kind::Flag, 1, [](CmdLine& c, const char*) { c.two_p = 1; }, "player 2 is human"},
    {"--demo", Kind::Flag, 1, [](CmdLine& c, const char*) { c.demo = 1; }, "player 1 is CPU"},
    {"--fight", Kind::Flag, 1, [](CmdLine&, const char*) {}, "direct fight with the defaults"},
    {"--screen", Kind::Text, 0, [](CmdLine& c, const char* v) { c.screen = v; },
     "with --screenshot: \"fe3d\" photographs the 3D menus; with --bench-frames: \"fe3d\" times the menus, "
     "\"video\" the intro's clip"},
    {"--bench-frames", Kind::Int, 1, [](CmdLine& c, const char* v) { c.bench_frames = to_int(v); },
     "developer: render N frames of a running fight, print frames per second and exit"},
    {"--help", Kind::Flag, 0, [](CmdLine& c, const char*) { c.help = 1; },
     "this list and the developer switches"},
    {"-h", Kind::Flag, 0, [](CmdLine& c, const char*) { c.help = 1; }, "the same"},
    {"--version", Kind::Flag, 0, [](CmdLine& c, const char*) { c.version = 1; }, "the program's version"},
};

} // namespace

CmdLine cmdline_parse(int argc, const char* const* argv) {
    CmdLine c;
    // The loop below meets this word again and passes over it, as it does any word that is neither
    // an option nor a value. A path given later than first is therefore ignored.
    if (argc > 1 && argv[1][0] != '-') c.pac_path = argv[1];
    for (int i = 1; i < argc; ++i) {
        const Option* o = std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                                       [&](const Option& x) { return strcmp(argv[i], x.name) == 0; });
        if (o == std::end(OPTIONS)) {
            // Only the first unknown option is kept. In "--foo 5" the 5 is then skipped as a stray
            // word.
            if (argv[i][0] == '-' && !c.unknown) c.unknown = argv[i];
            continue;
        }
        if (o->kind != Kind::Flag) {
            // An option that lacks its value at the end of the line is dropped whole, without
            // setting debug_fight.
            if (i + 1 >= argc) break;
            // The next word is taken whatever it looks like, which lets "--ticks -300" work. It
            // also means "--p1 --demo" reads "--demo" as the number 0 and does not turn the demo
            // on.
            o->set(c, argv[++i]);
        } else {
            o->set(c, nullptr);
        }
        if (o->debug_fight) c.debug_fight = 1;
    }
    return c;
}

void cmdline_usage(FILE* out) {
    fprintf(out, "Usage: zarvok [path/to/REVUR.PAC] [options]\n");
    for (const Option& o : OPTIONS) {
        const char* v = o.kind == Kind::Int     ? " N"
                        : o.kind == Kind::Float ? " X"
                        : o.kind == Kind::Text  ? " TEXT"
                                                : "";
        // Name and placeholder share 20 columns: "--arena" takes 7, so " N" is padded to 13. A
        // longer pair would push its help text out of line.
        fprintf(out, "  %s%-*s %s\n", o.name, int(20 - strlen(o.name)), v, o.help);
    }
}

void cmdline_help(FILE* out) {
    cmdline_usage(out);
    fprintf(out, "Developer switches (environment variables, read once at start):\n");
    // The width of 20 matches cmdline_usage, so both lists align.
    for (const SwitchInfo& w : SWITCHES) fprintf(out, "  %-20s %s\n", w.name, w.help);
}

} // namespace zv
