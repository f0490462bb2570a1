// The tournament's bracket screen before each match (a panorama of the round's matches scrolling behind a
// frame) and its final ranking.
#include "dosfe/tour_screens.h"
#include "assets/pixmap.h"
#include "audio/music.h"
#include "core/switches.h"
#include "dosfe/clock.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/names.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"
#include "dosfe/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

namespace {

// Runs two tournament screens, both drawn from menus.tournament and paced by FRAME_PIT.
// tour_bracket must load the frame picture into pages.work before compose, which takes portraits
// and the terminal font from there. compose builds one wide view holding the shown matches, and
// bracket_draw then copies a moving window of it to the drawing page and lays the frame on top.
// tour_result loads its own picture into the same block and redraws the ranking until a key or
// quit. tour_shown, tour_ranking and tour_page_first make the decisions and draw nothing.
constexpr uint32_t FRAME_PIT = 19879; // 60 frames a second

// Both pictures keep the portraits and fonts in the same places: portrait i (fighter i + 1, 8 for an unknown
// player) is 40 x 32, four to a sprite row; the configuration font where ctext looks for it; the terminal
// font with clear cells.
constexpr size_t PORTRAITS = 80800, PORTRAIT_ROW = 10240, TERM_FONT = 111520;
constexpr int PORTRAIT_W = 40, PORTRAIT_H = 32, PORTRAIT_UNKNOWN = 8;

const uint8_t* portrait(DosMenus& menus, int fighter) {
    const int i = fighter >= 1 && fighter <= 8 ? fighter - 1 : PORTRAIT_UNKNOWN;
    // Fighter 6 gives i = 5, second sprite row and second column: 80800 + 10240 + 40 = 91080. The
    // unknown portrait, i = 8, opens the third row at 101280.
    return menus.pages.work + PORTRAITS + size_t(i / 4) * PORTRAIT_ROW + size_t(i % 4) * PORTRAIT_W;
}

constexpr const char* NM[7] = {"OPENING ROUND",    "1ST ROUND WINNERS", "1ST ROUND LOSERS",
                               "7&8 RANK PLAYOFF", "5&6 RANK PLAYOFF",  "3&4 RANK PLAYOFF",
                               "THE FINAL"};
constexpr const char* RT[3] = {"1ST ROUND", "2ND ROUND", "3RD ROUND"};
constexpr const char* ORD[8] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH"};

// Nodes of the k-th shown match: its two players (j = 0, 1) and its winner (j = 2) at X[3k + j], Y[j].
constexpr int X[12] = {30, 110, 78, 182, 262, 214, 342, 422, 390, 494, 574, 526};
constexpr int Y[3] = {110, 110, 42};
// The bracket's lines: three palette entries per shown match (the two branches, the winner's line).
constexpr int COL = 128;
constexpr uint8_t WON_RGB[3] = {255, 0, 0}, LOST_RGB[3] = {51, 51, 51};
// Where the panorama stands for each match of a round, and how long it takes to get there.
constexpr int SC[4] = {-62, 74, 250, 386};
constexpr int SCROLL_FRAMES = 40;
// The frame's window onto the panorama.
constexpr int WIN_X0 = 15, WIN_X1 = 304, WIN_Y0 = 19, WIN_Y1 = 167;
constexpr int TITLE_X = 115, TITLE_Y = 4, MATCH_Y = 172;
constexpr int NAME_DY = 36, PLAYER_DY = 46;
// The panorama with the nodes drawn, kept in the scratch block beside the frame.
constexpr size_t VIEW_AT = 128 * 1024;

int players(DosMenus& menus) {
    return menus.tournament.seats[8] == 4 ? 4 : 8;
}

// A decided match passes at once; an undecided one needs both players known, so tour_shown leaves
// out matches still waiting for a player.
bool ready(DosMenus& menus, int m) {
    return menus.tournament.matches[m].w >= 0 || (tour_part(menus, m, 0) >= 0 && tour_part(menus, m, 1) >= 0);
}

// The panorama, once per tournament; false when there is none.
bool panorama(DosMenus& menus) {
    if (!menus.tournament.panorama.empty()) return true;
    size_t n = 0;
    auto u = load_cmp(menus, "revur/front/tree.cmp", &n);
    size_t npix = 0;
    const uint8_t* px = u ? dos_pic_split(u.get(), n, nullptr, &npix) : nullptr;
    // The pixel count alone would let a 320 x 400 picture through, so the width, stored high byte
    // first, is checked too. Nothing is kept on failure, so the next call tries again.
    if (!px || npix != size_t(TPAN_W) * TPAN_H || ((u[8] << 8) | u[9]) != TPAN_W) return false;
    menus.tournament.panorama.assign(px, px + npix);
    memcpy(menus.tournament.panorama_palette, u.get() + PIC_PAL, sizeof menus.tournament.panorama_palette);
    // One screen left of the panorama, so the first scroll starts on columns that bracket_draw
    // fills with 0 and the picture slides in from the right.
    menus.tournament.panorama_scroll = -SCR_W;
    return true;
}

// A node into the panorama view: the player's portrait, his fighter's name and his own below it.
void node(DosMenus& menus, uint8_t* view, int x, int y, int player) {
    const int fighter = player >= 0 ? menus.tournament.players[player].fighter : 0;
    const uint8_t* src = portrait(menus, player >= 0 ? fighter : 0);
    for (int j = 0; j < PORTRAIT_H; ++j)
        for (int i = 0; i < PORTRAIT_W; ++i) {
            const int px = x + i, py = y + j;
            const uint8_t v = src[j * SCR_W + i];
            // Index 0 leaves the panorama showing. The column test also keeps a portrait from
            // wrapping into the next row.
            if (v && px >= 0 && px < TPAN_W && py >= 0 && py < TPAN_H) view[py * TPAN_W + px] = v;
        }
    if (player < 0) return;
    const uint8_t* font = menus.pages.work + TERM_FONT;
    char s[32];
    snprintf(s, sizeof s, "(%s)", fighter_name(menus, fighter));
    const int cx = x + PORTRAIT_W / 2;
    tglyphs(view, TPAN_W, font, cx - int(strlen(s)) * TFONT_CELL / 2, y + NAME_DY, s);
    const char* name = menus.tournament.players[player].name;
    tglyphs(view, TPAN_W, font,
            cx - int(strnlen(name, sizeof menus.tournament.players[0].name)) * TFONT_CELL / 2, y + PLAYER_DY,
            name);
}

// The shown matches drawn into a copy of the panorama, their lines coloured in the palette.
void compose(DosMenus& menus, uint8_t* view) {
    memcpy(view, menus.tournament.panorama.data(), menus.tournament.panorama.size());
    memcpy(menus.pages.palette_next, menus.tournament.panorama_palette, sizeof menus.pages.palette_next);
    int shown[4];
    const int ns = tour_shown(menus, menus.tournament.next_match, shown);
    for (int k = 0; k < ns; ++k) {
        const TMatch& t = menus.tournament.matches[shown[k]];
        const int p[3] = {tour_part(menus, shown[k], 0), tour_part(menus, shown[k], 1), t.w};
        for (int j = 0; j < 3; ++j) node(menus, view, X[3 * k + j], Y[j], p[j]);
        // Without a winner the third node shows the unknown portrait, and the three lines keep the
        // panorama's own colours.
        if (t.w < 0) continue;
        for (int j = 0; j < 3; ++j) {
            // The winner's line and his own branch turn red, the other branch dark grey. If the
            // second player wins match k = 1, entries 132 and 133 are red and 131 is grey.
            const uint8_t* rgb = j == 2 || p[j] == t.w ? WON_RGB : LOST_RGB;
            memcpy(menus.pages.palette_next + 3 * (COL + 3 * k + j), rgb, 3);
        }
    }
    pal_apply(menus);
}

void bracket_draw(DosMenus& menus, const uint8_t* view, const uint8_t* frame, int pos, const char* round,
                  const char* match) {
    for (int y = 0; y < SCR_H; ++y) {
        uint8_t* d = menus.pages.drawing + y * SCR_W;
        const uint8_t* s = view + y * TPAN_W;
        for (int x = 0; x < SCR_W; ++x) {
            const int px = x + pos;
            d[x] = px >= 0 && px < TPAN_W ? s[px] : 0;
        }
    }
    piece(menus, 0, 0, frame, SCR_W, SCR_H, 1, 1);
    ctext(menus, TITLE_X, TITLE_Y, round, 0);
    ctext(menus, SCR_W / 2 - ctext_width(match) / 2, MATCH_Y, match, 0);
}

} // namespace

