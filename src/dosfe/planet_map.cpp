// The ladder's step: the planet map where the player steers from planet to planet, reads each one's
// description and picks the next opponent, then the versus screen and the fight request.
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sound_bank.h"
#include "core/switches.h"
#include "dosfe/clock.h"
#include "dosfe/flow.h"
#include "dosfe/host.h"
#include "dosfe/input.h"
#include "dosfe/menus.h"
#include "dosfe/planets.h"
#include "dosfe/screen.h"
#include "dosfe/screens_next.h"
#include "dosfe/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv {

namespace {

constexpr float PI_F = 3.14159265358979f;
// Orbit speeds of actors 0 to 9 in degrees per animation step.
constexpr float ORBIT_SPEED[PM_ORBITS] = {0.41f, 0.35f, 0.32f, 0.29f, 0.26f,
                                          0.24f, 0.22f, 0.19f, 0.15f, 0.15f};
constexpr float EASE = 0.075f;
constexpr float ZOOM_MIN = 0.35f, ZOOM_MAX = 3.35f, ZOOM_STEP = 0.5f;

// The pictures, each in its own part of the scratch block.
constexpr const char* BACKDROP_PIC = "revur/fighters/planetsb.cmp";
constexpr const char* TITLE_PIC = "revur/fighters/planettl.cmp";
constexpr const char* PANEL_PIC = "revur/fighters/planetpa.cmp";
constexpr const char* FACES_PIC = "revur/fighters/planetch.cmp";
constexpr const char* FONT_FILE = "revur/fonts/grnfont.cmp";
constexpr size_t BACKDROP_AT = 0, TITLE_AT = 0x20000, PANEL_AT = 0x22000, FACES_AT = 0x28000,
                 FONT_AT = 0x2C000;
// Each limit is the gap up to the next part (title 8192 bytes, panel 24576, faces 16384), so
// moving one offset changes the room of the part before it as well.
constexpr size_t TITLE_MAX = PANEL_AT - TITLE_AT, PANEL_MAX = FACES_AT - PANEL_AT,
                 FACES_MAX = FONT_AT - FACES_AT, FONT_MAX = 0x4000;

constexpr int PANO_W = 640, SKY_ROWS = 12;
constexpr int TITLE_W = 200, TITLE_H = 14, TITLE_X = 63, TITLE_Y = 6;
constexpr int PANEL_W = 320, PANEL_H = 54, PANEL_X = 0, PANEL_Y = 144;
constexpr int FACES_W = 392, FACE_W = 40, FACE_H = 32, FACE_X = 22, FACE_Y = 154;
// The faces sheet holds nine faces of 40 columns, 0 to 359, then the marker in columns 360 to 391.
// On the page the marker is centred on (160, 100), the point where planet_project puts whatever
// lies straight ahead.
constexpr int MARK_COL = 360, MARK_W = 32, MARK_H = 32, MARK_X = 144, MARK_Y = 84;
constexpr int TERM_COLS = 29, TERM_ROWS = 4, TERM_X = 67, TERM_Y = 152, TERM_BG = 165, TERM_GLOW = 240;
// Raising TERM_ROWS without enlarging the buffer stops the build here.
static_assert(sizeof DosPlanets::terminal_page == SCR_W * (TERM_ROWS + 1) * TFONT_CELL);
constexpr uint32_t TERM_DELAY = 39758;
constexpr float DEPTH_CLEAR = 1e30f;

// The orbit angles live as long as the program: the planets go on from where they were.

// A block of a sheet `stride` pixels wide, index 0 transparent, clipped to the page.
void sheet_piece(DosMenus& menus, int x, int y, const uint8_t* src, int stride, int w, int h) {
    // A negative x or y starts the loop inside the block, so the part off the page is skipped and
    // the rest stays in place: x = -5 begins with source column 5 at page column 0.
    for (int r = std::max(0, -y); r < h && y + r < SCR_H; ++r)
        for (int c = std::max(0, -x); c < w && x + c < SCR_W; ++c) {
            const uint8_t v = src[size_t(r) * size_t(stride) + size_t(c)];
            if (v) menus.pages.drawing[(y + r) * SCR_W + x + c] = v;
        }
}

// The backdrop: the sky's colour above, the panorama's rows from its second on, turned with the camera.
void backdrop(DosMenus& menus, const uint8_t* pano, float theta) {
    memset(menus.pages.drawing, pano[0], size_t(SCR_W) * SKY_ROWS);
    // The second modulo keeps the offset in 0 to 639 for either sign of theta. A theta of 30 gives
    // 610, so on a 320-wide page 30 columns come from the row's end and the other 290 from its
    // start.
    const int off = int(((-std::lround(theta)) % PANO_W + PANO_W) % PANO_W);
    const int first = std::min(SCR_W, PANO_W - off);
    for (int y = SKY_ROWS; y < SCR_H; ++y) {
        // Page row 12 takes panorama row 1 and page row 199 takes row 188, so the picture needs at
        // least 189 rows.
        const uint8_t* row = pano + size_t(y - SKY_ROWS + 1) * PANO_W;
        uint8_t* dst = menus.pages.drawing + y * SCR_W;
        memcpy(dst, row + off, size_t(first));
        memcpy(dst + first, row, size_t(SCR_W - first));
    }
    // Black for good: tri stops at row 198 and the panel ends at row 197, so neither paints over
    // this row.
    memset(menus.pages.drawing + (SCR_H - 1) * SCR_W, 0, SCR_W);
}

// Pointers into menus.pages.work, not copies: anything else loaded into that block while the map
// runs would change the pictures under them.
struct Sheets {
    const uint8_t *pano, *title, *panel, *faces, *font;
};

Sheets load_sheets(DosMenus& menus) {
    load_into(menus, menus.pages.work + BACKDROP_AT, WORK_PIC, BACKDROP_PIC);
    load_into(menus, menus.pages.work + TITLE_AT, TITLE_MAX, TITLE_PIC);
    load_into(menus, menus.pages.work + PANEL_AT, PANEL_MAX, PANEL_PIC);
    load_into(menus, menus.pages.work + FACES_AT, FACES_MAX, FACES_PIC);
    load_into(menus, menus.pages.work + FONT_AT, FONT_MAX, FONT_FILE);
    // Only the backdrop's palette is taken; the other sheets and the rendered planets are drawn
    // with indexes into it.
    memcpy(menus.pages.palette_next, menus.pages.work + BACKDROP_AT + PIC_PAL,
           sizeof menus.pages.palette_next);
    pal_apply(menus);
    return {menus.pages.work + BACKDROP_AT + PIC_PIXELS, menus.pages.work + TITLE_AT + PIC_PIXELS,
            menus.pages.work + PANEL_AT + PIC_PIXELS, menus.pages.work + FACES_AT + PIC_PIXELS,
            menus.pages.work + FONT_AT};
}

// The terminal's own page: 29 x 5 cells on the panel's background.

void describe(DosMenus& menus, const Sheets& s, int sel) {
    // Called when the map opens and after each change of selection; the page still holds the
    // previous planet's text, so it is filled with the background first.
    memset(menus.planets.terminal_page, TERM_BG, sizeof menus.planets.terminal_page);
    term_init(menus, TERM_COLS, TERM_ROWS, fe_time(menus), TERM_DELAY);
    term_goto(menus, menus.planets.terminal_page, s.font, 0, 0, menus.planets.descriptions[sel]);
}

void planet_frame(DosMenus& menus, const Sheets& s, const PlanetView& m, int sel, const uint8_t* vis,
                  int typed) {
    // The backdrop covers the whole page, so no frame needs clearing. The rest goes over it from
    // back to front, and the glow comes last because it works on the page where the terminal has
    // just been copied.
    backdrop(menus, s.pano, m.theta);
    planet_draw(menus, m, vis);
    sheet_piece(menus, TITLE_X, TITLE_Y, s.title, TITLE_W, TITLE_W, TITLE_H);
    sheet_piece(menus, PANEL_X, PANEL_Y, s.panel, PANEL_W, PANEL_W, PANEL_H);
    sheet_piece(menus, FACE_X, FACE_Y, s.faces + FACE_W * sel, FACES_W, FACE_W, FACE_H);
    sheet_piece(menus, MARK_X, MARK_Y, s.faces + MARK_COL, FACES_W, MARK_W, MARK_H);
    piece(menus, TERM_X, TERM_Y, menus.planets.terminal_page, TERM_COLS * TFONT_CELL,
          (TERM_ROWS + 1) * TFONT_CELL, 1, 1);
    term_glow(menus, menus.pages.drawing + TERM_Y * SCR_W + TERM_X, typed, TERM_GLOW);
}

} // namespace

