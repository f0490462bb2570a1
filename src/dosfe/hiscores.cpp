// The best ladder times and combos: their files, the name entry after a beaten ladder and the high-score
// screen the attract mode shows.
#include "audio/mixer.h"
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

constexpr const char* HI_PICTURE = "revur/front/hiscore.cmp";
// Only an upper bound: the combos page runs until this limit unless interrupted, while the times
// page normally ends earlier by its own counter.
constexpr uint32_t HI_PAGE_PIT = 9542039; // 8 s a page at most
constexpr int LIST_Y = 40, ROW_H = 16;

// The screen's picture, its palette and its menu font.
void hi_picture(DosMenus& menus) {
    load_into(menus, menus.pages.work, WORK_PIC, HI_PICTURE);
    memcpy(menus.pages.palette_next, menus.pages.work + PIC_PAL, sizeof menus.pages.palette_next);
    pal_apply(menus);
    // The font is not copied but points into the scratch block, so it stays good only while this
    // picture is loaded there; a screen that loads another picture has to set the font again.
    menus.fonts.menu = menus.pages.work + PIC_EXTRA;
}

void hi_backdrop(DosMenus& menus) {
    rect_copy(menus, 0, 0, menus.pages.work + PIC_PIXELS, SCR_W, 199);
}

// Shown while the clock's blink counter is in the first half of its turn.
bool blink_on(uint32_t now) {
    // The shift makes units of 16384 ticks and the mask wraps them at 32, so one turn is 524288
    // ticks, about 0.44 s. Units 0 to 14 are lit, 15 of the 32.
    return ((now >> 14) & 31) <= 14;
}

// One place of the times list at row y, with the name given (the name entry shows the one being typed).
void hi_row(DosMenus& menus, int rank, int y, const char* name, const HiRec& r) {
    char s[16];
    snprintf(s, sizeof s, "%2d", rank + 1);
    text_clip(menus, 4, y, s);
    text_clip(menus, 44, y, name);
    const int min = hi_minutes(r.time);
    // A time under a minute leaves the minutes column blank instead of showing 0.
    if (min % 64 != 0) {
        snprintf(s, sizeof s, "%2d", min);
        text_clip(menus, 108, y, s);
    }
    // The precision pads with a zero, so 5 seconds reads "05".
    snprintf(s, sizeof s, "%2.2d", hi_seconds(r.time));
    text_clip(menus, 144, y, s);
    text_clip(menus, 208, y, r.chr);
}

// Any fresh key, or any input a player holds, leaves the high-score pages.
bool hi_interrupted(DosMenus& menus) {
    // The players' bits are tested as held, not as edges. This works because ed_prime has the host
    // leave out what was already down when the page opened; without it a held button would end the
    // page on its first frame.
    return any_key(menus) != 0 || player_input(menus, 0) != 0 || player_input(menus, 1) != 0;
}

void combos_draw(DosMenus& menus) {
    text_draw(menus, 32, 6, "TOP TEN BEST COMBOS", 0);
    char s[16];
    for (int i = 1; i <= COMBO_COUNT; ++i) {
        // An entry packs the fighter in the bits above the low byte and the hits in the low byte:
        // 0x0305 is fighter 3 with 5 hits. Place 1 stands at y 32.
        const int y = 16 * (i + 1), e = menus.scores.combos[size_t(i - 1)];
        snprintf(s, sizeof s, "%2d", i);
        text_draw(menus, 16, y, s, 0);
        text_draw(menus, 58, y, fighter_name(menus, e >> 8), 0);
        snprintf(s, sizeof s, (e & 255) == 1 ? "%3d HIT" : "%3d HITS", e & 255);
        text_draw(menus, 192, y, s, 0);
    }
}

// The times page's counter and scroll: 0 while it runs, 1 when it is over.
struct TimesPage {
    int c = 0;
    int scroll = 0;
};
constexpr int TIMES_HOLD = 190, TIMES_SCROLL = 178, TIMES_END = 400;

// Three stages: c climbs by 2 a frame from 0 to 192 (96 frames), the list then scrolls one pixel a
// frame for 178 frames, and last c climbs by the clock's steps until it passes 400. Only the last
// stage follows the game speed.
int times_advance(DosMenus& menus, TimesPage* p) {
    if (p->c <= TIMES_HOLD) {
        p->c += 2;
    } else if (p->scroll < TIMES_SCROLL) {
        p->scroll += 1;
    } else {
        p->c += int(menus.clock.steps);
    }
    return p->c > TIMES_END;
}

void times_draw(DosMenus& menus, const TimesPage& p) {
    text_draw(menus, 38, 12, "NAME", 0);
    text_draw(menus, 112, 12, "TIME", 0);
    text_draw(menus, 190, 12, "CHARACTER", 0);
    for (int i = 0; i < HI_COUNT; ++i)
        hi_row(menus, i, LIST_Y + ROW_H * i - p.scroll, menus.scores.table[i].name, menus.scores.table[i]);
}

} // namespace

std::string pref_path(DosMenus& menus, const char* name) {
    return menus.host.pref ? menus.host.pref(name) : std::string(name);
}