int tour_shown(DosMenus& menus, int ia, int out[4]) {
    const int played_in_round = menus.tournament.played % 4;
    // Walks back from ia to where the current group of four began, counting only ready matches.
    // With 6 played, ia = 6 and all matches ready, it steps back over two, so start is 4 and
    // positions 4 to 7 are shown. A negative ia counts as 0.
    int start = std::max(0, ia);
    for (int passed = 0; passed < played_in_round && start > 0;) {
        --start;
        if (ready(menus, tour_match(menus, start))) ++passed;
    }
    int n = 0;
    for (int pos = start; n < 4; ++pos) {
        const int m = tour_match(menus, pos);
        if (m < 0) break;
        if (ready(menus, m)) out[n++] = m;
    }
    return n;
}

int tour_bracket(DosMenus& menus) {
    if (!panorama(menus)) return 0;
    if (!load_into(menus, menus.pages.work, WORK_PIC, "revur/front/tree_fg.cmp")) return 0;
    names_load(menus);
    uint8_t* frame = menus.pages.work + PIC_PIXELS;
    // The window is set to index 0 in the frame itself, so that the panorama copied first stays
    // visible when the frame is laid over it.
    for (int y = WIN_Y0; y <= WIN_Y1; ++y) memset(frame + y * SCR_W + WIN_X0, 0, WIN_X1 - WIN_X0 + 1);
    // The view takes 640 x 200 = 128000 bytes from offset 131072, so the work block must reach at
    // least 259072 bytes.
    uint8_t* view = menus.pages.work + VIEW_AT;
    compose(menus, view);
    const int m = tour_match(menus, menus.tournament.next_match);
    // A round is 4 matches with eight players and 2 with four: after 5 played, eight players are
    // in the second round and four in the third. The cap holds the index inside RT once all rounds
    // are played.
    const char* round = RT[std::min(2, menus.tournament.played / (players(menus) / 2))];
    const char* match =
        m < 0
            ? ""
            : NM[players(menus) == 4 ? menus.tournament.matches[m].name4 : menus.tournament.matches[m].name8];

    const int from = menus.tournament.panorama_scroll, to = SC[menus.tournament.played & 3];
    ed_prime(menus);
    uint32_t due = fe_time(menus);
    int result = 0;
    for (int f = 1; !menus.flow.quit; ++f) {
        const bool scrolled = f > SCROLL_FRAMES;
        if (scrolled && sw_on(SW_DOSFE_TOURAUTO)) break;
        // Read on every frame, so Escape leaves even during the scroll, while other keys count
        // only once the panorama stands still.
        const int key = any_key(menus);
        if (key == SC_ESC) {
            result = -1;
            break;
        }
        // Fire alone: a direction's menu code shares bits with fire's.
        if (scrolled && (key || menu_key(menus) == SC_SPACE)) break;
        // f starts at 1, so frame 40 lands exactly on the target. From -320 to -62, frame 20
        // stands at -320 + 258 * 20 / 40 = -191.
        const int pos = scrolled ? to : from + (to - from) * f / SCROLL_FRAMES;
        bracket_draw(menus, view, frame, pos, round, match);
        flip(menus);
        // The deadline moves on from the last deadline, not from the time after drawing, so
        // drawing time does not add up over the frames.
        due += FRAME_PIT;
        wait_until(menus, due);
    }
    // Stored even when the scroll was cut short, so the next bracket starts from this match's
    // place.
    menus.tournament.panorama_scroll = to;
    memset(menus.pages.drawing, 0, SCR_SIZE);
    return menus.flow.quit ? -1 : result;
}

