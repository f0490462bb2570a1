// The demo's 3D menus, played: the forged REVUR.EXE and front-end assets are loaded as the game loads
// them, the machine is started at an entry as the host starts it, and scripted input walks the screens
// to every fight request, option change and result screen.
#include "arena_look.h"
#include "exe_image.h"
#include "exe_types.h"
#include "fe3d/exe_data.h"
#include "fe3d/fe_vm.h"
#include "fighter_body.h"
#include "fixtures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zv;
using namespace zvtest;

namespace {

constexpr unsigned RIGHT = 1, LEFT = 2, DOWN = 4, UP = 8, PUNCH = 16, KICK = 32;
constexpr int SETTLE = 4;

int32_t whole(int v) {
    return int32_t(uint32_t(v) << 16);
}

// The assets of the forged demo set, loaded once.
const FeAssets* demo_assets() {
    static std::unique_ptr<FeAssets> fe = [] {
        auto a = std::make_unique<FeAssets>();
        Pac pac;
        std::string dir = demo_dir() + "/vektra/";
        EXPECT_EQ(pac_open(&pac, (dir + "REVUR.PAC").c_str()), 1);
        const char* err = nullptr;
        EXPECT_EQ(fe_assets_load(a.get(), &pac, (dir + "REVUR.EXE").c_str(), &err), 1) << err;
        return a;
    }();
    return fe.get();
}

// The menus on one machine, driven like the host drives them.
struct Menus {
    std::unique_ptr<FeVm> vm = std::make_unique<FeVm>();
    std::vector<int> sounds; // every sound asked for, in order
    std::vector<int> sys;    // every host call, in order

    explicit Menus(int entry) {
        const FeAssets* fe = demo_assets();
        fe_vm_clear(vm.get(), fe);
        // The registers the host converts from its settings: the forged option block holds a first start's.
        for (int k = 0; k < 4; ++k) vm->round_time[k] = int32_t(exe_u32(&fe->exe, EXE_ROUND_TIMES + 4 * k));
        const uint8_t* block = exe_ptr(&fe->exe, EXE_OPTIONS, FE_CFG_SIZE);
        if (block) std::copy(block, block + FE_CFG_SIZE, vm->cfg);
        fe_vm_cfg_to_g(vm.get());
        vm->G[58] = whole(entry);
        vm->mode = -1;
        vm->sys_user = this;
        vm->sys = [](FeVm*, int code, void* user) { static_cast<Menus*>(user)->sys.push_back(code); };
        EXPECT_GE(spawn(vm.get(), 0, 0, 0, 0, 0, 0, 256, 255, 0, -1), 0);
    }

    void tick(int n = 1) {
        for (int k = 0; k < n; ++k) {
            fe_vm_tick(vm.get());
            sounds.insert(sounds.end(), vm->snd, vm->snd + vm->nsnd);
            vm->nsnd = 0;
        }
    }
    // One press of a player's inputs, released the next frame; a few frames more let a new screen
    // lay out its texts.
    void press(unsigned bits, int player = 0) {
        fe_vm_set_input(vm.get(), player, bits);
        tick();
        fe_vm_set_input(vm.get(), player, 0);
        tick(SETTLE);
    }
    void presses(unsigned bits, int n, int player = 0) {
        for (int k = 0; k < n; ++k) press(bits, player);
    }
    void escape() {
        fe_vm_key_esc(vm.get(), 1);
        tick();
        fe_vm_key_esc(vm.get(), 0);
        tick(SETTLE);
    }
    void key(int scancode) {
        fe_vm_key_raw(vm.get(), scancode, 1);
        tick();
        fe_vm_key_raw(vm.get(), scancode, 0);
        tick(SETTLE);
    }
    int live() const {
        int n = 0;
        for (const FeActor& a : vm->a) n += a.live;
        return n;
    }
    int g(int r) const { return vm->G[r] >> 16; }

    // What the screen reads: every text actor's characters from its tiles, left to right.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (int t = 0; t < FE_MAX_ACTORS; ++t) {
            const FeActor& a = vm->a[t];
            if (!a.live || a.strat != 2 || a.rstyle == 1) continue;
            std::vector<std::pair<int32_t, char>> tiles;
            for (int c = a.child; c >= 0; c = vm->a[c].sib_next) {
                int m = vm->a[c].model, ch = ' ';
                if (m >= zvforge::FT_GLYPH_LIT) m -= zvforge::FT_GLYPH_LIT - zvforge::FT_GLYPH;
                if (m > zvforge::FT_GLYPH && m < zvforge::FT_GLYPH + zvforge::GLYPH_COUNT)
                    ch = m - zvforge::FT_GLYPH + zvforge::GLYPH_FIRST;
                tiles.push_back({fget(&vm->a[c], O_X), char(ch)});
            }
            std::sort(tiles.begin(), tiles.end());
            std::string s;
            for (auto& [x, ch] : tiles) s += ch;
            while (!s.empty() && s.back() == ' ') s.pop_back();
            out.push_back(s);
        }
        return out;
    }
    bool shows(const std::string& text) const {
        for (const std::string& s : texts())
            if (s == text) return true;
        return false;
    }
    // The fighter standing in a side panel's world, 0 for none.
    int panel_fighter(int world) const {
        for (const FeActor& a : vm->a)
            if (a.live && a.rworld == world && a.rstyle != 1 && a.model > zvforge::FT_FIGHTER &&
                a.model <= zvforge::FT_FIGHTER + zvforge::FIGHTERS)
                return a.model - zvforge::FT_FIGHTER;
        return 0;
    }
};

