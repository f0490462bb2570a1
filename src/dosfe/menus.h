// Everything the DOS menus change while they run, in one record: the pages and the palette, the fonts and the
// typing terminal, input, the clock, the selection screens, the flow and its ladder, the tournament, the
// scores and statistics, the configuration pages, the planet map, the title and its barrel, the test mode and
// the host's links. The game owns one, made once when the menus start (it is large: pages, scratch block and
// depth buffer are members), and hands it down to every function of the menus; a test starts from a fresh
// one.
#pragma once

#include "dosfe/clock.h"
#include "dosfe/config.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/names.h"
#include "dosfe/planets.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"
#include "dosfe/select.h"
#include "dosfe/testmode.h"
#include "dosfe/text.h"
#include "dosfe/title.h"

#include <cstdint>
#include <vector>

namespace zv {

// The 320 x 200 pages, the scratch block, the palettes and the image handed to the platform.
struct DosPages {
    uint8_t drawing[SCR_SIZE] = {};       // the drawing page, row-major
    uint8_t front[SCR_SIZE] = {};         // the page on display
    uint8_t work[WORK_SIZE] = {};         // the scratch block: pictures, backdrops, sprite sheets
    uint8_t palette_next[768] = {};       // the palette being prepared
    uint8_t palette[768] = {};            // the palette in effect
    uint8_t rgba[TEX_W * TEX_H * 4] = {}; // the image handed to the platform; outside the page it stays black
};

// The glyph sheets in use.
struct DosFonts {
    const uint8_t* menu = nullptr;   // the menu font (PIC_EXTRA bytes into a loaded menu picture)
    const uint8_t* config = nullptr; // the configuration font; null: CFONT_IN_WORK into the scratch block
};

// The keyboard by DOS scan code and the players' edges.
struct DosInput {
    uint8_t keys[256] = {};         // per scan code: held, and a fresh press not yet taken
    EdgeSlot edges[4];              // 0 player 1, 1 player 2, 2 and 3 for the selection screens
    unsigned fire_reported[2] = {}; // per player the fire bits menu_key reported last
};

// Animations advance by whole steps of `unit` ticks.
struct DosClock {
    uint32_t unit = UNIT_BY_SPEED[0]; // ticks per animation step
    uint32_t steps = 1;               // steps the last frame took, at least 1
    int32_t carry = 0;                // the remainder carried to the next frame (negative: a debt)
};

// The fighter selection screens.
struct DosSelection {
    SelP players[2];
    int handicaps[2] = {3, 3};            // 0 to 7; kept across matches
    const uint8_t* door_sprite = nullptr; // 96 rows of the loaded picture's 320-wide sheet
    int two_players = 0;                  // 1 on the two-player screen: strip codes of two players, handicaps
};

// The flow's state machine and the mode records that live across fights.
struct DosFlow {
    int state = FS_BOOT;
    int phase = PHASE_ENTER;  // what the current mode waits for
    int fighters[2] = {1, 4}; // side 1 and side 2 as last chosen, 1 to 9
    int humans = 0;           // bit 0 side 1 human, bit 1 side 2
    int demo_fighter = 255;   // the fighter of the last attract demo, less one
    int attract_clip = 0;     // where the attract clips go on
    int ladder[9] = {};       // the ladder's opponents in order
    int ladder_pos = 0, ladder_wins = 0;
    unsigned beaten = 0;     // bit f - 1 for every fighter beaten in this run, the player's own included
    int credits[2] = {4, 4}; // continues left per side
    int champ_reset = 0;     // the versus streak is cleared on the next entry into versus
    int clip_sound = 0;      // the next clip starts slot 1 of bank 1 as its sound track
    // Set when the window is closed; never cleared: every loop of the menus ends and dosfe_run returns
    // DOSFE_QUIT at its next chance.
    int quit = 0;
};

// The tournament: entrants, bracket, records and the panorama behind its screens.
struct DosTournament {
    TPlayer players[8] = {};
    TMatch matches[12] = {};
    int seats[9] = {-1, -1, -1, -1, -1, -1, -1, -1, 0}; // 8 seats (-1 empty), then the player count
    int played = 0;                                     // matches played
    int swapped = 0;    // the coming match's entrants were exchanged so a human plays as side 1
    int next_match = 0; // the coming match's position in the play order
    TRound rounds[8][3] = {};
    std::vector<uint8_t> panorama;
    uint8_t panorama_palette[768] = {};
    int panorama_scroll = -320; // where the panorama stood at the last match; -320 before the first
};

// The high scores, the combos, the statistics and the versus streak, with the statistics file.
struct DosScores {
    HiRec table[HI_COUNT] = {};
    int table_loaded = 0; // 1 once the table has been loaded
    ComboTable combos = COMBO_INIT;
    int16_t wins[2][STAT_FIGHTERS] = {};
    int16_t losses[2][STAT_FIGHTERS] = {};
    uint8_t stat_rest[2][STAT_SAVED][STAT_REST] = {};
    int champ = -1; // -1: none, else the side that won the last versus match
    int streak = 0; // the champion's consecutive wins
    int stat_file = -1;
    int times_page_next = 0; // the page the next high-score screen shows: combos first
};

// The fighters' names, read once.
struct DosNames {
    char list[NAME_COUNT][NAME_LEN] = {};
    int loaded = 0;
};

// The fighter information screen's description and its terminal's page.
struct DosInfo {
    char description[DESC_MAX + 1] = {};
    uint8_t terminal_page[SCR_W * 5 * TFONT_CELL] = {};
};

// The configuration pages.
struct DosConfigState {
    int button_frames = 0; // frames left of the pressed look
    uint8_t key_names[KEYNAME_BYTES] = {};
};

// The planet map: the scene, loaded once, its renderer's scratch and the map screen's orbits.
struct DosPlanets {
    Model meshes[PM_MAX];
    int mesh_count = 0;                // meshes read; 0: no map
    Vec3 centres[PM_MAX] = {};         // per mesh the average of its vertices
    std::vector<Vec3> normals[PM_MAX]; // per mesh one unit normal per vertex
    std::vector<uint8_t> sun_texture;  // 256 x 256; empty when absent
    char descriptions[PDESC_COUNT][PDESC_LEN + 1] = {};
    bool loaded = false;
    float depth[SCR_SIZE] = {};        // the page's depth buffer
    std::vector<DrawnVertex> vertices; // sized once for the largest mesh when the scene loads
    uint8_t terminal_page[SCR_W * 5 * TFONT_CELL] = {};
    float orbit_angles[PM_ORBITS] = {}; // in degrees
};

// The title screen and its barrel menu.
struct DosTitle {
    int face = 0;         // the barrel face; only the low 3 bits count
    int angle = 0;        // the barrel's angle, 128 a full turn, 16 a face
    int top = BARREL_LOW; // the barrel's top row
    uint32_t idle = 0;
    std::vector<uint8_t> barrel;    // BARREL_W x BARREL_H
    const uint8_t* doors = nullptr; // the door sprite sheet, 320 wide
};

struct DosMenus {
    DosFeHost host; // the links to the platform and the game, given to dosfe_init
    DosPages pages;
    DosFonts fonts;
    Terminal terminal; // one typing terminal at a time
    DosInput input;
    DosClock clock;
    DosSelection selection;
    DosFlow flow;
    DosFightTally tally;
    DosTournament tournament;
    DosScores scores;
    DosNames names;
    DosInfo info;
    DosConfigState config;
    DosPlanets planets;
    DosTitle title;
    TestMode test;
};

} // namespace zv
