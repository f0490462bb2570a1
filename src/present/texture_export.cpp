/*
 * Runs every arena and fighter picture through the normal texture path so that its export step
 * writes them out. Arenas come first because their pictures also supply the palettes that the
 * fighters are then converted with. Files are written by tex_indexed, and only while tex_dump_on()
 * holds. g_tex_noreplace is set for the whole run and must be cleared on each way out.
 */
#include "present/texture_export.h"

#include "assets/pac.h"
#include "assets/pixmap.h"
#include "present/fighter.h"
#include "present/texture.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zv {

namespace {

constexpr int ARENAS = 16;
constexpr int FIGHTERS = 15;
constexpr int BG_W = 640, FLOOR_W = 256;

// Converts and exports one picture; the texture itself is not kept. False when it has no whole row.
bool export_picture(const std::string& name, const uint8_t* px, size_t n, int w, const Rgb* pal) {
    if (n < size_t(w)) return false;
    // The height is the number of whole rows, and a partial last row is dropped: 700 bytes at
    // width 256 make 2 rows.
    unsigned t = tex_indexed(name.c_str(), px, w, int(n / size_t(w)), pal);
    tex_delete(&t);
    return true;
}

int load_parts(const std::string& name, Model* out) {
    size_t n = 0;
    const uint8_t* d = pac_get(&g_pac, name.c_str(), &n);
    if (!d) return 0;
    const int k = model_load_all(d, n, out, MAX_PARTS);
    return k > 0 ? k : 0;
}

int export_fighter(int id, int alt, const Rgb* pal) {
    const std::string sheet = fmt_name(alt ? "revur/fighters/f%db.cmp" : "revur/fighters/f%d.cmp", id);
    if (!pac_get(&g_pac, sheet.c_str())) return 0;
    auto f = std::make_unique<Fighter>();
    f->id = id;
    snprintf(f->texname, sizeof f->texname, "f%d%s", id, alt ? "b" : "");
    f->px = decode_cmp(&g_pac, sheet);
    if (f->px.empty()) return 0; // an undecodable sheet is skipped
    std::string mesh = fmt_name(alt ? "revur/fighters/fm%db.dat" : "revur/fighters/fm%d.dat", id);
    // Each name is tried only if the one before is absent: an alternate goes from fm3b to fm3 to
    // f3.
    for (const char* fallback : {"revur/fighters/fm%d.dat", "revur/fighters/f%d.dat"})
        if (!pac_get(&g_pac, mesh.c_str())) mesh = fmt_name(fallback, id);
    int count = 0;
    const bool full = f->px.size() >= size_t(SHEET_BYTES);
    if (full && pac_get(&g_pac, mesh.c_str())) {
        f->nparts = load_parts(mesh, f->parts);
        f->tex = load_fighter_sheet(&g_pac, f.get(), id, alt, pal);
        // This reads the parts, their number, the pixels and texname, so all of them must be
        // filled in before the call.
        fighter_skin_prepare(f.get(), std::min(f->nparts, 16), pal);
        count = 2; // the sheet and its unpainted copy
        // fighter_skin_prepare makes a noise texture only for the neck's bank, and only when that
        // bank has its bit in skin_mask. The same test here adds at most one, giving 2 or 3.
        for (int b = 1; b < NBANKS; ++b) count += (f->skin_mask >> b & 1) && b == f->neck_bank;
    } else {
        f->tex = load_fighter_sheet(&g_pac, f.get(), id, alt, pal);
        count = 1;
    }
    fighter_free(f.get());
    return count;
}

} // namespace

int dump_all_textures() {
    g_tex_noreplace = 1;
    int count = 0;
    std::vector<Rgb> pals(size_t(ARENAS) * 256);
    bool found[ARENAS] = {};
    int first = -1;
    for (int a = 0; a < ARENAS; ++a) {
        // Arena numbers are written in hexadecimal, so arena 10 is pica.cmp; fighter names use
        // decimal.
        const std::string bg = fmt_name("revur/bgrounds/pic%x.cmp", a);
        std::vector<uint8_t> pic = decode_cmp(&g_pac, bg);
        size_t n = 0;
        Rgb* pal = &pals[size_t(a) * 256];
        const uint8_t* px = pic.empty() ? nullptr : dos_pic_split(pic.data(), pic.size(), pal, &n);
        if (!px) continue;
        found[a] = true;
        if (first < 0) first = a;
        count += export_picture(bg, px, n, BG_W, pal);
        for (const char* fmt : {"revur/floors/floor_m%x.cmp", "revur/floors/floor_h%x.cmp"}) {
            const std::string fl = fmt_name(fmt, a);
            std::vector<uint8_t> fpx = decode_cmp(&g_pac, fl);
            if (!fpx.empty()) count += export_picture(fl, fpx.data(), fpx.size(), FLOOR_W, pal);
        }
    }
    // With no arena there is no palette to convert the fighters with, so the run ends here.
    if (first < 0) {
        g_tex_noreplace = 0;
        return 0;
    }
    for (int id = 1; id <= FIGHTERS; ++id) {
        // Fighter 3 takes arena 3's palette, or that of the first arena found when arena 3 is
        // absent.
        const Rgb* pal = &pals[size_t(id < ARENAS && found[id] ? id : first) * 256];
        for (int alt = 0; alt < 2; ++alt) count += export_fighter(id, alt, pal);
    }
    g_tex_noreplace = 0;
    const std::string dir = tex_dump_dir();
    if (dir.empty())
        printf("textures not exported: neither the data folder nor the preferences folder can be written\n");
    else
        printf("textures exported: %d (%s)\n", count, dir.c_str());
    return count;
}

} // namespace zv
