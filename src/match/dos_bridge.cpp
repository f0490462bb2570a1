// The game's side of the DOS menus.
#include "match/dos_bridge.h"

#include "audio/mixer.h"
#include "core/switches.h"
#include "game/config.h"
#include "game/host.h"
#include "game/keymap.h"
#include "game/state.h"
#include "match/match.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

Game* g_dos_game;

namespace {

// The menus' volumes run 0 to 7, the settings' 0 to 10.
int vol_from_dos(int v) {
    return (10 * v + 3) / 7;
}

int vol_to_dos(int v) {
    return std::clamp((7 * v + 5) / 10, 0, 7);
}

constexpr int DOS_ROUND_SECS[4] = {30, 60, 90, -1};

void cfg_get(DosFeCfg* c) {
    memset(c->key, 0, sizeof c->key);
    c->pause = 0;
    const int rs = g_cfg.round_secs;
    c->time = rs == 30 ? 0 : rs < 0 ? 3 : rs > 89 ? 2 : 1;
    c->rounds = g_cfg.rounds == 7 ? 2 : g_cfg.rounds == 5 ? 1 : 0;
    c->level = g_cfg.difficulty;
    c->speed = std::clamp(g_cfg.speed, 0, 3);
    c->autosave = g_cfg.autosave;
    c->sfx = vol_to_dos(g_cfg.sfx);
    c->cd = vol_to_dos(g_cfg.music);
    c->tex[0] = g_cfg.det[0] != 0;
    c->shade[0] = g_cfg.det[1] != 0;
    c->tex[1] = g_cfg.det[2] != 0;
    c->shade[1] = g_cfg.det[3] != 0;
    c->lod[0] = g_cfg.lod[0];
    c->lod[1] = g_cfg.lod[1];
    c->floor = g_cfg.det[4];
    c->floordet = g_cfg.det[5];
    c->wide = g_cfg.wide;
    memcpy(c->key, g_keys, sizeof c->key);
    c->pause = g_pause_key;
}

void cfg_set(const DosFeCfg& c) {
    g_cfg.music = vol_from_dos(c.cd);
    g_cfg.sfx = vol_from_dos(c.sfx);
    g_cfg.round_secs = DOS_ROUND_SECS[c.time & 3];
    g_cfg.rounds = 2 * c.rounds + 3;
    g_cfg.difficulty = c.level;
    g_cfg.speed = c.speed;
    g_cfg.det[0] = c.tex[0];
    g_cfg.det[1] = c.shade[0];
    g_cfg.det[2] = c.tex[1];
    g_cfg.det[3] = c.shade[1];
    g_cfg.det[4] = c.floor;
    g_cfg.det[5] = c.floordet;
    // The configuration pages edit these as they are stored.
    g_cfg.autosave = c.autosave;
    g_cfg.lod[0] = c.lod[0];
    g_cfg.lod[1] = c.lod[1];
    g_cfg.wide = c.wide;
    memcpy(g_keys, c.key, sizeof g_keys);
    g_pause_key = c.pause;
    keys_apply();
}

// The settings the pages' defaults button restores, at the values a first start on DOS data has: the game's
// own defaults and the DOS keys (not music at full volume, best of five and a floor without perspective,
// which a first start never has).
void cfg_default() {
    const Config d;
    Config& c = g_cfg;
    c.difficulty = d.difficulty, c.speed = d.speed, c.music = d.music, c.sfx = d.sfx, c.rounds = d.rounds;
    c.round_secs = d.round_secs;
    std::copy(d.det, d.det + 6, c.det);
    c.autosave = d.autosave;
    c.lod[0] = d.lod[0], c.lod[1] = d.lod[1];
    c.wide = d.wide, c.widefill = d.widefill, c.bankmatch = d.bankmatch, c.bankscale = d.bankscale;
    c.banktex = d.banktex, c.texdump = d.texdump, c.texhd = d.texhd;
    memcpy(g_keys, KEYS_DOS, sizeof g_keys);
    g_pause_key = PAUSE_KEY_DEFAULT;
    keys_apply();
}

} // namespace

int dos_fe_config_game(Game& g, DosFeCfg* c, int op) {
    switch (op) {
    case DOSFE_CFG_LOAD:
        if (g_host.cfg_load) g_host.cfg_load();
        if (g_host.cfg_apply) g_host.cfg_apply(g);
        break;
    case DOSFE_CFG_DEFAULT:
        cfg_default();
        if (g_host.cfg_apply) g_host.cfg_apply(g);
        break;
    case DOSFE_CFG_SET:
    case DOSFE_CFG_SAVE:
        cfg_set(*c);
        if (g_host.cfg_apply) g_host.cfg_apply(g);
        if (op == DOSFE_CFG_SAVE && g_host.cfg_save) g_host.cfg_save();
        return g_pause_key;
    case DOSFE_CFG_VOLUME:
        music_set_volume(float(vol_from_dos(c->cd)) / 10.0f);
        sfx_set_volume(float(vol_from_dos(c->sfx)) / 10.0f);
        return g_pause_key;
    default: break;
    }
    cfg_get(c);
    return g_pause_key;
}

int dos_fe_config(DosFeCfg* c, int op) {
    if (!c || !g_dos_game) return g_pause_key;
    return dos_fe_config_game(*g_dos_game, c, op);
}

void dos_fe_screen_open() {
    if (g_dos_game) close_key_gate(*g_dos_game);
}

void dos_fe_revur(Game& g, const DosFeRevur& ff) {
    g.endurance.endu = 0;
    g.tournament.tour = 0;
    g.tournament.tour_vs = 0;
    g.flow.debug_revur = 0;
    g.flow.fe_mode = ff.demo ? 0 : ff.cpu2 ? 1 : 2;
    g.flow.two_players = !ff.cpu1 && !ff.cpu2;
    if (sw_on(SW_AUTOTEST))
        // The handicaps close the line, so a run shows what the menus handed over.
        printf("dos match: p1 %d p2 %d arena %d cpu %d%d demo %d hc %d %d\n", ff.p1, ff.p2, ff.arena, ff.cpu1,
               ff.cpu2, ff.demo, ff.hc[0], ff.hc[1]);
    // A fight whose fighters or arena cannot be loaded goes back to the menus as abandoned.
    if (!begin_match(g, ff.p1, ff.p2, ff.arena, ff.cpu1, ff.cpu2)) {
        g.match.dos_result = DOSFE_RES_ABORT;
        return;
    }
    Revur& f = g.revur;
    if (ff.level >= 0) f.ai_level = ff.level;
    g.match.dos_cont = ff.demo ? 0 : ff.cont;
    for (int i = 0; i < 2; ++i) f.handicap[i] = ff.hc[i] < 0 ? g_cfg.hc[i] : ff.hc[i];
}

} // namespace zv
