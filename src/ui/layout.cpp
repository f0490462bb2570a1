#include "ui/layout.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace zv {

namespace {

// Adds commands to a frame's list; what does not fit, and every picture that is not loaded, is left out.
struct Builder {
    OverlayList* l;

    void push(const OverlayCmd& c) {
        if (l->n < OVERLAY_MAX_CMDS) l->c[l->n++] = c;
    }
    // A piece of a picture, cut to the picture: a short picture may lack some of a strip's cells or rows.
    void sub(const Sprite* s, int sx, int sy, int sw, int sh, float x, float y, float sc = 1,
             int centred = 0) {
        if (!s || sx < 0 || sy < 0 || sx >= s->w || sy >= s->h) return;
        sw = std::min(sw, s->w - sx), sh = std::min(sh, s->h - sy);
        if (sw <= 0 || sh <= 0) return;
        OverlayCmd c;
        c.kind = OC_SPRITE;
        c.s = s;
        c.sx = sx, c.sy = sy, c.sw = sw, c.sh = sh;
        c.x = x, c.y = y, c.sc = sc, c.centred = centred;
        push(c);
    }
    void whole(const Sprite* s, float x, float y, float sc, int centred) {
        if (s) sub(s, 0, 0, s->w, s->h, x, y, sc, centred);
    }
    void cols(const Sprite* s, int sx0, int sx1, float x, float y, float sc) {
        if (s) sub(s, sx0, 0, sx1 - sx0, s->h, x, y, sc);
    }
    void rect(float x0, float y0, float x1, float y1, float r, float g, float b) {
        if (x1 <= x0 || y1 <= y0) return;
        OverlayCmd c;
        c.kind = OC_RECT;
        c.x = x0, c.y = y0, c.x1 = x1, c.y1 = y1;
        c.r = r, c.g = g, c.b = b;
        push(c);
    }
};

const char* plate_name(int fighter, char (&buf)[16]) {
    snprintf(buf, sizeof buf, "pan_cr%d", fighter);
    return buf;
}

// The end reason's picture: 1 ring-out, 2 time-out, anything else a knock-out.
const char* reason_name(int ko_reason) {
    return ko_reason == 1 ? "ringout" : ko_reason == 2 ? "timeover" : "ko";
}

// The result's picture when exactly one side is the computer's; null when both or neither are.
const char* versus_cpu_result(const Revur& f) {
    const bool cpu0 = f.p[0].cpu != 0, cpu1 = f.p[1].cpu != 0;
    if (cpu0 == cpu1) return nullptr;
    const int human = cpu0 ? 1 : 0;
    return f.winner == human ? "youwin" : "youlose";
}

// Digits of a number from 0 to 99, most significant first; returns how many.
int digits_of(int v, int (&d)[2]) {
    v = std::clamp(v, 0, 99);
    if (v >= 10) {
        d[0] = v / 10, d[1] = v % 10;
        return 2;
    }
    d[0] = v;
    return 1;
}

// Round-win markers a side shows: the ones needed, within reason for a damaged setting.
int marker_count(int need) {
    return std::clamp(need, 0, 9);
}

// ---- Full archive: 640 x 480, scale 2 unless stated ----

constexpr float UI_SC = 2;
constexpr float BAR_W = 232;
constexpr float LOST_R = 0.08f, LOST_G = 0, LOST_B = 0.02f;

void full_health(Builder& b, const OverlayView& v) {
    const Sprite* panel = ui_bout("panel");
    for (int i = 0; i < 2; ++i) {
        b.cols(panel, 0, 122, i == 0 ? 16 : 380, 18, UI_SC);
        const int hp = v.f->p[i].health;
        const float lost = hp < 0 ? BAR_W : std::min(BAR_W, (1.0f - float(hp) / 120.0f) * BAR_W);
        if (i == 0)
            b.rect(22, 24, 22 + lost, 38, LOST_R, LOST_G, LOST_B);
        else
            b.rect(618 - lost, 24, 618, 38, LOST_R, LOST_G, LOST_B);
    }
}

// Markers run outwards from the bars' inner ends, the won ones first.
void full_markers(Builder& b, const OverlayView& v) {
    const Sprite* panel = ui_bout("panel");
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < marker_count(v.need); ++k) {
            const bool won = k < v.f->p[i].wins;
            const float x = i == 0 ? 230.0f - 24.0f * float(k) : 386.0f + 24.0f * float(k);
            b.cols(panel, won ? 134 : 122, won ? 144 : 134, x, 48, UI_SC);
        }
}

