// The real zarvok in the DOS menus' headless test mode: the boot sequence, the title menu's picture with the
// barrel on each item, idle to the attract demonstration and back, quitting from the menu, and the
// developer's tournament and statistics states. The DOS demo data is used through a folder that links to
// it, with the title's pictures replaced by small ones whose colours say which piece is where.
#include "fixtures.h"
#include "formats.h"
#include "game_run.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#ifdef ZARVOK_BIN

namespace {

namespace fs = std::filesystem;
using gametest::Colour;
using gametest::have_xvfb;
using gametest::in_order;
using gametest::Outcome;
using gametest::Picture;
using gametest::run;
using zvforge::Bytes;
using zvforge::dos_picture;

// Palette entries of the fixture pictures and their colours.
enum : uint8_t {
    DOOR = 10,
    BAND = 20,
    INNER = 30,
    CLAMP = 40,
    PILLAR = 50,
    PLATE = 60,
    EMBLEM = 70,
    SILL = 80,
    QEL = 5
};
constexpr Colour RED = {255, 0, 0}, GREEN = {0, 255, 0}, BLUE = {0, 0, 255}, YELLOW = {255, 255, 0},
                 MAGENTA = {255, 0, 255}, CYAN = {0, 255, 255}, ORANGE = {255, 128, 0},
                 WHITE = {255, 255, 255}, BLACK = {0, 0, 0}, QEL_RGB = {200, 100, 40}, VIOLET = {128, 0, 255};

void fill(Bytes& px, int x, int y, int w, int h, uint8_t v) {
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c) px[size_t(r) * 320 + c] = v;
}

// The doors sheet with each piece in its own colour; the barrel with face i's label in entry 112 + i on a
// grey of the shade ramp; the publisher's picture in one colour.
struct TitleData {
    zvtest::TempDir dir;
    std::string root;
    TitleData() {
        const fs::path demo = shelltest::forge_dir() + "/dos";
        fs::path front;
        for (const auto& top : fs::directory_iterator(demo)) {
            const fs::path to = dir.path / top.path().filename();
            if (!top.is_directory()) {
                fs::create_symlink(top.path(), to);
                continue;
            }
            fs::create_directory(to);
            for (const auto& sub : fs::directory_iterator(top.path())) {
                std::string name = sub.path().filename().string();
                for (char& c : name) c = char(tolower(c));
                if (name == "front")
                    front = to / sub.path().filename();
                else
                    fs::create_directory_symlink(sub.path(), to / sub.path().filename());
            }
            if (front.empty()) front = to / "FRONT";
            fs::create_directory(front);
        }
        root = dir.str();
        zvforge::Palette pal{};
        const std::pair<uint8_t, Colour> cols[] = {{DOOR, RED},      {BAND, GREEN},     {INNER, BLUE},
                                                   {CLAMP, YELLOW},  {PILLAR, MAGENTA}, {PLATE, CYAN},
                                                   {EMBLEM, ORANGE}, {SILL, VIOLET},    {QEL, QEL_RGB}};
        for (const auto& [i, c] : cols) pal[i] = {c[0], c[1], c[2]};
        for (int i = 118; i <= 128; ++i) pal[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
        Bytes sheet(64000, 0);
        fill(sheet, 0, 0, 160, 100, DOOR);
        fill(sheet, 160, 0, 160, 44, BAND);
        fill(sheet, 160, 44, 80, 56, INNER);
        fill(sheet, 240, 44, 80, 56, CLAMP);
        fill(sheet, 0, 100, 48, 100, PILLAR);
        fill(sheet, 48, 100, 46, 56, SILL);
        fill(sheet, 96, 120, 220, 36, PLATE);
        fill(sheet, 112, 156, 176, 44, EMBLEM);
        write(front / "DOORS.CMP", dos_picture(320, 200, pal, sheet));
        Bytes barrel(112 * 128, 125);
        for (int face = 0; face < 8; ++face)
            for (int r = face * 16 + 4; r < face * 16 + 14; ++r)
                for (int c = 30; c < 82; ++c) barrel[size_t(r) * 112 + c] = uint8_t(112 + face);
        write(front / "BARREL.CMP", dos_picture(112, 128, pal, barrel));
        write(front / "QELCOPY.CMP", dos_picture(320, 200, pal, Bytes(64000, QEL)));
    }
    static void write(const fs::path& p, const Bytes& data) {
        const Bytes packed = zvforge::cmp_encode(data, true);
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()), packed.size());
    }
};

