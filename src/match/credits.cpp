/*
 * Steps through the credits script as a small state machine on g.credits. credits_start checks the
 * data and hands it to credits_begin; after that credits_update adds the time and runs the current
 * phase. parse reads lines until one starts a name card, a list line or a clip, and team, scroll
 * or cr_clip_done sets the phase back to CR_PARSE when it is over. Text is drawn into canvas, and
 * shown holds the copy that credits_rgb converts, with dirty counting the changes. credits_end
 * frees the pictures and goes to the menus.
 */
#include "match/credits.h"

#include "assets/pac.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/bytes.h"
#include "core/switches.h"
#include "game/state.h"
#include "match/clips.h"
#include "match/exits.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv {

namespace {

constexpr const char* SCRIPT = "revur/credits.txt";
constexpr const char* FONT = "revur/frontend/text.pix";
constexpr int CLIP_NAME = 60;
constexpr int MUSIC_CREDITS = 2;
constexpr double FADE_IN = 1.28, HOLD_END = 2.78, FADE_END = 3.16;
// Fading out takes a card only down to 1 - 0.282 = 0.718 of full brightness; team then clears it
// at once.
constexpr double FADE_DEPTH = 0.2823529411764706;
constexpr int CARD_GAP = 50; // the first line of a name card stands this far above the second

// Sheet rows of each glyph kind.
constexpr int BIG_LETTER_ROW = 19, BIG_LETTER_H = 18;
constexpr int BIG_DIGIT_ROW = 36, BIG_DIGIT_H = 18, BIG_DIGIT_W = 24;
constexpr int SMALL_LETTER_ROW = 0, SMALL_H = 16, SMALL_W = 16;
constexpr int SMALL_DIGIT_ROW = 56;

void autotest_line(const char* s) {
    if (!sw_on(SW_AUTOTEST)) return;
    printf("%s\n", s);
    fflush(stdout);
}

bool begins(const char* line, const char* word) {
    for (; *word; ++line, ++word)
        if (tolower(uint8_t(*line)) != tolower(uint8_t(*word))) return false;
    return true;
}

// A decimal number as the script writes it; 0 when there is none.
int number(const char* s) {
    long v = strtol(s, nullptr, 10);
    return v < -100000 ? -100000 : v > 100000 ? 100000 : int(v);
}

// Copies a glyph of w x h sheet pixels from (sx, sy) to the canvas at (cx, cy); what falls outside either
// is left out.
void blit(Credits& cr, int sx, int sy, int w, int h, int cx, int cy) {
    const Pixmap& f = cr.font;
    const size_t avail = f.pixels.size();
    for (int r = 0; r < h; ++r) {
        const int srow = sy + r, crow = cy + r;
        if (srow < 0 || srow >= f.height || crow < 0 || crow >= CR_H) continue;
        for (int c = 0; c < w; ++c) {
            const int scol = sx + c, ccol = cx + c;
            if (scol < 0 || scol >= f.width || ccol < 0 || ccol >= CR_W) continue;
            const size_t at = size_t(srow) * size_t(f.row_bytes) + size_t(scol);
            // Also guards against a sheet whose pixel data is shorter than its height and row size
            // promise. Background pixels are copied too, so a glyph overwrites what lies under it.
            if (at < avail) cr.canvas[size_t(crow) * CR_W + size_t(ccol)] = f.pixels[at];
        }
    }
}

void clear_pictures(Credits& cr) {
    std::fill(cr.canvas.begin(), cr.canvas.end(), uint8_t(0));
    std::fill(cr.shown.begin(), cr.shown.end(), uint8_t(0));
}

void show(Credits& cr) {
    cr.shown = cr.canvas;
    cr.dirty += 1;
}

// A name card: "first text;second text;x;y". 0 when the line has fewer than four fields.
int name_card(Credits& cr) {
    char f[4][CR_LINE] = {};
    const char* p = cr.line;
    for (int k = 0; k < 4; ++k) {
        const char* e = strchr(p, ';');
        const size_t n = e ? size_t(e - p) : strlen(p);
        // The copy fits and stays terminated: cr_next_line stores at most CR_LINE - 1 characters
        // and f starts out zeroed.
        memcpy(f[k], p, n);
        if (!e && k < 3) return 0;
        if (!e) break;
        p = e + 1;
    }
    const int x = number(f[2]), y = number(f[3]);
    std::fill(cr.canvas.begin(), cr.canvas.end(), uint8_t(0));
    cr_text(cr, x, y - CARD_GAP, f[0], 0);
    cr_text(cr, x, y, f[1], 1);
    show(cr);
    cr.bright = 0;
    cr.t = 0;
    cr.phase = CR_TEAM;
    return 1;
}

void list_line(Credits& cr) {
    cr.hd = cr.line[0] == '>';
    if (cr.hd) {
        cr.line[0] = ' ';
        // The blanked '>' is still drawn as a big-font space 12 pixels wide, so starting 12
        // further left centres the text itself.
        cr.x = -(cr_measure(cr, cr.line + 1, 1) / 2) - 12;
        cr.lim = 18;
    } else {
        cr.x = -(cr_measure(cr, cr.line, 0) / 2);
        cr.lim = 16;
    }
    cr.st = 0;
    // A full step is already due, so the line starts moving at the next update instead of waiting
    // 0.06 s.
    cr.t = CR_STEP;
    cr.phase = CR_SCROLL;
}

void clip_line(Game& g) {
    Credits& cr = g.credits;
    char name[CLIP_NAME + 1];
    snprintf(name, sizeof name, "%.*s", CLIP_NAME, cr.line);
    for (size_t n = strlen(name); n > 0 && name[n - 1] == ' '; --n) name[n - 1] = 0;
    cr.mode = 1;
    // Set before play_videos, which calls cr_clip_done at once when no folder has the clip; set
    // afterwards, CR_CLIP would overwrite the CR_PARSE it leaves and the credits would stall.
    cr.phase = CR_CLIP;
    g.clips.vid_keep_music = 1;
    if (videos_allowed()) {
        const char* names[1] = {name};
        play_videos(g, names, 1, cr_clip_done);
        return;
    }
    g.clips.vid_keep_music = 0;
    if (g.clips.vid_esc)
        credits_end(g);
    else
        cr.phase = CR_PARSE;
}

// Reads lines until one starts a phase; the script's end ends the credits, and so does a key pressed.
void parse(Game& g) {
    Credits& cr = g.credits;
    for (;;) {
        if (cr.abort || !cr_next_line(cr)) {
            credits_end(g);
            return;
        }
        const char* l = cr.line;
        // Empty lines make no gap in a list; a line holding a single space does, as it scrolls by
        // like text.
        if (!l[0] || l[0] == '#') continue;
        // A keyword line only switches the mode: 1 reads name cards, 2 list lines, 3 a clip name,
        // 4 a sound number. Clips and sounds fall back to mode 1 after one line, while a list runs
        // until the next Fmv or Sound line.
        if (begins(l, "List")) {
            cr.mode = 2;
        } else if (begins(l, "Fmv")) {
            cr.mode = 3;
        } else if (begins(l, "Sound")) {
            cr.mode = 4;
        } else if (cr.mode == 2) {
            list_line(cr);
            return;
        } else if (cr.mode == 3) {
            clip_line(g);
            return;
        } else if (cr.mode == 4) {
            sfx_play(0, number(l));
            cr.mode = 1;
        } else if (name_card(cr)) {
            return;
        }
    }
}

void team(Credits& cr) {
    const double t = cr.t;
    if (t < FADE_IN) {
        cr.bright = float(t / FADE_IN * 252 / 256);
    } else if (t < HOLD_END) {
        cr.bright = 1;
    } else if (t < FADE_END) {
        cr.bright = float(1 - (t - HOLD_END) / (FADE_END - HOLD_END) * FADE_DEPTH);
    } else {
        clear_pictures(cr);
        cr.bright = 1;
        cr.phase = CR_PARSE;
    }
    // Brightness enters the picture in credits_rgb, so a step of the fade counts as a change even
    // with the canvas untouched.
    cr.dirty += 1;
}

void scroll(Credits& cr) {
    while (cr.t >= CR_STEP) {
        cr.t -= CR_STEP;
        // Redrawn each step 3 pixels higher, exactly over its own rows already moved up, so the
        // line comes in from below the bottom edge. A small line takes six steps (st 0 to 15) and
        // moves the list 18 pixels, a heading seven and 21.
        cr_text(cr, cr.x, CR_H / 2 - cr.st, cr.line, cr.hd);
        show(cr);
        const size_t row = CR_W, keep = size_t(CR_H - CR_SCROLL_PX) * row;
        memmove(cr.canvas.data(), cr.canvas.data() + CR_SCROLL_PX * row, keep);
        std::fill(cr.canvas.begin() + ptrdiff_t(keep), cr.canvas.end(), uint8_t(0));
        cr.steps += 1;
        cr.st += CR_SCROLL_PX;
        if (cr.st > cr.lim) {
            cr.phase = CR_PARSE;
            break;
        }
    }
}

} // namespace

