// The launcher's window: the settings shown, Save, Defaults, Play and Close, and the auto-start countdown.
#pragma once

#include "kv_store.h"

#include <string>

class Fl_Double_Window;

namespace zv {

struct LauncherSetup {
    std::string program_folder; // holds the game program; ends in "/"
    std::string game_folder;    // holds REVUR.EXE and REVUR, the game's working folder; ends in "/"
    std::string options_path, autostart_path;
    KvStore store;
    std::string unreadable; // why options.cfg could not be read whole; then it is never written
    int delay = 0;
    bool ignore_user = false; // the countdown runs to its end whatever the user does (tests)
};

// The window built and filled from the settings, with the game checked, not yet shown; it lives as long as
// the program. Building needs no display; measuring its texts does.
Fl_Double_Window* launcher_window_make(LauncherSetup setup);
// Builds and shows the window and runs until it is closed or the game has been started; returns the exit
// code.
int launcher_window_run(LauncherSetup setup);

} // namespace zv