void full_plates(Builder& b, const OverlayView& v) {
    static constexpr const char* HUMAN_TAG[2] = {"pan_pl1", "pan_pl2"};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? 16 : 496;
        char buf[16];
        // A human tournament entrant is named by its entrant number, not its character.
        if (v.entrant[i] >= 0 && v.entrant[i] < 8) snprintf(buf, sizeof buf, "pan_pl%d", v.entrant[i] + 1);
        b.whole(ui_bout(v.entrant[i] >= 0 && v.entrant[i] < 8 ? buf : plate_name(v.fighter[i], buf)), x, 48,
                UI_SC, 0);
        b.whole(ui_bout(v.f->p[i].cpu ? "pan_cpu" : HUMAN_TAG[i]), x, 70, UI_SC, 0);
    }
}

// The clock's two digits meet at the screen's centre line, 4 pixels apart.
void full_clock(Builder& b, const OverlayView& v) {
    const Sprite* timer = ui_bout("timer");
    int x0 = 0, x1 = 0;
    if (v.f->round_secs < 0) {
        ui_timer_digit_x(10, &x0, &x1);
        b.cols(timer, x0, x1, 320.0f - float(x1 - x0) * UI_SC / 2, 20, UI_SC);
        return;
    }
    const int secs = clock_seconds(v.f->round_timer);
    ui_timer_digit_x(secs / 10, &x0, &x1);
    b.cols(timer, x0, x1, 318.0f - float(x1 - x0) * UI_SC, 20, UI_SC);
    ui_timer_digit_x(secs % 10, &x0, &x1);
    b.cols(timer, x0, x1, 322, 20, UI_SC);
}

// Digits of a number from a strip, left to right from x.
float full_number(Builder& b, const Sprite* strip, int value, float x, float y, float sc, bool timer_strip) {
    int d[2];
    const int n = digits_of(value, d);
    for (int k = 0; k < n; ++k) {
        int x0 = 0, x1 = 0;
        if (timer_strip ? !ui_timer_digit_x(d[k], &x0, &x1) : !ui_round_digit_x(d[k], &x0, &x1)) continue;
        b.cols(strip, x0, x1, x, y, sc);
        x += float(x1 - x0) * sc;
    }
    return x;
}

float number_width(int value, bool timer_strip) {
    int d[2];
    const int n = digits_of(value, d);
    float w = 0;
    for (int k = 0; k < n; ++k) {
        int x0 = 0, x1 = 0;
        if (timer_strip ? ui_timer_digit_x(d[k], &x0, &x1) : ui_round_digit_x(d[k], &x0, &x1))
            w += float(x1 - x0);
    }
    return w;
}

void full_messages(Builder& b, const OverlayView& v) {
    const Revur& f = *v.f;
    if (f.winner < 0) {
        if (f.round_age >= 15 && f.round_age <= 95) {
            // "round" and its number side by side, centred as a pair.
            const Sprite* round = ui_bout("round");
            const float rw = round ? float(round->w) * UI_SC : 0;
            const float gap = 8;
            const float total = rw + gap + number_width(v.round, false) * UI_SC;
            const float x = 320 - total / 2;
            b.whole(round, x, 180, UI_SC, 0);
            full_number(b, ui_bout("rndnumbr"), v.round, x + rw + gap, 180, UI_SC, false);
        } else if (f.round_age >= 105 && f.round_age <= 152) {
            b.whole(ui_bout("revur"), 320, 200, UI_SC, 1);
        }
        return;
    }
    if (f.over_timer > 216) {
        b.whole(ui_bout(reason_name(f.ko_reason)), 320, 200, UI_SC, 1);
        return;
    }
    if (const char* r = versus_cpu_result(f)) {
        b.whole(ui_bout(r), 320, 200, UI_SC, 1);
        return;
    }
    b.whole(ui_bout("winner"), 320, 190, UI_SC, 1);
    char buf[16];
    b.whole(ui_bout(plate_name(v.fighter[f.winner & 1], buf)), 320, 236, 3, 1);
}

