// Shell functions for the tests that press real keys into the game's window (xdotool), written at the top of
// their scripts after `O` (the game's output file) is set. `wait_for TEXT [N] [S]` waits until the output
// holds TEXT on N lines (1), at most S seconds (30); `press_until TEXT KEY` presses KEY once a second until
// the output holds TEXT (at most 30 times); `press_and_see KEY TEXT` presses KEY once and waits until one
// more line holds TEXT; `key K...` presses and lets go each key in turn. Waiting on the output, not on the
// clock, keeps a loaded machine from outrunning the game.
#pragma once

namespace keytest {

constexpr const char* SHELL_FUNCTIONS =
    "wait_for() {\n"
    "  for i in $(seq $((${3:-30} * 10))); do\n"
    "    [ \"$(grep -c \"$1\" \"$O\")\" -ge \"${2:-1}\" ] && return; sleep 0.1\n"
    "  done\n"
    "  echo \"gave up waiting for $1\"\n"
    "}\n"
    "press_until() {\n"
    "  for i in $(seq 30); do\n"
    "    grep -q \"$1\" \"$O\" && return; xdotool key \"$2\"; sleep 1\n"
    "  done\n"
    "  echo \"gave up pressing $2 for $1\"\n"
    "}\n"
    "press_and_see() {\n"
    "  n=$(grep -c \"$2\" \"$O\"); xdotool key \"$1\"; wait_for \"$2\" $((n + 1)) 10\n"
    "}\n"
    "key() { for k in \"$@\"; do xdotool keydown $k; sleep 0.12; xdotool keyup $k; sleep 0.1; done; }\n";

// Finds the game's window and gives it the keyboard.
constexpr const char* FOCUS_WINDOW = "W=$(timeout 30 xdotool search --sync --name Zarvok | head -1)\n"
                                     "xdotool windowfocus --sync \"$W\"\n";

} // namespace keytest
