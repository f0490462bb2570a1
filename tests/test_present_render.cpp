// The fight renderer in the real zarvok, headless under xvfb-run with Mesa: pictures are checked by regions
// and colours. The fighters are found by projecting their pelvis points through the camera of the same fight
// replayed here, and told apart from the scene by switching their textures and smooth shading off.
#include "assets/pac.h"
#include "game/config.h"
#include "game/keymap.h"
#include "game_run.h"
#include "match/match.h"
#include "match/step.h"
#include "present/fighter.h"
#include "present/scene.h"
#include "present/view_math.h"
#include "shell/settings.h"
#include "shell_forge.h"
#include "sprfx/sprfx.h"
#include "ui/overlay_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sys/wait.h>

#ifdef ZARVOK_BIN

using namespace zv;

namespace {

constexpr int W = 1280, H = 960;
constexpr int TICKS = 300;

using gametest::have_xvfb;
using gametest::Outcome;
using gametest::Picture;
using gametest::read_ppm;
using gametest::run;

const char* edition_path(bool dos) {
    return dos ? "/dos" : "/vektra/REVUR.PAC";
}

// A fight screenshot of fighters 3 and 5 after `ticks`, with the settings text (none: the defaults).
Picture shoot(bool dos, const std::string& settings, const std::string& dir,
              const std::string& extra_env = "", int ticks = TICKS, Outcome* out = nullptr) {
    std::string env = "ZV_AUTOTEST=1 " + extra_env;
    if (!settings.empty()) {
        std::ofstream(dir + "/options.cfg") << settings;
        env += " ZV_PREFDIR='" + dir + "'";
    }
    const std::string shot = dir + "/shot.ppm";
    std::remove(shot.c_str());
    Outcome r = run("env " + env + " xvfb-run -a -s '-screen 0 1280x960x24' " ZARVOK_BIN " '" +
                    shelltest::forge_dir() + edition_path(dos) + "' --p1 3 --p2 5 --screenshot '" + shot +
                    "' --ticks " + std::to_string(ticks));
    EXPECT_EQ(r.rc, 0) << r.out;
    if (out) *out = r;
    return read_ppm(shot);
}

// The same fight replayed in this process, as the screenshot run plays it: a joint of each fighter on the
// screen (the pelvis by default), and the arena's palette.
struct Pelvis {
    float x[2], y[2];
    Rgb pal[256];
};

Pelvis replay_pelvis(bool dos, int ticks, const int joint[2] = nullptr) {
    Pelvis p{};
    auto game = std::make_unique<Game>();
    Game& g = *game;
    EXPECT_TRUE(shelltest::open_edition(dos));
    g_cfg = Config{};
    if (dos) memcpy(g_keys, KEYS_DOS, sizeof g_keys);
    size_t n = 0;
    const uint8_t* a = pac_get(&g_pac, "revur/fighters/f0.ani", &n);
    EXPECT_TRUE(a && ani_load(a, n, &g_generic));
    cfg_apply_game(g);
    srand(1234);
    auto autotest =
        std::make_unique<zvtest::EnvVar>("ZV_AUTOTEST"); // both sides are CPU players in a test run
    begin_match(g, 3, 5, 5, 0, 1);
    for (int t = 0; t < ticks; ++t) fight_step(g, FightHooks{});
    autotest.reset();
    const FrameView v = fight_view(W, H, dos, false, true);
    float view[16];
    look_at_matrix(g.cam.eye, g.cam.cdir, view);
    for (int i = 0; i < 2; ++i) {
        float j[3], e[3];
        revur_joint(&g.revur, i, joint ? joint[i] : 7, j);
        for (int r = 0; r < 3; ++r)
            e[r] = view[r] * j[0] + view[4 + r] * j[1] + view[8 + r] * j[2] + view[12 + r];
        const float nx = v.znear * e[0] / v.right / -e[2], ny = v.znear * e[1] / v.top / -e[2];
        p.x[i] = float(v.vx) + (nx + 1) / 2 * float(v.vw);
        p.y[i] = float(H) - (float(v.vy) + (ny + 1) / 2 * float(v.vh));
    }
    memcpy(p.pal, g.assets->arena.pal, sizeof p.pal);
    sprfx_clear();
    for (Fighter& f : g.assets->fighter) fighter_free(&f);
    arena_free(&g.assets->arena);
    ani_free(&g_generic);
    g.revur = Revur{};
    g_cfg = Config{};
    shelltest::close_edition();
    return p;
}

int differing_near(const Picture& a, const Picture& b, float cx, float cy, int radius) {
    int n = 0;
    for (int y = std::max(0, int(cy) - radius); y < std::min(a.h, int(cy) + radius); ++y)
        for (int x = std::max(0, int(cx) - radius); x < std::min(a.w, int(cx) + radius); ++x)
            n += memcmp(a.at(x, y), b.at(x, y), 3) != 0;
    return n;
}

} // namespace

