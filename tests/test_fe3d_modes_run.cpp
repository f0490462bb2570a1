// The endurance and tournament modes of the Vektra edition in the real game under xvfb-run, driven through
// its 3D menus with scripted presses: pictures of the menus (the screenshot run) and of the fights they
// start (ZV_FIGHT_SHOT), checked region by region.
#include "fixtures.h"
#include "game_run.h"
#include "shell_forge.h"

#include "fighter_body.h"
#include "present/fighter.h"
#include "ui/sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifdef ZARVOK_BIN

namespace {

using gametest::have_xvfb;
using gametest::Outcome;
using gametest::Picture;

const std::string& pac() {
    static const std::string p = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    return p;
}

// Scripted presses ("tick:P1DOWN ..."), eight menu ticks apart from tick 5.
std::string presses(const std::vector<const char*>& keys) {
    std::string script;
    int t = 5;
    for (const char* k : keys) {
        script += (script.empty() ? "" : " ") + std::to_string(t) + ":" + k;
        t += 8;
    }
    return script;
}

std::vector<const char*> operator+(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<const char*> times(int n, const char* key) {
    return std::vector<const char*>(size_t(n), key);
}

const std::string SCREEN = " xvfb-run -a -s '-screen 0 1280x1024x24' ";

// The menus restarted at an entry with registers preset ("index=hex,..."), played by the script for 160
// ticks and photographed; an empty picture when the run fails.
Picture menus_shot(int entry, const std::string& regs, const std::vector<const char*>& keys,
                   const std::string& path) {
    const Outcome r = gametest::run(
        "env ZV_AUTOTEST=1 SDL_AUDIODRIVER=dummy ZV_FE_TICKS=160 ZV_FE_ENTRY=" + std::to_string(entry) +
        " ZV_FE_G='" + regs + "' ZV_FE_INPUT='" + presses(keys) + "'" + SCREEN + ZARVOK_BIN " '" + pac() +
        "' --screen fe3d --screenshot '" + path + "'");
    EXPECT_EQ(r.rc, 0) << r.out;
    return gametest::read_ppm(path);
}

// The game from its title through the menus by the script to the first fight, photographed once its round
// has run 100 ticks; `out` gets what the run printed.
Picture fight_shot(const std::vector<const char*>& keys, const std::string& dir, std::string* out) {
    const std::string path = dir + "/fight.ppm";
    const Outcome r = gametest::run("env ZV_AUTOTEST=1 ZV_SPEED=4 SDL_AUDIODRIVER=dummy ZV_PREFDIR='" + dir +
                                    "' ZV_FIGHT_SHOT='" + path + "' ZV_FE_INPUT='" + presses(keys) + "'" +
                                    SCREEN + "timeout -k 10 90 " ZARVOK_BIN " '" + pac() + "'");
    *out = r.out;
    EXPECT_EQ(r.rc, 0) << r.out;
    return gametest::read_ppm(path);
}

// The menus' 640 x 480 area in the picture, and the place of a point of the screens' plane (thousandths of
// a unit, y up) in it: the plane lies two units before the eye, the view 0.6048 of that to the sides and
// 0.4142 up and down.
struct Area {
    double s, ox, oy;
    explicit Area(const Picture& p) {
        s = std::min(p.w / 640.0, p.h / 480.0);
        ox = (p.w - 640 * s) / 2, oy = (p.h - 480 * s) / 2;
    }
    int px(double x) const { return int(ox + s * (320 + x * 320 / 1209.5)); }
    int py(double y) const { return int(oy + s * (240 - y * 240 / 828.4)); }
};

// Pixels that differ between two pictures in a band of the screens' plane.
int differing(const Picture& a, const Picture& b, double x0, double x1, double y0, double y1) {
    const Area m(a);
    int n = 0;
    for (int y = m.py(y1); y < m.py(y0); ++y)
        for (int x = m.px(x0); x < m.px(x1); ++x) n += a.rgb(x, y) != b.rgb(x, y);
    return n;
}

// An overlay picture's pixels as the game converts them for an arena.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

std::vector<zv::SpritePixels>* g_seen = nullptr;
unsigned keep_upload(const zv::SpritePixels& p) {
    g_seen->push_back(p);
    return unsigned(g_seen->size());
}

std::map<std::string, Pixels> overlay_pictures(int arena, const std::vector<std::string>& names) {
    std::map<std::string, Pixels> out;
    std::vector<zv::SpritePixels> seen;
    g_seen = &seen;
    zv::g_sprite_upload = keep_upload;
    if (shelltest::open_edition(false)) {
        zv::Arena loaded;
        zv::LoadOpts o;
        o.pac = &zv::g_pac;
        zv::arena_load(&loaded, arena, o);
        zv::ui_load_edition(&zv::g_pac, loaded.pal, 0);
        for (const std::string& name : names) {
            const zv::Sprite* s = zv::ui_bout(name.c_str());
            if (!s || !s->tex) continue;
            const zv::SpritePixels& p = seen.at(s->tex - 1);
            Pixels& q = out[name];
            q.w = p.w, q.h = p.h;
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x) {
                    const uint8_t* c = &p.rgba[(size_t(y) * size_t(p.tw) + size_t(x)) * 4];
                    q.rgba.insert(q.rgba.end(), c, c + 4);
                }
        }
        zv::arena_free(&loaded);
        zv::ui_free();
    }
    shelltest::close_edition();
    zv::g_sprite_upload = nullptr;
    g_seen = nullptr;
    return out;
}

// The share of a picture's opaque pixels that the frame shows in their colours where the overlay draws it
// with its top left at (x, y) of the 640 x 480 overlay, at scale 2.
double shown_at(const Picture& frame, const Pixels& pic, float x, float y) {
    const Area m(frame);
    int opaque = 0, same = 0;
    for (int py = 0; py < pic.h; ++py)
        for (int px = 0; px < pic.w; ++px) {
            const uint8_t* c = &pic.rgba[(size_t(py) * size_t(pic.w) + size_t(px)) * 4];
            if (!c[3]) continue;
            ++opaque;
            const int wx = int(m.ox + m.s * (x + 2 * px + 1)), wy = int(m.oy + m.s * (y + 2 * py + 1));
            same += frame.rgb(wx, wy) == gametest::Colour{c[0], c[1], c[2]};
        }
    return opaque ? double(same) / opaque : 0;
}

// The overlay names each side: the character's plate at y 48 and who plays it at y 70.
void expect_sides(const Picture& frame, int arena, const std::string (&plate)[2],
                  const std::string (&tag)[2]) {
    const auto pics = overlay_pictures(arena, {plate[0], plate[1], tag[0], tag[1]});
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "left" : "right");
        const float x = i == 0 ? 16 : 496;
        ASSERT_TRUE(pics.count(plate[i]) && pics.count(tag[i]));
        EXPECT_GT(shown_at(frame, pics.at(plate[i]), x, 48), 0.95) << plate[i];
        EXPECT_GT(shown_at(frame, pics.at(tag[i]), x, 70), 0.95) << tag[i];
    }
}