std::string upper(std::string s) {
    for (char& c : s) c = char(toupper(c));
    return s;
}

std::string name_of(int id) {
    return upper(zvforge::LOOKS[size_t(id)].name);
}

} // namespace

TEST(ForgeFrontend, EveryModeIsReachedFromTheTitle) {
    struct Case {
        const char* what;
        void (*play)(Menus&);
        int mode, p1, p2, arena;
    } cases[] = {
        {"arcade with the third fighter",
         [](Menus& m) {
             m.press(PUNCH);
             m.presses(RIGHT, 2);
             m.press(PUNCH);
         },
         1, 3, 0, 0},
        {"arcade going round the cast backwards",
         [](Menus& m) {
             m.press(PUNCH);
             m.press(LEFT);
             m.press(PUNCH);
         },
         1, 11, 0, 0},
        {"versus in the second arena",
         [](Menus& m) {
             m.press(DOWN);
             m.press(PUNCH);
             m.press(RIGHT);      // player 1: fighter 2
             m.press(PUNCH);      // taken
             m.presses(RIGHT, 2); // handicap 3 -> 5
             m.press(PUNCH);      // ready
             m.press(LEFT, 1);    // player 2: fighter 1
             m.press(PUNCH, 1);
             m.press(PUNCH, 1); // ready with handicap 3
             m.press(RIGHT);    // arena 2
             m.press(PUNCH);
         },
         2, 2, 1, 2},
        {"endurance with a second member",
         [](Menus& m) {
             m.presses(DOWN, 2);
             m.press(PUNCH);
             m.press(DOWN);
             m.presses(RIGHT, 3); // team 1's second member: fighter 3, computer
             m.presses(DOWN, 7);  // to START
             m.press(PUNCH);
         },
         3, 0x21030000, 0x02000000, 0},
        {"endurance with a human second team",
         [](Menus& m) {
             m.presses(DOWN, 2);
             m.press(PUNCH);
             m.presses(DOWN, 4);
             m.press(KICK);  // team 2's first member is played by a person
             m.press(PUNCH); // punch goes on a line
             m.press(RIGHT); // the second member, fighter 1
             m.presses(DOWN, 3);
             m.press(PUNCH);
         },
         3, 0x21000000, 0x22010000, 0},
        {"tournament of eight",
         [](Menus& m) {
             m.presses(DOWN, 3);
             m.press(PUNCH);
             m.press(UP); // line 1 wraps to START
             m.press(PUNCH);
         },
         4, 0x21030507, 0x02040608, 0x02040608},
        {"tournament of four",
         [](Menus& m) {
             m.presses(DOWN, 3);
             m.press(PUNCH);
             m.press(PUNCH);     // eight becomes four
             m.presses(DOWN, 5); // entrants 1-4, then over the hidden lines to START
             m.press(PUNCH);
         },
         4, 0x21030000, 0x02040000, 0x02040000},
        {"quit",
         [](Menus& m) {
             m.press(UP);
             m.press(PUNCH);
         },
         6, 0, 0, 0},
        {"escape goes to quit first",
         [](Menus& m) {
             m.escape();
             m.press(PUNCH);
         },
         6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Menus m(0);
        m.tick(5);
        c.play(m);
        EXPECT_EQ(m.vm->mode, c.mode) << c.what;
        if (c.mode != 6) {
            EXPECT_EQ(m.vm->p1, c.p1) << c.what;
            EXPECT_EQ(m.vm->p2, c.p2) << c.what;
            EXPECT_EQ(m.vm->arena, c.arena) << c.what;
        }
        EXPECT_EQ(m.vm->errors, 0) << c.what;
        ASSERT_FALSE(m.sys.empty()) << c.what;
        EXPECT_EQ(m.sys.back(), 215) << c.what;
        // A fight request is the screen's last word: nothing else follows it.
        int mode = m.vm->mode;
        m.tick(30);
        EXPECT_EQ(m.sys.back(), 215) << c.what;
        EXPECT_EQ(m.vm->mode, mode) << c.what;
    }
}

TEST(ForgeFrontend, VersusCarriesTheHandicapsAndTheTitleSoundsAndRequestsMusic) {
    Menus m(0);
    m.tick(2);
    EXPECT_EQ(m.vm->music, 2); // the title asks for its music once
    EXPECT_NE(std::find(m.sounds.begin(), m.sounds.end(), 6), m.sounds.end()); // and says its name
    m.press(DOWN);
    EXPECT_EQ(m.sounds.back(), 1); // moving
    m.press(PUNCH);
    EXPECT_TRUE(m.shows("VERSUS"));
    m.press(PUNCH);
    m.presses(LEFT, 3); // handicap 4 (the stored 3, shown plus one) -> 1
    m.press(PUNCH);
    m.press(PUNCH, 1);
    m.presses(RIGHT, 5, 1); // handicap 4 up to 8, then round to 1
    m.press(PUNCH, 1);
    EXPECT_TRUE(m.shows("CHOOSE ARENA"));
    m.press(PUNCH);
    EXPECT_EQ(m.vm->mode, 2);
    EXPECT_EQ(m.vm->hc1, 1);
    EXPECT_EQ(m.vm->hc2, 1);
    EXPECT_EQ(m.vm->music, -2); // a fight stops the menu music
    EXPECT_EQ(m.vm->errors, 0);
}

TEST(ForgeFrontend, SelectionShowsTheFighterByNameAndOnItsStand) {
    Menus m(0);
    m.tick(3);
    m.press(PUNCH);
    EXPECT_TRUE(m.shows("CHOOSE YOUR FIGHTER"));
    for (int id : {1, 2, 3}) {
        EXPECT_TRUE(m.shows(name_of(id))) << id;
        EXPECT_EQ(m.panel_fighter(2), id);
        m.press(RIGHT);
    }
    // The arena screen shows the chosen arena on the big face and its neighbours on the small ones.
    Menus v(0);
    v.tick(3);
    v.press(DOWN);
    v.press(PUNCH);
    v.presses(PUNCH, 2);
    v.presses(PUNCH, 2, 1);
    EXPECT_TRUE(v.shows("CHOOSE ARENA"));
    v.press(LEFT); // arena 1 -> 11
    for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(v.vm->bg[layer].dirty, 1);
    EXPECT_EQ(v.vm->bg[0].map, 11);
    EXPECT_EQ(v.vm->bg[1].map, 10);
    EXPECT_EQ(v.vm->bg[2].map, 1);
    EXPECT_EQ(v.vm->bg[0].mode, 1);
    EXPECT_TRUE(v.shows(upper(zvforge::ARENA_LOOKS[11].name)));
    v.escape(); // back to the players
    EXPECT_TRUE(v.shows("VERSUS"));
    EXPECT_EQ(v.vm->errors, 0);
}

TEST(ForgeFrontend, OptionsChangeTheRegistersAndAskTheHost) {
    Menus m(0);
    m.tick(3);
    m.presses(DOWN, 4);
    m.press(PUNCH); // options
    EXPECT_TRUE(m.shows("OPTIONS"));
    m.press(PUNCH); // game page
    EXPECT_TRUE(m.shows("GAME OPTIONS"));
    EXPECT_TRUE(m.shows("60")); // round time choice 1
    m.press(RIGHT);
    EXPECT_EQ(m.g(20), 2);
    EXPECT_TRUE(m.shows("90"));
    m.press(DOWN);
    m.press(RIGHT); // rounds 2 -> 3
    EXPECT_EQ(m.g(21), 3);
    m.press(DOWN);
    m.press(RIGHT); // difficulty: expert (1) -> easy (0)
    EXPECT_EQ(m.g(22), 0);
    EXPECT_TRUE(m.shows("EASY"));
    m.press(DOWN);
    m.press(RIGHT); // speed
    EXPECT_EQ(m.g(51), 1);
    EXPECT_EQ(m.sys.back(), 236);
    m.press(DOWN);
    m.press(LEFT); // handicap P1 3 -> 2, shown plus one
    EXPECT_EQ(m.g(23), 2);
    m.presses(DOWN, 4);
    m.press(PUNCH); // autosave on
    EXPECT_EQ(m.g(52), 1);
    m.press(DOWN);
    m.press(RIGHT); // quick continue
    EXPECT_EQ(m.g(55), 1);
    m.escape();
    m.press(DOWN);
    m.press(PUNCH); // detail page
    m.press(RIGHT); // P1 textures on -> high
    EXPECT_EQ(m.g(27), 2);
    m.escape();
    m.press(DOWN);
    m.press(PUNCH); // sound page
    m.press(RIGHT);
    EXPECT_EQ(m.g(48), 8);
    EXPECT_EQ(m.sys.back(), 223);
    m.press(DOWN);
    m.press(LEFT);
    EXPECT_EQ(m.g(49), 4);
    EXPECT_EQ(m.sys.back(), 224);
    m.press(DOWN);
    m.press(RIGHT); // music off, and on again
    EXPECT_EQ(m.vm->music, -2);
    EXPECT_TRUE(m.shows("OFF"));
    m.press(RIGHT);
    EXPECT_EQ(m.vm->music, 2);
    m.escape();
    m.presses(DOWN, 3);
    m.press(PUNCH); // save
    EXPECT_EQ(m.sys.back(), 217);
    EXPECT_TRUE(m.shows("SAVED"));
    m.press(DOWN);
    m.press(PUNCH); // reload
    EXPECT_EQ(m.sys.back(), 216);
    m.press(DOWN);
    m.press(PUNCH); // defaults
    EXPECT_EQ(m.sys.back(), 220);
    m.press(DOWN);
    m.press(PUNCH); // back to the title
    EXPECT_TRUE(m.shows("ZARVOK"));
    EXPECT_EQ(m.vm->errors, 0);
    EXPECT_EQ(m.vm->mode, -1);
}

TEST(ForgeFrontend, KeyCaptureTakesAFreeKeyAndSkipsTheExtraKey) {
    Menus m(0);
    m.tick(3);
    m.presses(DOWN, 4);
    m.press(PUNCH);
    m.presses(DOWN, 3);
    m.press(PUNCH); // player 1's controls
    EXPECT_TRUE(m.shows("PLAYER 1 CONTROLS"));
    EXPECT_TRUE(m.shows("D")); // the right key, scan code 32
    m.press(PUNCH);            // capture the right key
    EXPECT_TRUE(m.shows("PRESS A KEY - ESC: KEEP"));
    m.key(88); // the extra key is not captured
    m.key(31); // player 1's down key is taken
    EXPECT_TRUE(m.shows("PRESS A KEY - ESC: KEEP"));
    m.key(20); // T
    EXPECT_EQ(m.g(36), 20);
    EXPECT_TRUE(m.shows("T"));
    EXPECT_FALSE(m.shows("PRESS A KEY - ESC: KEEP"));
    m.press(DOWN);
    m.press(PUNCH);
    m.escape(); // Escape keeps the left key
    EXPECT_EQ(m.g(37), 30);
    // The pause key line shows the name of a key without a character of its own.
    m.presses(DOWN, 6);
    EXPECT_TRUE(m.shows("F12"));
    m.press(PUNCH);
    m.key(72);
    EXPECT_EQ(m.g(35), 72);
    EXPECT_TRUE(m.shows("KP 8"));
    EXPECT_EQ(m.vm->errors, 0);
    EXPECT_EQ(m.vm->mode, -1);
}

// Every line of the options names its setting in words and every key line names its key; the music switch
// says what the title did with the music.
TEST(ForgeFrontend, TheOptionsNameTheirSettingsAndKeys) {
    auto bare_number = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return isdigit(uint8_t(c)); });
    };
    Menus m(0);
    m.tick(3);
    EXPECT_EQ(m.vm->music, 2) << "the title started the music";
    m.presses(DOWN, 4);
    m.press(PUNCH); // options
    m.press(PUNCH); // game page
    ASSERT_TRUE(m.shows("GAME OPTIONS"));
    for (const std::string& t : m.texts()) EXPECT_EQ(t.find("BYTE"), std::string::npos) << t;
    m.escape();
    m.press(DOWN);
    m.press(PUNCH); // detail page
    ASSERT_TRUE(m.shows("DETAIL"));
    EXPECT_TRUE(m.shows("BACKGROUND"));
    EXPECT_FALSE(m.shows("DETAIL 7"));
    m.escape();
    m.press(DOWN);
    m.press(PUNCH); // sound page
    ASSERT_TRUE(m.shows("MUSIC"));
    EXPECT_TRUE(m.shows("ON")) << "the music plays";
    EXPECT_FALSE(m.shows("OFF"));
    m.escape();
    m.press(DOWN);
    m.press(PUNCH); // player 1's keys: D, A, S, W, F, G and the pause key F12
    ASSERT_TRUE(m.shows("PLAYER 1 CONTROLS"));
    for (const char* k : {"D", "A", "S", "W", "F", "G", "F12"}) EXPECT_TRUE(m.shows(k)) << k;
    for (const std::string& t : m.texts()) EXPECT_FALSE(bare_number(t)) << t;
    m.escape();
    m.press(DOWN);
    m.press(PUNCH); // player 2's keys: the arrows, K and L
    ASSERT_TRUE(m.shows("PLAYER 2 CONTROLS"));
    const std::vector<std::string> p2 = m.texts();
    for (const char* k : {"LEFT", "RIGHT", "DOWN", "UP"}) // a line's name and the key on another line
        EXPECT_EQ(std::count(p2.begin(), p2.end(), k), 2) << k;
    EXPECT_TRUE(m.shows("K"));
    EXPECT_TRUE(m.shows("L"));
    for (const std::string& t : p2) EXPECT_FALSE(bare_number(t)) << t;
    EXPECT_EQ(m.vm->errors, 0);
}

