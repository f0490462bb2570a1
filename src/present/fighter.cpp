#include "present/fighter.h"

#include "assets/pac.h"
#include "assets/pixmap.h"
#include "present/texture.h"
#include "shell/config.h"
#include "shell/state.h"
#include "ui/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace zv {

Fighter g_f[2];
Arena g_arena;

std::string fmt_name(const char* fmt, int v) {
    char b[96];
    snprintf(b, sizeof b, fmt, v);
    return b;
}

std::vector<uint8_t> decode_cmp(const std::string& name) {
    return cmp_load(&g_pac, name.c_str());
}

namespace {

bool exists(const std::string& name) {
    return pac_get(&g_pac, name.c_str()) != nullptr;
}

int load_meshes(const std::string& name, Model* out) {
    size_t n = 0;
    const uint8_t* d = pac_get(&g_pac, name.c_str(), &n);
    if (!d) return 0;
    int k = model_load_all(d, n, out, MAX_PARTS);
    return k > 0 ? k : 0;
}

unsigned upload_indexed(const std::string& name, const uint8_t* px, size_t n, int w, const Rgb* pal) {
    if (w <= 0 || n < size_t(w)) return 0;
    return tex_indexed(name.c_str(), px, w, int(n / size_t(w)), pal);
}

} // namespace

unsigned load_cmp_tex(const char* fmt, int a, int w, const Rgb* pal) {
    std::string name = fmt_name(fmt, a);
    std::vector<uint8_t> px = decode_cmp(name);
    if (px.empty()) return 0;
    return upload_indexed(name, px.data(), px.size(), w, pal);
}

void arena_free(Arena* a) {
    for (Model& m : a->parts) model_free(&m);
    tex_delete(&a->floor_tex);
    tex_delete(&a->bg_tex);
    ui_free(); // the overlay's sprites are converted with the arena's palette and go with it
    *a = Arena{};
}

void arena_load(Arena* a, int id) {
    arena_free(a);
    a->id = id;
    std::vector<uint8_t> dos_pic;
    const uint8_t* dos_px = nullptr;
    size_t dos_n = 0;
    size_t pn = 0;
    const uint8_t* pfile = pac_get(&g_pac, fmt_name("revur/bgrounds/picp%x.cmp", id).c_str(), &pn);
    if (pfile) {
        if (!pal_load_pixelmap(pfile, pn, a->pal)) return;
    } else {
        dos_pic = decode_cmp(fmt_name("revur/bgrounds/pic%x.cmp", id));
        dos_px = dos_pic.empty() ? nullptr : dos_pic_split(dos_pic.data(), dos_pic.size(), a->pal, &dos_n);
        if (!dos_px) return;
    }
    a->detail = std::clamp(g_cfg.det[5], 0, 2);
    if (a->detail >= 1) {
        std::string mesh =
            fmt_name(a->detail == 1 ? "revur/floors/floor_m%x.dat" : "revur/floors/floor_h%x.dat", id);
        if (!exists(mesh)) mesh = fmt_name("revur/floors/floor_h%x.dat", id);
        a->nparts = load_meshes(mesh, a->parts);
        std::string tex = fmt_name("revur/floors/floor_m%x.cmp", id);
        if (a->detail != 1 || !exists(tex)) tex = fmt_name("revur/floors/floor_h%x.cmp", id);
        a->floor_tex = load_cmp_tex(tex.c_str(), 0, 256, a->pal);
    }
    if (dos_px)
        a->bg_tex = upload_indexed(fmt_name("revur/bgrounds/pic%x.cmp", id), dos_px, dos_n, 640, a->pal);
    else
        a->bg_tex = load_cmp_tex("revur/bgrounds/pic%x.cmp", id, 640, a->pal);
    size_t fn = 0;
    if (const uint8_t* fi = pac_get(&g_pac, fmt_name("revur/fighters/fi%d.cmp", id).c_str(), &fn))
        a->have_fi = fighter_info_load(&a->fi, fi, fn);
    float half = 0;
    for (int i = 0; i < a->nparts; ++i)
        for (const Vec3& v : a->parts[i].verts)
            if (std::fabs(v.z - a->fi.fall_depth) <= 0.25f)
                half = std::max(half, std::max(std::fabs(v.x), std::fabs(v.y)));
    a->land_half = half;
    ui_load_bout(&g_pac, a->pal);
    if (g_dos) ui_load_bout_dos(&g_pac, a->pal);
}

void fighter_free(Fighter* f) {
    for (Model& m : f->parts) model_free(&m);
    ani_free(&f->anim);
    moveset_free(&f->moves);
    tex_delete(&f->tex);
    for (unsigned& t : f->gen_tex) tex_delete(&t);
    *f = Fighter{};
}