// Keeps the selected planet in the middle of the picture while it orbits. The orbit angles must
// move first, since the yaw is built from the new angle of the selected actor, and planet_draw
// then renders with those same angles.
void planet_view_step(DosMenus& menus, PlanetView& m, int sel, uint32_t n) {
    for (int l = 0; l < PM_ORBITS; ++l)
        menus.planets.orbit_angles[l] =
            std::fmod(menus.planets.orbit_angles[l] + ORBIT_SPEED[l] * float(n), 360.0f);
    // The share of the remaining way covered in this frame: 4 steps cover 0.3 of it. From 14 steps
    // on the product passes 1 and is capped, or the camera would overshoot its target.
    const float e = std::min(1.0f, EASE * float(n));
    const Vec3 to = menus.planets.centres[PM_ACTORS - 1 - ACTOR[sel]];
    // The aim eases between mesh centres as stored, before any orbit turn; the turn itself is
    // added in full through theta below.
    m.aim = {m.aim.x + (to.x - m.aim.x) * e, m.aim.y + (to.y - m.aim.y) * e, m.aim.z + (to.z - m.aim.z) * e};
    m.dist += (m.zoom - m.dist) * e;
    const float px = m.aim.x, pz = m.aim.z, q = std::sqrt(px * px + pz * pz);
    float th = 0;
    // The direction of the aim around the sun, less a quarter turn. The half turn for negative pz
    // is needed because atan cannot tell opposite points apart: (3, -3) gives -45 - 180 - 90 =
    // -315 degrees, the same as 45. With pz at 0 the division is skipped and th stays 0.
    if (pz != 0) th = (std::atan(px / pz) - (pz < 0 ? PI_F : 0) - PI_F / 2) * 180.0f / PI_F;
    m.theta = th + menus.planets.orbit_angles[ACTOR[sel]];
    const float r = m.theta * PI_F / 180.0f;
    m.yaw = {std::sin(r), std::cos(r)};
    // The turned planet lies at (q * c, -q * s) in x and z, and the camera stands m.dist from it
    // along (s, c). planet_project then finds it at sideways offset 0 and depth m.dist, under the
    // marker.
    m.cam = {q * m.yaw.c + m.dist * m.yaw.s, m.aim.y, m.dist * m.yaw.c - q * m.yaw.s};
}

