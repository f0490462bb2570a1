// SIGTERM and SIGINT ask the game to end. The handler only notes the signal, the one thing a handler can do
// safely; every loop of the program (the main loop, the DOS menus' loops through their event poll, the
// headless runs) looks at the note and ends, the program shuts down as after a closed window, and the process
// then ends by the same signal, so whoever started it sees a program that a signal terminated.
#pragma once

namespace zv {

// Installs the handlers. A signal ignored when the program started (SIGINT of a job started with "&") stays
// ignored. The handler asks once: a second signal of the same kind ends the process at once, should a loop
// be stuck where it never looks.
void stop_signals_install();
// True once SIGTERM or SIGINT arrived.
bool stop_requested();
// After the shutdown: ends the process by the signal that asked it to stop; without one, returns rc.
int stop_exit(int rc);

} // namespace zv
