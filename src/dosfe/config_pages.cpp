// The option pages (bout options, detail levels) and the buttons all configuration pages share.
#include "audio/mixer.h"
#include "dosfe/config.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/screen.h"
#include "dosfe/text.h"

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

// Drives two option pages with one set of code, fed by tables of labels, choices and record
// fields. opt_open reads the host's settings and cfg_to_v turns them into one choice index per
// row; opt_key edits those indexes, and page_draw shows them. The settings record itself changes
// only when a button is pressed, through v_to_cfg and cfg_button, or when Escape fetches it again.
// The count, value and field tables of a page must keep the same row order.
constexpr const char* VOL[8] = {"*-------", "-*------", "--*-----", "---*----",
                                "----*---", "-----*--", "------*-", "-------*"};

// Choices per row. Their sum, 37, must equal the number of records in BOUT_VAL, since a row's
// first record is found by adding up the counts before it.
constexpr uint8_t BOUT_CNT[7] = {4, 3, 8, 4, 2, 8, 8};
constexpr CRec BOUT_LAB[] = {
    {"CONFIGURATION", 95, 4, 3},  {"TIME", 123, 35, 2},      {"ROUNDS", 103, 48, 2},
    {"LEVEL", 113, 61, 2},        {"GAME SPEED", 65, 82, 2}, {"AUTOSAVE STATS", 25, 102, 2},
    {"SOUND VOLUME", 45, 124, 2}, {"CD VOLUME", 75, 137, 2},
};
// Only the first record of a row carries a position; page_draw takes x and y from it for whichever
// choice is shown, so the zeros in the others are not used.
constexpr CRec BOUT_VAL[] = {
    {"30", 179, 35, 0},    {"60", 0, 0, 0},   {"90", 0, 0, 0},   {"00", 0, 0, 0},   // time
    {"3", 189, 48, 0},     {"5", 0, 0, 0},    {"7", 0, 0, 0},                       // rounds
    {"0", 189, 61, 0},     {"1", 0, 0, 0},    {"2", 0, 0, 0},    {"3", 0, 0, 0},    // level
    {"4", 0, 0, 0},        {"5", 0, 0, 0},    {"6", 0, 0, 0},    {"7", 0, 0, 0},    //
    {"*", 189, 83, 0},     {"**", 0, 0, 0},   {"***", 0, 0, 0},  {"****", 0, 0, 0}, // speed
    {"OFF", 189, 102, 0},  {"ON", 0, 0, 0},                                         // autosave
    {VOL[0], 189, 125, 0}, {VOL[1], 0, 0, 0}, {VOL[2], 0, 0, 0}, {VOL[3], 0, 0, 0}, // sound volume
    {VOL[4], 0, 0, 0},     {VOL[5], 0, 0, 0}, {VOL[6], 0, 0, 0}, {VOL[7], 0, 0, 0}, //
    {VOL[0], 189, 138, 0}, {VOL[1], 0, 0, 0}, {VOL[2], 0, 0, 0}, {VOL[3], 0, 0, 0}, // CD volume
    {VOL[4], 0, 0, 0},     {VOL[5], 0, 0, 0}, {VOL[6], 0, 0, 0}, {VOL[7], 0, 0, 0}, //
};

constexpr uint8_t DETAIL_CNT[9] = {2, 2, 2, 2, 2, 2, 3, 3, 2};
constexpr CRec DETAIL_LAB[] = {
    {"DETAIL LEVELS", 96, 4, 3}, {"PLAYER 1", 20, 26, 2},      {"PLAYER 2", 20, 66, 2},
    {"DETAIL", 111, 26, 2},      {"SHADING", 101, 37, 2},      {"TEXTURES", 91, 48, 2},
    {"DETAIL", 111, 66, 2},      {"SHADING", 101, 77, 2},      {"TEXTURES", 91, 88, 2},
    {"FLOOR", 121, 108, 2},      {"FLOOR DETAIL", 53, 119, 2}, {"SCREEN", 111, 140, 2},
};
constexpr CRec DETAIL_VAL[] = {
    {"LOW", 189, 26, 0},   {"HIGH", 0, 0, 0},                               // player 1 detail
    {"OFF", 189, 37, 0},   {"ON", 0, 0, 0},                                 // shading
    {"OFF", 189, 48, 0},   {"ON", 0, 0, 0},                                 // textures
    {"LOW", 189, 66, 0},   {"HIGH", 0, 0, 0},                               // player 2 detail
    {"OFF", 189, 77, 0},   {"ON", 0, 0, 0},                                 // shading
    {"OFF", 189, 88, 0},   {"ON", 0, 0, 0},                                 // textures
    {"FLAT", 189, 108, 0}, {"TEXTURED", 0, 0, 0}, {"PERSPECTIVE", 0, 0, 0}, // floor
    {"LOW", 189, 119, 0},  {"MEDIUM", 0, 0, 0},   {"HIGH", 0, 0, 0},        // floor detail
    {"FULL", 189, 140, 0}, {"WIDE", 0, 0, 0},                               // screen
};

