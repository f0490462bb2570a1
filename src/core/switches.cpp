/*
 * Takes a snapshot of the process environment and answers later questions from that copy. One read
 * walks the name table and stores, at the same index, whether the variable is present and its
 * text; the two accessors only index the stored array. A static initializer makes the first read,
 * so code reached from main finds the values in place. A change to the environment shows only
 * after another read.
 */
#include "core/switches.h"

#include <cstdlib>
#include <string>

namespace zv {

// The Switch enumerators index this table and g_switch alike, so an entry added, removed or moved
// here needs the same change at the same place in the enumeration; otherwise every switch after it
// answers for its neighbour. An enumerator without an entry would leave a null name for getenv.
const SwitchInfo SWITCHES[SWITCH_COUNT] = {
    {"ZV_AUTOTEST", "automated run: hidden window, CPU players, progress lines, no videos"},
    {"ZV_AUTOWIN", "with ZV_AUTOTEST: player 2 stays human and idle, so player 1 wins"},
    {"ZV_VIDEOTEST", "with ZV_AUTOTEST: the videos still play"},
    {"ZV_NOVIDEO", "never play the intro, win or lose videos"},
    {"ZV_SPEED", "every frame time is multiplied by this number (0 to 64)"},
    {"ZV_PREFDIR", "the preferences folder; a screenshot run then reads its settings"},
    {"ZV_TITLE", "a debug window title about the fight or the viewer"},
    {"ZV_KEEP_YAW", "a command-line fight keeps the yaw given before it"},
    {"ZV_MUSICTEST", "decode 220500 frames of music track N after audio start-up and exit"},
    {"ZV_TEXDUMP", "DOS data: export every texture at start, unless the value begins with 0"},
    {"ZV_WDTEST", "hold one picture for 4 s once a round is 100 ticks old (provokes the watchdog)"},
    {"ZV_DCONT_SHOT", "a screenshot of the DOS continue prompt to this path, then exit"},
    {"ZV_DOSCONT", "y...: answer the DOS continue prompt yes below 13 s left; n...: no at once"},
    {"ZV_CHALLENGE", "seconds of ladder fighting after which a challenger joins"},
    {"ZV_KO", "screenshot run with negative --ticks: any decision counts, not only a ring-out"},
    {"ZV_STUCK",
     "screenshot run: report stuck fighters and non-finite values; 2 also moves player 1 at random"},
    {"ZV_COMBOSTOP", "screenshot run: stop once a combo counter has been shown for N ticks"},
    {"ZV_CAMSTOP", "screenshot run: stop once the camera has framed player 2 for N ticks"},
    {"ZV_CHECKSUM", "screenshot run: print the whole game state's checksum after the ticks"},
    {"ZV_STARTUP", "report the time from the process start to the first fight tick"},
    {"ZV_SPRFILL", "frame-rate run: keep the sprite pool full of hit sparks"},
    {"ZV_LIGHTDIR", "DOS data: the light's direction as x,y,z"},
    {"ZV_NOHIGHLIGHT", "no two-texture highlight on the fighters"},
    {"ZV_MATTRACE", "print each fighter's materials and how they are drawn, once"},
    {"ZV_CAMTRACE", "print the camera's move cameras and edge views"},
    {"ZV_AITRACE", "print the CPU opponent's choices"},
    {"ZV_BOXTRACE", "print the strike boxes tested"},
    {"ZV_TRACE", "print every hit and block"},
    {"ZV_COMBOTRACE", "print every combo hit"},
    {"ZV_LIETRACE", "print the loser's pose while it lies"},
    {"ZV_SPRTRACE", "print every sprite effect started"},
    {"ZV_INPUTTRACE",
     "print each key press with the state it reaches, each state entered, and the input bits of the "
     "fighters, the 3D menus and the DOS menus whenever they change"},
    {"ZV_FE_INPUT",
     "scripted 3D menu input: \"T:P1UP T:P2KICK T:ESC T:RAWhh ...\", each held from tick T for 3 ticks"},
    {"ZV_FE_ENTRY", "3D menu screenshot run: restart the menus at this entry"},
    {"ZV_FE_G", "with ZV_FE_ENTRY: preset script registers, \"index=hexvalue,...\""},
    {"ZV_FE_TICKS", "3D menu screenshot run: menu ticks before the picture (60)"},
    {"ZV_FE_ALPHA", "3D menu screenshot run: the interpolation between the last two ticks (1.0)"},
    {"ZV_FIGHT_SHOT",
     "a screenshot of the first fight once its round is 100 ticks old to this path, then exit"},
    {"ZV_CREDITS", "start the credits in place of the intro (with ZV_AUTOTEST, ZV_VIDEOTEST too)"},
    {"ZVDOS_LAUNCHER_TEST",
     "zarvok-launcher: the auto-start countdown runs to its end whatever the mouse and keys do"},
    {"ZV_DOSFE_SHOT",
     "DOS menus headless: write the front page to this PPM path at the frame limit, then exit"},
    {"ZV_DOSFE_FRAMES", "with ZV_DOSFE_SHOT: the frame limit (300)"},
    {"ZV_DOSFE_INPUT", "with ZV_DOSFE_SHOT: scripted menu input \"F:P1UP F:P2KICK F:ESC F:Khh ...\", inputs "
                       "held frames F to F+2"},
    {"ZV_DOSFE_STATE", "DOS menus: the first state (decimal, 0 octal, 0x hexadecimal)"},
    {"ZV_DOSFE_HI", "DOS menus test state 34: show the high scores a second time"},
    {"ZV_DOSFE_TIME", "DOS menus test state 35: the name entry's time in seconds (100)"},
    {"ZV_DOSFE_FIGHTER", "DOS menus test state 36: the fighter whose information screen shows (1)"},
    {"ZV_DOSFE_PIC", "DOS menus test state 38: the picture to show (revur/front/tree.cmp)"},
    {"ZV_DOSFE_TOURN", "DOS menus test state 39: the players of the simulated tournament (8)"},
    {"ZV_DOSFE_TOURAUTO",
     "DOS menus: the tournament bracket goes on after its scroll, the result screen after 31 frames"},
    {"ZV_NOPLANETS", "DOS menus: the ladder skips the planet map and takes the default opponent"},
    {"ZV_SELTRACE", "DOS one-player selection: forward every 3 s five times, then cancel; print the doors' "
                    "changes"},
};

namespace {

// Presence is kept apart from the text, because a variable that is set but empty still counts as
// on.
struct Value {
    bool on = false;
    std::string text;
};
// Defined above g_read_at_start on purpose: objects in one source file are initialized in order of
// definition, so these strings exist when the first read fills them.
Value g_switch[SWITCH_COUNT];

// Tests and tools have no start-up of their own: the table is filled before main runs.
const bool g_read_at_start = (switches_read(), true);

} // namespace

// Overwrites every entry, so a variable removed since the last read goes back to off with an empty
// text.
void switches_read() {
    for (int i = 0; i < SWITCH_COUNT; ++i) {
        // The pointer belongs to the C library and may change with the environment, which is why
        // the text is copied at once.
        const char* v = getenv(SWITCHES[i].name);
        // A std::string must not be built from null, so an absent variable stores "".
        g_switch[i] = {v != nullptr, v ? v : ""};
    }
}

// Only presence counts here: ZV_KO=0 is on. A switch whose value matters has to be read through
// sw_value. SWITCH_COUNT itself is not a valid argument.
bool sw_on(Switch s) {
    return g_switch[s].on;
}

// The pointer leads into the stored string, so it must not be kept across a call of switches_read.
// Set but empty gives "", not null.
const char* sw_value(Switch s) {
    return g_switch[s].on ? g_switch[s].text.c_str() : nullptr;
}

} // namespace zv