// ---- the ranking

int tour_ranking(DosMenus& menus, int out[8]) {
    int n = 0;
    for (int m : {11, 10, 9, 8}) {
        // A skipped match leaves no gap: if match 10 has no winner, the players of match 9 move up
        // to the third and fourth entries. The result is 0 to 8 and even.
        if (menus.tournament.matches[m].w < 0) continue;
        out[n++] = menus.tournament.matches[m].w;
        out[n++] = menus.tournament.matches[m].l;
    }
    return n;
}

int tour_page_first(int frame, int places) {
    constexpr int PAGE_FRAMES = 240, PER_PAGE = 4;
    // At least one page, since the remainder below would otherwise divide by zero when nobody is
    // ranked. With 8 places, frame 300 is on the second page and starts at place 4; frame 500 is
    // back at place 0.
    const int pages = std::max(1, (places + PER_PAGE - 1) / PER_PAGE);
    return (frame / PAGE_FRAMES) % pages * PER_PAGE;
}

namespace {

constexpr int AUTO_FRAMES = 31;
constexpr int BAND_ROWS = 40;
constexpr int HEAD_Y = 6, PLACE_Y = 28, PLACE_H = 42, PORTRAIT_X = 16, TEXT_X = 64, NAME_X = 110;
// Three result lines end at 14 + 3 * 9 = 41, just inside the 42 rows of one place.
constexpr int LINES_DY = 14, LINE_H = 9;

void place_draw(DosMenus& menus, int place, int player, int y) {
    piece(menus, PORTRAIT_X, y, portrait(menus, menus.tournament.players[player].fighter), PORTRAIT_W,
          PORTRAIT_H, 1, 1);
    ctext(menus, TEXT_X, y + 2, ORD[place], 0);
    ctext(menus, NAME_X, y + 2, menus.tournament.players[player].name, 1);
    int line = 0;
    for (const TRound& r : menus.tournament.rounds[player]) {
        // The range test keeps the opponent a valid index into players. line advances only for
        // rounds that are printed, so skipped ones leave no blank row.
        if (!r.valid || r.opp < 0 || r.opp > 7) continue;
        char s[32];
        snprintf(s, sizeof s, "%c %d-%d %s", r.own > r.oppw ? 'W' : 'L', r.own, r.oppw,
                 menus.tournament.players[r.opp].name);
        tglyphs(menus.pages.drawing, SCR_W, menus.pages.work + TERM_FONT, TEXT_X,
                y + LINES_DY + LINE_H * line++, s);
    }
}

void ranking_draw(DosMenus& menus, const int* rank, int places, int frame) {
    const uint8_t* band = menus.pages.work + PIC_PIXELS;
    for (int y = 0; y < SCR_H; ++y)
        memcpy(menus.pages.drawing + y * SCR_W, band + (y % BAND_ROWS) * SCR_W, SCR_W);
    const char* head = "TOURNAMENT RESULT";
    ctext(menus, SCR_W / 2 - ctext_width(head) / 2, HEAD_Y, head, 0);
    const int first = tour_page_first(frame, places);
    // The last page may be short: with 6 places the second page draws two.
    for (int i = 0; i < 4 && first + i < places; ++i)
        place_draw(menus, first + i, rank[first + i], PLACE_Y + PLACE_H * i);
}

} // namespace