TEST(ForgeFrontend, IdleTitleRunsTheAttractCycle) {
    Menus m(0);
    m.tick(320);
    EXPECT_TRUE(m.shows("HIGH SCORES"));
    EXPECT_EQ(m.vm->mode, -1);
    m.tick(200);
    EXPECT_EQ(m.vm->mode, 0);
    EXPECT_GE(m.vm->p1, 1);
    EXPECT_LE(m.vm->p1, 11);
    EXPECT_GE(m.vm->p2, 1);
    EXPECT_LE(m.vm->p2, 11);
    EXPECT_GE(m.vm->arena, 1);
    EXPECT_LE(m.vm->arena, 11);
    // A press during the table goes back to the title instead.
    Menus n(0);
    n.tick(320);
    n.press(KICK);
    n.tick(200);
    EXPECT_EQ(n.vm->mode, -1);
    EXPECT_TRUE(n.shows("ZARVOK"));
    EXPECT_EQ(m.vm->errors + n.vm->errors, 0);
}

TEST(ForgeFrontend, EveryEntryRunsWithoutErrors) {
    for (int entry = 0; entry <= 7; ++entry) {
        Menus m(entry);
        // Results the game would have left for the entries that show them.
        m.vm->G[59] = entry == 6 ? 0x03010502 : whole(4);
        m.vm->G[60] = entry == 6 ? 0x06070804 : whole(7);
        m.vm->G[61] = entry == 2 ? 0x00010203 : whole(1);
        m.vm->G[62] = entry == 2 ? whole(5) : 0;
        m.vm->G[63] = int32_t(0x00080000u);
        m.vm->G[64] = int32_t(0x08000808u);
        m.vm->G[65] = int32_t(0x08080108u);
        m.vm->G[67] = whole(3);
        m.tick(SETTLE); // the director starts the screen, the screen its texts, the texts their tiles
        EXPECT_GT(m.live(), 20) << entry;
        EXPECT_FALSE(m.texts().empty()) << entry;
        for (int k = 0; k < 300 && m.vm->mode < 0; ++k) m.tick();
        EXPECT_EQ(m.vm->errors, 0) << entry;
        if (m.vm->mode < 0) {
            EXPECT_GT(m.live(), 20) << entry;
        }
    }
}

