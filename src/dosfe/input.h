// The menus' input: the keyboard by DOS scan code, both players' bits with edge detection and auto-repeat,
// and one menu action per call from either player.
#pragma once

#include <cstdint>

namespace zv {

struct DosMenus;

struct DosFeEvent;

// DOS scan codes the menus react to.
enum : uint8_t {
    SC_ESC = 1,
    SC_ENTER = 28,
    SC_SPACE = 57,
    SC_UP = 200,
    SC_LEFT = 203,
    SC_RIGHT = 205,
    SC_DOWN = 208
};

// Auto-repeat: first after 0.4 s, then every 1/6 s.
constexpr uint32_t REPEAT_FIRST = 477184, REPEAT_NEXT = 198792;

// Edge slots: 0 player 1, 1 player 2, 2 and 3 for the selection screens.
struct EdgeSlot {
    unsigned prev = 0;
    uint32_t due[4] = {}; // repeat deadline per direction bit
};

// No key held, no press waiting, no input remembered (a fresh start of the menus).
void input_reset(DosMenus& menus);
// The menus take the window back after the host ran it (a fight): the key events of that time went to the
// host, so the key table is stale. Every key reads as up with no press waiting; a key still down acts again
// only once it is pressed anew.
void keys_forget(DosMenus& menus);
// Drains the event queue: quit sets menus.flow.quit, keys and controller B/Back update the key table, every
// event then goes to the host.
void pump(DosMenus& menus);
// The menus' share of one event (pump's work for each).
void key_event(DosMenus& menus, const DosFeEvent& e);
// A scripted key press (down 1) or release (test mode).
void key_script(DosMenus& menus, int sc, int down);
// The highest scan code with a fresh press, consuming all fresh presses; 0 when none. In test mode the
// scripted Escape comes first.
int any_key(DosMenus& menus);
// 1 while the key is held.
int key_held(DosMenus& menus, int sc);
// Takes a fresh press of one key (for Escape also the scripted one): 1 when there was one.
int key_take(DosMenus& menus, int sc);
// A player's bits (0 or 1): the host's, or the script's in test mode.
unsigned player_input(DosMenus& menus, int p);
// Newly set bits of `in` for one slot, with repeats for held directions; `prime` 1 only remembers.
unsigned fe_edge(DosMenus& menus, int slot, unsigned in, int prime);
// A screen opens: key presses not yet taken are dropped, the host leaves the keys and buttons held now out of
// the players' bits until they are released, and every slot remembers the inputs then held; so only what is
// pressed after a screen opens acts on it.
void ed_prime(DosMenus& menus);
// Player 1's bits OR player 2's with forward and back exchanged; both dropped when he holds both.
unsigned merged_input(DosMenus& menus);
// One menu action from both players: SC_UP, SC_DOWN, SC_LEFT, SC_RIGHT or SC_SPACE (fire), OR-ed when
// several come at once; 0 for none.
uint8_t menu_key(DosMenus& menus);

} // namespace zv
