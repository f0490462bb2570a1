// The menus' screen: the 320 x 200 drawing page, the page on display, the scratch block, the palette, and
// the ways to put them on the window. Drawing is plain byte copying on the pages; presenting converts the
// front page through the palette into one RGBA image the platform shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zv {

struct DosMenus;

constexpr int SCR_W = 320, SCR_H = 200, SCR_SIZE = SCR_W * SCR_H;
// The texture the platform shows: the page in its top-left corner.
constexpr int TEX_W = 512, TEX_H = 256;
// The scratch block's size; screens decode their pictures into it (at most WORK_PIC bytes each unless they
// say otherwise) and keep backdrops and sprite sheets there.
constexpr size_t WORK_SIZE = 1u << 20, WORK_PIC = 128800;
// A decoded DOS picture: its palette 32 bytes in, its 320 x 200 pixels 800 bytes in; menu pictures carry
// more sheets (fonts, sprites) from PIC_EXTRA on.
constexpr size_t PIC_PAL = 32, PIC_PIXELS = 800, PIC_EXTRA = 64800;

// Copies the drawing page to the front page and presents it.
void flip(DosMenus& menus);
// Presents a page as it is (palette fades show the front page again and again).
void show(DosMenus& menus, const uint8_t* page);
// Makes the prepared palette the one in effect.
void pal_apply(DosMenus& menus);
// menus.pages.palette_next = level x src / 256 per component (level 0 to 255), then menus.pages.palette from
// it.
void pal_level(DosMenus& menus, const uint8_t* src, int level);
// Steps a fade from `from` to `to` (either way) by `step` per presented frame, showing `page` each time.
void pal_fade(DosMenus& menus, const uint8_t* src, const uint8_t* page, int from, int to, int step);

// The page through a palette into the top-left of a TEX_W x TEX_H RGBA image (alpha 255).
void page_to_rgba(const uint8_t* page, const uint8_t* dac, uint8_t* rgba);
// The 4:3 area of a drawable the menus fill: scaled to fit, centred, black bars around.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};
Area present_area(int dw, int dh);

// Copies a w x h block (rows of w bytes) to the drawing page, clipped, no transparency.
void rect_copy(DosMenus& menus, int x, int y, const uint8_t* src, int w, int h);
// Draws a w x h block from a 320-wide sheet, index 0 transparent, clipped; xdir -1 mirrors it left-right and
// a negative ystep flips it top-bottom.
void piece(DosMenus& menus, int x, int y, const uint8_t* src, int w, int h, int xdir, int ystep);

// Decodes the picture `name` from the archive into dst (at most max bytes); a missing or broken file says
// so and leaves dst zeroed, so the screen shows black there. 1 when it was loaded.
int load_into(DosMenus& menus, uint8_t* dst, size_t max, const char* name);
// The picture decoded into a block of its own (null when missing, with the same message); `size` its length.
std::unique_ptr<uint8_t[]> load_cmp(DosMenus& menus, const char* name, size_t* size = nullptr);

} // namespace zv