void planet_draw(DosMenus& menus, const PlanetView& m, const uint8_t* vis) {
    // Points in view have depths between 0.1 and 150, so the first one at each pixel passes the
    // test; depths left from the last frame would hide planets that have moved.
    std::fill(std::begin(menus.planets.depth), std::end(menus.planets.depth), DEPTH_CLEAR);
    planets_render(menus, menus.planets.orbit_angles, vis, m.cam, m.yaw);
}

int planet_step(int sel, int dir, unsigned beaten) {
    if (sel == FINAL_PLANET) return sel;
    constexpr int RING = FINAL_PLANET; // the eight fighters' planets the selection circles
    for (int i = 1; i < RING; ++i) {
        // The added RING keeps the index positive: from planet 0 with dir -1 the first try is (-1
        // + 8) % 8 = 7. The final planet is outside the ring, so the keys never reach it, and with
        // the other seven beaten the selection stays.
        const int j = ((sel + dir * i) % RING + RING) % RING;
        if (!(beaten & (1u << ORDER[j]))) return j;
    }
    return sel;
}

int planet_first(int def) {
    // Fighter numbers start at 1 and planets at 0, so 3 opens on planet 2; 0 is raised to planet 0
    // and 12 lowered to planet 8.
    return std::clamp(def, 1, PLANET_COUNT) - 1;
}

