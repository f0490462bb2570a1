// The two-player statistics: their file and the page typed after every versus match.
#include "audio/music.h"
#include "dosfe/clock.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/names.h"
#include "dosfe/scores.h"
#include "dosfe/scores_file.h"
#include "dosfe/screen.h"
#include "dosfe/text.h"

#include <cstdio>
#include <cstring>

namespace zv {

namespace {

constexpr const char* STATS_PICTURE = "revur/front/statistx.cmp";
constexpr uint32_t STATS_CHAR_PIT = 4969;
constexpr int TERM_X = 8, TERM_Y = 8, TERM_COLS = 38, TERM_ROWS = 22, GLOW_COLOUR = 32;
constexpr int SC_F1 = 59;
// The page's terminal types into a page of its own in the scratch block, after the picture and its font.
constexpr size_t TERM_PAGE = 256 * 1024;

// One piece of the page: the text typed from a cell.
struct StatLine {
    int col, row;
    char text[40];
};
constexpr int STAT_LINES = 40;

// The page's pieces in typing order; a reset types them again from `numbers` on.
struct StatPage {
    StatLine line[STAT_LINES];
    int n = 0;
    int numbers = 0;
};

StatLine* add(StatPage* p, int col, int row) {
    StatLine* l = &p->line[p->n++];
    l->col = col;
    l->row = row;
    l->text[0] = 0;
    return l;
}

void add_text(StatPage* p, int col, int row, const char* s) {
    snprintf(add(p, col, row)->text, sizeof(StatLine::text), "%s", s);
}

void add_pair(StatPage* p, int side, int row, int w, int l) {
    snprintf(add(p, side ? 28 : 4, row)->text, sizeof(StatLine::text), "%3d %3d", w, l);
}

// The numbers, the champion and the reset line.
void stat_numbers(StatPage* p) {
    p->n = p->numbers;
    int sum[2][2] = {};
    for (int f = 1; f <= 8; ++f)
        for (int side = 0; side < 2; ++side) {
            add_pair(p, side, 6 + f, g_stat_w[side][f], g_stat_l[side][f]);
            sum[side][0] += g_stat_w[side][f];
            sum[side][1] += g_stat_l[side][f];
        }
    for (int side = 0; side < 2; ++side) add_pair(p, side, 16, sum[side][0], sum[side][1]);
    if (g_champ < 0) {
        snprintf(add(p, 0, 18)->text, sizeof(StatLine::text), "%38s", "");
    } else {
        StatLine* l = add(p, g_champ ? 27 : 3, 18);
        if (g_streak < 2)
            snprintf(l->text, sizeof l->text, "CHAMPION!");
        else
            snprintf(l->text, sizeof l->text, "CHAMPION%3d WINS", g_streak);
    }
    add_text(p, 8, 21, "F1 - RESET STATISTICS");
    add_text(p, 0, 22, "");
}

void stat_page(StatPage* p) {
    p->n = 0;
    add_text(p, 14, 1, "STATISTICS");
    add_text(p, 3, 4, "PLAYER 1                PLAYER 2");
    add_text(p, 4, 5, "  W   L    CHARACTER      W   L");
    for (int f = 1; f <= 8; ++f) add_text(p, 16, 6 + f, fighter_name(f));
    add_text(p, 16, 16, "TOTAL");
    p->numbers = p->n;
    stat_numbers(p);
}

} // namespace

void stats_load(int autosave) {
    stats_clear();
    g_stat_file = autosave && stats_load_file(pref_path("statinfo.dat").c_str()) ? 1 : 0;
}

void stats_save() {
    stats_save_file(pref_path("statinfo.dat").c_str());
}

void stats_keep() {
    DosFeCfg c;
    if (!H.config) return;
    H.config(&c, DOSFE_CFG_GET);
    if (!c.autosave) return;
    // Automatic saving switched on during the run: the file's numbers join this run's before anything is
    // written, so a file that was never read is not replaced by this run's matches alone.
    if (g_stat_file != 1) g_stat_file = stats_merge_file(pref_path("statinfo.dat").c_str()) ? 1 : 0;
    if (g_stat_file == 1) stats_save();
}

void stats_update(int winner) {
    stats_book(winner, g_fighter);
}

void stats_screen() {
    names_load();
    music_play(30);
    load_into(g_work, WORK_PIC, STATS_PICTURE);
    memcpy(g_palbuf, g_work + PIC_PAL, sizeof g_palbuf);
    pal_apply();
    const uint8_t* font = g_work + PIC_EXTRA;
    uint8_t* page = g_work + TERM_PAGE;
    memset(page, 0, SCR_SIZE);
    uint8_t* term = page + TERM_Y * SCR_W + TERM_X;

    static StatPage p;
    stat_page(&p);
    term_init(TERM_COLS, TERM_ROWS, fe_time(), STATS_CHAR_PIT);
    int at = 0;
    auto start_line = [&](int i) {
        at = i;
        term_goto(term, font, p.line[i].col, p.line[i].row, p.line[i].text);
    };
    start_line(0);
    ed_prime();
    int done = 0;
    while (!g_quit) {
        const uint32_t t0 = fe_time();
        const int key = any_key();
        const bool act = key != 0 || menu_key() != 0;
        if (done && key == SC_F1) {
            stats_reset();
            stat_numbers(&p);
            start_line(p.numbers);
            done = 0;
        } else if (done && act) {
            break;
        } else if (act) {
            T.delay = 0; // the rest at once, starting now
            T.next = t0;
        }
        // Each line starts once the one before is complete; once all are, the cursor blinks.
        if (done) term_type(font, term, t0);
        while (!done && term_type(font, term, t0)) {
            if (at + 1 == p.n)
                done = 1;
            else
                start_line(at + 1);
            if (T.delay) break;
        }
        T.delay = STATS_CHAR_PIT;
        rect_copy(0, 0, g_work + PIC_PIXELS, SCR_W, SCR_H);
        piece(0, 0, page, SCR_W, SCR_H, 1, 1);
        term_glow(g_screen + TERM_Y * SCR_W + TERM_X, done, GLOW_COLOUR);
        flip();
        frame_step(t0, fe_time());
    }
    memset(g_screen, 0, SCR_SIZE);
}

} // namespace zv
