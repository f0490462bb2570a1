// The tournament's screens by their decisions: what typed keys and passing time do to the registration
// list, which matches the bracket shows at each step, the ranking and its pages, and the immediate terminal.
#include "assets/pac.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/menus.h"
#include "dosfe/screens_next.h"
#include "dosfe/testmode.h"
#include "dosfe/tour_screens.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <memory>

#include <cstring>
#include <string>
#include <vector>

using namespace zv;

namespace {

// A terminal font whose cell n is filled with n + 1, so a cell on the page tells which character is there.
struct CodedFont {
    std::vector<uint8_t> sheet = std::vector<uint8_t>(320 * 24, 0);
    CodedFont() {
        for (int n = 0; n < 96; ++n)
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    sheet[size_t((n / 40) * 8 + j) * 320 + (n % 40) * 8 + i] = uint8_t(n + 1);
    }
};
const CodedFont FONT;
constexpr char CURSOR = 127;

// The character shown in a cell of a 320-wide page; 0 when the cell is untouched.
char cell_at(const std::vector<uint8_t>& page, int col, int row) {
    const uint8_t v = page[size_t(row * 8) * 320 + size_t(col * 8)];
    return v ? char(v - 1 + 32) : 0;
}

std::string row_text(const std::vector<uint8_t>& page, int row, int cols) {
    std::string s;
    for (int c = 0; c < cols; ++c) s += cell_at(page, c, row) ? cell_at(page, c, row) : '.';
    return s;
}

constexpr uint32_t HALF_S = 596377, TWO_S = 2 * PIT_HZ;

// Scan codes of the keys a test types.
int scan_of(char c) {
    for (int sc = 0; sc < KEYCHAR_COUNT; ++sc)
        if (KEYCHAR[sc] == c) return sc;
    return 0;
}

struct RegFixture : ::testing::Test {
    std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record for each test
    DosMenus& menus = *menus_owned;
    std::vector<uint8_t> page = std::vector<uint8_t>(320 * 80, 0);
    Registration r;
    uint32_t now = 1000;
    void SetUp() override {
        r.list = Term2{page.data(), 14, 9, 0, 0};
        r.font = FONT.sheet.data();
        reg_begin(menus, r, now);
    }
    void type(const std::string& s) {
        for (char c : s) ASSERT_EQ(reg_key(menus, r, scan_of(c), now), 0) << c;
    }
    void enter() { ASSERT_EQ(reg_key(menus, r, 28, now), 0); }
    // Lets time pass in 60 Hz frames until the screen ends (the count) or `limit` ticks have gone by.
    int run_for(uint32_t limit, std::vector<uint32_t>* joined = nullptr) {
        const uint32_t start = now;
        for (; now - start <= limit; now += 19879) {
            const int before = r.n;
            const int n = reg_tick(menus, r, now);
            if (joined && r.n != before) joined->push_back(now);
            if (n) return n;
        }
        return 0;
    }
};

TEST_F(RegFixture, BlankNameFillsUpWithComputerPlayersEveryHalfSecond) {
    const struct {
        std::vector<std::string> names;
        int count;
        std::vector<std::string> cpus;
    } cases[] = {
        {{"ANNA", "BO", "CY"}, 4, {"CPU 1"}},
        {{"A1", "B2", "C3", "D4", "E5"}, 8, {"CPU 1", "CPU 2", "CPU 3"}},
        {{}, 4, {"CPU 1", "CPU 2", "CPU 3", "CPU 4"}},
        {{"W", "X", "Y", "Z"}, 4, {}},
    };
    for (const auto& c : cases) {
        SetUp();
        for (const std::string& n : c.names) {
            type(n);
            enter();
        }
        const uint32_t blank = now;
        enter();
        std::vector<uint32_t> joined;
        EXPECT_EQ(run_for(20 * PIT_HZ, &joined), c.count);
        ASSERT_EQ(joined.size(), c.cpus.size());
        for (size_t i = 0; i < joined.size(); ++i) {
            const uint32_t since = joined[i] - (i ? joined[i - 1] : blank);
            EXPECT_GE(since, HALF_S);
            EXPECT_LT(since, HALF_S + 19879);
        }
        // The screen ends two seconds after the list is full.
        const uint32_t full = joined.empty() ? blank : joined.back();
        EXPECT_GE(now - full, TWO_S);
        EXPECT_LT(now - full, TWO_S + 19879);
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(menus.tournament.players[i].name, c.names[i]);
            EXPECT_EQ(menus.tournament.players[i].human, 1);
        }
        for (size_t i = 0; i < c.cpus.size(); ++i) {
            const TPlayer& p = menus.tournament.players[c.names.size() + i];
            EXPECT_EQ(std::string(p.name), c.cpus[i]);
            EXPECT_EQ(p.human, 0);
        }
        // Every entry is listed as "%d: %s", the computer players from the blank row on.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(row_text(page, i, 14).substr(0, 3 + strlen(menus.tournament.players[i].name)),
                      std::to_string(i + 1) + ": " + menus.tournament.players[i].name)
                << i;
    }
}