int planet_screen(DosMenus& menus, int def) {
    sfx_bank_load(1, "planets");
    const Sheets s = load_sheets(menus);
    uint8_t vis[PM_ACTORS];
    // Actors 9 to 14 stand for no fighter and stay visible; only the actors of beaten fighters are
    // hidden. The array is built once because the loop does not change the beaten set.
    std::fill(std::begin(vis), std::end(vis), uint8_t(1));
    for (int j = 0; j < PLANET_COUNT; ++j)
        if (menus.flow.beaten & (1u << ORDER[j])) vis[ACTOR[j]] = 0;
    int sel = planet_first(def);
    PlanetView m;
    describe(menus, s, sel);
    ed_prime(menus);
    // Changed only by Space, so leaving by Escape or by a quit request both return the default.
    int pick = def;
    while (!menus.flow.quit) {
        const uint32_t t0 = fe_time(menus);
        const uint8_t k = menu_key(menus);
        if (any_key(menus) == SC_ESC) {
            sfx_play(1, 1);
            break;
        }
        if (k == SC_SPACE) {
            sfx_play(1, 1);
            pick = sel + 1;
            break;
        }
        if (k == SC_LEFT || k == SC_RIGHT) {
            const int to = planet_step(sel, k == SC_LEFT ? 1 : -1, menus.flow.beaten);
            if (to != sel) {
                sel = to;
                sfx_play(1, 1);
                describe(menus, s, sel);
            }
        } else if (sel != FINAL_PLANET && k == SC_UP) {
            // From the opening 5.0 each press takes off 0.5 down to 0.5, and the next stops at
            // 0.35. Only the target changes here; planet_view_step eases the real distance after
            // it.
            m.zoom = std::max(ZOOM_MIN, m.zoom - ZOOM_STEP);
        } else if (sel != FINAL_PLANET && k == SC_DOWN) {
            m.zoom = std::min(ZOOM_MAX, m.zoom + ZOOM_STEP);
        }
        // Must run before planet_frame, which reads the camera, theta and orbit angles set here.
        planet_view_step(menus, m, sel, menus.clock.steps);
        const int typed = term_type(menus, s.font, menus.planets.terminal_page, t0);
        planet_frame(menus, s, m, sel, vis, typed);
        flip(menus);
        frame_step(menus, t0, fe_time(menus));
    }
    memset(menus.pages.drawing, 0, SCR_SIZE);
    return pick;
}

int ladder_default(DosMenus& menus) {
    // The step is stored in ladder_pos, not just applied to the result, and stops at index 8, the
    // last entry used.
    if (menus.flow.ladder[menus.flow.ladder_pos] == menus.flow.fighters[0])
        menus.flow.ladder_pos = std::min(8, menus.flow.ladder_pos + 1);
    return menus.flow.ladder[menus.flow.ladder_pos];
}

void ladder_request(DosMenus& menus, DosFeRevur* out) {
    *out = DosFeRevur{};
    out->p1 = menus.flow.fighters[0];
    // The arena takes the opponent's number, so fighters[1] must be settled before this call, as
    // ladder_next does.
    out->p2 = out->arena = menus.flow.fighters[1];
    out->cpu1 = 0;
    out->cpu2 = 1;
    out->demo = 0;
    out->level = -1;
    out->hc[0] = out->hc[1] = -1;
    out->cont = menus.flow.credits[0] > 0 ? 1 : 0;
    menus.flow.humans = 1;
    menus.flow.phase = PHASE_FIGHT;
}

void ladder_next(DosMenus& menus, DosFeRevur* out) {
    music_stop();
    menus.flow.fighters[1] = ladder_default(menus);
    // With the switch set the scene is not even loaded; in that case, or when no mesh could be
    // read, the default opponent goes straight to the versus screen.
    if (!sw_on(SW_NOPLANETS) && planets_load(menus) > 0)
        menus.flow.fighters[1] = planet_screen(menus, menus.flow.fighters[1]);
    vs_screen(menus);
    ladder_request(menus, out);
}

} // namespace zv
