// The two-player statistics: their file and the page typed after every versus match.
#include "audio/music.h"
#include "dosfe/clock.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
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
void stat_numbers(DosMenus& menus, StatPage* p) {
    p->n = p->numbers;
    int sum[2][2] = {};
    for (int f = 1; f <= 8; ++f)
        for (int side = 0; side < 2; ++side) {
            add_pair(p, side, 6 + f, menus.scores.wins[side][f], menus.scores.losses[side][f]);
            sum[side][0] += menus.scores.wins[side][f];
            sum[side][1] += menus.scores.losses[side][f];
        }
    for (int side = 0; side < 2; ++side) add_pair(p, side, 16, sum[side][0], sum[side][1]);
    if (menus.scores.champ < 0) {
        snprintf(add(p, 0, 18)->text, sizeof(StatLine::text), "%38s", "");
    } else {
        StatLine* l = add(p, menus.scores.champ ? 27 : 3, 18);
        if (menus.scores.streak < 2)
            snprintf(l->text, sizeof l->text, "CHAMPION!");
        else
            snprintf(l->text, sizeof l->text, "CHAMPION%3d WINS", menus.scores.streak);
    }
    add_text(p, 8, 21, "F1 - RESET STATISTICS");
    add_text(p, 0, 22, "");
}

void stat_page(DosMenus& menus, StatPage* p) {
    p->n = 0;
    add_text(p, 14, 1, "STATISTICS");
    add_text(p, 3, 4, "PLAYER 1                PLAYER 2");
    add_text(p, 4, 5, "  W   L    CHARACTER      W   L");
    for (int f = 1; f <= 8; ++f) add_text(p, 16, 6 + f, fighter_name(menus, f));
    add_text(p, 16, 16, "TOTAL");
    p->numbers = p->n;
    stat_numbers(menus, p);
}

} // namespace

void stats_load(DosMenus& menus, int autosave) {
    stats_clear(menus);
    menus.scores.stat_file =
        autosave && stats_load_file(menus, pref_path(menus, "statinfo.dat").c_str()) ? 1 : 0;
}

void stats_save(DosMenus& menus) {
    stats_save_file(menus, pref_path(menus, "statinfo.dat").c_str());
}

void stats_keep(DosMenus& menus) {
    DosFeCfg c;
    if (!menus.host.config) return;
    menus.host.config(&c, DOSFE_CFG_GET);
    if (!c.autosave) return;
    // Automatic saving switched on during the run: the file's numbers join this run's before anything is
    // written, so a file that was never read is not replaced by this run's matches alone.
    if (menus.scores.stat_file != 1)
        menus.scores.stat_file = stats_merge_file(menus, pref_path(menus, "statinfo.dat").c_str()) ? 1 : 0;
    if (menus.scores.stat_file == 1) stats_save(menus);
}

void stats_update(DosMenus& menus, int winner) {
    stats_book(menus, winner, menus.flow.fighters);
}

void stats_screen(DosMenus& menus) {
    names_load(menus);
    music_play(30);
    load_into(menus, menus.pages.work, WORK_PIC, STATS_PICTURE);
    memcpy(menus.pages.palette_next, menus.pages.work + PIC_PAL, sizeof menus.pages.palette_next);
    pal_apply(menus);
    const uint8_t* font = menus.pages.work + PIC_EXTRA;
    uint8_t* page = menus.pages.work + TERM_PAGE;
    memset(page, 0, SCR_SIZE);
    uint8_t* term = page + TERM_Y * SCR_W + TERM_X;

    StatPage p;
    stat_page(menus, &p);
    term_init(menus, TERM_COLS, TERM_ROWS, fe_time(menus), STATS_CHAR_PIT);
    int at = 0;
    auto start_line = [&](int i) {
        at = i;
        term_goto(menus, term, font, p.line[i].col, p.line[i].row, p.line[i].text);
    };
    start_line(0);
    ed_prime(menus);
    int done = 0;
    while (!menus.flow.quit) {
        const uint32_t t0 = fe_time(menus);
        const int key = any_key(menus);
        const bool act = key != 0 || menu_key(menus) != 0;
        if (done && key == SC_F1) {
            stats_reset(menus);
            stat_numbers(menus, &p);
            start_line(p.numbers);
            done = 0;
        } else if (done && act) {
            break;
        } else if (act) {
            menus.terminal.delay = 0; // the rest at once, starting now
            menus.terminal.next = t0;
        }
        // Each line starts once the one before is complete; once all are, the cursor blinks.
        if (done) term_type(menus, font, term, t0);
        while (!done && term_type(menus, font, term, t0)) {
            if (at + 1 == p.n)
                done = 1;
            else
                start_line(at + 1);
            if (menus.terminal.delay) break;
        }
        menus.terminal.delay = STATS_CHAR_PIT;
        rect_copy(menus, 0, 0, menus.pages.work + PIC_PIXELS, SCR_W, SCR_H);
        piece(menus, 0, 0, page, SCR_W, SCR_H, 1, 1);
        term_glow(menus, menus.pages.drawing + TERM_Y * SCR_W + TERM_X, done, GLOW_COLOUR);
        flip(menus);
        frame_step(menus, t0, fe_time(menus));
    }
    memset(menus.pages.drawing, 0, SCR_SIZE);
}

} // namespace zv