unsigned load_fighter_sheet(Fighter* f, int id, int alt, const Rgb* pal) {
    std::string name = fmt_name(alt ? "revur/fighters/f%db.cmp" : "revur/fighters/f%d.cmp", id);
    std::vector<uint8_t> px = decode_cmp(name);
    if (px.empty()) return 0;
    const bool full = px.size() == size_t(SHEET_BYTES);
    if (tex_dump_on() && full) {
        std::error_code ec;
        std::filesystem::create_directory(g_pac_dir + "textures_dump", ec);
        std::filesystem::create_directory(g_pac_dir + "textures_dump/orig", ec);
        std::string out = g_pac_dir + "textures_dump/orig/" + tex_basename(name.c_str()) + ".tga";
        if (!std::filesystem::exists(out, ec)) tga_write(out.c_str(), px.data(), SHEET_W, SHEET_W, pal);
    }
    if (full && (g_cfg.texhd || g_tex_noreplace)) repaint_flat_tiles(px.data(), f->parts, f->nparts);
    return upload_indexed(name, px.data(), px.size(), SHEET_W, pal);
}

int fighter_load(Fighter* f, int id, const Rgb* pal) {
    const int clip = f->clip;
    const int side = f == &g_f[1] ? 1 : 0;
    fighter_free(f);
    f->id = id;
    const bool low = g_cfg.lod[side] == 0;
    const bool alt =
        side == 1 && g_f[0].id == id && exists(fmt_name("revur/fighters/fm%db.dat", id)) &&
        (exists(fmt_name("revur/fighters/f%db.cmp", id)) || !exists(fmt_name("revur/fighters/f%d.cmp", id)));
    const char* sfx = alt ? "b" : "";
    auto with = [&](const char* stem) {
        return fmt_name((std::string("revur/fighters/") + stem + "%d" + sfx + ".dat").c_str(), id);
    };
    std::string mesh = with("fm");
    if (g_dos && low && exists(with("fl"))) mesh = with("fl");
    if (!exists(mesh)) {
        if (!g_dos) return 0;
        mesh = fmt_name("revur/fighters/f%d.dat", id);
        if (!exists(mesh)) return 0;
    }
    f->nparts = load_meshes(mesh, f->parts);
    if (id == 12) morvath_body(f);

    size_t an = 0;
    const uint8_t* a = pac_get(&g_pac, fmt_name("revur/fighters/f%d.ani", id).c_str(), &an);
    if (!a || !ani_load(a, an, &f->anim)) {
        fprintf(stderr, "bad anim f%d\n", id);
        return 1;
    }
    f->tex = load_fighter_sheet(f, id, alt, pal);
    snprintf(f->texname, sizeof f->texname, "f%d%s", id, sfx);
    f->px.clear();
    f->skin_ok = 0;
    for (unsigned& t : f->gen_tex) tex_delete(&t);
    f->px = decode_cmp(fmt_name(alt ? "revur/fighters/f%db.cmp" : "revur/fighters/f%d.cmp", id));
    if (f->px.size() < size_t(SHEET_BYTES)) f->px.clear();
    f->clip = clip < f->anim.nclips ? clip : 0;

    size_t hn = 0, sn = 0, fn = 0;
    const uint8_t* h = pac_get(&g_pac, fmt_name("revur/moves/f%d.hdr", id).c_str(), &hn);
    const uint8_t* s = pac_get(&g_pac, fmt_name("revur/moves/f%d.ste", id).c_str(), &sn);
    if (h && s) moveset_load(&f->moves, h, hn, s, sn);
    if (const uint8_t* fi = pac_get(&g_pac, fmt_name("revur/fighters/fi%d.cmp", id).c_str(), &fn))
        f->have_fi = fighter_info_load(&f->fi, fi, fn);
    return 1;
}

void morvath_body(Fighter* f) {
    std::vector<Model> donor(MAX_PARTS);
    int nd = load_meshes("revur/fighters/fm1.dat", donor.data());
    for (int i = 0; i < f->nparts; ++i) {
        Model& p = f->parts[i];
        float ext = 0;
        if (!p.verts.empty()) {
            Vec3 mn = p.verts[0], mx = p.verts[0];
            for (const Vec3& v : p.verts) {
                mn.x = std::min(mn.x, v.x), mn.y = std::min(mn.y, v.y), mn.z = std::min(mn.z, v.z);
                mx.x = std::max(mx.x, v.x), mx.y = std::max(mx.y, v.y), mx.z = std::max(mx.z, v.z);
            }
            ext = (mx.x - mn.x) + (mx.y - mn.y) + (mx.z - mn.z);
        }
        if (!p.verts.empty() && ext > 0.0001f) continue;
        for (int k = 0; k < nd; ++k) {
            const Model& d = donor[size_t(k)];
            if (strncmp(d.name, p.name, sizeof p.name) != 0 || d.verts.empty()) continue;
            p.verts = d.verts;
            p.uvs = d.uvs;
            p.faces = d.faces;
            for (Face& fc : p.faces) fc.mat = 1;
            break;
        }
    }
}

} // namespace zv