TEST(ForgeFrontend, ResultEntriesShowWhatTheGameLeft) {
    { // 1: the next tournament bout; punch hands it back with mode 6.
        Menus m(1);
        m.vm->G[59] = whole(4);
        m.vm->G[60] = whole(12);
        m.vm->G[63] = int32_t(0x00080000u);
        m.tick(SETTLE);
        EXPECT_TRUE(m.shows(name_of(4)));
        EXPECT_TRUE(m.shows(name_of(12)));
        EXPECT_TRUE(m.shows("PLAYER 1"));
        EXPECT_TRUE(m.shows("CPU"));
        EXPECT_EQ(m.vm->bg[0].map, 1); // the boss has no arena: the first
        EXPECT_EQ(m.panel_fighter(2), 4);
        EXPECT_EQ(m.panel_fighter(1), 12);
        m.press(PUNCH);
        EXPECT_EQ(m.vm->mode, 6);
    }
    { // ... or after five seconds by itself.
        Menus m(1);
        m.vm->G[59] = whole(2);
        m.vm->G[60] = whole(3);
        m.tick(100);
        EXPECT_EQ(m.vm->mode, 6);
    }
    { // 3: a continue picks a fighter for the ladder, with the stage reached.
        Menus m(3);
        m.vm->G[67] = whole(4);
        m.tick(SETTLE);
        EXPECT_TRUE(m.shows("CONTINUE?"));
        EXPECT_TRUE(m.shows("4"));
        m.press(RIGHT);
        m.press(PUNCH);
        EXPECT_EQ(m.vm->mode, 1);
        EXPECT_EQ(m.vm->p1, 2);
        EXPECT_EQ(m.vm->G[11] >> 16, 2);
    }
    { // ... and a continue left alone runs out and goes back to the title.
        Menus m(3);
        m.tick(15 * 10 + 10);
        EXPECT_EQ(m.vm->mode, -1);
        EXPECT_TRUE(m.shows("ZARVOK"));
    }
    { // 4: after a challenger, both players choose again.
        Menus m(4);
        m.tick(SETTLE);
        EXPECT_TRUE(m.shows("A NEW CHALLENGER"));
        m.presses(PUNCH, 2);
        m.presses(PUNCH, 2, 1);
        m.press(PUNCH);
        EXPECT_EQ(m.vm->mode, 2);
        EXPECT_EQ(m.vm->p1, 1);
        EXPECT_EQ(m.vm->p2, 2);
    }
    { // 6: the standings of a tournament of four.
        Menus m(6);
        m.vm->G[59] = 0x03010502;
        m.vm->G[60] = 0;
        m.vm->G[64] = int32_t(0x08000801u);
        m.vm->G[65] = int32_t(0xFFFFFFFFu);
        m.tick(SETTLE);
        EXPECT_TRUE(m.shows("FINAL STANDINGS"));
        EXPECT_TRUE(m.shows("4TH"));
        EXPECT_FALSE(m.shows("5TH"));
        EXPECT_TRUE(m.shows(name_of(3)));
        EXPECT_EQ(m.panel_fighter(2), 3);
        EXPECT_TRUE(m.shows("PLAYER 2"));
        m.press(PUNCH);
        EXPECT_TRUE(m.shows("ZARVOK"));
    }
    { // 7: team 2 won the endurance match with fighter 6.
        Menus m(7);
        m.vm->G[59] = whole(6);
        m.vm->G[60] = whole(9);
        m.vm->G[61] = whole(1);
        m.vm->G[62] = whole(0);
        m.tick(SETTLE);
        EXPECT_TRUE(m.shows("TEAM 2 WINS"));
        EXPECT_TRUE(m.shows(name_of(6)));
        EXPECT_EQ(m.panel_fighter(1), 6);
        EXPECT_EQ(m.panel_fighter(2), 9);
        m.press(PUNCH);
        EXPECT_TRUE(m.shows("ZARVOK"));
    }
}