TEST_F(RegFixture, EighthNameEndsTheListTwoSecondsLater) {
    for (int i = 0; i < 8; ++i) {
        type(std::string(1, char('A' + i)));
        enter();
    }
    EXPECT_EQ(reg_key(menus, r, scan_of('Q'), now), 0); // typing is over
    const uint32_t full = now;
    EXPECT_EQ(run_for(3 * PIT_HZ), 8);
    EXPECT_GE(now - full, TWO_S);
    EXPECT_STREQ(menus.tournament.players[7].name, "H");
    EXPECT_EQ(row_text(page, 8, 14), "..............") << "no ninth row opens";
}

TEST_F(RegFixture, ComputerNumberingSkipsANameAlreadyTaken) {
    type("AB");
    enter();
    strcpy(menus.tournament.players[0].name,
           "CPU 2"); // a player registered under the second computer player's name
    enter();
    EXPECT_EQ(run_for(5 * PIT_HZ), 4);
    EXPECT_STREQ(menus.tournament.players[1].name, "CPU 1");
    EXPECT_STREQ(menus.tournament.players[2].name, "CPU 3");
    EXPECT_STREQ(menus.tournament.players[3].name, "CPU 4");
}

TEST_F(RegFixture, DeleteAndBackspaceEditTheName) {
    type("ABC");
    reg_key(menus, r, 14, now); // backspace
    EXPECT_STREQ(menus.tournament.players[0].name, "AB");
    EXPECT_EQ(row_text(page, 0, 8), std::string("1: AB") + CURSOR + " .");
    type("XYZWV");
    EXPECT_STREQ(menus.tournament.players[0].name, "ABXYZW") << "six characters at most";
    reg_key(menus, r, SC_DELETE, now);
    EXPECT_STREQ(menus.tournament.players[0].name, "");
    EXPECT_EQ(row_text(page, 0, 12), std::string("1: ") + CURSOR + "       .");
    type("Q");
    reg_key(menus, r, 14, now);
    reg_key(menus, r, 14, now); // nothing left to remove
    type("R");
    // Space, the function keys and other keys type nothing.
    for (int sc : {57, 59, 12, 200}) EXPECT_EQ(reg_key(menus, r, sc, now), 0);
    EXPECT_STREQ(menus.tournament.players[0].name, "R");
    enter();
    EXPECT_EQ(r.n, 1);
    EXPECT_EQ(row_text(page, 1, 4), std::string("2: ") + CURSOR);
    EXPECT_EQ(reg_key(menus, r, 1, now), 1) << "Escape cancels";
}

TEST_F(RegFixture, CursorBlinksAfterTheName) {
    type("AB");
    std::vector<char> seen;
    for (int i = 0; i < 4; ++i) {
        now += 159034;
        reg_tick(menus, r, now);
        seen.push_back(cell_at(page, 5, 0));
    }
    EXPECT_EQ(seen, (std::vector<char>{' ', CURSOR, ' ', CURSOR}));
}