// The continue screen: the doors close over the fight; then the offer, its seconds and the champion.
void full_continue(Builder& b, const OverlayView& v) {
    const ContView& c = v.cont;
    const int p = c.x > 0 ? int(std::min(c.x, 160.0f)) : 0;
    const Sprite* dl = ui_bout("doorl");
    if (dl) b.cols(dl, dl->w - p, dl->w, 0, 0, UI_SC);
    b.cols(ui_bout("doorr"), 0, p, float(2 * (320 - p)), 0, UI_SC);
    if (c.phase != 1) return;
    b.whole(ui_bout(c.side == 1 ? "p2cont" : "p1cont"), 128, 102, UI_SC, 0);
    if (c.n_last >= 0) {
        const float w = number_width(c.n_last, false) * UI_SC;
        full_number(b, ui_bout("rndnumbr"), c.n_last, 320 - w / 2, 216, UI_SC, false);
    }
    if (v.versus && v.champ_side >= 0) {
        b.whole(ui_bout("champ"), 160, 300, UI_SC, 0);
        full_number(b, ui_bout("timer"), std::min(v.champ_streak, 99), 336, 308, UI_SC, true);
    }
}

void full_layout(Builder& b, const OverlayView& v) {
    full_health(b, v);
    full_markers(b, v);
    full_plates(b, v);
    full_clock(b, v);
    full_messages(b, v);
    if (v.paused) b.whole(ui_bout("pause"), 320, 240, UI_SC, 1);
    if (v.cont.on) full_continue(b, v);
}

// ---- DOS data: 320 x 200, unscaled pieces of the DOS pictures ----

constexpr int DOS_BAR_W = 126; // a full health row
constexpr int DOS_CELL = 24;   // clock cells of "timer"
constexpr int DOS_RND_W = 28;  // digit cells of "rndnumbr", two rows 26 high
constexpr int DOS_RND_H = 26;

void dos_sub_whole(Builder& b, const Sprite* s, float x, float y, int centred = 0) {
    if (s) b.sub(s, 0, 0, s->w, s->h, x, y, 1, centred);
}

// A number in the 28-wide cells of one row of "rndnumbr".
void dos_round_digits(Builder& b, int value, int row, float x, float y) {
    int d[2];
    const int n = digits_of(value, d);
    for (int k = 0; k < n; ++k)
        b.sub(ui_dos("rndnumbr"), d[k] * DOS_RND_W, row * DOS_RND_H, DOS_RND_W, DOS_RND_H,
              x + float(k * DOS_RND_W), y);
}

void dos_panel(Builder& b, const OverlayView& v) {
    const Sprite* panel = ui_dos("panel");
    b.sub(panel, 0, 0, 134, 24, 2, 3);
    b.sub(panel, 134, 0, 134, 24, 184, 3);
    // The bars shrink towards the outer edges, as the full layout's do.
    for (int i = 0; i < 2; ++i) {
        const int w = std::clamp(v.f->p[i].health, 0, 120) * DOS_BAR_W / 120;
        if (i == 0)
            b.sub(panel, DOS_BAR_W - w, 24, w, 10, float(6 + DOS_BAR_W - w), 5);
        else
            b.sub(panel, 0, 24, w, 10, 188, 5);
    }
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < marker_count(v.need); ++k) {
            const bool won = k < v.f->p[i].wins;
            const float x = i == 0 ? 64.0f + 8.0f * float(k) : 248.0f - 8.0f * float(k);
            b.sub(panel, won ? 251 : 243, 24, 8, 8, x, 18);
        }
}

