/*
 * Builds the window caption from the current game state: the plain name, a fight line with both
 * fighters' health and moves, or a viewer line with the selected clip, chosen by the debug flag
 * first and then by whether a fight is running.
 */
#include "shell/title.h"

#include "game/state.h"
#include "present/fighter.h"

#include <cstdio>

namespace zv {

const char* game_name() {
    return g_dos ? "Zarvok" : "Zarvok Vektra";
}

std::string title_text(const Game& g, bool debug) {
    // snprintf cuts longer text to fit this buffer, and the return copies it into a string before
    // the buffer goes away.
    char b[512];
    if (!debug) {
        snprintf(b, sizeof b, "%s (open port)", game_name());
    } else if (g.flow.game) {
        const Player& a = g.revur.p[0];
        const Player& c = g.revur.p[1];
        snprintf(b, sizeof b, "%s (open port) | arena %X | P1 f%d%s %3d HP [%s]  vs  P2 f%d%s %3d HP [%s]",
                 game_name(), unsigned(g.assets->arena.id), g.assets->fighter[0].id, a.cpu ? " CPU" : "",
                 a.health, player_move_name(&a), g.assets->fighter[1].id, c.cpu ? " CPU" : "", c.health,
                 player_move_name(&c));
    } else {
        const Fighter& f = g.assets->fighter[0];
        const char* clip =
            f.anim.nclips > 0 && f.clip < f.anim.nclips ? f.anim.clips[size_t(f.clip)].name : "-";
        snprintf(b, sizeof b, "%s (viewer) | arena %X | P1 f%d P2 f%d | clip %d/%d \"%s\"%s", game_name(),
                 unsigned(g.assets->arena.id), g.assets->fighter[0].id, g.assets->fighter[1].id, f.clip,
                 f.anim.nclips, clip, g.flow.paused ? " [paused]" : "");
    }
    return b;
}

} // namespace zv