const std::vector<const char*> ENDURANCE = {"P1DOWN", "P1DOWN", "P1PUNCH"};

} // namespace

// Each team's list shows that team: an edit of team 2 changes team 2's lines only (and one of team 1 team 1's
// only), the edited line reads as the member chosen that way from the start, and the fight is that member.
TEST(Fe3dModesRun, EnduranceFightsWhatTheTeamListsShow) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    // Each script ends on START, so no member line is lit. Team 2 starts with PICK2 (register 73), the
    // computer's.
    const auto base = menus_shot(0, "73=20000", ENDURANCE + times(8, "P1DOWN"), dir.str() + "/base.ppm");
    const auto team2_edit = ENDURANCE + times(4, "P1DOWN") +
                            std::vector<const char*>{"P1RIGHT", "P1RIGHT", "P1KICK"} +
                            times(4, "P1DOWN"); // team 2's first: fighter 4, a person
    const auto edit2 = menus_shot(0, "73=20000", team2_edit, dir.str() + "/edit2.ppm");
    const auto edit1 =
        menus_shot(0, "73=20000",
                   ENDURANCE + std::vector<const char*>{"P1RIGHT", "P1RIGHT", "P1KICK"} + times(8, "P1DOWN"),
                   dir.str() + "/edit1.ppm"); // team 1's first: fighter 3, the computer
    const auto chosen =
        menus_shot(0, "73=40000",
                   ENDURANCE + times(4, "P1DOWN") + std::vector<const char*>{"P1KICK"} + times(4, "P1DOWN"),
                   dir.str() + "/chosen.ppm"); // team 2 starts with fighter 4; a person
    for (const Picture* p : {&base, &edit2, &edit1, &chosen}) ASSERT_EQ(p->w, 1280);
    // The first member's line of team 1 (at height 400) and of team 2 (at -40), number to mark.
    auto team1 = [](const Picture& a, const Picture& b) { return differing(a, b, -660, 660, 364, 436); };
    auto team2 = [](const Picture& a, const Picture& b) { return differing(a, b, -660, 660, -76, -4); };
    EXPECT_GT(team2(base, edit2), 500) << "team 2's edit shows in team 2's list";
    EXPECT_EQ(team1(base, edit2), 0) << "and not in team 1's";
    EXPECT_GT(team1(base, edit1), 500) << "team 1's edit shows in team 1's list";
    EXPECT_EQ(team2(base, edit1), 0) << "and not in team 2's";
    EXPECT_EQ(team2(edit2, chosen), 0) << "the edited line reads as that member";

    // The fight: team 1's fighter 1 and a person (0x21) against team 2's fighter 4 and a person (0x24), in
    // fighter 4's arena, with each character's name over its side.
    std::string out;
    const Picture fight = fight_shot(team2_edit + std::vector<const char*>{"P1PUNCH"}, dir.str(), &out);
    EXPECT_NE(out.find("fe3d mode 3 p1 553648128 p2 603979776 "), std::string::npos) << out;
    ASSERT_GT(fight.w, 0) << out;
    const std::string plate[2] = {"pan_cr1", "pan_cr4"}, tag[2] = {"pan_cpu", "pan_cpu"};
    expect_sides(fight, 4, plate, tag);
}