void dos_clock(Builder& b, const OverlayView& v) {
    const Sprite* timer = ui_dos("timer");
    if (v.f->round_secs < 0) {
        b.sub(timer, 10 * DOS_CELL, 0, DOS_CELL, DOS_CELL, 148, 1);
        return;
    }
    const int secs = clock_seconds(v.f->round_timer);
    b.sub(timer, secs / 10 * DOS_CELL, 0, DOS_CELL, DOS_CELL, 137, 1);
    b.sub(timer, secs % 10 * DOS_CELL, 0, DOS_CELL, DOS_CELL, 159, 1);
}

void dos_messages(Builder& b, const OverlayView& v) {
    const Revur& f = *v.f;
    if (f.winner < 0) {
        if (f.round_age >= 15 && f.round_age <= 95) {
            dos_sub_whole(b, ui_dos("round"), 76, 58);
            dos_round_digits(b, v.round, 0, 212, 59);
        } else if (f.round_age >= 105 && f.round_age <= 152) {
            dos_sub_whole(b, ui_dos("revur"), 160, 100, 1);
        }
        return;
    }
    if (f.over_timer > 216) {
        static constexpr float AT[3][2] = {{90, 78}, {32, 80}, {46, 84}}; // ko, ring-out, time-out
        const int r = f.ko_reason == 1 || f.ko_reason == 2 ? f.ko_reason : 0;
        dos_sub_whole(b, ui_dos(reason_name(f.ko_reason)), AT[r][0], AT[r][1]);
        return;
    }
    const char* r = versus_cpu_result(f);
    const float x = !r ? 68 : r == std::string_view("youwin") ? 64 : 48;
    dos_sub_whole(b, ui_dos(r ? r : "winner"), x, 128);
}

// The combo counter: "combo" and the hit count in clock cells, sliding in from the attacker's side of the
// screen as the fight's slide value rises to 50 and out again as it falls to 0.
void dos_combo(Builder& b, const OverlayView& v) {
    const Sprite* combo = ui_dos("combo");
    const Sprite* timer = ui_dos("timer");
    for (int i = 0; i < 2; ++i) {
        if (v.f->acombo_shown[i] <= 0) continue;
        int d[2];
        const int n = digits_of(std::min(v.f->acombo_shown[i], 98) + 1, d);
        const int cw = combo ? combo->w : 0, ch = combo ? combo->h : DOS_CELL;
        const int block = cw + 2 + n * DOS_CELL;
        const int in = (block + 4) * std::clamp(v.f->acombo_slide[i], 0, 50) / 50;
        const float x = i == 0 ? float(in - block) : float(320 - in);
        const float y = 40;
        if (combo) b.sub(combo, 0, 0, cw, ch, x, y);
        for (int k = 0; k < n; ++k)
            b.sub(timer, d[k] * DOS_CELL, 0, DOS_CELL, DOS_CELL, x + float(cw + 2 + k * DOS_CELL),
                  y + float(ch - DOS_CELL) / 2);
    }
}

void dos_layout(Builder& b, const OverlayView& v) {
    dos_panel(b, v);
    dos_clock(b, v);
    dos_messages(b, v);
    dos_combo(b, v);
    if (v.dcont.on) {
        dos_sub_whole(b, ui_dos("continue"), 43, 64);
        const double left = v.dcont.left;
        dos_round_digits(b, left > 0 ? int(std::min(left, 99.0)) : 0, 1, 221, 63);
    }
    if (v.paused) dos_sub_whole(b, ui_dos("pause"), 64, 90);
}

} // namespace

int clock_seconds(int units) {
    if (units >= 4753) return 99;
    return units <= 0 ? 0 : (units + 47) / 48;
}

void overlay_layout(const OverlayView& v, OverlayList* out) {
    out->n = 0;
    out->dos = v.dos;
    if (!v.f) return;
    Builder b{out};
    if (v.dos)
        dos_layout(b, v);
    else
        full_layout(b, v);
}

} // namespace zv