void tour_result(DosMenus& menus) {
    if (sw_on(SW_AUTOTEST)) {
        printf("tour: result");
        for (int m : {11, 10, 9, 8})
            printf(" [%d %d]", menus.tournament.matches[m].w, menus.tournament.matches[m].l);
        printf("\n");
        fflush(stdout);
    }
    if (!load_into(menus, menus.pages.work, WORK_PIC, "revur/front/tourrank.cmp")) return;
    memcpy(menus.pages.palette_next, menus.pages.work + PIC_PAL, sizeof menus.pages.palette_next);
    pal_apply(menus);
    music_play(2);
    int rank[8];
    const int places = tour_ranking(menus, rank);
    ed_prime(menus);
    uint32_t due = fe_time(menus);
    for (int frame = 0; !menus.flow.quit; ++frame) {
        // Ends after frames 0 to 30, well before the first page turn at frame 240.
        if (sw_on(SW_DOSFE_TOURAUTO) && frame >= AUTO_FRAMES) break;
        if (any_key(menus) || menu_key(menus) == SC_SPACE) break;
        ranking_draw(menus, rank, places, frame);
        flip(menus);
        due += FRAME_PIT;
        wait_until(menus, due);
    }
    memset(menus.pages.drawing, 0, SCR_SIZE);
}

} // namespace zv
