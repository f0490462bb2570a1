/*
 * Builds paths in the preferences folder and copies the settings in g_cfg into a game and the
 * texture globals. The game holds copies, so cfg_apply_game has to run again after g_cfg changes
 * before the fight sees the new values.
 */
#include "shell/settings.h"

#include "game/config.h"
#include "game/game.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/match.h"
#include "present/texture.h"

namespace zv {

std::string pref_join(const char* prefdir, const char* platform_dir, const char* name) {
    if (prefdir) return std::string(prefdir) + "/" + name;
    if (platform_dir) return std::string(platform_dir) + name;
    return name;
}

void cfg_apply_game(Game& g) {
    g.match.ringouts = g_cfg.ringouts;
    Revur& f = g.revur;
    f.ai_level = g_cfg.difficulty;
    f.handicap[0] = g_cfg.hc[0];
    f.handicap[1] = g_cfg.hc[1];
    f.tick_pit = speed_pit(g_cfg.speed);
    f.ring_guard = g_cfg.ring_guard;
    f.input_buffer = g_cfg.input_buffer;
    f.dos = g_dos;
    g_tex_hd = g_cfg.texhd;
    g_tex_dump = g_cfg.texdump;
    keys_apply();
}

} // namespace zv
