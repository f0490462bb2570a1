// The credits: the script reader's line kinds, name cards fading, list lines scrolling, sounds and clips,
// the keys that end them, the text drawn from the font sheet by the program's letter tables, the palette
// conversion, and the start on the demo data.
#include "clip_fixture.h"
#include "fe3d/fe_assets.h"
#include "game/state.h"
#include "match/clips.h"
#include "match/credits.h"
#include "match/exits.h"
#include "shell_forge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

using namespace zv;
using cliptest::clip_file;
using cliptest::ClipDirs;

namespace {

// A font sheet whose every pixel tells where it came from, never 0.
uint8_t sheet_px(int col, int row) {
    // Values run from 1 to 255, which leaves 0 for untouched canvas. One column changes the value
    // by 7 and one row by 13 (modulo 255), so a glyph copied from one pixel off is noticed.
    return uint8_t((col * 7 + row * 13) % 255 + 1);
}

// Rows are stored without padding. The size can be made smaller than the glyph layout to test the
// cut at the sheet's edges.
Pixmap test_sheet(int w = 640, int h = 72) {
    Pixmap p;
    p.type = 3;
    p.width = w;
    p.height = h;
    p.row_bytes = w;
    p.pixels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.pixels[size_t(y) * size_t(w) + size_t(x)] = sheet_px(x, y);
    return p;
}

// The letter tables as the program's data holds them: big letter c at column 30 (c - 'A'), width 22 (I: 14);
// small letter c at column 17 (c - 'A') + 1.
struct FontTables {
    ExeData exe;
    FontTables() {
        exe.base = EXE_FONT_TABLE;
        // The big table is indexed by the character code itself, so it needs 91 entries to reach
        // 'Z' (90): 364 bytes. The small table adds 26 entries of 4 bytes, and its 'A' sits at 104
        // + 4 * 65 = 364, right behind the big 'Z'.
        exe.size = 4 * 91 + 104;
        exe.data = std::make_unique<uint8_t[]>(exe.size);
        memset(exe.data.get(), 0, exe.size);
        // An entry is two 16-bit numbers, low byte first: the start column, then the width.
        // Columns need both bytes, as 'Z' starts at 30 * 25 = 750.
        auto put = [&](uint32_t va, int s, int g) {
            uint8_t* p = exe.data.get() + (va - exe.base);
            p[0] = uint8_t(s), p[1] = uint8_t(s >> 8), p[2] = uint8_t(g), p[3] = uint8_t(g >> 8);
        };
        for (int c = 'A'; c <= 'Z'; ++c) {
            put(EXE_FONT_TABLE + 4 * uint32_t(c), 30 * (c - 'A'), c == 'I' ? 14 : 22);
            put(EXE_FONT_TABLE + 104 + 4 * uint32_t(c), 17 * (c - 'A') + 1, 16);
        }
    }
};

class MatchCredits : public ::testing::Test {
  protected:
    std::unique_ptr<Game> game = std::make_unique<Game>();
    Game& g = *game;
    FontTables tables;
    void SetUp() override {
        g_fe_ok = 0;
        g_dos_fe = 0;
        g_exit = ExitLog{};
    }
    // Goes past credits_start and its conditions, straight to the reader with a made sheet and
    // made tables. The state is set here because video_key and the checks look at it.
    void begin(const std::string& script) {
        credits_begin(g, script.data(), script.size(), test_sheet(), &tables.exe);
        g.flow.state = ST_CREDITS;
    }
    // Steps until the phase changes or the credits end; the steps taken.
    int until_phase_changes(double dt, int limit = 1000) {
        // Also stops when the credits end, so a caller that cares must look at credits.on as well;
        // -1 means neither happened within limit.
        const int p = g.credits.phase;
        for (int k = 1; k <= limit; ++k) {
            credits_update(g, dt);
            if (!g.credits.on || g.credits.phase != p) return k;
        }
        return -1;
    }
    // canvas is the picture being drawn and shown the one put on screen; both are CR_W wide,
    // stored row by row. A test of cr_text alone looks at canvas.
    uint8_t canvas(int col, int row) const { return g.credits.canvas[size_t(row) * CR_W + size_t(col)]; }
    uint8_t shown(int col, int row) const { return g.credits.shown[size_t(row) * CR_W + size_t(col)]; }
};

TEST_F(MatchCredits, GlyphsLandWhereTheLetterTablesAndTheSheetPutThem) {
    struct Case {
        const char* text;
        int big;
        int glyph;            // which glyph of text is checked
        int src_col, src_row; // its top-left on the sheet
        int w, h;             // its size
        int pen;              // its column from the text's start
    };
    // Big letters come from row 19, big digits from row 36 at 24 columns each, small letters from
    // row 0 and small digits from row 56 at 16 each. Lower case finds the same glyph as upper
    // case. The pen column adds up the advances before the glyph: in "x-7" the x takes 22 and the
    // dash 12, so the 7 starts at 34.
    const Case cases[] = {
        {"B", 1, 0, 30, 19, 22, 18, 0},
        {"AB", 1, 1, 30, 19, 22, 18, 22},
        {"bI", 1, 1, 8 * 30 + 3, 19, 18, 18, 22},
        {"I7", 1, 1, 7 * 24, 36, 24, 18, 16},
        {"x-7", 1, 2, 7 * 24, 36, 24, 18, 22 + 12},
        {"C", 0, 0, 2 * 17 + 1, 0, 16, 16, 0},
        {"iC", 0, 1, 2 * 17 + 1, 0, 16, 16, 7},
        {"Ai", 0, 1, 8 * 17 + 1 + 3, 0, 8, 16, 16},
        {"3.9", 0, 2, 9 * 16, 56, 16, 16, 16 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        begin("");
        // Text positions count from the middle of the canvas, so the text starts at column 220,
        // row 190. Negative values show that the origin is not the corner.
        const int x = -100, y = -50;
        cr_text(g.credits, x, y, c.text, c.big);
        for (int r = 0; r < c.h; ++r)
            for (int k = 0; k < c.w; ++k)
                ASSERT_EQ(canvas(320 + x + c.pen + k, 240 + y + r), sheet_px(c.src_col + k, c.src_row + r))
                    << "row " << r << " column " << k;
    }
}

TEST_F(MatchCredits, TextIsCutAtTheCanvasAndTheSheetEdgesAndUnreadableEntriesAreSixteenWide) {
    begin("");
    cr_text(g.credits, -330, 235, "B", 1); // from column -10, rows 475..492
    // The ten columns left of the canvas are dropped, not shifted: canvas column 0 holds the
    // glyph's column 10.
    EXPECT_EQ(canvas(0, 475), sheet_px(30 + 10, 19));
    // The last column of the B (21) on the last canvas row, which is the glyph's row 4, so 19 + 4
    // = 23 on the sheet.
    EXPECT_EQ(canvas(11, 479), sheet_px(30 + 21, 23));
    EXPECT_EQ(canvas(12, 475), 0) << "past the glyph's 22 columns";

    Credits& cr = g.credits;
    // Without program data each entry falls back to start 0 and width 16.
    cr_font_tables(cr, nullptr);
    EXPECT_EQ(cr.font_s[0][0], 0);
    EXPECT_EQ(cr.font_g[0][0], 16);
    EXPECT_EQ(cr.font_g[1][25], 16);
    ExeData half;
    // This piece holds just the big entries 'N' to 'Z': 13 * 4 = 52 bytes from offset 312 end at
    // 364, where the small table begins. Both neighbours must therefore fall back.
    half.base = EXE_FONT_TABLE + 4 * 'N';
    half.size = 13 * 4;
    half.data = std::make_unique<uint8_t[]>(half.size);
    memset(half.data.get(), 9, half.size);
    cr_font_tables(cr, &half);
    EXPECT_EQ(cr.font_g[0]['M' - 'A'], 16) << "before the data";
    EXPECT_EQ(cr.font_g[0]['N' - 'A'], 0x0909);
    EXPECT_EQ(cr.font_g[1][0], 16) << "the small table lies past this data";

    // A sheet narrower and shorter than the glyphs it is asked for.
    credits_begin(g, "", 0, test_sheet(40, 20), &tables.exe);
    cr_text(g.credits, 0, 0, "B9", 1);
    // Of the B, which starts at column 30 and row 19, this sheet has ten columns and one row. The
    // 9 would come from row 36, wholly below the sheet.
    EXPECT_EQ(canvas(320 + 9, 240), sheet_px(39, 19));
    EXPECT_EQ(canvas(320 + 10, 240), 0) << "past the sheet's width";
    EXPECT_EQ(canvas(320, 241), 0) << "past the sheet's height";
}

TEST_F(MatchCredits, TheReaderSplitsLinesAtEitherLineEndAndKeeps255Characters) {
    const std::string long_line(300, 'q');
    // The script mixes CR LF, a lone CR and a lone LF, and its last line has no line end at all.
    const std::string script = "ab\r\ncd\rlast" + std::string("\n") + long_line + "\nz";
    begin(script);
    Credits& cr = g.credits;
    std::vector<std::string> lines;
    while (cr_next_line(cr)) lines.push_back(cr.line);
    // The 45 characters cut from the long line do not come back as a line of their own, and the
    // unfinished "z" is still returned.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "ab");
    EXPECT_EQ(lines[1], "") << "CR LF is two line ends";
    EXPECT_EQ(lines[2], "cd");
    EXPECT_EQ(lines[3], "last");
    EXPECT_EQ(lines[4], long_line.substr(0, 255));
    EXPECT_EQ(lines[5], "z");
}

TEST_F(MatchCredits, EachLineKindDoesItsPart) {
    struct Case {
        const char* script;
        int on, phase, mode;
        int x, lim, hd;
        const char* line;
    };
    // x is minus half the text's width, which centres the line. Small "Ai1." is 16 + 7 + 16 + 8 =
    // 47 wide, giving -23. For a heading the '>' turns into a space 24 wide, which adds the 12 to
    // the half width: "AI1." in big letters is 74 wide, so x is -37 - 12.
    const Case cases[] = {
        // A name card needs four fields.
        {"ONE;TWO;10\n", 0, CR_PARSE, 1, 0, 0, 0, "ONE;TWO;10"},
        {"ONE;TWO;10\n# ONE;TWO;3;4\n\nA;B;3;4\n", 1, CR_TEAM, 1, 0, 0, 0, "A;B;3;4"},
        {"list\nAi1.\n", 1, CR_SCROLL, 2, -23, 16, 0, "Ai1."},
        {"LIST\n>AI1.\n", 1, CR_SCROLL, 2, -37 - 12, 18, 1, " AI1."},
        {"List\n>\n", 1, CR_SCROLL, 2, -12, 18, 1, " "},
        {"Sound\n3\nList\nx\n", 1, CR_SCROLL, 2, -8, 16, 0, "x"},
        {"fmv\nnowhere\n", 1, CR_PARSE, 1, 0, 0, 0, "nowhere"},
        {"Fmv\nList\n", 0, CR_PARSE, 2, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        g_exit = ExitLog{};
        begin(c.script);
        // One update is enough: the reader goes through keywords, comments, blank lines and short
        // cards until something has to be shown or waited for, or the script ends.
        credits_update(g, 0.01);
        const Credits& cr = g.credits;
        EXPECT_EQ(cr.on, c.on);
        if (!c.on) {
            // The remaining fields of such a case are not checked.
            EXPECT_EQ(g_exit.fe_entry, 2) << "the menus take over after the credits";
            continue;
        }
        EXPECT_EQ(cr.phase, c.phase);
        EXPECT_EQ(cr.mode, c.mode);
        EXPECT_STREQ(cr.line, c.line);
        if (c.phase == CR_SCROLL) {
            EXPECT_EQ(cr.x, c.x);
            EXPECT_EQ(cr.lim, c.lim);
            EXPECT_EQ(cr.hd, c.hd);
        }
    }
}

TEST_F(MatchCredits, ASoundLineReturnsTheReaderToNameCardsEvenInAList) {
    begin("List\nfirst\nSound\n2\nA;B;0;0\n");
    credits_update(g, 0.01);
    ASSERT_EQ(g.credits.phase, CR_SCROLL);
    // Steps of 0.06 s match the scroll rate, so "first" runs out of rows and the reader is back at
    // the line after it.
    ASSERT_GT(until_phase_changes(0.06), 0);
    ASSERT_EQ(g.credits.phase, CR_PARSE);
    // This one update reads the sound keyword, its number and the following line. Still in list
    // mode, that line would have started to scroll.
    credits_update(g, 0.01);
    EXPECT_EQ(g.credits.mode, 1);
    EXPECT_EQ(g.credits.phase, CR_TEAM) << "read as a name card, not as a list line";
}

TEST_F(MatchCredits, ANameCardFadesInHoldsFadesAndClears) {
    begin("A;B;-20;40\n");
    // No time passes, so the card is drawn but still black. It shows that drawing and fading are
    // separate: the pictures are full while bright is 0.
    credits_update(g, 0);
    ASSERT_EQ(g.credits.phase, CR_TEAM);
    EXPECT_EQ(shown(300, 280), sheet_px(30, 19)) << "the big line at (x, y)";
    EXPECT_EQ(shown(300, 230), sheet_px(1, 0)) << "the small line 50 rows above it";
    EXPECT_EQ(g.credits.bright, 0);
    struct Step {
        double t;
        double bright;
    };
    // The times count from the card's start. It brightens over 1.28 s toward 252/256, so 0.64 s
    // gives half of that; it then holds at 1 until 2.78 s and dims over 0.38 s. The dimming takes
    // off just 0.282, so at 2.97 s, halfway, bright is about 0.859.
    const Step steps[] = {{0.64, 0.5 * 252 / 256},
                          {1.27, 1.27 / 1.28 * 252 / 256},
                          {1.3, 1},
                          {2.7, 1},
                          {2.97, 1 - 0.5 * 0.2823529411764706},
                          {3.15, 1 - 0.37 / 0.38 * 0.2823529411764706}};
    double t = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        const uint32_t dirty = g.credits.dirty;
        credits_update(g, s.t - t);
        t = s.t;
        EXPECT_NEAR(g.credits.bright, s.bright, 1e-6);
        EXPECT_EQ(g.credits.phase, CR_TEAM);
        EXPECT_NE(g.credits.dirty, dirty) << "every step is shown again";
    }
    // This brings the time to 3.17 s, past the end at 2.78 + 0.38 = 3.16. Brightness goes back to
    // 1 along with the clearing, so what follows is not dimmed.
    credits_update(g, 0.02);
    EXPECT_EQ(g.credits.phase, CR_PARSE);
    EXPECT_EQ(g.credits.bright, 1);
    EXPECT_EQ(shown(300, 280), 0);
    EXPECT_EQ(canvas(300, 280), 0);
}

TEST_F(MatchCredits, ListLinesScrollThreeRowsEvery60msAndLeaveTheirHeightBehind) {
    begin("List\nB\n>B\nC\n");
    credits_update(g, 0);
    ASSERT_EQ(g.credits.phase, CR_SCROLL);
    EXPECT_EQ(g.credits.steps, 0);
    // The update before only read the line. Even with no time passed this one makes a step, and
    // the 60 ms are counted from there: 59 ms are too few, 61 enough.
    credits_update(g, 0);
    EXPECT_EQ(g.credits.steps, 1) << "the first step is at once";
    EXPECT_EQ(g.credits.st, 3);
    credits_update(g, 0.059);
    EXPECT_EQ(g.credits.steps, 1);
    credits_update(g, 0.002);
    EXPECT_EQ(g.credits.steps, 2);
    // Where the line's top row stands in the shown picture.
    auto top_row = [&](int col, uint8_t want) {
        for (int r = 0; r < CR_H; ++r)
            if (shown(col, r) == want) return r;
        return -1;
    };
    const int col = 320 - 8; // the small B's first column: x = -8
    const uint8_t b_top = sheet_px(17 + 1, 0);
    while (g.credits.phase == CR_SCROLL) credits_update(g, 0.06);
    // A line scrolls until its rows exceed its limit: five steps give 15, not past 16, and the
    // sixth gives 18.
    EXPECT_EQ(g.credits.steps, 6) << "3, 6, .. 18 rows: past 16";
    EXPECT_EQ(top_row(col, b_top), 480 - 15);
    credits_update(g, 0.01);
    ASSERT_EQ(g.credits.phase, CR_SCROLL);
    EXPECT_EQ(g.credits.hd, 1);
    while (g.credits.phase == CR_SCROLL) credits_update(g, 0.06);
    // steps runs on from line to line. The heading's limit is 18, which six steps only reach, so
    // it takes a seventh and moves the picture 21 rows.
    EXPECT_EQ(g.credits.steps, 6 + 7) << "a heading scrolls past 18 rows";
    EXPECT_EQ(top_row(col, b_top), 480 - 15 - 21);
    // A long step ends at the line's end; the next line is read at the next step.
    credits_update(g, 0.01);
    ASSERT_EQ(g.credits.phase, CR_SCROLL);
    // One second would be worth 16 steps, but the line stops after its six and the rest is not
    // carried into the next line.
    credits_update(g, 1.0);
    EXPECT_EQ(g.credits.steps, 6 + 7 + 6);
    EXPECT_EQ(g.credits.phase, CR_PARSE);
    EXPECT_EQ(top_row(col, b_top), 480 - 15 - 21 - 18);
}

TEST_F(MatchCredits, EscapeOrSpaceEndsTheCreditsInEveryPhaseButAClip) {
    struct Case {
        const char* script;
        int phase;
    };
    // Both scripts have a second entry, so the credits cannot be ending for want of lines.
    const Case cases[] = {{"A;B;0;0\nC;D;0;0\n", CR_TEAM}, {"List\none\ntwo\n", CR_SCROLL}};
    for (const Case& c : cases) {
        for (int key : {CR_KEY_ESCAPE, CR_KEY_SPACE}) {
            SCOPED_TRACE(c.script);
            g_exit = ExitLog{};
            begin(c.script);
            credits_update(g, 0);
            ASSERT_EQ(g.credits.phase, c.phase);
            // A key the credits do not use is reported as not taken; the return value tells the
            // caller which it was.
            EXPECT_EQ(credits_key(g, 'q'), 0);
            EXPECT_EQ(credits_key(g, key), 1);
            credits_update(g, 0.01);
            EXPECT_EQ(g.credits.on, 0);
            EXPECT_EQ(g_exit.fe_entry, 2);
        }
    }
}

TEST_F(MatchCredits, EscapeInACreditsClipEndsTheCreditsAndSpaceOnlyTheClip) {
    ClipDirs dirs;
    // The clip must be found, or the reader would skip the line and go on without leaving
    // ST_CREDITS.
    dirs.put(0, "thanks", clip_file(16, 16, {0, 500}));
    struct Case {
        int key;
        int on, state;
    };
    // The -1 is a filler: after Escape the menus take over and the state is not compared.
    const Case cases[] = {{VK_ESCAPE, 0, -1}, {' ', 1, ST_CREDITS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        g_exit = ExitLog{};
        begin("Fmv\nthanks   \nA;B;0;0\n");
        credits_update(g, 0);
        ASSERT_EQ(g.flow.state, ST_VIDEO);
        EXPECT_EQ(g.credits.phase, CR_CLIP);
        EXPECT_EQ(g.clips.vid_keep_music, 1) << "the credits music plays on";
        EXPECT_STREQ(g.clips.vq[0], "thanks") << "trailing spaces are not part of the name";
        video_update(g, 0.1);
        credits_update(g, 0.1);
        EXPECT_EQ(g.credits.phase, CR_CLIP) << "the reader waits for the clip";
        // While the clip plays, keys go to video_key, so that is where Escape has to end both the
        // clip and the credits behind it.
        video_key(g, c.key);
        EXPECT_EQ(g.clips.vid_keep_music, 0);
        EXPECT_EQ(g.credits.on, c.on);
        if (c.on) {
            EXPECT_EQ(g.flow.state, c.state);
            credits_update(g, 0.01);
            EXPECT_EQ(g.credits.phase, CR_TEAM) << "the next line is read";
        } else {
            EXPECT_EQ(g_exit.fe_entry, 2);
        }
    }
}

TEST_F(MatchCredits, TheCanvasIsShownThroughThePaletteAtTheBrightness) {
    Rgb pal[256] = {};
    pal[7] = {200, 100, 51};
    pal[9] = {255, 255, 255};
    struct Case {
        float bright;
        Rgb want7, want9;
    };
    // The brightness is first cut to 256ths and the products are cut again. For 0.3 that is
    // 76/256, so 200 becomes 59 and not 60, and 255 becomes 75 and not 76.
    const Case cases[] = {{1, {200, 100, 51}, {255, 255, 255}},
                          {0.5f, {100, 50, 25}, {127, 127, 127}},
                          {0.3f, {59, 29, 15}, {75, 75, 75}},
                          {0, {0, 0, 0}, {0, 0, 0}}};
    begin("");
    // The first and the last pixel are used, so a conversion that stops short or is shifted shows
    // up.
    g.credits.shown[0] = 7;
    g.credits.shown[size_t(CR_W) * CR_H - 1] = 9;
    // Filled with 1 so that the 0 expected from the untouched second pixel proves it was written.
    std::vector<uint8_t> rgb(size_t(CR_W) * CR_H * 3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bright);
        g.credits.bright = c.bright;
        credits_rgb(g.credits, pal, rgb.data());
        EXPECT_EQ(rgb[0], c.want7.r);
        EXPECT_EQ(rgb[1], c.want7.g);
        EXPECT_EQ(rgb[2], c.want7.b);
        EXPECT_EQ(rgb[3], 0) << "index 0 is the palette's black";
        EXPECT_EQ(rgb[rgb.size() - 3], c.want9.r);
    }
}

TEST_F(MatchCredits, TheCreditsStartOnTheDemoDataOrGoStraightToTheMenus) {
    const std::string vektra = zvtest::demo_dir() + "/vektra";
    ASSERT_TRUE(shelltest::open_edition(false));
    FeAssets fe;
    ASSERT_EQ(exe_data_load(&fe.exe, (vektra + "/REVUR.EXE").c_str()), 1);
    struct Case {
        int fe_ok;
        bool fe_loaded;
        const char* env;
        int on;
    };
    // Just the first case meets all the conditions; each of the others breaks one of them.
    const Case cases[] = {{1, true, nullptr, 1},
                          {0, true, nullptr, 0},
                          {1, false, nullptr, 0},
                          {1, true, "ZV_NOVIDEO", 0},
                          {1, true, "ZV_AUTOTEST", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fe_ok << c.fe_loaded << (c.env ? c.env : ""));
        g_exit = ExitLog{};
        // Clears what the case before left behind, so the state and the menu assets have to be set
        // again after it.
        g = Game{};
        g.flow.state = ST_REVUR;
        g_fe_ok = c.fe_ok;
        g.vm.fe = c.fe_loaded ? &fe : nullptr;
        auto set = c.env ? std::make_unique<zvtest::EnvVar>(c.env) : nullptr;
        credits_start(g);
        // The case's value is meant for credits_start alone; the rest of the run goes on with 0,
        // as in SetUp.
        g_fe_ok = 0;
        EXPECT_EQ(g_exit.credits, 1);
        EXPECT_EQ(g.credits.on, c.on);
        if (!c.on) {
            EXPECT_EQ(g_exit.fe_entry, 2);
            continue;
        }
        EXPECT_EQ(g.flow.state, ST_CREDITS);
        EXPECT_EQ(g.match.bank0_front, 0) << "bank 0 holds the credits' sounds";
        EXPECT_EQ(g.credits.font.width, 640);
        EXPECT_GE(g.credits.font.height, 72);
        // The made tables say 22 here, so 20 shows that the numbers came from the loaded program.
        EXPECT_EQ(g.credits.font_g[0][0], 20) << "the demo program's big letters";
        EXPECT_EQ(g.credits.font_s[1][2], 32);
        // The demo script runs to its end, its clip skipped (no folder has it here).
        int steps = 0;
        // The limit allows 5000 * 0.05 = 250 s of credits and keeps a reader that hangs from
        // blocking the test. Should a clip start after all, the space skips it, as the reader
        // would otherwise wait.
        while (g.credits.on && steps < 5000) {
            credits_update(g, 0.05);
            if (g.flow.state == ST_VIDEO) video_key(g, ' ');
            ++steps;
        }
        EXPECT_EQ(g.credits.on, 0);
        EXPECT_EQ(g_exit.fe_entry, 2);
    }
    shelltest::close_edition();
}

} // namespace