TEST(RenderShots, BothFightersDrawnWhereTheCameraSeesThem) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    for (bool dos : {false, true}) {
        SCOPED_TRACE(dos ? "dos" : "vektra");
        Outcome traced;
        const Picture textured = shoot(dos, "", dir.str(), "ZV_MATTRACE=1", TICKS, &traced);
        const Picture plain = shoot(dos, "detail1=0\ndetail2=0\ndetail3=0\ndetail4=0\n", dir.str());
        ASSERT_EQ(textured.w, W);
        ASSERT_EQ(plain.h, H);
        // Not blank: a lit, textured scene has many colours.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < textured.px.size(); i += 3)
            colours.insert(uint32_t(textured.px[i]) << 16 | uint32_t(textured.px[i + 1]) << 8 |
                           textured.px[i + 2]);
        EXPECT_GT(colours.size(), 200u);
        // The fighters' textures and smooth shading change the picture around each pelvis, and nowhere in
        // the picture's top rows, where only the background is.
        const Pelvis p = replay_pelvis(dos, TICKS);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(p.x[i] > 0 && p.x[i] < W && p.y[i] > 0 && p.y[i] < H) << p.x[i] << "," << p.y[i];
            EXPECT_GT(differing_near(textured, plain, p.x[i], p.y[i], 60), 200) << "fighter " << i + 1;
        }
        const int far_x = p.x[0] < W / 2 && p.x[1] < W / 2 ? W - 150 : 0;
        EXPECT_EQ(differing_near(textured, plain, float(far_x + 75), float(H - 40), 40), 0)
            << "only the fighters depend on their detail settings";
        EXPECT_NE(traced.out.find("part 0:"), std::string::npos) << traced.out;
        EXPECT_NE(traced.out.find("part 15:"), std::string::npos);
        EXPECT_EQ(traced.out.find("part 16:"), std::string::npos) << "a fighter draws at most 16 parts";
    }
}

TEST(RenderShots, TeleportingFightersStayHidden) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    const std::string plain = "detail1=0\ndetail2=0\ndetail3=0\ndetail4=0\n";
    // Early in a full-archive fight both fighters are still teleporting in: nothing of theirs is drawn, so
    // their detail settings change nothing. DOS fighters have no teleport and are there from the start.
    const Picture vektra = shoot(false, "", dir.str(), "", 5);
    const Picture vektra_plain = shoot(false, plain, dir.str(), "", 5);
    ASSERT_EQ(vektra.px.size(), vektra_plain.px.size());
    EXPECT_TRUE(vektra.px == vektra_plain.px);
    const Picture dos = shoot(true, "", dir.str(), "", 5);
    const Picture dos_plain = shoot(true, plain, dir.str(), "", 5);
    ASSERT_EQ(dos.px.size(), dos_plain.px.size());
    EXPECT_FALSE(dos.px == dos_plain.px);
}

TEST(RenderShots, DosWideScreenIsLetterboxed) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    const FrameView v = fight_view(W, H, true, true, false);
    const int top = H - v.vy - v.vh, bottom = H - v.vy; // band rows [top, bottom) from the top
    ASSERT_GT(top, 100);
    const Picture band = shoot(true, "wide_screen=1\nwide_fill=0\n", dir.str());
    ASSERT_EQ(band.w, W);
    auto black_rows = [](const Picture& p, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            bool all = true;
            for (int x = 0; x < p.w && all; ++x) all = p.black(x, y);
            n += all;
        }
        return n;
    };
    // The DOS overlay's panels and clock sit in the top bar, as on the DOS screen, but leave its first and
    // last two columns of the 320-wide screen empty; the bottom bar holds nothing during a round.
    const OverlaySpace o = overlay_space(W, H);
    const int edge = int(o.ox + 2 * 2 * o.sc);
    auto black_cols = [](const Picture& p, int x0, int x1, int y0, int y1) {
        bool all = true;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) all = all && p.black(x, y);
        return all;
    };
    EXPECT_TRUE(black_cols(band, 0, edge, 0, top));
    EXPECT_TRUE(black_cols(band, W - edge, W, 0, top));
    EXPECT_FALSE(black_cols(band, 0, edge, top, bottom));
    EXPECT_EQ(black_rows(band, bottom, H), H - bottom);
    EXPECT_EQ(black_rows(band, top, bottom), 0);
    // Filling the window keeps no bars; the full archive never has them.
    const Picture fill = shoot(true, "wide_screen=1\nwide_fill=1\n", dir.str());
    EXPECT_EQ(black_rows(fill, 0, H), 0);
    const Picture vektra = shoot(false, "wide_screen=1\nwide_fill=0\n", dir.str());
    EXPECT_EQ(black_rows(vektra, 0, H), 0);
}

TEST(RenderShots, FloorAndBackgroundDetail) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    const Picture full = shoot(false, "", dir.str(), "", 5);
    // Without the seventh detail the panorama is gone: the sky above the arena is black.
    const Picture no_bg = shoot(false, "detail7=0\n", dir.str(), "", 5);
    int black_full = 0, black_no_bg = 0;
    for (int x = 0; x < W; ++x) black_full += full.black(x, 5), black_no_bg += no_bg.black(x, 5);
    EXPECT_EQ(black_full, 0);
    EXPECT_GT(black_no_bg, W * 8 / 10); // the arena's posts may still reach up there
    // Without floor textures the floor is palette ramps: the lower picture changes.
    const Picture no_tex = shoot(false, "detail5=0\n", dir.str(), "", 5);
    EXPECT_GT(differing_near(full, no_tex, W / 2.0f, H - 60.0f, 50), 1000);
}

