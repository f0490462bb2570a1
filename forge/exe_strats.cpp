// The demo menus' strats: the names every source text shares (strat numbers, object types, registers,
// field offsets), the screen families' texts, and the string pool made from the demo content.
#include "exe_strats.h"
#include "arena_look.h"
#include "exe_image.h"
#include "exe_types.h"
#include "fighter_body.h"
#include "key_names.h"

#include <cctype>
#include <cstdio>

namespace zvforge {

namespace {

// Registers and fields the screens share. Each name is one operand of the assembler (.equ).
const char* const SHARED_NAMES = R"(
; strats
.equ S_ROOT, 0
.equ S_GLYPH, 1
.equ S_TEXT, 2
.equ S_CURSOR, 3
.equ S_PFIGHTER, 4
.equ S_SPIN, 5
.equ S_ORBIT, 6
.equ S_SCREEN, 7
.equ S_TITLE, 10
.equ S_ARCADE, 11
.equ S_VERSUS, 12
.equ S_ARENA, 13
.equ S_ENDURANCE, 14
.equ S_TOURNEY, 15
.equ S_OPTIONS, 16
.equ S_OPT_GAME, 17
.equ S_OPT_DETAIL, 18
.equ S_OPT_SOUND, 19
.equ S_OPT_KEYS, 20
.equ S_SCORES, 21
.equ S_NAME, 22
.equ S_TOURVS, 23
.equ S_STANDINGS, 24
.equ S_ENDRESULT, 25
.equ S_OPT_KEYS2, 26
.equ S_POOL, 92

; sounds of the front-end bank
.equ SND_MOVE, 1
.equ SND_PICK, 2
.equ SND_BACK, 3
.equ SND_WHOOSH, 4
.equ SND_SLAM, 5
.equ SND_TITLE, 6
.equ SND_CHOOSE, 7
.equ SND_CHIME, 8

; input codes the key triggers leave in KEY and KEY2
.equ K_UP, 1
.equ K_DOWN, 2
.equ K_LEFT, 3
.equ K_RIGHT, 4
.equ K_PUNCH, 5
.equ K_KICK, 6
.equ K_ESC, 7

; the menus' own registers
.equ NEXT, G[70]      ; the screen the director starts next (a strat number), 0 none
.equ HL, G[71]        ; the highlighted line of the screen: texts with this id are lit
.equ PICK1, G[72]     ; the fighters chosen last, kept across visits
.equ PICK2, G[73]
.equ ARENA, G[74]     ; the versus arena chosen last
.equ HC1, G[75]       ; versus handicaps 1 to 8
.equ HC2, G[76]
.equ PANEL1, G[77]    ; the fighter standing in the left panel (world 2), 0 none
.equ PANEL2, G[78]    ; and in the right panel (world 1)
.equ SELMODE, G[79]   ; 0 a new game, 1 a continue (entry 3), 2 after a challenger (entry 4)
.equ T0, G[80]        ; scratch for with blocks
.equ T1, G[81]
.equ TX, G[84]        ; the next text: position, pool offset, scale, id, alignment,
.equ TY, G[85]
.equ TZ, G[86]
.equ TS, G[87]
.equ TSC, G[88]
.equ TID, G[89]
.equ TAL, G[90]
.equ TSRC, G[91]      ; what it shows: 0 its text, 1 a register, 2 an option slot,
.equ TIDX, G[92]      ; which one,
.equ TLIST, G[93]     ; how (TFMT), with a list of texts (TLIST) and an addend (TADD),
.equ TADD, G[94]
.equ TCAP, G[95]      ; with room for TCAP characters (0: as many as its text),
.equ THL, G[96]       ; lit when HL equals THL (never for 0, always for -1)
.equ TFMT, G[97]
.equ TFIT, G[83]      ; and kept within TFIT thousandths of a unit across (0: any width)
.equ MAINSEL, G[98]   ; the main menu's line, kept while the submenus run
.equ CURX, G[100]     ; where the cursor ship points, and whether it shows
.equ CURY, G[101]
.equ CURON, G[102]
.equ VS1, G[103]      ; the players' steps in the versus selection
.equ VS2, G[104]
.equ PROMPT, G[105]   ; 1 while a key is being captured
.equ COUNT, G[106]    ; a countdown shown on screen
.equ ATTRACT, G[107]  ; the high-score table is part of the attract cycle
.equ NEWROW, G[108]   ; the high-score line just entered, 0 none
.equ TITLED, G[112]   ; the title fanfare has played since the last entry 0
.equ STATUS, G[113]   ; what the options page did last: 1 saved, 2 reloaded, 3 defaults, 4 not saved
.equ SAVEFAIL, G[53]  ; set by the game after a save it could not write; the option conversions clear it
.equ MUSICOFF, G[114] ; the player switched the menus' music off in the options
.equ OPTSEL, G[115]   ; the options' main page line, kept while its pages run

; text formats
.equ FMT_TEXT, 0
.equ FMT_NUMBER, 1
.equ FMT_LIST, 2
.equ FMT_KEY, 3
.equ FMT_INITIALS, 4
.equ FMT_TIME, 5

; option slots the menus keep their tables in (0 to 30 are the high scores)
.equ O_ENDU_F, 40     ; endurance members 40-43 (team 1), 44-47 (team 2)
.equ O_ENDU_H, 48     ; and their human flags
.equ O_TOUR_N, 56     ; tournament entrants: 4 or 8
.equ O_TOUR_F, 60     ; entrants' fighters 60-67
.equ O_TOUR_H, 68     ; and human flags
.equ O_SHOW, 80       ; fighters and places unpacked for display, 80-119
.equ O_NAME, 120      ; the initials being entered, 0 to 25, 120-122

; texts: the most characters one shows, and the width a hint keeps to (the screens' plane is 2.4 units
; across; the hint leaves a margin at both sides)
.equ TEXT_MAX, 64
.equ HINT_WIDTH, 2200

; fields of every screen actor
.equ KEY, F[96]       ; the input of this frame (player 1 or Escape), then of either player
.equ KEY2, F[100]     ; player 2's input
.equ WHO, F[104]      ; 1 when KEY came from player 2
.equ IDLE, F[108]     ; frames since the last input
.equ LINE, F[112]     ; the highlighted line
.equ LINES, F[116]    ; the number of lines
.equ ACT, F[120]      ; the input a line handler acts on
.equ VAL, F[124]      ; the value a line handler steps
.equ VMIN, F[128]
.equ VMAX, F[132]
)";

// Where the number texts and the one-character texts start in the pool.
constexpr int POOL_NUMBERS = 0, POOL_CHARS = 1024;

// The lettering ends at character 96, so names are raised to capitals: a lower-case "a" is 97,
// falls outside GLYPH_LO to GLYPH_HI, and text_layout would leave its place blank. The argument
// has to be a terminated string, since it is read up to its zero byte without a null test.
std::string upper(const char* s) {
    std::string u;
    // The cast keeps the argument of toupper in 0 to 255. Where char is signed, a byte above 127
    // would otherwise arrive as a negative number, for which toupper is undefined.
    for (; *s; ++s) u += char(toupper(uint8_t(*s)));
    return u;
}

// The string pool: the number texts, one-character texts, the fighters' and arenas' names and the
// round times, with lists of their offsets.
std::string pool_tables() {
    // The label "pool" is the origin of every offset below, and the number table has to follow it
    // directly, because POOL_NUMBERS is 0. Data placed between the two would shift both fixed
    // tables away from the offsets in POOL_NUMBERS and POOL_CHARS.
    std::string s = "\n.strat S_POOL\npool:\n";
    char line[96];
    // "0" to "255", four bytes each, at the start of the pool.
    s += "numbers:\n";
    // 256 entries of four bytes fill 1024 bytes, which is exactly POOL_CHARS. A change to the
    // count or the entry size has to change that constant too, or the one-character texts are
    // looked up in the wrong place.
    for (int n = 0; n < 256; ++n) {
        std::string t = std::to_string(n);
        // Unused digits become zeros, so each entry is both a terminated text and a fixed four
        // bytes: 7 gives 55, 0, 0, 0 and 42 gives 52, 50, 0, 0. The fixed size lets ts_number find
        // a text by multiplying the value by 4.
        snprintf(line, sizeof line, "        .db %d, %d, %d, 0\n", t[0], t.size() > 1 ? t[1] : 0,
                 t.size() > 2 ? t[2] : 0);
        s += line;
    }
    // Character c as a text of its own, two bytes each.
    s += "chars:\n";
    // Character c lies at POOL_CHARS + 2 * c, so "A" (65) is at 1024 + 130 = 1154. Entry 0 is two
    // zero bytes and reads as an empty text.
    for (int c = 0; c < 128; ++c) {
        snprintf(line, sizeof line, "        .db %d, 0\n", c);
        s += line;
    }
    // Index 0 shows the dashes of s_none, so a fighter number can be used as the index directly,
    // with 0 meaning nobody. The labels s_none and s_qmark are defined at the end of
    // FE_STRATS_CORE, so that text has to be part of the same source.
    s += "fighter_names:\n        .dw s_none-pool";
    for (int id = 1; id <= FIGHTERS; ++id) s += ", s_fighter" + std::to_string(id) + "-pool";
    // The question mark takes index FIGHTERS + 1, one past the last fighter, so the list has
    // FIGHTERS + 2 entries in all.
    s += ", s_qmark-pool\n";
    // This loop has to cover the same ids as the list above, as each label named there is defined
    // here. The name goes between the quotes unescaped, so a quote character in it would end the
    // assembler string early.
    for (int id = 1; id <= FIGHTERS; ++id)
        s += "s_fighter" + std::to_string(id) + ": .text \"" + upper(LOOKS[size_t(id)].name) + "\"\n";
    s += "arena_names:\n        .dw ";
    // Arenas count from 0 and have no placeholder entry, unlike the fighters, so the first label
    // is written without a comma and index 0 is already an arena.
    for (int a = 0; a < ARENAS; ++a) s += (a ? ", s_arena" : "s_arena") + std::to_string(a) + "-pool";
    s += "\n";
    for (int a = 0; a < ARENAS; ++a)
        s += "s_arena" + std::to_string(a) + ": .text \"" + upper(ARENA_LOOKS[a].name) + "\"\n";
    // The four labels are written out by hand and have to match the count of the loop below.
    s += "round_times:\n        .dw s_rt0-pool, s_rt1-pool, s_rt2-pool, s_rt3-pool\n";
    for (int k = 0; k < 4; ++k) {
        // Going through 16 bits brings back the sign of a time held as an unsigned word: 65535
        // becomes -1 and is shown as NONE, while 60 stays 60. Zero is not negative and is shown as
        // "0".
        int32_t secs = int16_t(uint16_t(FE_ROUND_TIMES[k]));
        s += "s_rt" + std::to_string(k) + ": .text \"" +
             (secs < 0 ? std::string("NONE") : std::to_string(secs)) + "\"\n";
    }
    // Every key's name by scan code, spelled in bytes (names such as "," and "\\" are not assembler
    // strings); a code without a name shows its number.
    s += "key_names:\n        .dw ";
    // All 256 codes get an entry, named or not, because ts_key uses the scan code itself as the
    // index. Leaving one out would shift the names of all the codes after it.
    for (int code = 0; code < 256; ++code) {
        s += code ? ", " : "";
        // A nameless key borrows its text from the number table rather than adding one to the
        // pool: code 200 gets the offset 0 + 4 * 200 = 800, where the text "200" starts.
        s += key_name(code).empty() ? std::to_string(POOL_NUMBERS + 4 * code)
                                    : "s_key" + std::to_string(code) + "-pool";
    }
    s += "\n";
    // A second pass writes the texts, since the list has to be one unbroken run of words before
    // them.
    for (int code = 0; code < 256; ++code) {
        const std::string name = key_name(code);
        // This is the same test as in the list above, so a label is defined for exactly those
        // codes whose entry refers to one.
        if (name.empty()) continue;
        s += "s_key" + std::to_string(code) + ": .db ";
        // The cast gives bytes above 127 as positive numbers. A key named "," comes out as 44
        // followed by the closing zero, which needs no quoting or escaping.
        for (char ch : name) s += std::to_string(int(uint8_t(ch))) + ", ";
        // The zero is what ends the text: text_getch reads on until it meets one, and without it
        // the next key's name would run on behind this one.
        s += "0\n";
    }
    // Maps 0 to 25 to the texts of A to Z, the same counting from A that the initials in the
    // O_NAME slots use.
    s += "letters:\n        .dw ";
    // The offsets point into the one-character table, so no new texts are needed: 0 gives 1024 + 2
    // * 65 = 1154 for A, and 25 gives 1204 for Z. The line is left open here and fe_demo_strats
    // adds its line break.
    for (int c = 0; c < 26; ++c) s += (c ? ", " : "") + std::to_string(POOL_CHARS + 2 * ('A' + c));
    return s;
}

// Turns the C++ constants into .equ lines, so the strats and the models take their numbers from
// the same enum and a renumbered type needs no edit in the source texts. A type has to be listed
// here before a strat can use its name.
std::string type_names() {
    // The buffer holds the longest pair of lines written below. snprintf cuts off anything longer,
    // which would lose the line break and join two .equ lines, so a longer line needs a larger
    // buffer.
    char line[64];
    std::string s;
    // The last two entries are differences, not types. GLYPH_BIAS is 24 - 32 = -8 and turns a
    // character into its plain tile's type; FT_LIT is 65 and moves on to the highlight face. So
    // "A" (65) becomes type 57, or 122 when lit.
    const std::pair<const char*, int> types[] = {
        {"FT_CUBE", FT_CUBE},
        {"FT_PANEL", FT_PANEL},
        {"FT_SHIP", FT_SHIP},
        {"FT_PLANET", FT_PLANET},
        {"FT_STAND", FT_STAND},
        {"FT_PANEL_B", FT_PANEL_B},
        {"FT_PANEL_C", FT_PANEL_C},
        {"FT_PANEL_D", FT_PANEL_D},
        {"FT_RING", FT_RING},
        {"FT_FIGHTER", FT_FIGHTER},
        {"FT_NONE", FT_NONE},
        {"FT_LIT", FT_GLYPH_LIT - FT_GLYPH},
        {"GLYPH_BIAS", FT_GLYPH - GLYPH_FIRST},
    };
    for (auto [name, v] : types) {
        snprintf(line, sizeof line, ".equ %s, %d\n", name, v);
        s += line;
    }
    // The range of characters that have a tile is 33 to 96. The space (32) is left out because no
    // model exists for it; text_layout gives it FT_NONE and still moves on by one tile's width.
    snprintf(line, sizeof line, ".equ GLYPH_LO, %d\n.equ GLYPH_HI, %d\n", GLYPH_FIRST + 1,
             GLYPH_FIRST + GLYPH_COUNT - 1);
    s += line;
    // For the strats ARENAS is the last valid index into arena_names, one less than the C++ count
    // of the same name. A loop or range copied between the two languages has to allow for that.
    snprintf(line, sizeof line, ".equ FIGHTERS, %d\n.equ ARENAS, %d\n", 11, ARENAS - 1);
    s += line;
    // Hands the two fixed offsets to the strats, where ts_number adds P_NUMBERS to four times the
    // value. Writing them from the constants keeps both sides of the pool in step.
    snprintf(line, sizeof line, ".equ P_NUMBERS, %d\n.equ P_CHARS, %d\n", POOL_NUMBERS, POOL_CHARS);
    s += line;
    // The cast makes the argument an int, as %d requires, whatever type the constant has.
    snprintf(line, sizeof line, ".equ KEY_NAME_MAX, %d\n", int(KEY_NAME_MAX));
    s += line;
    return s;
}

} // namespace

// Joins everything into one assembler source, so labels and .equ names have to be unique across
// all the screen families. The leading std::string is needed because two plain character pointers
// cannot be added. A new screen family takes effect only once its text is added to this sum.
std::string fe_demo_strats() {
    // The lists of offsets need the labels of the whole pool, so the tables close the source; every
    // text of the pool lies within reach of its 16-bit offsets from the label "pool".
    return std::string(SHARED_NAMES) + type_names() + FE_STRATS_CORE + FE_STRATS_TITLE + FE_STRATS_SELECT +
           FE_STRATS_TEAMS + FE_STRATS_OPTIONS + FE_STRATS_RESULTS + pool_tables() + "\n";
}

} // namespace zvforge