// Without a usable file the table keeps its times, and only the characters are filled in from the
// names. The names are therefore loaded before fighter_name is asked for them.
void hi_load(DosMenus& menus) {
    if (hi_load_file(menus, pref_path(menus, "hiscores.dat").c_str())) return;
    names_load(menus);
    const char* names[8];
    for (int f = 1; f <= 8; ++f) names[f - 1] = fighter_name(menus, f);
    hi_default_characters(menus.scores.table, names);
}

void hi_save(DosMenus& menus) {
    hi_save_file(menus, pref_path(menus, "hiscores.dat").c_str());
}

// The combos are booked with the fighters last chosen, so this has to run before a new selection
// changes them.
void dosfe_combo_record(DosMenus& menus, const int* best) {
    combo_book(&menus.scores.combos, best, menus.flow.fighters);
}

// Returns 1 when the key acted, which the caller turns into a sound. Keys are compared whole, so a
// mixture from menu_key such as Left with Space (203 | 57 = 251) does nothing. Once the name is
// done or closing, input is ignored.
int name_entry_key(NameEntry* e, int key) {
    if (e->done || e->closing >= 0) return 0;
    if (key == SC_LEFT || key == SC_RIGHT) {
        // The mask wraps the selection at both ends and needs HI_ITEMS to be a power of two: Left
        // from item 0 gives -1, which becomes the last item.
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
        // No terminator is written here; the string ends at the zeros already behind it, and "<"
        // puts a zero back for the same reason. A full name starts the closing countdown, which
        // blocks further letters and so keeps len in range.
        e->name[e->len++] = strcmp(item, "SP") == 0 ? ' ' : item[0];
        if (e->len == HI_NAME_LEN) e->closing = HI_NAME_HOLD;
    }
    return 1;
}

void name_entry_frame(NameEntry* e) {
    // A negative count means no countdown is running and is left alone; the step from 1 to 0
    // finishes the entry.
    if (e->closing > 0 && --e->closing == 0) e->done = 1;
}

void hi_name_entry(DosMenus& menus, int fighter, int64_t total) {
    if (!menus.scores.table_loaded) hi_load(menus);
    names_load(menus);
    // The run enters the table in memory at once, still without its typed name. A negative rank
    // means it did not place, and nothing is asked or saved.
    const int rank = hi_book(menus.scores.table, hi_run_time(total), fighter_name(menus, fighter));
    if (rank < 0) return;

    hi_picture(menus);
    ed_prime(menus);
    NameEntry e;
    while (!e.done && !menus.flow.quit) {
        const uint32_t t0 = fe_time(menus);
        if (any_key(menus) == SC_ESC) {
            hi_load(menus); // the run is dropped with everything else not saved
            return;
        }
        if (name_entry_key(&e, menu_key(menus))) sfx_play(1, 1);

        hi_backdrop(menus);
        text_draw(menus, 80, 8, "ENTER NAME", 0);
        hi_row(menus, rank, LIST_Y, e.name, menus.scores.table[rank]);
        const bool lit = blink_on(t0);
        if (lit) text_clip(menus, 44 + text_width(e.name), LIST_Y, "_");
        // Nine items stand 28 pixels apart, centred on x 48 to 272, with the selected one at 160
        // and drawn only while lit. The mask wraps the strip like the selection itself.
        for (int d = -4; d <= 4; ++d) {
            if (d == 0 && !lit) continue;
            const char* item = HI_ITEM[(e.sel + d) & (HI_ITEMS - 1)];
            text_draw(menus, 160 + 28 * d - text_width(item) / 2, 112, item, d == 0 ? 1 : 0);
        }
        flip(menus);
        frame_step(menus, t0, fe_time(menus));
        name_entry_frame(&e);
    }
    // Closing the window also ends the loop and leads here, so the name typed so far is saved;
    // only Escape drops the run.
    memcpy(menus.scores.table[rank].name, e.name, sizeof e.name);
    hi_save(menus);
}

int hiscore_screen(DosMenus& menus) {
    if (!menus.scores.table_loaded) hi_load(menus);
    names_load(menus);
    music_play(0);
    hi_picture(menus);
    const int times = menus.scores.times_page_next;
    // Switched as soon as the page opens, so an interrupted page still gives way to the other one
    // next time.
    menus.scores.times_page_next ^= 1;

    ed_prime(menus);
    const uint32_t start = fe_time(menus);
    TimesPage page;
    int result = 0;
    while (!menus.flow.quit) {
        const uint32_t t0 = fe_time(menus);
        if (hi_interrupted(menus)) {
            result = -1;
            break;
        }
        hi_backdrop(menus);
        if (times)
            times_draw(menus, page);
        else
            combos_draw(menus);
        flip(menus);
        frame_step(menus, t0, fe_time(menus));
        if (times && times_advance(menus, &page)) break;
        // The unsigned difference stays right when the tick counter wraps during the page.
        if (fe_time(menus) - start >= HI_PAGE_PIT) break;
    }
    memset(menus.pages.drawing, 0, SCR_SIZE);
    return result;
}

} // namespace zv