TEST(DosFeTerm2, LinesBreakAndScrollInsideTheTextArea) {
    std::vector<uint8_t> page(320 * 40, 0);
    Term2 t{page.data(), 4, 2, 0, 0};
    t2_str(t, FONT.sheet.data(), "AB|CD|EF|GH");
    EXPECT_EQ(row_text(page, 0, 5), "CD...");
    EXPECT_EQ(row_text(page, 1, 5), "EF...");
    EXPECT_EQ(row_text(page, 2, 5), "GH...");
    EXPECT_EQ(t.row, 2);
    EXPECT_EQ(t.col, 2);
    t2_cell(t, FONT.sheet.data(), 95);
    EXPECT_EQ(cell_at(page, 2, 2), CURSOR);
}

TEST(DosFeTerm2, GlyphsStopAtColumn640) {
    std::vector<uint8_t> wide(700 * 8, 0);
    tglyphs(wide.data(), 700, FONT.sheet.data(), 628, 0, "ABC|");
    EXPECT_EQ(wide[628], 'A' - 31);
    EXPECT_EQ(wide[636], 'B' - 31);
    EXPECT_EQ(wide[639], 'B' - 31);
    for (int x = 640; x < 700; ++x) EXPECT_EQ(wide[size_t(x)], 0) << x;
    std::vector<uint8_t> row(320 * 8, 0);
    tglyphs(row.data(), 320, FONT.sheet.data(), 0, 0, "a{|");
    EXPECT_EQ(row[0], 'a' - 31);
    EXPECT_EQ(row[8], '{' - 31);
    EXPECT_EQ(row[16], 0) << "characters past 123 are not drawn";
}

// Plays a tournament with side 1 always winning and returns the shown matches before each match.
std::vector<std::vector<int>> shown_per_step(DosMenus& menus, int n) {
    srand(3);
    tour_setup(menus, n);
    menus.tournament.swapped = 0;
    std::vector<std::vector<int>> steps;
    for (int ia; (ia = tour_next_idx(menus)) >= 0;) {
        int out[4];
        const int k = tour_shown(menus, ia, out);
        steps.emplace_back(out, out + k);
        menus.tally.wins[0] = 2;
        menus.tally.wins[1] = 1;
        tour_report(menus, 0, ia);
    }
    return steps;
}

TEST(DosFeTourScreens, BracketShowsTheMatchesOfTheCurrentRound) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    const std::vector<int> r1 = {0, 1, 2, 3}, r2 = {4, 5, 6, 7}, r3 = {8, 9, 10, 11};
    EXPECT_EQ(shown_per_step(menus, 8),
              (std::vector<std::vector<int>>{r1, r1, r1, r1, r2, r2, r2, r2, r3, r3, r3, r3}));
    const std::vector<int> open = {6, 7}, all = {6, 7, 10, 11};
    EXPECT_EQ(shown_per_step(menus, 4), (std::vector<std::vector<int>>{open, open, all, all}));
    // Once everything is played the last round stays in view.
    int out[4];
    EXPECT_EQ(tour_shown(menus, -1, out), 4);
}

TEST(DosFeTourScreens, RankingReadsTheLastFourMatchesWinnerFirst) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    shown_per_step(menus, 8);
    int rank[8];
    ASSERT_EQ(tour_ranking(menus, rank), 8);
    const int want[8] = {menus.tournament.matches[11].w, menus.tournament.matches[11].l,
                         menus.tournament.matches[10].w, menus.tournament.matches[10].l,
                         menus.tournament.matches[9].w,  menus.tournament.matches[9].l,
                         menus.tournament.matches[8].w,  menus.tournament.matches[8].l};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rank[i], want[i]) << i;
    // The winner won all three rounds; the last lost all three.
    for (int r = 0; r < 3; ++r) {
        EXPECT_GT(menus.tournament.rounds[rank[0]][r].own, menus.tournament.rounds[rank[0]][r].oppw);
        EXPECT_LT(menus.tournament.rounds[rank[7]][r].own, menus.tournament.rounds[rank[7]][r].oppw);
    }
    shown_per_step(menus, 4);
    ASSERT_EQ(tour_ranking(menus, rank), 4);
    EXPECT_EQ(rank[0], menus.tournament.matches[11].w);
    EXPECT_EQ(rank[3], menus.tournament.matches[10].l);
    // Unplayed matches are left out.
    tour_setup(menus, 8);
    EXPECT_EQ(tour_ranking(menus, rank), 0);
}

