/*
 * Fetches the bout pictures from the archive, decodes them to palette indices, converts them to
 * RGBA and passes them to the upload hook, keeping the results in three global tables that the
 * overlay searches by name. The hook has to be set before loading, because a sprite loaded without
 * it still counts as loaded but has texture 0. Lookups return pointers into the tables, so a
 * reload changes what an earlier pointer shows.
 */
#include "ui/sprites.h"

#include "assets/pixmap.h"
#include "present/texture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zv {

Sprite g_bout[NBOUT];
Sprite g_cmp[NCMP];
Sprite g_dos_spr[NDOSIMG];
SpriteUploadFn g_sprite_upload = nullptr;

namespace {

void sprite_free(Sprite* s) {
    tex_delete(&s->tex);
    *s = Sprite{};
}

// Overwrites the texture name without deleting the old one, so the slot must have gone through
// sprite_free first.
void sprite_set(Sprite* s, const uint8_t* px, int w, int h, int stride, const Rgb* pal, int key) {
    SpritePixels p = make_sprite_pixels(px, w, h, stride, pal, key);
    s->tex = g_sprite_upload ? g_sprite_upload(p) : 0;
    s->w = w, s->h = h;
    s->u1 = p.u1, s->v1 = p.v1;
    s->ok = 1;
}

std::string boutgfx(const char* name, const char* ext) {
    char buf[64];
    snprintf(buf, sizeof buf, "revur/boutgfx/%s.%s", name, ext);
    return buf;
}

std::unique_ptr<uint8_t[]> decode(const Pac* pac, const char* name, size_t* n) {
    size_t fn = 0;
    const uint8_t* d = pac_get(pac, boutgfx(name, "cmp").c_str(), &fn);
    *n = 0;
    return d ? cmp_decode(d, fn, n) : nullptr;
}

// The first picture of a pixelmap file, keyed by its first pixel. A picture whose pixel block does not hold
// all its rows is short and stays unloaded.
void load_pixelmap(const Pac* pac, const char* name, const Rgb* pal, Sprite* s) {
    size_t n = 0;
    const uint8_t* d = pac_get(pac, boutgfx(name, "pix").c_str(), &n);
    if (!d) return;
    Pixmap pm;
    if (pix_load_all(d, n, &pm, 1) < 1) return;
    const int w = pm.width, h = pm.height, stride = pm.row_bytes;
    // The last row needs only its w visible bytes, not the full stride: with w 10, stride 12 and h
    // 3, 34 bytes are enough.
    if (w > 0 && h > 0 && stride >= w && pm.pixels.size() >= size_t(stride) * size_t(h - 1) + size_t(w))
        sprite_set(s, pm.pixels.data(), w, h, stride, pal, pm.pixels[0]);
    pix_free(&pm);
}

} // namespace

void ui_load_bout(const Pac* pac, const Rgb* pal) {
    for (int i = 0; i < NBOUT; ++i) {
        sprite_free(&g_bout[i]);
        load_pixelmap(pac, BOUT_NAMES[i], pal, &g_bout[i]);
    }
    for (int i = 0; i < NCMP; ++i) {
        const CmpImage& c = CMP_IMG[i];
        sprite_free(&g_cmp[i]);
        size_t n = 0;
        std::unique_ptr<uint8_t[]> px = decode(pac, c.name, &n);
        // All or nothing here: a picture with too few bytes stays unloaded, unlike the DOS set,
        // which accepts fewer rows.
        if (px && n >= size_t(c.w) * size_t(c.h)) sprite_set(&g_cmp[i], px.get(), c.w, c.h, c.w, pal, c.key);
    }
}

void ui_load_bout_dos(const Pac* pac, const Rgb* pal) {
    for (int i = 0; i < NDOSIMG; ++i) {
        const CmpImage& c = DOS_IMG[i];
        sprite_free(&g_dos_spr[i]);
        size_t n = 0;
        std::unique_ptr<uint8_t[]> px = decode(pac, c.name, &n);
        if (!px) continue;
        // A short picture keeps the whole rows it has.
        const int h = int(std::min<size_t>(size_t(c.h), n / size_t(c.w)));
        // The reduced h becomes the sprite's height: 10000 bytes of the 284-wide "rndnumbr" give
        // 35 rows.
        if (h > 0) sprite_set(&g_dos_spr[i], px.get(), c.w, h, c.w, pal, c.key);
    }
}

void ui_load_edition(const Pac* pac, const Rgb* pal, int dos) {
    // Frees all three sets first, so DOS sprites from an earlier load do not linger when dos is 0.
    ui_free();
    ui_load_bout(pac, pal);
    if (dos) ui_load_bout_dos(pac, pal);
}

void ui_free() {
    for (Sprite& s : g_bout) sprite_free(&s);
    for (Sprite& s : g_cmp) sprite_free(&s);
    for (Sprite& s : g_dos_spr) sprite_free(&s);
}

namespace {
bool same(const char* a, const char* b) {
    return strcmp(a, b) == 0;
}
} // namespace

// The first table with the name decides: if its sprite is not loaded the result is null, and the
// second table is not tried.
const Sprite* ui_bout(const char* name) {
    if (!name) return nullptr;
    for (int i = 0; i < NBOUT; ++i)
        if (same(BOUT_NAMES[i], name)) return g_bout[i].ok ? &g_bout[i] : nullptr;
    for (int i = 0; i < NCMP; ++i)
        if (same(CMP_IMG[i].name, name)) return g_cmp[i].ok ? &g_cmp[i] : nullptr;
    return nullptr;
}

const Sprite* ui_dos(const char* name) {
    if (!name) return nullptr;
    for (int i = 0; i < NDOSIMG; ++i)
        if (same(DOS_IMG[i].name, name)) return g_dos_spr[i].ok ? &g_dos_spr[i] : nullptr;
    return nullptr;
}

} // namespace zv