TEST(ForgeFrontend, ABeatenLadderEntersItsInitialsIntoTheTable) {
    struct Case {
        const char* what;
        int32_t old_time; // of every line of the table
        int place;        // -1 none
    } cases[] = {
        {"empty table", 0, 0},
        {"slower times", 0x00020000, 0},
        {"faster times", 0x00000001, -1},
    };
    for (const Case& c : cases) {
        Menus m(2);
        for (int i = 0; i < 10; ++i) {
            m.vm->OPT[i] = c.old_time ? (2 << 24 | 2 << 16 | 2 << 8 | 7) : 0; // "CCC" with fighter 7
            m.vm->OPT[10 + i] = c.old_time;
        }
        m.vm->G[61] = 0x00010203; // 01:23
        m.vm->G[62] = whole(5);
        m.tick(SETTLE);
        if (c.place < 0) {
            EXPECT_TRUE(m.shows("HIGH SCORES")) << c.what;
            EXPECT_EQ(std::count(m.sys.begin(), m.sys.end(), 222), 0) << c.what;
            continue;
        }
        EXPECT_TRUE(m.shows("NEW RECORD!")) << c.what;
        EXPECT_TRUE(m.shows("01:23")) << c.what;
        m.press(UP); // B
        m.press(PUNCH);
        m.presses(DOWN, 2); // Y
        m.press(PUNCH);
        m.press(PUNCH); // A
        EXPECT_EQ(m.sys.back(), 222) << c.what;
        EXPECT_EQ(m.vm->OPT[c.place], 1 << 24 | 24 << 16 | 0 << 8 | 5) << c.what;
        EXPECT_EQ(m.vm->OPT[10 + c.place], 0x00010203) << c.what;
        if (c.old_time) {
            EXPECT_EQ(m.vm->OPT[1], 2 << 24 | 2 << 16 | 2 << 8 | 7) << c.what; // moved down
            EXPECT_EQ(m.vm->OPT[11], c.old_time) << c.what;
        }
        EXPECT_TRUE(m.shows("HIGH SCORES")) << c.what;
        EXPECT_TRUE(m.shows("BYA")) << c.what;
        EXPECT_TRUE(m.shows(name_of(5))) << c.what;
        EXPECT_EQ(m.vm->errors, 0) << c.what;
    }
}