const TitleData& title_data() {
    static TitleData d;
    return d;
}

// The DOS menus run headless to a frame limit; env adds the state, the input script and other switches.
Outcome menus(const std::string& env, int frames, const std::string& shot) {
    return gametest::run_dos_menus(title_data().root, "ZV_NOVIDEO=1 " + env, frames, shot);
}

bool near(const Colour& a, const Colour& b, int tol = 2) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tol) return false;
    return true;
}

struct DosFeRun : ::testing::Test {
    zvtest::TempDir tmp;
    std::string shot = tmp.str() + "/shot.ppm";
    void SetUp() override {
        if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    }
    // A run that ends at its frame limit with the picture written.
    Picture shot_after(const std::string& env, int frames) {
        std::string out;
        Picture p = gametest::dos_menus_picture(title_data().root, "ZV_NOVIDEO=1 " + env, frames, shot, &out);
        EXPECT_EQ(p.w, 320) << out;
        return p;
    }
};

// The publisher's picture fades in over 43 frames to 252 / 256 of its colours, out over 22 frames to 3 / 256,
// then the title starts on a black screen.
TEST_F(DosFeRun, BootFadesThePublishersPictureInAndOut) {
    const Colour full = {196, 98, 39};
    const struct {
        int frames;
        Colour want;
    } cases[] = {{1, BLACK}, {43, full}, {44, QEL_RGB}, {65, {2, 1, 0}}, {67, BLACK}};
    for (const auto& c : cases) {
        Picture p = shot_after("", c.frames);
        if (p.w != 320) continue;
        for (auto [x, y] : {std::pair{0, 0}, {160, 100}, {319, 199}})
            EXPECT_TRUE(near(p.rgb(x, y), c.want)) << "frame " << c.frames << " at " << x << "," << y << ": "
                                                   << int(p.rgb(x, y)[0]) << " " << int(p.rgb(x, y)[1]);
    }
}

// At rest the title shows every piece where it belongs and the barrel's middle row lit on the chosen item,
// whatever way the barrel turned to reach it.
TEST_F(DosFeRun, TitleShowsItsFrameAndTheBarrelOnEachItem) {
    const std::string items[] = {"", "300:P1DOWN", "300:P1DOWN 310:P1DOWN",
                                 "300:P1DOWN 310:P1DOWN 320:P1DOWN", "300:P1UP"};
    for (int item = 0; item < 5; ++item) {
        Picture p = shot_after("ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='" + items[item] + "'", 450);
        if (p.w != 320) continue;
        const struct {
            int x, y;
            Colour c;
        } at[] = {{20, 150, RED},     {100, 20, GREEN},
                  {100, 50, BLUE},    {20, 60, YELLOW},
                  {70, 160, MAGENTA}, {250, 160, MAGENTA},
                  {60, 120, CYAN},    {100, 80, ORANGE},
                  {160, 164, WHITE},  {110, 164, {125, 125, 125}},
                  {130, 195, VIOLET}, {190, 195, VIOLET},
                  {280, 60, YELLOW}};
        for (const auto& a : at)
            EXPECT_EQ(p.rgb(a.x, a.y), a.c) << "item " << item << " at " << a.x << "," << a.y;
        // The labels of the faces above and below are dark: only the chosen entry is lit.
        EXPECT_EQ(p.rgb(160, 141), BLACK) << "item " << item;
    }
}

