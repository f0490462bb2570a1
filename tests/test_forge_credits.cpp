// The demo's credits as the forge writes them: the script in the archive uses every line kind, names a clip
// the demo has and sounds of the credits bank, and its cards stand on the canvas; the font sheet and the
// program's letter tables agree on where each glyph is.
#include "assets/pac.h"
#include "assets/pixmap.h"
#include "content.h"
#include "fe3d/exe_data.h"
#include "fixtures.h"
#include "video_clips.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace zv;

namespace {

// Empty pieces between separators are kept, but nothing follows a trailing one: "a;;b" gives three
// pieces, "a;b;" only two. A card line with an empty last field would thus miss the count of four
// below.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);) out.push_back(part);
    return out;
}

TEST(ForgeCredits, TheScriptUsesEveryLineKindWithWhatTheDemoHas) {
    const std::string vektra = zvtest::demo_dir() + "/vektra";
    Pac pac;
    ASSERT_EQ(pac_open(&pac, (vektra + "/REVUR.PAC").c_str()), 1);
    size_t n = 0;
    const uint8_t* d = pac_get(&pac, "revur/credits.txt", &n);
    ASSERT_TRUE(d);
    // Built from the entry's length, so the script needs no terminating NUL in the archive.
    const std::string text(reinterpret_cast<const char*>(d), n);
    EXPECT_EQ(text, zvforge::credits_script());
    // The mode says how the next plain line is read: 1 a card, 2 a list line, 3 a clip name, 4 a
    // sound number. Cards need no keyword, so the script starts in mode 1.
    int cards = 0, headings = 0, list_lines = 0, clips = 0, sounds = 0, mode = 1;
    for (const std::string& l : split(text, '\n')) {
        if (l.empty() || l[0] == '#') continue;
        if (l == "List" || l == "Fmv" || l == "Sound") {
            // List mode lasts until the next Fmv or Sound keyword. Those two cover a single line
            // each and then fall back to cards, not to the list they interrupted.
            mode = l == "List" ? 2 : l == "Fmv" ? 3 : 4;
            continue;
        }
        SCOPED_TRACE(l);
        if (mode == 1) {
            const std::vector<std::string> f = split(l, ';');
            ASSERT_EQ(f.size(), 4u);
            // Both are offsets from the middle of a 640 x 480 canvas. With 20 pixels a letter, a
            // ten-letter line at x = -100 ends at 100, inside the right edge at 320.
            const int x = std::stoi(f[2]), y = std::stoi(f[3]);
            EXPECT_GE(x, -320);
            EXPECT_LT(x + 20 * int(f[1].size()), 320) << "the big line fits the canvas";
            // The card reaches from 50 rows above its y to 18 below it, so y may run from -190 to
            // 222.
            EXPECT_GE(240 + y - 50, 0);
            EXPECT_LE(240 + y + 18, 480);
            ++cards;
        } else if (mode == 2) {
            (l[0] == '>' ? headings : list_lines) += 1;
        } else if (mode == 3) {
            bool found = false;
            for (const zvforge::DemoClip& c : zvforge::demo_clips()) found |= l == c.name;
            EXPECT_TRUE(found) << "a clip the demo writes beside the archive";
            EXPECT_TRUE(std::filesystem::exists(vektra + "/video/" + l + ".kvp"));
            ++clips, mode = 1;
        } else {
            const int k = std::stoi(l);
            EXPECT_GE(k, 1);
            EXPECT_LE(k, 4) << "the credits bank has four sounds";
            ++sounds, mode = 1;
        }
    }
    // The checks in the loop hold trivially for a line kind that never turns up, so these counts
    // are what proves that each kind is used.
    EXPECT_GE(cards, 2);
    EXPECT_GE(headings, 2);
    EXPECT_GE(list_lines, 2);
    EXPECT_EQ(clips, 1);
    EXPECT_GE(sounds, 1);
    EXPECT_TRUE(pac_get(&pac, "revur/frontend/text.pix"));
    pac_close(&pac);
}

TEST(ForgeCredits, TheLetterTablesPointAtTheSheetsGlyphs) {
    const std::string vektra = zvtest::demo_dir() + "/vektra";
    Pac pac;
    ASSERT_EQ(pac_open(&pac, (vektra + "/REVUR.PAC").c_str()), 1);
    size_t n = 0;
    const uint8_t* d = pac_get(&pac, "revur/frontend/text.pix", &n);
    Pixmap sheet;
    ASSERT_EQ(pix_load_all(d, n, &sheet, 1), 1);
    pac_close(&pac);
    ExeData exe;
    ASSERT_EQ(exe_data_load(&exe, (vektra + "/REVUR.EXE").c_str()), 1);
    // Tells whether a column has a nonzero pixel in the given rows. Rows are stepped by row_bytes,
    // which need not equal the width, and the caller keeps the column inside the sheet.
    auto column_lit = [&](int col, int row0, int rows) {
        for (int r = row0; r < row0 + rows; ++r)
            if (sheet.pixels[size_t(r) * size_t(sheet.row_bytes) + size_t(col)]) return true;
        return false;
    };
    for (int c = 'A'; c <= 'Z'; ++c) {
        SCOPED_TRACE(char(c));
        // Entries are four bytes each and indexed by the raw character code, so big A (65) is at
        // offset 260. The small table lies 104 bytes, or 26 entries, further on: small A comes
        // right after big Z.
        const uint8_t* big = exe_ptr(&exe, EXE_FONT_TABLE + 4 * uint32_t(c), 4);
        const uint8_t* small = exe_ptr(&exe, EXE_FONT_TABLE + 104 + 4 * uint32_t(c), 4);
        ASSERT_TRUE(big && small);
        // Little-endian 16-bit values: a big letter has its start column and then its width, while
        // of a small one only the start is read, its cell being taken as 16 columns wide.
        const int bs = big[0] | big[1] << 8, bg = big[2] | big[3] << 8, ss = small[0] | small[1] << 8;
        ASSERT_LE(bs + bg, sheet.width);
        ASSERT_LE(ss + 16, sheet.width);
        bool big_ink = false, small_ink = false;
        for (int k = 0; k < bg; ++k) big_ink |= column_lit(bs + k, 19, 18);
        for (int k = 0; k < 16; ++k) small_ink |= column_lit(ss + k, 0, 16);
        EXPECT_TRUE(big_ink && small_ink) << "each letter's cell holds its glyph";
        if (c == 'I') {
            // The credits take I narrower, from three columns in: the glyph must lie there.
            for (int k = 0; k < 3; ++k) EXPECT_FALSE(column_lit(ss + k, 0, 16));
            for (int k = 11; k < 16; ++k) EXPECT_FALSE(column_lit(ss + k, 0, 16));
        }
    }
    // Digits are looked for at fixed places instead of through the tables: big ones every 24
    // columns from row 36, small ones every 16 from row 56. Big 9 thus starts at column 216.
    for (int digit = 0; digit < 10; ++digit) {
        bool big_ink = false, small_ink = false;
        for (int k = 0; k < 24; ++k) big_ink |= column_lit(24 * digit + k, 36, 18);
        for (int k = 0; k < 16; ++k) small_ink |= column_lit(16 * digit + k, 56, 16);
        EXPECT_TRUE(big_ink && small_ink) << digit;
    }
}

} // namespace