namespace {

// Where a text's character tiles lie, in thousandths of a unit on the screens' plane (x right, y up), and
// what they read. Each tile is a card 100 wide at the text's scale.
struct TextBox {
    std::string shown;
    std::string full; // the whole text of a text that shows its own words; empty for a value
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
};

// The screens lie two units before the eye; the menus' view is 0.6 of the depth to either side and 0.41
// up and down.
constexpr double SCREEN_HALF_W = 1200, SCREEN_HALF_H = 820;

std::vector<TextBox> text_boxes(const Menus& m) {
    std::vector<TextBox> out;
    const FeAssets* fe = demo_assets();
    for (const FeActor& a : m.vm->a) {
        if (!a.live || a.strat != 2 || a.rstyle == 1) continue;
        TextBox b;
        const double k = fget(&a, O_SX) / 16777216.0, x = fget(&a, O_X) / 65536.0,
                     y = fget(&a, O_Y) / 65536.0;
        std::vector<std::pair<double, char>> tiles;
        for (int c = a.child; c >= 0; c = m.vm->a[c].sib_next) {
            const FeActor& t = m.vm->a[c];
            int model = t.model;
            if (model >= zvforge::FT_GLYPH_LIT) model -= zvforge::FT_GLYPH_LIT - zvforge::FT_GLYPH;
            const bool glyph = model > zvforge::FT_GLYPH && model < zvforge::FT_GLYPH + zvforge::GLYPH_COUNT;
            const double tx = x + fget(&t, O_X) / 65536.0 * k, ty = y + fget(&t, O_Y) / 65536.0 * k;
            tiles.push_back({tx, glyph ? char(model - zvforge::FT_GLYPH + zvforge::GLYPH_FIRST) : ' '});
            if (!glyph) continue;
            b.x0 = std::min(b.x0, tx - 50 * k), b.x1 = std::max(b.x1, tx + 50 * k);
            b.y0 = std::min(b.y0, ty - 50 * k), b.y1 = std::max(b.y1, ty + 50 * k);
        }
        if (b.x0 > b.x1) continue; // nothing but blanks
        std::sort(tiles.begin(), tiles.end());
        for (auto& [tx, ch] : tiles) b.shown += ch;
        while (!b.shown.empty() && b.shown.back() == ' ') b.shown.pop_back();
        if (fget(&a, 104) == 0) { // TXSRC: its own text, at TXS in the string pool
            const uint32_t va = fe->strat[92] + uint32_t(fget(&a, 96) >> 16);
            for (const uint8_t* p; (p = exe_ptr(&fe->exe, va + uint32_t(b.full.size()), 1)) && *p;)
                b.full += char(*p);
        }
        out.push_back(b);
    }
    return out;
}

bool overlap(const TextBox& a, const TextBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Every text of the screen shows whole, on the screen, and clear of every other text.
void expect_laid_out(const Menus& m, const std::string& what) {
    const std::vector<TextBox> boxes = text_boxes(m);
    EXPECT_FALSE(boxes.empty()) << what;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const TextBox& b = boxes[i];
        if (!b.full.empty()) {
            EXPECT_EQ(b.shown, b.full) << what;
        }
        EXPECT_GE(b.x0, -SCREEN_HALF_W) << what << ": " << b.shown;
        EXPECT_LE(b.x1, SCREEN_HALF_W) << what << ": " << b.shown;
        EXPECT_GE(b.y0, -SCREEN_HALF_H) << what << ": " << b.shown;
        EXPECT_LE(b.y1, SCREEN_HALF_H) << what << ": " << b.shown;
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(b, boxes[j]))
                << what << ": \"" << b.shown << "\" and \"" << boxes[j].shown << "\"";
    }
}

