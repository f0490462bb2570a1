// The bout overlay's pictures: titles, clock and round digits, health panel, name plates, continue doors;
// pixelmaps and CMP pictures for the Vektra data, raw CMP pictures for the DOS data.
#include "arena_look.h"
#include "content.h"
#include "fighter_body.h"
#include "font.h"
#include "formats.h"

#include <algorithm>
#include <cctype>

namespace zvforge {

namespace {

// Interface colours of an edition: white, yellow, orange, red, dark red, blue, light blue, grey, dark grey.
struct Ui {
    bool dos;
    uint8_t c(int k) const { return uint8_t(ui_colour(dos, k)); }
    std::vector<uint8_t> fire() const { return {c(1), c(2), c(2), c(3), c(3), c(4)}; }
    std::vector<uint8_t> ice() const { return {c(1), c(7), c(7), c(6), c(6)}; }
};

std::string upper(std::string s) {
    for (char& ch : s) ch = char(toupper(uint8_t(ch)));
    return s;
}

// A title centred on a canvas of the given size.
Canvas title(const Ui& ui, const std::string& text, int w, int h, int scale, bool cold = false) {
    Canvas c(std::max(w, text_width(text, scale) + 4), std::max(h, 7 * scale + 4));
    draw_text(c, text, (c.w - text_width(text, scale)) / 2, (c.h - 7 * scale) / 2, scale,
              cold ? ui.ice() : ui.fire(), ui.c(5));
    return c;
}

// A digit strip: glyph i drawn centred in [x0[i], x1[i]).
Canvas digit_strip(const Ui& ui, const int* x0, const int* x1, int n, int w, int h, int scale,
                   int row_y = -1) {
    Canvas c(w, h);
    for (int i = 0; i < n; ++i) {
        std::string g(1, i == 10 ? '~' : char('0' + i));
        int x = x0[i] + (x1[i] - x0[i] - text_width(g, scale)) / 2;
        draw_text(c, g, x, row_y >= 0 ? row_y : (h - 7 * scale) / 2, scale, ui.fire(), ui.c(5));
    }
    return c;
}

const int TIMER_X0[11] = {0, 26, 48, 72, 96, 120, 144, 168, 192, 216, 240};
const int TIMER_X1[11] = {23, 39, 71, 95, 119, 143, 166, 191, 214, 238, 264};
const int ROUND_X0[10] = {0, 30, 50, 77, 104, 131, 158, 185, 212, 239};
const int ROUND_X1[10] = {26, 44, 76, 103, 130, 157, 184, 211, 238, 265};

// The health panel: a framed bar in the first 122 columns, an empty round marker in columns 122 to 133
// and a won one in 134 to 143.
Canvas vektra_panel(const Ui& ui) {
    Canvas c(144, 16);
    c.rect(0, 1, 122, 13, ui.c(9));
    c.rect(1, 2, 121, 12, ui.c(8));
    for (int y = 3; y < 11; ++y) c.rect(3, y, 119, y + 1, y < 5 ? ui.c(2) : y < 8 ? ui.c(3) : ui.c(4));
    c.rect(124, 3, 132, 11, ui.c(9));
    c.rect(125, 4, 131, 10, ui.c(8));
    c.rect(135, 3, 143, 11, ui.c(5));
    c.rect(136, 4, 142, 10, ui.c(2));
    c.set(137, 5, ui.c(1));
    return c;
}

// A title picture: its file name, its words, the least size of its canvas and the font scale.
struct Title {
    const char* file;
    const char* text;
    int w, h, scale;
};

Bytes pix(const std::string& name, const Canvas& c) {
    return pixelmap_file(name, c.w, c.h, c.px);
}

// The rows of the doors' plain band, where the offer, its seconds and the champion's streak stand (the
// screen's y 88 to 383): no seam, rivet or hatching crosses them, and the two doors meet there without a
// line.
constexpr int BAND_TOP = 44, BAND_BOTTOM = 191;

// A sliding door of the continue screen: riveted plates above and below a plain band, opaque.
Canvas door(const Ui& ui, bool left) {
    Canvas c(160, 240, ui.c(9));
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 160; ++x) {
            if (y > BAND_TOP && y < BAND_BOTTOM) continue;
            bool seam =
                y % 60 == 0 || y == BAND_TOP || y == BAND_BOTTOM || (left ? x == 159 : x == 0) || x % 80 == 0;
            bool rivet = (y % 60 == 6 || y % 60 == 54) && (x % 20 == 10);
            c.set(x, y, seam ? ui.c(5) : rivet ? ui.c(7) : ((x / 4 + y / 4) % 7 == 0 ? ui.c(9) : ui.c(8)));
        }
    return c;
}

// The offer on the doors' band: who may continue, and under it the keys that take the continue. Colours 0
// and 1 (white) are transparent in this picture, so its letters shade from yellow.
Canvas offer(const Ui& ui, const std::string& who) {
    Canvas c(192, 50);
    const std::string ask = who + " CONTINUE?", keys = "PRESS PUNCH OR KICK";
    const std::vector<uint8_t> fire = {ui.c(2), ui.c(2), ui.c(3), ui.c(3), ui.c(4)};
    draw_text(c, ask, (c.w - text_width(ask, 2)) / 2, 6, 2, fire, ui.c(5));
    draw_text(c, keys, (c.w - text_width(keys, 1)) / 2, 32, 1, {ui.c(7)}, 0);
    return c;
}

void vektra_overlay(DataSet& ds) {
    const Ui ui{false};
    const Title titles[] = {
        {"revur", "FIGHT!", 160, 40, 4},          {"ko", "K.O.", 120, 48, 6},
        {"round", "ROUND", 112, 28, 3},           {"ringout", "RING OUT", 180, 36, 3},
        {"timeover", "TIME OVER", 200, 36, 3},    {"winner", "WINNER", 150, 36, 4},
        {"youwin", "YOU WIN", 170, 36, 4},        {"youlose", "YOU LOSE", 190, 36, 4},
        {"suddeath", "SUDDEN DEATH", 230, 30, 3}, {"draw", "DRAW", 110, 36, 4},
        {"gameover", "GAME OVER", 220, 40, 4},    {"pause", "PAUSED", 130, 30, 3},
    };
    for (const Title& t : titles)
        ds.add(std::string("revur/boutgfx/") + t.file + ".pix",
               pix(t.file, title(ui, t.text, t.w, t.h, t.scale)), VEKTRA);
    ds.add("revur/boutgfx/timer.pix", pix("timer", digit_strip(ui, TIMER_X0, TIMER_X1, 11, 264, 24, 3)),
           VEKTRA);
    ds.add("revur/boutgfx/rndnumbr.pix", pix("rndnumbr", digit_strip(ui, ROUND_X0, ROUND_X1, 10, 265, 28, 3)),
           VEKTRA);
    ds.add("revur/boutgfx/panel.pix", pix("panel", vektra_panel(ui)), VEKTRA);
    ds.add("revur/boutgfx/pan_cpu.pix", pix("pan_cpu", title(ui, "CPU", 40, 12, 1, true)), VEKTRA);
    for (int n = 1; n <= 8; ++n) {
        std::string f = "pan_pl" + std::to_string(n);
        ds.add("revur/boutgfx/" + f + ".pix",
               pix(f, title(ui, "PLAYER " + std::to_string(n), 64, 12, 1, true)), VEKTRA);
    }
    for (int id = 1; id <= FIGHTERS; ++id) {
        std::string f = "pan_cr" + std::to_string(id);
        ds.add("revur/boutgfx/" + f + ".pix", pix(f, title(ui, upper(LOOKS[size_t(id)].name), 64, 12, 1)),
               VEKTRA);
    }
    ds.add("revur/boutgfx/doorl.cmp", cmp_encode(door(ui, true).px), VEKTRA);
    ds.add("revur/boutgfx/doorr.cmp", cmp_encode(door(ui, false).px), VEKTRA);
    ds.add("revur/boutgfx/p1cont.cmp", cmp_encode(offer(ui, "P1").px), VEKTRA);
    ds.add("revur/boutgfx/p2cont.cmp", cmp_encode(offer(ui, "P2").px), VEKTRA);
    ds.add("revur/boutgfx/champ.cmp", cmp_encode(title(ui, "CHAMP", 80, 32, 2, true).px), VEKTRA);
}

// The DOS health panel: two 134 x 24 halves side by side, the bar colours in the second row (y 24, 10 high),
// and 8 x 8 round markers at x 243 (not won) and 251 (won) of that row.
Canvas dos_panel(const Ui& ui) {
    Canvas c(268, 44);
    for (int half = 0; half < 2; ++half) {
        int x0 = half * 134;
        c.rect(x0 + 2, 2, x0 + 132, 22, ui.c(9));
        c.rect(x0 + 3, 3, x0 + 131, 21, ui.c(8));
        c.rect(x0 + 4, 4, x0 + 130, 20, ui.c(9));
    }
    for (int y = 24; y < 34; ++y) c.rect(0, y, 240, y + 1, y < 27 ? ui.c(2) : y < 31 ? ui.c(3) : ui.c(4));
    c.rect(243, 24, 251, 32, ui.c(9));
    c.rect(244, 25, 250, 31, ui.c(8));
    c.rect(251, 24, 259, 32, ui.c(5));
    c.rect(252, 25, 258, 31, ui.c(2));
    return c;
}

// The DOS continue prompt: the question, and under it the key that takes the continue (kick counts faster).
Canvas dos_offer(const Ui& ui) {
    Canvas c(174, 24);
    const std::string ask = "CONTINUE?", keys = "PUNCH: YES";
    draw_text(c, ask, (c.w - text_width(ask, 2)) / 2, 1, 2, ui.fire(), ui.c(5));
    draw_text(c, keys, (c.w - text_width(keys, 1)) / 2, 16, 1, {ui.c(7)}, ui.c(9));
    return c;
}

void dos_overlay(DataSet& ds) {
    const Ui ui{true};
    const Title titles[] = {
        {"draw", "DRAW", 172, 46, 4},        {"revur", "FIGHT!", 180, 46, 4},
        {"ringout", "RING OUT", 252, 40, 4}, {"round", "ROUND", 130, 28, 3},
        {"suddeath", "SUDDEN", 180, 64, 4},  {"timeover", "TIME OVER", 230, 32, 3},
        {"youlose", "YOU LOSE", 226, 32, 3}, {"youwin", "YOU WIN", 194, 32, 3},
        {"winner", "WINNER", 188, 36, 4},    {"ko", "K.O.", 138, 44, 5},
        {"combo", "COMBO", 79, 34, 2},       {"pause", "PAUSED", 192, 32, 3},
    };
    auto put = [&](const std::string& name, const Canvas& c) {
        ds.add("revur/boutgfx/" + name + ".cmp", cmp_encode(c.px, true), DOS);
    };
    for (const Title& t : titles) put(t.file, title(ui, t.text, t.w, t.h, t.scale));
    put("continue", dos_offer(ui));
    put("panel", dos_panel(ui));
    // The clock: eleven 24 x 24 cells, digits 0 to 9 and the infinity glyph.
    int cell0[11], cell1[11];
    for (int i = 0; i < 11; ++i) cell0[i] = 24 * i, cell1[i] = 24 * i + 24;
    put("timer", digit_strip(ui, cell0, cell1, 11, 264, 24, 3));
    // Round numbers: two 26-high rows, digits 0 to 9 in ten 28-wide cells in each (the second row dimmer).
    int r0[10], r1[10];
    for (int i = 0; i < 10; ++i) r0[i] = 28 * i, r1[i] = 28 * i + 28;
    Canvas rnd = digit_strip(ui, r0, r1, 10, 284, 52, 3, 2);
    Canvas low = digit_strip(ui, r0, r1, 10, 284, 52, 3, 28);
    for (size_t i = 284 * 26; i < rnd.px.size(); ++i) rnd.px[i] = low.px[i];
    put("rndnumbr", rnd);
}

} // namespace

void forge_overlay(DataSet& ds) {
    vektra_overlay(ds);
    dos_overlay(ds);
}

} // namespace zvforge