// The record's field behind each row, in the pages' row order.
using Field = int32_t* (*)(DosFeCfg&);
constexpr Field BOUT_FIELD[7] = {
    [](DosFeCfg& c) { return &c.time; },     [](DosFeCfg& c) { return &c.rounds; },
    [](DosFeCfg& c) { return &c.level; },    [](DosFeCfg& c) { return &c.speed; },
    [](DosFeCfg& c) { return &c.autosave; }, [](DosFeCfg& c) { return &c.sfx; },
    [](DosFeCfg& c) { return &c.cd; },
};
constexpr Field DETAIL_FIELD[9] = {
    [](DosFeCfg& c) { return &c.lod[0]; },   [](DosFeCfg& c) { return &c.shade[0]; },
    [](DosFeCfg& c) { return &c.tex[0]; },   [](DosFeCfg& c) { return &c.lod[1]; },
    [](DosFeCfg& c) { return &c.shade[1]; }, [](DosFeCfg& c) { return &c.tex[1]; },
    [](DosFeCfg& c) { return &c.floor; },    [](DosFeCfg& c) { return &c.floordet; },
    [](DosFeCfg& c) { return &c.wide; },
};
// Indexed by page number like CPAGES, so both arrays must list the pages in the same order.
constexpr const Field* FIELDS[2] = {BOUT_FIELD, DETAIL_FIELD};

// The first value of each row, where the row's text position is.
int first_val(const CPage* pg, int row) {
    // Row 2 of the bout page starts at 4 + 3 = 7, which is the "0" of the level row.
    int k = 0;
    for (int i = 0; i < row; ++i) k += pg->cnt[i];
    return k;
}

void page_draw(DosMenus& menus, const OptPage& s, uint32_t now) {
    const CPage* pg = s.pg;
    // The background picture is not copied again for each frame, so the value box is blanked
    // first; otherwise the tail of "PERSPECTIVE" would remain behind "FLAT".
    for (int y = pg->cy; y < pg->cy + pg->ch; ++y)
        memset(menus.pages.drawing + y * SCR_W + pg->cx, 0, size_t(pg->cw));
    for (int i = 0; i < pg->nlab; ++i) ctext(menus, pg->lab[i].x, pg->lab[i].y, pg->lab[i].t, pg->lab[i].col);
    for (int i = 0; i < pg->n; ++i) {
        const int k = first_val(pg, i);
        const int col = i == s.row && cfg_blink_on(now) ? 1 : 0;
        // The index must stay below the row's count, or the text would come from the next row.
        ctext(menus, pg->val[k].x, pg->val[k].y, pg->val[k + s.v[i]].t, col);
    }
    // Row n, one past the last option, is the button row; -1 matches no button, so none is
    // highlighted while the cursor is on an option.
    cfg_buttons(menus, s.row == pg->n ? s.btn : -1);
}

} // namespace

const CPage CPAGES[2] = {
    {7, BOUT_CNT, BOUT_LAB, int(std::size(BOUT_LAB)), BOUT_VAL, 164, 32, 128, 128},
    {9, DETAIL_CNT, DETAIL_LAB, int(std::size(DETAIL_LAB)), DETAIL_VAL, 184, 20, 116, 140},
};

void cfg_to_v(int page, const DosFeCfg& c, int* v) {
    const CPage& pg = CPAGES[page & 1];
    // The field accessors take a non-const record, so a copy is read instead of the caller's.
    DosFeCfg copy = c;
    // A setting outside a row's choices shows its nearest choice rather than text past the row's own.
    for (int i = 0; i < pg.n; ++i) v[i] = std::clamp(int(*FIELDS[page & 1][i](copy)), 0, pg.cnt[i] - 1);
}

// Writes only this page's fields and leaves the rest of the record alone. There is no clamping
// here: the indexes must already be in range, as cfg_to_v and opt_key keep them.
void v_to_cfg(int page, const int* v, DosFeCfg* c) {
    const CPage& pg = CPAGES[page & 1];
    for (int i = 0; i < pg.n; ++i) *FIELDS[page & 1][i](*c) = v[i];
}

void cfg_apply_speed(DosMenus& menus, const DosFeCfg& c) {
    // The mask keeps the index within 0 to 3, the four choices of the speed row.
    menus.clock.unit = SPEED[c.speed & 3];
}

void cfg_picture(DosMenus& menus, const char* name) {
    // The picture has to stay in the work page after this returns, because cfg_buttons cuts the
    // button images from the area at PIC_EXTRA on every draw.
    load_into(menus, menus.pages.work, WORK_PIC, name);
    memcpy(menus.pages.palette_next, menus.pages.work + PIC_PAL, sizeof menus.pages.palette_next);
    pal_apply(menus);
    memcpy(menus.pages.drawing, menus.pages.work + PIC_PIXELS, SCR_SIZE);
}