// The screen's lines, top to bottom, each the texts on it from left to right.
std::vector<std::vector<std::string>> screen_rows(const Menus& m) {
    std::map<long, std::vector<std::pair<double, std::string>>, std::greater<long>> rows;
    for (const TextBox& b : text_boxes(m)) rows[std::lround((b.y0 + b.y1) / 2)].push_back({b.x0, b.shown});
    std::vector<std::vector<std::string>> out;
    for (auto& [y, texts] : rows) {
        std::sort(texts.begin(), texts.end());
        std::vector<std::string> line;
        for (auto& [x, text] : texts) line.push_back(text);
        out.push_back(line);
    }
    return out;
}

// The lines of an endurance screen's members, top to bottom: number, fighter, human or computer.
std::vector<std::vector<std::string>> member_rows(const Menus& m) {
    std::vector<std::vector<std::string>> out;
    for (const std::vector<std::string>& line : screen_rows(m))
        if (line.size() == 3 && line[0].size() == 1 && line[0][0] >= '1' && line[0][0] <= '4')
            out.push_back(line);
    return out;
}

// Each key line names the direction of the key it shows by default: player 2 starts on the right, so his
// first line (toward the opponent) is LEFT, not RIGHT.
TEST(ForgeFrontend, EachKeyLineNamesItsDefaultKeysDirection) {
    using Lines = std::vector<std::vector<std::string>>;
    const Lines player1 = {{"RIGHT", "D"}, {"LEFT", "A"}, {"DOWN", "S"},      {"UP", "W"},
                           {"PUNCH", "F"}, {"KICK", "G"}, {"JOYSTICK", "ON"}, {"PAUSE KEY", "F12"}};
    const Lines player2 = {{"LEFT", "LEFT"}, {"RIGHT", "RIGHT"}, {"DOWN", "DOWN"},  {"UP", "UP"},
                           {"PUNCH", "K"},   {"KICK", "L"},      {"JOYSTICK", "ON"}};
    Menus m(0);
    m.tick(3);
    m.presses(DOWN, 4);
    m.press(PUNCH); // options
    m.presses(DOWN, 3);
    m.press(PUNCH);
    Lines two_texts;
    for (const auto& line : screen_rows(m))
        if (line.size() == 2) two_texts.push_back(line);
    EXPECT_EQ(two_texts, player1);
    m.escape();
    m.press(DOWN);
    m.press(PUNCH);
    two_texts.clear();
    for (const auto& line : screen_rows(m))
        if (line.size() == 2) two_texts.push_back(line);
    EXPECT_EQ(two_texts, player2);
}

// The fighters with the longest names in the list texts.
std::pair<int, int> longest_names() {
    std::vector<std::pair<size_t, int>> by_length;
    for (int id = 1; id <= zvforge::FIGHTERS; ++id) by_length.push_back({name_of(id).size(), id});
    std::sort(by_length.rbegin(), by_length.rend());
    return {by_length[0].second, by_length[1].second};
}

} // namespace

