// The best ladder times and combos: their files, the name entry after a beaten ladder and the high-score
// screen the attract mode shows.
#include "audio/mixer.h"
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

constexpr const char* HI_PICTURE = "revur/front/hiscore.cmp";
constexpr uint32_t HI_PAGE_PIT = 9542039; // 8 s a page at most
constexpr int LIST_Y = 40, ROW_H = 16;

int g_hi_times_next = 0; // the page the next call shows: combos first

// The screen's picture, its palette and its menu font.
void hi_picture() {
    load_into(g_work, WORK_PIC, HI_PICTURE);
    memcpy(g_palbuf, g_work + PIC_PAL, sizeof g_palbuf);
    pal_apply();
    g_font = g_work + PIC_EXTRA;
}

void hi_backdrop() {
    rect_copy(0, 0, g_work + PIC_PIXELS, SCR_W, 199);
}

// Shown while the clock's blink counter is in the first half of its turn.
bool blink_on(uint32_t now) {
    return ((now >> 14) & 31) <= 14;
}

// One place of the times list at row y, with the name given (the name entry shows the one being typed).
void hi_row(int rank, int y, const char* name, const HiRec& r) {
    char s[16];
    snprintf(s, sizeof s, "%2d", rank + 1);
    text_clip(4, y, s);
    text_clip(44, y, name);
    const int min = hi_minutes(r.time);
    if (min % 64 != 0) {
        snprintf(s, sizeof s, "%2d", min);
        text_clip(108, y, s);
    }
    snprintf(s, sizeof s, "%2.2d", hi_seconds(r.time));
    text_clip(144, y, s);
    text_clip(208, y, r.chr);
}

// Any fresh key, or any input a player holds, leaves the high-score pages.
bool hi_interrupted() {
    return any_key() != 0 || player_input(0) != 0 || player_input(1) != 0;
}

void combos_draw() {
    text_draw(32, 6, "TOP TEN BEST COMBOS", 0);
    char s[16];
    for (int i = 1; i <= COMBO_COUNT; ++i) {
        const int y = 16 * (i + 1), e = g_combo[size_t(i - 1)];
        snprintf(s, sizeof s, "%2d", i);
        text_draw(16, y, s, 0);
        text_draw(58, y, fighter_name(e >> 8), 0);
        snprintf(s, sizeof s, (e & 255) == 1 ? "%3d HIT" : "%3d HITS", e & 255);
        text_draw(192, y, s, 0);
    }
}

// The times page's counter and scroll: 0 while it runs, 1 when it is over.
struct TimesPage {
    int c = 0;
    int scroll = 0;
};
constexpr int TIMES_HOLD = 190, TIMES_SCROLL = 178, TIMES_END = 400;

int times_advance(TimesPage* p) {
    if (p->c <= TIMES_HOLD) {
        p->c += 2;
    } else if (p->scroll < TIMES_SCROLL) {
        p->scroll += 1;
    } else {
        p->c += int(g_step);
    }
    return p->c > TIMES_END;
}

void times_draw(const TimesPage& p) {
    text_draw(38, 12, "NAME", 0);
    text_draw(112, 12, "TIME", 0);
    text_draw(190, 12, "CHARACTER", 0);
    for (int i = 0; i < HI_COUNT; ++i) hi_row(i, LIST_Y + ROW_H * i - p.scroll, g_hi[i].name, g_hi[i]);
}

} // namespace

std::string pref_path(const char* name) {
    return H.pref ? H.pref(name) : std::string(name);
}

void hi_load() {
    if (hi_load_file(pref_path("hiscores.dat").c_str())) return;
    names_load();
    const char* names[8];
    for (int f = 1; f <= 8; ++f) names[f - 1] = fighter_name(f);
    hi_default_characters(g_hi, names);
}

void hi_save() {
    hi_save_file(pref_path("hiscores.dat").c_str());
}

void dosfe_combo_record(const int* best) {
    combo_book(&g_combo, best, g_fighter);
}

int name_entry_key(NameEntry* e, int key) {
    if (e->done || e->closing >= 0) return 0;
    if (key == SC_LEFT || key == SC_RIGHT) {
        e->sel = (e->sel + (key == SC_RIGHT ? 1 : -1)) & (HI_ITEMS - 1);
        return 1;
    }
    if (key != SC_SPACE) return 0;
    const char* item = HI_ITEM[e->sel];
    if (strcmp(item, "END") == 0) {
        e->done = 1;
    } else if (strcmp(item, "<") == 0) {
        if (e->len > 0) e->name[--e->len] = 0;
    } else {
        e->name[e->len++] = strcmp(item, "SP") == 0 ? ' ' : item[0];
        if (e->len == HI_NAME_LEN) e->closing = HI_NAME_HOLD;
    }
    return 1;
}

void name_entry_frame(NameEntry* e) {
    if (e->closing > 0 && --e->closing == 0) e->done = 1;
}

void hi_name_entry(int fighter, int64_t total) {
    if (!g_hi_ok) hi_load();
    names_load();
    const int rank = hi_book(g_hi, hi_run_time(total), fighter_name(fighter));
    if (rank < 0) return;

    hi_picture();
    ed_prime();
    NameEntry e;
    while (!e.done && !g_quit) {
        const uint32_t t0 = fe_time();
        if (any_key() == SC_ESC) {
            hi_load(); // the run is dropped with everything else not saved
            return;
        }
        if (name_entry_key(&e, menu_key())) sfx_play(1, 1);

        hi_backdrop();
        text_draw(80, 8, "ENTER NAME", 0);
        hi_row(rank, LIST_Y, e.name, g_hi[rank]);
        const bool lit = blink_on(t0);
        if (lit) text_clip(44 + text_width(e.name), LIST_Y, "_");
        for (int d = -4; d <= 4; ++d) {
            if (d == 0 && !lit) continue;
            const char* item = HI_ITEM[(e.sel + d) & (HI_ITEMS - 1)];
            text_draw(160 + 28 * d - text_width(item) / 2, 112, item, d == 0 ? 1 : 0);
        }
        flip();
        frame_step(t0, fe_time());
        name_entry_frame(&e);
    }
    memcpy(g_hi[rank].name, e.name, sizeof e.name);
    hi_save();
}

int hiscore_screen() {
    if (!g_hi_ok) hi_load();
    names_load();
    music_play(0);
    hi_picture();
    const int times = g_hi_times_next;
    g_hi_times_next ^= 1;

    ed_prime();
    const uint32_t start = fe_time();
    TimesPage page;
    int result = 0;
    while (!g_quit) {
        const uint32_t t0 = fe_time();
        if (hi_interrupted()) {
            result = -1;
            break;
        }
        hi_backdrop();
        if (times)
            times_draw(page);
        else
            combos_draw();
        flip();
        frame_step(t0, fe_time());
        if (times && times_advance(&page)) break;
        if (fe_time() - start >= HI_PAGE_PIT) break;
    }
    memset(g_screen, 0, SCR_SIZE);
    return result;
}

} // namespace zv