void cr_font_tables(Credits& cr, const ExeData* exe) {
    for (int big = 0; big < 2; ++big)
        for (int k = 0; k < CR_LETTERS; ++k) {
            // The table is indexed by character code with four bytes a letter: big 'A' lies at
            // offset 260, small 'A' 104 bytes on at 364.
            const uint32_t va = EXE_FONT_TABLE + (big ? 0 : 104) + 4 * uint32_t('A' + k);
            const uint8_t* p = exe ? exe_ptr(exe, va, 4) : nullptr;
            // Column and width are little-endian 16-bit values. Index 0 of both arrays is the big
            // font, the reverse of the big flag.
            cr.font_s[big ? 0 : 1][k] = p ? p[0] | p[1] << 8 : 0;
            cr.font_g[big ? 0 : 1][k] = p ? p[2] | p[3] << 8 : 16;
        }
}

void cr_text(Credits& cr, int x, int y, const char* str, int big) {
    if (cr.canvas.size() != size_t(CR_W) * CR_H) return;
    const int cx = CR_W / 2 + x, cy = CR_H / 2 + y;
    int pen = 0;
    for (const char* p = str; *p; ++p) {
        const int c = toupper(uint8_t(*p));
        const int t = big ? 0 : 1;
        if (c >= 'A' && c <= 'Z') {
            const int s = cr.font_s[t][c - 'A'], gw = cr.font_g[t][c - 'A'];
            if (big) {
                if (c == 'I') {
                    blit(cr, s + 3, BIG_LETTER_ROW, 18, BIG_LETTER_H, cx + pen, cy);
                    pen += 16;
                } else {
                    blit(cr, s, BIG_LETTER_ROW, gw, BIG_LETTER_H, cx + pen, cy);
                    pen += gw;
                }
            } else if (c == 'I') {
                blit(cr, s + 3, SMALL_LETTER_ROW, 8, SMALL_H, cx + pen, cy);
                pen += 7;
            } else {
                blit(cr, s, SMALL_LETTER_ROW, SMALL_W, SMALL_H, cx + pen, cy);
                pen += SMALL_W;
            }
        } else if (c >= '0' && c <= '9') {
            const int d = c - '0';
            if (big) {
                blit(cr, BIG_DIGIT_W * d, BIG_DIGIT_ROW, BIG_DIGIT_W, BIG_DIGIT_H, cx + pen, cy);
                pen += BIG_DIGIT_W;
            } else {
                blit(cr, SMALL_W * d, SMALL_DIGIT_ROW, SMALL_W, SMALL_H, cx + pen, cy);
                pen += SMALL_W;
            }
        } else {
            pen += big ? 12 : 8;
        }
    }
}