TEST(RenderShots, TextureDumpAtStartOnDosData) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    // A copy of the data: the export writes into the data folder.
    std::filesystem::copy(shelltest::forge_dir() + "/dos", dir.str() + "/dos",
                          std::filesystem::copy_options::recursive);
    const std::string cmd =
        "env ZV_AUTOTEST=1 ZV_TEXDUMP=1 xvfb-run -a -s '-screen 0 1280x960x24' " ZARVOK_BIN " '" + dir.str() +
        "/dos' --p1 3 --p2 5 --screenshot '" + dir.str() + "/s.ppm' --ticks 1";
    Outcome r = run(cmd);
    EXPECT_EQ(r.rc, 0) << r.out;
    const size_t at = r.out.find("textures exported: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_LT(at, r.out.find("state 0 round 1")) << "the export runs before the fight starts";
    EXPECT_NE(r.out.find("(" + dir.str() + "/dos/textures_dump/)\n"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.str() + "/dos/textures_dump/pic1.tga"));
}

TEST(RenderShots, ScreenshotFailureAndFrameRateOption) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string pac = shelltest::forge_dir() + "/vektra/REVUR.PAC";
    Outcome r = run("env ZV_AUTOTEST=1 xvfb-run -a -s '-screen 0 1280x960x24' " ZARVOK_BIN " '" + pac +
                    "' --screenshot /nonexistent/dir/s.ppm --ticks 1");
    EXPECT_EQ(r.rc, 1) << r.out;
    r = run("env ZV_AUTOTEST=1 xvfb-run -a -s '-screen 0 1280x960x24' " ZARVOK_BIN " '" + pac +
            "' --p1 3 --p2 5 --bench-frames 5");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("frames 5 at 1280x960: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" fps, "), std::string::npos) << r.out;
    // Topped up before every tick, the effects' pool stays nearly full (a few sprites end in each update).
    r = run("env ZV_AUTOTEST=1 ZV_SPRFILL=1 xvfb-run -a -s '-screen 0 1280x960x24' " ZARVOK_BIN " '" + pac +
            "' --p1 3 --p2 5 --bench-frames 5");
    const size_t at = r.out.find(" fps, ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const int live = atoi(r.out.c_str() + at + 6);
    EXPECT_GE(live, 200) << r.out;
    EXPECT_LE(live, SPR_MAX) << r.out;
}

TEST(RenderShots, HitsThrowSparksAtTheStruckPart) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    zvtest::TempDir dir;
    // The effect trace names the first hit spark: its tick, the fighter and the struck part.
    Outcome traced;
    shoot(false, "", dir.str(), "ZV_SPRTRACE=1", TICKS, &traced);
    int tick = -1, player = 0, part = 0;
    for (size_t at = 0; (at = traced.out.find("sprfx t", at)) != std::string::npos; ++at) {
        int id = 0;
        if (sscanf(traced.out.c_str() + at, "sprfx t%d P%d group %d id %d", &tick, &player, &part, &id) ==
                4 &&
            traced.out.compare(traced.out.find(" id ", at) + 4 + std::to_string(id).size(), 10,
                               " hit spark") == 0)
            break;
        tick = -1;
    }
    ASSERT_GT(tick, 0) << traced.out;
    ASSERT_TRUE(player == 1 || player == 2) << traced.out;
    // Where that part is on the screen just after the hit, and the sparks' own colours (white to red).
    int joints[2] = {7, 7};
    joints[player - 1] = part;
    const Pelvis at = replay_pelvis(false, tick + 2, joints);
    std::set<uint32_t> spark;
    for (int c = 1; c <= 4; ++c)
        spark.insert(uint32_t(at.pal[c].r) << 16 | uint32_t(at.pal[c].g) << 8 | at.pal[c].b);
    auto sparks_near = [&](const Picture& p) {
        const float cx = at.x[player - 1], cy = at.y[player - 1];
        int n = 0;
        for (int y = std::max(0, int(cy) - 60); y < std::min(p.h, int(cy) + 60); ++y)
            for (int x = std::max(0, int(cx) - 60); x < std::min(p.w, int(cx) + 60); ++x) {
                const uint8_t* c = p.at(x, y);
                n += spark.count(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]) != 0;
            }
        return n;
    };
    const Picture before = shoot(false, "", dir.str(), "", tick - 1);
    const Picture after = shoot(false, "", dir.str(), "", tick + 2);
    ASSERT_EQ(after.w, W);
    const int n_before = sparks_near(before), n_after = sparks_near(after);
    EXPECT_GT(n_after, 40) << "tick " << tick << " part " << part;
    EXPECT_GT(n_after, 3 * n_before) << n_before;
}

#endif