TEST(DosFeTourScreens, RankingPagesChangeEvery240Frames) {
    const struct {
        int frame, places, first;
    } cases[] = {{0, 8, 0},   {239, 8, 0}, {240, 8, 4},  {479, 8, 4},
                 {480, 8, 0}, {240, 4, 0}, {1000, 4, 0}, {240, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(tour_page_first(c.frame, c.places), c.first) << c.frame << " " << c.places;
}

TEST(DosFeTourScreens, ANewTournamentDropsThePanorama) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    menus.tournament.panorama.assign(TPAN_W * TPAN_H, 7);
    menus.tournament.panorama_scroll = 250;
    tour_setup(menus, 4);
    EXPECT_TRUE(menus.tournament.panorama.empty());
    EXPECT_EQ(menus.tournament.panorama_scroll, -320);
}

int g_presented = 0;
void count_present(SDL_Window*, const uint8_t*) {
    ++g_presented;
}

// Without the bracket's or the ranking's picture the screen is skipped: nothing is shown, the tournament
// goes on.
TEST(DosFeTourScreens, MissingPicturesSkipTheirScreens) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    DosFeHost h; // no archive: every picture is missing
    h.present = count_present;
    dosfe_init(menus, h);
    menus.flow.quit = 0;
    g_presented = 0;
    shown_per_step(menus, 4);
    menus.tournament.next_match = 0;
    EXPECT_EQ(tour_bracket(menus), 0);
    EXPECT_TRUE(menus.tournament.panorama.empty());
    tour_result(menus);
    EXPECT_EQ(g_presented, 0);
    dosfe_init(menus, DosFeHost{});
}

// The bracket (after its scroll) and the ranking go on at a fresh punch or kick; a direction does nothing
// there, though its menu code shares bits with fire's. Run on the demo's DOS pictures in the menus' test
// mode; each ends at the frame of the input that ends it.
TEST(DosFeTourScreens, ADirectionLeavesNeitherTheBracketNorTheRanking) {
    const std::unique_ptr<DosMenus> menus_owned = std::make_unique<DosMenus>(); // a fresh record
    DosMenus& menus = *menus_owned;
    Pac pac{};
    ASSERT_EQ(pac_open_dir(&pac, (zvtest::demo_dir() + "/dos").c_str()), 1);
    DosFeHost h;
    h.pac = &pac;
    dosfe_init(menus, h);
    menus.test.on = 1;
    menus.test.frames = 2000;
    menus.test.shot = "/nonexistent-folder/shot.ppm";
    menus.flow.quit = 0;
    // Every direction of both players from frame `at` on, 10 frames apart, then `fire`: the frame of that.
    auto script = [&menus](int at, const char* fire) {
        std::string s;
        for (const char* d : {"P1UP", "P1DOWN", "P1LEFT", "P1RIGHT", "P2LEFT", "P2RIGHT"}) {
            s += std::to_string(at) + ":" + d + " ";
            at += 10;
        }
        menus.test.script = script_parse((s + std::to_string(at) + ":" + fire).c_str());
        menus.test.frame = 0;
        return at;
    };
    shown_per_step(menus, 4);
    menus.tournament.next_match = 3;
    int end = script(50, "P1PUNCH"); // the scroll takes the first 40 frames
    EXPECT_EQ(tour_bracket(menus), 0);
    EXPECT_EQ(menus.test.frame, end) << "the bracket";
    end = script(5, "P2KICK");
    tour_result(menus);
    EXPECT_EQ(menus.test.frame, end) << "the ranking";
    menus.test = TestMode{};
    dosfe_init(menus, DosFeHost{});
    pac_close(&pac);
    cmp_dos_bias = 0; // the DOS folder's bias stays with the folder's tests
}

} // namespace