// Each team's list shows that team's members, and the fight asked for is the one the lists show: a member
// byte holds the fighter and 32 for a person.
TEST(ForgeFrontend, EnduranceListsShowTheMembersEachTeamFights) {
    struct Case {
        const char* what;
        void (*edit)(Menus&); // from line 1 to START (line 9)
    } cases[] = {
        {"as the screen opens", [](Menus& m) { m.presses(DOWN, 8); }},
        {"team 2's first member changed",
         [](Menus& m) {
             m.presses(DOWN, 4);
             m.presses(RIGHT, 2); // fighter 2 -> 4
             m.press(KICK);       // a person
             m.presses(DOWN, 4);
         }},
        {"both second members",
         [](Menus& m) {
             m.press(DOWN);
             m.press(RIGHT); // team 1's second: fighter 1
             m.press(KICK);
             m.presses(DOWN, 4);
             m.presses(RIGHT, 3); // team 2's second: fighter 3, the computer
             m.presses(DOWN, 3);
         }},
        {"team 1's first member to the computer",
         [](Menus& m) {
             m.press(KICK);
             m.press(LEFT); // fighter 1 -> 11
             m.presses(DOWN, 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menus m(0);
        m.tick(5);
        m.presses(DOWN, 2);
        m.press(PUNCH);
        ASSERT_TRUE(m.shows("ENDURANCE"));
        c.edit(m);
        m.press(PUNCH);
        ASSERT_EQ(m.vm->mode, 3);
        const auto rows = member_rows(m);
        ASSERT_EQ(rows.size(), 8u);
        for (int team = 0; team < 2; ++team)
            for (int k = 0; k < 4; ++k) {
                const auto& row = rows[size_t(4 * team + k)];
                const int byte = int(uint32_t(team ? m.vm->p2 : m.vm->p1) >> (24 - 8 * k) & 0xFF);
                SCOPED_TRACE("team " + std::to_string(team + 1) + " member " + std::to_string(k + 1));
                EXPECT_EQ(row[0], std::to_string(k + 1));
                EXPECT_EQ(row[1], byte ? name_of(byte & 31) : "---");
                if (byte) {
                    EXPECT_EQ(row[2], byte & 32 ? "HUMAN" : "CPU");
                }
            }
        EXPECT_EQ(m.vm->errors, 0);
    }
}

// The next bout's names flank the VS, with the longest names of the cast and of the entrants.
TEST(ForgeFrontend, NextBoutNamesStayClearOfTheVs) {
    const auto [a, b] = longest_names();
    struct Case {
        int p1, p2;
        uint32_t who;
    } cases[] = {{a, b, 0x07060000}, {b, a, 0x08080000}, {a, b, 0x00080000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c.p1) + " vs " + name_of(c.p2));
        Menus m(1);
        m.vm->G[59] = whole(c.p1);
        m.vm->G[60] = whole(c.p2);
        m.vm->G[63] = int32_t(c.who);
        m.tick(SETTLE);
        expect_laid_out(m, "next bout");
        const auto boxes = text_boxes(m);
        auto find = [&](const std::string& s) {
            auto it =
                std::find_if(boxes.begin(), boxes.end(), [&](const TextBox& t) { return t.shown == s; });
            return it == boxes.end() ? TextBox{} : *it;
        };
        const TextBox vs = find("VS"), left = find(name_of(c.p1)), right = find(name_of(c.p2));
        ASSERT_FALSE(vs.shown.empty());
        ASSERT_FALSE(left.shown.empty());
        ASSERT_FALSE(right.shown.empty());
        EXPECT_LT(left.x1, vs.x0);
        EXPECT_GT(right.x0, vs.x1);
    }
}

// The team and tournament screens and the screens between and after their bouts, with the cursor on each
// line in turn: every text whole and on the screen, none over another.
TEST(ForgeFrontend, TeamAndTournamentScreensShowEveryTextWhole) {
    struct Case {
        const char* what;
        int entry;
        void (*open)(Menus&); // the title's presses, or the registers the game leaves for an entry
        int lines;            // the cursor goes down this many times
    } cases[] = {
        {"endurance", 0,
         [](Menus& m) {
             m.tick(5);
             m.presses(DOWN, 2);
             m.press(PUNCH);
         },
         9},
        {"tournament of eight", 0,
         [](Menus& m) {
             m.tick(5);
             m.presses(DOWN, 3);
             m.press(PUNCH);
         },
         10},
        {"tournament of four", 0,
         [](Menus& m) {
             m.tick(5);
             m.presses(DOWN, 3);
             m.press(PUNCH);
             m.press(PUNCH);
         },
         6},
        {"standings", 6,
         [](Menus& m) {
             const auto [a, b] = longest_names();
             m.vm->G[59] = a << 24 | b << 16 | a << 8 | b;
             m.vm->G[60] = b << 24 | a << 16 | b << 8 | a;
             m.vm->G[64] = int32_t(0x07060504u);
             m.vm->G[65] = int32_t(0x03020108u);
         },
         0},
        {"endurance result", 7,
         [](Menus& m) {
             m.vm->G[59] = whole(longest_names().first);
             m.vm->G[60] = whole(longest_names().second);
             m.vm->G[61] = whole(1);
         },
         0},
    };
    for (const Case& c : cases) {
        Menus m(c.entry);
        c.open(m);
        m.tick(SETTLE);
        expect_laid_out(m, c.what);
        for (int k = 0; k < c.lines; ++k) {
            m.press(DOWN);
            expect_laid_out(m, std::string(c.what) + " line " + std::to_string(k + 2));
        }
        EXPECT_EQ(m.vm->errors, 0) << c.what;
    }
}
