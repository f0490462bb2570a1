// The DOS menus' contract with the program around them: the host record the game fills in once, the settings
// as the menus see them, the fight request they hand back, and the codes that cross between the two. The
// menus never touch SDL or GL themselves; presenting a page, polling events, the clock and sleeping reach
// them through the platform's callbacks in the host record, so the whole module runs headless too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace zv {

struct DosMenus;

struct Pac;

// What dosfe_run returns.
enum : int { DOSFE_REVUR = 1, DOSFE_QUIT = -1 };
// The outcome of the last fight, handed into dosfe_run; DOSFE_RES_CONT is OR-ed in when the loser took the
// continue.
enum : int {
    DOSFE_RES_NONE = 0,
    DOSFE_RES_P1 = 2,
    DOSFE_RES_P2 = 3,
    DOSFE_RES_ABORT = -2,
    DOSFE_RES_CONT = 256,
};
// The config callback's operations.
enum : int {
    DOSFE_CFG_GET = 0,     // fill the record from the settings
    DOSFE_CFG_SET = 1,     // apply the record
    DOSFE_CFG_SAVE = 2,    // apply it and write the settings file
    DOSFE_CFG_LOAD = 3,    // reload the settings file, then as GET
    DOSFE_CFG_DEFAULT = 4, // restore the defaults, then as GET
    DOSFE_CFG_VOLUME = 5,  // try the record's two volumes, store nothing
};

// The settings in the units of the DOS menus.
struct DosFeCfg {
    int32_t time = 0;     // round time choice: 0 30 s, 1 60 s, 2 90 s, 3 no clock
    int32_t rounds = 0;   // 0 3 rounds, 1 5, 2 7
    int32_t level = 0;    // computer skill level
    int32_t speed = 0;    // game speed 0 to 3
    int32_t autosave = 0; // statistics saved automatically
    int32_t sfx = 0;      // effects volume 0 to 7
    int32_t cd = 0;       // music volume 0 to 7
    int32_t lod[2] = {};
    int32_t shade[2] = {};
    int32_t tex[2] = {};
    int32_t floor = 0;
    int32_t floordet = 0;
    int32_t wide = 0;
    uint8_t key[2][6] = {}; // per player the DOS scan codes of the six controls, as on the keyboard page
    int32_t pause = 0;      // the DOS scan code of the pause key
};

// A fight the menus hand to the host.
struct DosFeRevur {
    int32_t p1 = 0, p2 = 0; // fighters 1 to 8, 9 the final opponent
    int32_t arena = 0;
    int32_t cpu1 = 0, cpu2 = 0; // 1 when the computer plays that side
    int32_t demo = 0;           // an attract-mode demonstration
    int32_t level = -1;         // computer level, -1 the configured one
    int32_t hc[2] = {-1, -1};   // handicap per side 0 to 7, -1 none
    int32_t cont = 0;           // bit 0: side 1 may be offered a continue, bit 1: side 2
};

// The buttons of a controller that mean something to the menus; the others come as DOSFE_BTN_OTHER.
enum : int { DOSFE_BTN_OTHER = 0, DOSFE_BTN_B = 1, DOSFE_BTN_BACK = 2 };
// The kinds of events the platform hands the menus.
enum : int { DOSFE_EV_OTHER = 0, DOSFE_EV_QUIT = 1, DOSFE_EV_KEY = 2, DOSFE_EV_BUTTON = 3 };

// One polled event, in the module's own terms.
struct DosFeEvent {
    int kind = DOSFE_EV_OTHER;
    int down = 0;   // key or button pressed (1) or released (0)
    int repeat = 0; // a key's auto-repeat
    int code = 0;   // a key's SDL scancode, a button's DOSFE_BTN_*
    const void* sys =
        nullptr; // the platform's own event, for the host's event callback; valid until the next poll
};

// Holds the presented frames to the VGA's 70 a second whatever the display does (no VSync, 144 Hz): every
// animation advances at least a step a frame, and some (the title's flash, the fades) exactly one, so they
// keep the DOS game's pace only at its frame rate. Owned by the platform, handed down in the host record.
struct FramePacer {
    uint32_t next = 0; // the earliest end of the next frame
    int started = 0;
};

// Given by the host to dosfe_init and kept for the whole run. Empty callbacks do nothing: no input, default
// settings, nothing shown.
struct DosFeHost {
    const Pac* pac = nullptr; // every picture, font, sound list and clip of the menus comes from it
    SDL_Window* win = nullptr;
    const char* root = "";                        // the data folder, with a trailing separator
    unsigned (*input)(int p) = nullptr;           // player p's IN_* bits, forward and back by his side
    int (*scan)(int scancode) = nullptr;          // an SDL scancode as a DOS scan code (extended + 128)
    void (*event)(const DosFeEvent& e) = nullptr; // every polled event, after the menus' own handling
    int (*config)(DosFeCfg* c, int op) = nullptr; // reads or changes the game's settings
    // A screen opens: input() leaves out the keys and buttons held now until they are released.
    void (*screen_open)() = nullptr;
    // The platform's share.
    void (*present)(SDL_Window* win, const uint8_t* rgba) = nullptr; // shows a TEX_W x TEX_H RGBA image
    int (*poll)(DosFeEvent* e) = nullptr; // 1 when an event was taken from the queue
    uint64_t (*counter)() = nullptr;      // the performance counter
    uint64_t (*frequency)() = nullptr;    // its counts per second
    void (*sleep_ms)(unsigned ms) = nullptr;
    // Holds every presented frame to the VGA's 70 a second; null: frames follow as fast as presented.
    FramePacer* pacer = nullptr;
    // The path of a file in the preferences folder (the settings file's); null: the bare name.
    std::string (*pref)(const char* name) = nullptr;
};

// What the game books of its fights for the menus.
struct DosFightTally {
    int32_t wins[2] = {}; // the round wins of the last match
    // The playing time of the current one-player run in clock ticks, for the high-score time; each fight
    // adds the time of its undecided rounds.
    int64_t run_pit = 0;
};

// The game's hold on the menus' record, made when the menus start (make). A copy of the game, which re-runs a
// fight from where it was taken, carries no menus: their record holds pointers into its own scratch block
// and links to the one window.
class DosMenusOwner {
  public:
    DosMenusOwner();
    ~DosMenusOwner();
    DosMenusOwner(const DosMenusOwner&);
    DosMenusOwner& operator=(const DosMenusOwner&);
    DosMenus& make();
    explicit operator bool() const { return record != nullptr; }
    DosMenus* operator->() const { return record.get(); }
    DosMenus& operator*() const { return *record; }
    // The tally of the menus made (the game writes it without seeing the whole record).
    DosFightTally& tally() const;

  private:
    std::unique_ptr<DosMenus> record;
};

// Takes the host record; reads the test-mode switches and the first state;
// reads the settings once for the animation speed.
void dosfe_init(DosMenus& menus, const DosFeHost& host);
// 1 once the window was closed (or the program asked to end): every loop of the menus ends at its next
// chance.
int dosfe_quitting(const DosMenus& menus);
// 1 while the headless test mode is on.
int dosfe_testing(DosMenus& menus);
// Runs the menus until a fight is requested (DOSFE_REVUR, `out` filled) or the player quits (DOSFE_QUIT).
// `result` is the outcome of the fight the host just ran (DOSFE_RES_*).
int dosfe_run(DosMenus& menus, int result, DosFeRevur* out);

} // namespace zv