// The next bout's announcement with the cast's two longest names: the VS (lit) stands between the names
// (plain), with room on both sides.
TEST(Fe3dModesRun, NextBoutNamesStayClearOfTheVs) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::vector<std::pair<size_t, int>> by_length;
    for (int id = 1; id <= 12; ++id) by_length.push_back({strlen(zvforge::LOOKS[size_t(id)].name), id});
    std::sort(by_length.rbegin(), by_length.rend());
    zvtest::TempDir dir;
    char regs[64];
    snprintf(regs, sizeof regs, "59=%x0000,60=%x0000,63=07060000", by_length[0].second, by_length[1].second);
    const Picture p = menus_shot(1, regs, {}, dir.str() + "/vs.ppm");
    ASSERT_EQ(p.w, 1280);
    const Area m(p);
    // The faces of the plain letters are light blue, those of the lit ones gold; the row of the names and
    // the VS at height 330, between the side panels.
    std::vector<int> plain, lit;
    for (int x = m.px(-660); x < m.px(660); ++x) {
        int np = 0, nl = 0;
        for (int y = m.py(370); y < m.py(290); ++y) {
            const auto [r, g, b] = p.rgb(x, y);
            np += b >= 200 && b - r >= 20 && g >= 150;
            nl += r >= 230 && g >= 150 && r - b >= 40;
        }
        if (np >= 2) plain.push_back(x);
        if (nl >= 2) lit.push_back(x);
    }
    ASSERT_FALSE(lit.empty());
    const int vs0 = lit.front(), vs1 = lit.back();
    int left = 0, right = 0, near = 0;
    for (int x : plain) {
        left += x < vs0;
        right += x > vs1;
        near += x >= vs0 - 8 && x <= vs1 + 8;
    }
    EXPECT_GT(left, 40) << "the first name, left of the VS";
    EXPECT_GT(right, 40) << "the second name, right of it";
    EXPECT_EQ(near, 0) << "no letter of a name under or next to the VS (" << vs0 << " to " << vs1 << ")";
}

// A tournament bout between entrant 2 (a person, fighter 2) and entrant 1 (the computer's, fighter 1): the
// person's entrant plays on the left, named on its plate by its entrant number; the computer's entrant is
// named by its character. The tags below say who plays each side, and in a test run that is the computer.
TEST(Fe3dModesRun, TournamentBoutOverlayNamesEachEntrant) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    std::string out;
    // Tournament; entrant 1 to the computer, entrant 2 to a person; up over the count to START.
    const Picture fight = fight_shot({"P1DOWN", "P1DOWN", "P1DOWN", "P1PUNCH", "P1DOWN", "P1KICK", "P1DOWN",
                                      "P1KICK", "P1UP", "P1UP", "P1UP", "P1PUNCH"},
                                     dir.str(), &out);
    EXPECT_NE(out.find("tournament: node 8: entrant 1 (f2 human) vs 0 (f1)\n"), std::string::npos) << out;
    ASSERT_GT(fight.w, 0) << out;
    const std::string plate[2] = {"pan_pl2", "pan_cr1"}, tag[2] = {"pan_cpu", "pan_cpu"};
    expect_sides(fight, 1, plate, tag);
}

#endif