void cfg_buttons(DosMenus& menus, int sel) {
    for (int b = 0; b < 4; ++b) {
        const CBtn& k = CBTN[b];
        // An unselected button uses image n; the selected one uses p while the press counter runs
        // and s afterwards.
        const uint16_t ofs = b != sel ? k.n : menus.config.button_frames > 0 ? k.p : k.s;
        piece(menus, k.x, k.y, menus.pages.work + PIC_EXTRA + ofs, k.w, k.h, 1, SCR_W);
    }
    // Counted down once per call, so the length of a press is measured in drawn frames, not in
    // time.
    if (menus.config.button_frames > 0) --menus.config.button_frames;
}

int cfg_button(DosMenus& menus, int b, DosFeCfg* c) {
    menus.config.button_frames = CBTN_PRESS;
    constexpr int OP[4] = {DOSFE_CFG_LOAD, DOSFE_CFG_SAVE, DOSFE_CFG_DEFAULT, DOSFE_CFG_SET};
    if (menus.host.config) menus.host.config(c, OP[b & 3]);
    // Comes after the host call, since loading or restoring defaults may have changed the speed in
    // the record.
    cfg_apply_speed(menus, *c);
    return b == CB_LEAVE;
}

// The page number selects the field table and pg the texts, so the two must belong together.
// Without a host callback the page opens on the record's default values.
void opt_open(DosMenus& menus, OptPage* s, int page, const CPage* pg) {
    *s = OptPage{};
    s->page = page;
    s->pg = pg;
    if (menus.host.config) menus.host.config(&s->cfg, DOSFE_CFG_GET);
    cfg_to_v(page, s->cfg, s->v);
}

// Returns 1 when the key did something, which is the caller's cue for the sound.
int opt_key(DosMenus& menus, OptPage* s, uint8_t key) {
    const int n = s->pg->n;
    switch (key) {
    case SC_UP: s->row = std::max(0, s->row - 1); return 1;
    case SC_DOWN: s->row = std::min(n, s->row + 1); return 1;
    case SC_LEFT:
    case SC_RIGHT: {
        const int d = key == SC_LEFT ? -1 : 1;
        // On the button row left and right move between the four buttons, elsewhere between the
        // row's choices; one pointer and one upper limit serve both.
        int* at = s->row == n ? &s->btn : &s->v[s->row];
        const int top = s->row == n ? 3 : s->pg->cnt[s->row] - 1;
        const int to = std::clamp(*at + d, 0, top);
        // At either end the clamp gives back the old value: with the time row at 3, right asks for
        // 4, gets 3, and the key counts as ignored.
        if (to == *at) return 0;
        *at = to;
        // The volumes are heard at once; the settings keep the old ones until a button says otherwise.
        if (s->page == CPG_BOUT && (s->row == ROW_SFX || s->row == ROW_CD) && menus.host.config) {
            DosFeCfg copy = s->cfg;
            v_to_cfg(s->page, s->v, &copy);
            menus.host.config(&copy, DOSFE_CFG_VOLUME);
        }
        return 1;
    }
    case SC_SPACE:
        if (s->row != n) return 0;
        // The choices go into the record before the button acts, so saving or setting works on
        // what is on screen. After a reload or default the record is newer, and the choices are
        // read back from it below.
        v_to_cfg(s->page, s->v, &s->cfg);
        s->leaving = cfg_button(menus, s->btn, &s->cfg);
        if (s->btn == CB_RELOAD || s->btn == CB_DEFAULT) cfg_to_v(s->page, s->cfg, s->v);
        return 1;
    default: return 0;
    }
}

// Drops the edits. The settings are fetched first and then sent back as volumes, because opt_key
// may have made the host play at volumes that were only being tried out.
void opt_escape(DosMenus& menus, OptPage* s) {
    if (!menus.host.config) return;
    menus.host.config(&s->cfg, DOSFE_CFG_GET);
    menus.host.config(&s->cfg, DOSFE_CFG_VOLUME);
    cfg_to_v(s->page, s->cfg, s->v);
}

void cfg_page_open(DosMenus& menus) {
    cfg_picture(menus, "revur/front/configsc.cmp");
    any_key(menus);
    ed_prime(menus);
    // Clears a press still counting from an earlier page, so no button opens looking pressed.
    menus.config.button_frames = 0;
}

// There are two ways out: Escape makes the input step return 1, and the leave button sets
// s.leaving through opt_key.
void cfg_page(DosMenus& menus, int page, const CPage* pg) {
    OptPage s;
    opt_open(menus, &s, page, pg);
    cfg_page_open(menus);
    auto input = [&] {
        if (any_key(menus) == SC_ESC) {
            opt_escape(menus, &s);
            sfx_play(1, 1);
            memset(menus.pages.drawing, 0, sizeof menus.pages.drawing);
            flip(menus);
            return 1;
        }
        if (opt_key(menus, &s, menu_key(menus))) sfx_play(1, 1);
        return 0;
    };
    cfg_frames(menus, s.leaving, input, [&](uint32_t now) { page_draw(menus, s, now); });
}

} // namespace zv