// Must add the same advances as cr_text, or list lines drift off centre. In the small font "I 7"
// gives 7 + 8 + 16 = 31.
int cr_measure(const Credits& cr, const char* str, int big) {
    int w = 0;
    for (const char* p = str; *p; ++p) {
        const int c = toupper(uint8_t(*p));
        if (c == 'I')
            w += big ? 16 : 7;
        else if (c >= 'A' && c <= 'Z')
            w += big ? cr.font_g[0][c - 'A'] : 16;
        else if (c >= '0' && c <= '9')
            w += big ? 24 : 16;
        else
            w += big ? 12 : 8;
    }
    return w;
}

int cr_next_line(Credits& cr) {
    if (cr.pos >= cr.len) return 0;
    size_t k = 0;
    while (cr.pos < cr.len && cr.txt[cr.pos] != '\n' && cr.txt[cr.pos] != '\r') {
        // Characters past the buffer are consumed but dropped, so an overlong line does not spill
        // into the next one.
        if (k < CR_LINE - 1) cr.line[k++] = cr.txt[cr.pos];
        cr.pos += 1;
    }
    cr.line[k] = 0;
    // Takes one break character, so a CR LF pair yields an extra empty line, which parse skips.
    if (cr.pos < cr.len) cr.pos += 1;
    return 1;
}