TEST_F(DosFeRun, QuitOnTheMenuEndsTheProgram) {
    for (const char* script : {"300:P1UP 400:P1PUNCH", "300:ESC 400:P1KICK"}) {
        Outcome r = menus(std::string("ZV_DOSFE_STATE=13 ZV_DOSFE_INPUT='") + script + "'", 2000, shot);
        EXPECT_EQ(r.rc, 0) << script << r.out;
        EXPECT_EQ(r.out.find("dosfe: frame"), std::string::npos) << script << r.out;
    }
}

// Left alone, the title hands over to the attract mode: a demonstration between computer players at level 7
// that ends after one round, then the menus again.
TEST_F(DosFeRun, IdleTitleStartsADemonstrationAndComesBack) {
    // The fight itself runs fast-forward. Before it the attract mode shows a fighter's information screen
    // (its description typed, then three seconds), so the frame limit leaves room for both.
    Outcome r = menus("ZV_AUTOTEST=1 ZV_SPEED=16 ZV_DOSFE_STATE=13", 1600, shot);
    EXPECT_EQ(r.rc, 0) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("dosfe: title idle -> demo \\(([0-9]+) ms\\)\n")))
        << r.out;
    const int ms = std::stoi(m[1]);
    EXPECT_GT(ms, 8382);
    EXPECT_LT(ms, 8382 + 20);
    ASSERT_TRUE(std::regex_search(r.out, m,
                                  std::regex("dos match: p1 1 p2 [1-8] arena [01] cpu 11 demo 1 hc -1 -1\n")))
        << r.out;
    // Back in the menus after one round, won by either side.
    const size_t back = in_order(r.out, {"dos match: p1 1", "state 4 round 1 wins "});
    ASSERT_NE(back, std::string::npos) << r.out;
    const std::string wins = r.out.substr(back + 21, 3);
    EXPECT_TRUE(wins == "1:0" || wins == "0:1") << r.out;
    EXPECT_NE(r.out.find("dosfe: frame 1600 -> ", back), std::string::npos) << r.out;
}

TEST_F(DosFeRun, SimulatedTournamentsRankTheirPlayers) {
    struct Case {
        const char* players;
        const char* result;
    } cases[] = {
        {"8", "tour: result \\[[0-7] [0-7]\\] \\[[0-7] [0-7]\\] \\[[0-7] [0-7]\\] \\[[0-7] [0-7]\\]\n"},
        {"4", "tour: result \\[[0-3] [0-3]\\] \\[[0-3] [0-3]\\] \\[-1 -1\\] \\[-1 -1\\]\n"}};
    for (const Case& c : cases) {
        Outcome r =
            menus(std::string("ZV_AUTOTEST=1 ZV_DOSFE_STATE=39 ZV_DOSFE_TOURN=") + c.players, 3, shot);
        EXPECT_EQ(r.rc, 0) << r.out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, std::regex(c.result))) << c.players << r.out;
        // Every place is a different player.
        std::string line = m[0];
        std::set<std::string> ids;
        std::regex num("-?[0-9]+");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), num); it != std::sregex_iterator();
             ++it)
            if (it->str() != "-1") ids.insert(it->str());
        EXPECT_EQ(ids.size(), size_t(std::stoi(c.players))) << line;
        EXPECT_NE(r.out.find("dosfe: frame 3 -> "), std::string::npos) << "then the title" << r.out;
    }
}

TEST_F(DosFeRun, StatisticsStateEndsTheProgram) {
    // The page types at once on punch and is left with Escape.
    Outcome r = menus("ZV_DOSFE_STATE=40 ZV_DOSFE_INPUT='3:P1PUNCH 60:ESC'", 300, shot);
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_EQ(r.out.find("dosfe: frame"), std::string::npos) << r.out;
}

} // namespace

#endif