void credits_begin(Game& g, const char* txt, size_t n, const Pixmap& font, const ExeData* exe) {
    Credits& cr = g.credits;
    // The change count runs on from the last credits, so the drawing never takes the new canvas for one it
    // has already uploaded.
    const uint32_t dirty = cr.dirty;
    cr = Credits{};
    cr.txt.assign(txt, n);
    cr.len = n;
    cr.font = font;
    cr.have_font = 1;
    cr_font_tables(cr, exe);
    cr.canvas.assign(size_t(CR_W) * CR_H, 0);
    cr.shown.assign(size_t(CR_W) * CR_H, 0);
    cr.on = 1;
    cr.mode = 1;
    cr.phase = CR_PARSE;
    cr.bright = 1;
    cr.dirty = dirty + 1;
}

void credits_start(Game& g) {
    g_exit.credits += 1;
    size_t n = 0, fn = 0;
    const uint8_t* txt = pac_get(&g_pac, SCRIPT, &n);
    const uint8_t* font_file = pac_get(&g_pac, FONT, &fn);
    if (!videos_allowed() || !txt || !font_file || !g_fe_ok || !g.vm.fe) {
        fe_enter_entry(g, 2);
        return;
    }
    Pixmap font;
    if (pix_load_all(font_file, fn, &font, 1) < 1 || font.width <= 0 || font.height <= 0 ||
        font.row_bytes <= 0) {
        fprintf(stderr, "credits: %s is not a picture\n", FONT);
        fe_enter_entry(g, 2);
        return;
    }
    credits_begin(g, reinterpret_cast<const char*>(txt), n, font, &g.vm.fe->exe);
    sfx_bank_load(0, "credits");
    g.match.bank0_front = 0;
    music_play(MUSIC_CREDITS);
    g.flow.state = ST_CREDITS;
    autotest_line("credits: start");
}

void credits_update(Game& g, double dt) {
    Credits& cr = g.credits;
    if (!cr.on) return;
    cr.t += dt;
    // A key ends the credits in every phase but a clip's (the clip's own keys decide there); read as written,
    // a run of name cards would never look at it.
    if (cr.abort && cr.phase != CR_CLIP) {
        credits_end(g);
        return;
    }
    switch (cr.phase) {
    case CR_TEAM: team(cr); break;
    case CR_SCROLL: scroll(cr); break;
    case CR_PARSE: parse(g); break;
    default: break;
    }
}

void credits_end(Game& g) {
    Credits& cr = g.credits;
    cr.on = 0;
    cr.txt.clear();
    cr.txt.shrink_to_fit();
    cr.len = cr.pos = 0;
    cr.font = Pixmap{};
    cr.have_font = 0;
    cr.canvas = {};
    cr.shown = {};
    music_stop();
    autotest_line("credits: end");
    fe_enter_entry(g, 2);
}

void cr_clip_done(Game& g) {
    g.clips.vid_keep_music = 0;
    if (g.clips.vid_esc) {
        credits_end(g);
        return;
    }
    g.credits.phase = CR_PARSE;
    // open_clip switched the state to ST_VIDEO, so it has to be set back for the credits to go on.
    g.flow.state = ST_CREDITS;
}

int credits_key(Game& g, int key) {
    if (key != CR_KEY_ESCAPE && key != CR_KEY_SPACE) return 0;
    g.credits.abort = 1;
    return 1;
}

void credits_rgb(const Credits& cr, const Rgb pal[256], uint8_t* out) {
    const size_t n = size_t(CR_W) * CR_H;
    // out must hold 640 x 480 x 3 = 921600 bytes; without a canvas, as after credits_end, all of
    // it is turned black.
    if (cr.shown.size() != n) {
        memset(out, 0, n * 3);
        return;
    }
    // At brightness 0.5, k is 128 and a red of 200 becomes 100; brightness must stay within 0 to
    // 1, or the products no longer fit a byte.
    const int k = int(256 * cr.bright);
    // One product table per brightness: three table reads a pixel instead of three multiplications.
    uint8_t lut[256][3];
    for (int i = 0; i < 256; ++i) {
        lut[i][0] = uint8_t(pal[i].r * k / 256);
        lut[i][1] = uint8_t(pal[i].g * k / 256);
        lut[i][2] = uint8_t(pal[i].b * k / 256);
    }
    const uint8_t* s = cr.shown.data();
    for (size_t i = 0; i < n; ++i, out += 3) {
        const uint8_t* c = lut[s[i]];
        out[0] = c[0], out[1] = c[1], out[2] = c[2];
    }
}

} // namespace zv
