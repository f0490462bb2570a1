/*
 * Loads an arena and two fighters from the data archive and connects them to the fight state.
 * fight_load takes the arena first, because its palette colours both fighters' sheets, then loads
 * each side and turns a failure code into a message. fight_init comes after a successful load and
 * stores pointers into the Fighter array, so that array must stay in place while the fight uses
 * it. Loading into a used record frees its old contents first.
 */
#include "present/fighter.h"

#include "assets/pac.h"
#include "assets/pixmap.h"
#include "present/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace zv {

std::string fmt_name(const char* fmt, int v) {
    // Longer results are cut at 95 characters; the format must take a single int.
    char b[96];
    snprintf(b, sizeof b, fmt, v);
    return b;
}

std::vector<uint8_t> decode_cmp(const Pac* pac, const std::string& name) {
    return cmp_load(pac, name.c_str());
}

namespace {

bool exists(const Pac* pac, const std::string& name) {
    return pac_get(pac, name.c_str()) != nullptr;
}

int load_meshes(const Pac* pac, const std::string& name, Model* out) {
    size_t n = 0;
    const uint8_t* d = pac_get(pac, name.c_str(), &n);
    if (!d) return 0;
    int k = model_load_all(d, n, out, MAX_PARTS);
    return k > 0 ? k : 0;
}

unsigned upload_indexed(const std::string& name, const uint8_t* px, size_t n, int w, const Rgb* pal) {
    // The height is the number of whole rows in the data: 1000 bytes at width 256 give 3 rows and
    // the last 232 bytes are ignored. Less than one row gives no texture.
    if (w <= 0 || n < size_t(w)) return 0;
    return tex_indexed(name.c_str(), px, w, int(n / size_t(w)), pal);
}

unsigned load_cmp_tex(const Pac* pac, const std::string& name, int w, const Rgb* pal) {
    std::vector<uint8_t> px = decode_cmp(pac, name);
    if (px.empty()) return 0;
    return upload_indexed(name, px.data(), px.size(), w, pal);
}

} // namespace

void arena_free(Arena* a) {
    // Models and textures are released before the record is overwritten, since the reset would
    // lose their handles.
    for (Model& m : a->parts) model_free(&m);
    tex_delete(&a->floor_tex);
    tex_delete(&a->bg_tex);
    *a = Arena{};
}

int arena_load(Arena* a, int id, const LoadOpts& o) {
    arena_free(a);
    a->id = id;
    // Declared outside the branch so the decoded picture still exists when the background is
    // uploaded further down.
    std::vector<uint8_t> dos_pic;
    const uint8_t* dos_px = nullptr;
    size_t dos_n = 0;
    size_t pn = 0;
    // The palette comes from its own file if there is one; otherwise the picture file must carry
    // it, and dos_px is then set. With neither, the load fails, because everything after this
    // needs the colours.
    const uint8_t* pfile = pac_get(o.pac, fmt_name("revur/bgrounds/picp%x.cmp", id).c_str(), &pn);
    if (pfile) {
        if (!pal_load_pixelmap(pfile, pn, a->pal)) return 0;
    } else {
        dos_pic = decode_cmp(o.pac, fmt_name("revur/bgrounds/pic%x.cmp", id));
        dos_px = dos_pic.empty() ? nullptr : dos_pic_split(dos_pic.data(), dos_pic.size(), a->pal, &dos_n);
        if (!dos_px) return 0;
    }
    a->detail = std::clamp(o.floor_detail, 0, 2);
    // Detail 0 loads no floor, so nparts and land_half stay 0 and fight_init reports no_floor.
    if (a->detail >= 1) {
        std::string mesh =
            fmt_name(a->detail == 1 ? "revur/floors/floor_m%x.dat" : "revur/floors/floor_h%x.dat", id);
        // Mesh and texture fall back to the high-detail file separately, so a medium mesh can be
        // paired with a high-detail texture.
        if (!exists(o.pac, mesh)) mesh = fmt_name("revur/floors/floor_h%x.dat", id);
        a->nparts = load_meshes(o.pac, mesh, a->parts);
        std::string tex = fmt_name("revur/floors/floor_m%x.cmp", id);
        if (a->detail != 1 || !exists(o.pac, tex)) tex = fmt_name("revur/floors/floor_h%x.cmp", id);
        a->floor_tex = load_cmp_tex(o.pac, tex, 256, a->pal);
    }
    const std::string bg = fmt_name("revur/bgrounds/pic%x.cmp", id);
    a->bg_tex =
        dos_px ? upload_indexed(bg, dos_px, dos_n, 640, a->pal) : load_cmp_tex(o.pac, bg, 640, a->pal);
    size_t fn = 0;
    if (const uint8_t* fi = pac_get(o.pac, fmt_name("revur/fighters/fi%d.cmp", id).c_str(), &fn))
        a->have_fi = fighter_info_load(&a->fi, fi, fn);
    // Finds how far the floor reaches from the centre at the fall depth: the largest |x| or |y|
    // among vertices within 0.25 of that height. A vertex at x = 3, y = -4 on that level gives 4.
    float half = 0;
    for (int i = 0; i < a->nparts; ++i)
        for (const Vec3& v : a->parts[i].verts)
            if (std::fabs(v.z - a->fi.fall_depth) <= 0.25f)
                half = std::max(half, std::max(std::fabs(v.x), std::fabs(v.y)));
    a->land_half = half;
    return 1;
}

void fighter_free(Fighter* f) {
    for (Model& m : f->parts) model_free(&m);
    ani_free(&f->anim);
    moveset_free(&f->moves);
    tex_delete(&f->tex);
    for (unsigned& t : f->gen_tex) tex_delete(&t);
    *f = Fighter{};
}

// The fighter's meshes must already be loaded, because the repaint below works from f->parts.
unsigned load_fighter_sheet(const Pac* pac, Fighter* f, int id, int alt, const Rgb* pal) {
    std::string name = fmt_name(alt ? "revur/fighters/f%db.cmp" : "revur/fighters/f%d.cmp", id);
    std::vector<uint8_t> px = decode_cmp(pac, name);
    if (px.empty()) return 0;
    const bool full = px.size() == size_t(SHEET_BYTES);
    // The dump is written before the repaint so that it holds the sheet as stored; a file already
    // there is kept. Sheets of another size are still uploaded, but neither dumped nor repainted.
    if (tex_dump_on() && full) {
        std::error_code ec;
        std::filesystem::create_directory(g_pac_dir + "textures_dump", ec);
        std::filesystem::create_directory(g_pac_dir + "textures_dump/orig", ec);
        std::string out = g_pac_dir + "textures_dump/orig/" + tex_basename(name.c_str()) + ".tga";
        if (!std::filesystem::exists(out, ec)) tga_write(out.c_str(), px.data(), SHEET_W, SHEET_W, pal);
    }
    if (full && (g_tex_hd || g_tex_noreplace)) repaint_flat_tiles(px.data(), f->parts, f->nparts);
    return upload_indexed(name, px.data(), px.size(), SHEET_W, pal);
}

int fighter_load(Fighter* f, int id, int side, int other, const Rgb* pal, const LoadOpts& o) {
    // The chosen clip is saved because fighter_free resets the record; it returns below only if
    // the new animation has that many clips, otherwise clip 0 is used.
    const int clip = f->clip;
    fighter_free(f);
    f->id = id;
    const Pac* pac = o.pac;
    const bool low = o.lod[side & 1] == 0;
    // Side 2 against the same fighter wears the alternate costume where the data has one.
    const bool alt = side == 1 && other == id && exists(pac, fmt_name("revur/fighters/fm%db.dat", id)) &&
                     (exists(pac, fmt_name("revur/fighters/f%db.cmp", id)) ||
                      !exists(pac, fmt_name("revur/fighters/f%d.cmp", id)));
    const char* sfx = alt ? "b" : "";
    // For id 7 in the alternate costume, the stem "fm" gives revur/fighters/fm7b.dat.
    auto with = [&](const char* stem) {
        return fmt_name((std::string("revur/fighters/") + stem + "%d" + sfx + ".dat").c_str(), id);
    };
    std::string mesh = with("fm");
    if (o.dos && low && exists(pac, with("fl"))) mesh = with("fl");
    if (!exists(pac, mesh)) {
        if (!o.dos) return FL_NO_MESH;
        // The last resort for DOS data is the plain mesh name, without the costume suffix.
        mesh = fmt_name("revur/fighters/f%d.dat", id);
        if (!exists(pac, mesh)) return FL_NO_MESH;
    }
    f->nparts = load_meshes(pac, mesh, f->parts);
    // Runs before the sheet is loaded so that the repaint sees the completed parts.
    if (id == MORVATH) morvath_body(pac, f);

    size_t an = 0;
    const uint8_t* a = pac_get(pac, fmt_name("revur/fighters/f%d.ani", id).c_str(), &an);
    // Failing here or later leaves the parts loaded so far in the record; the next fighter_load or
    // fighter_free releases them.
    if (!a || !ani_load(a, an, &f->anim)) {
        fprintf(stderr, "bad anim f%d\n", id);
        return FL_BAD_ANIM;
    }
    f->tex = load_fighter_sheet(pac, f, id, alt, pal);
    snprintf(f->texname, sizeof f->texname, "f%d%s", id, sfx);
    f->px.clear();
    f->skin_ok = 0;
    for (unsigned& t : f->gen_tex) tex_delete(&t);
    const std::string sheet = fmt_name(alt ? "revur/fighters/f%db.cmp" : "revur/fighters/f%d.cmp", id);
    // Decoded a second time because the uploaded copy may have been repainted. A short sheet is
    // dropped below, so px is either empty or holds at least SHEET_BYTES.
    f->px = decode_cmp(pac, sheet);
    // DOS fighters are coloured by their materials; a Vektra fighter without its sheet is drawn untextured.
    if (f->px.empty() && !o.dos) fprintf(stderr, "fighter %d: %s is missing or damaged\n", id, sheet.c_str());
    if (f->px.size() < size_t(SHEET_BYTES)) f->px.clear();
    f->clip = clip < f->anim.nclips ? clip : 0;

    size_t hn = 0, sn = 0, fn = 0;
    const uint8_t* h = pac_get(pac, fmt_name("revur/moves/f%d.hdr", id).c_str(), &hn);
    const uint8_t* s = pac_get(pac, fmt_name("revur/moves/f%d.ste", id).c_str(), &sn);
    // The moves are required, while the fighter info after them is optional and only sets have_fi.
    if (!h || !s || !moveset_load(&f->moves, h, hn, s, sn)) return FL_NO_MOVES;
    if (const uint8_t* fi = pac_get(pac, fmt_name("revur/fighters/fi%d.cmp", id).c_str(), &fn))
        f->have_fi = fighter_info_load(&f->fi, fi, fn);
    return FL_OK;
}

int fight_load(Fighter f[2], Arena* arena, int p1, int p2, int arena_id, const LoadOpts& o,
               std::string* why) {
    char b[256];
    if (!arena_load(arena, arena_id, o)) {
        snprintf(b, sizeof b, "arena %X: no palette in revur/bgrounds/picp%x.cmp or pic%x.cmp",
                 unsigned(arena_id), unsigned(arena_id), unsigned(arena_id));
        *why = b;
        return 0;
    }
    const int ids[2] = {p1, p2};
    f[0].id = 0;
    for (int side = 0; side < 2; ++side) {
        const int id = ids[side];
        // The first side passes -1 as its opponent, and the second passes the first side's id.
        // With both ids 3, only the second can get the alternate costume.
        const int code = fighter_load(&f[side], id, side, side ? f[0].id : -1, arena->pal, o);
        if (code == FL_OK) continue;
        *why = fighter_fault(id, code);
        return 0;
    }
    return 1;
}

std::string fighter_fault(int id, int code) {
    char b[160];
    switch (code) {
    case FL_NO_MESH: snprintf(b, sizeof b, "fighter %d: no mesh file revur/fighters/fm%d.dat", id, id); break;
    case FL_BAD_ANIM:
        snprintf(b, sizeof b, "fighter %d: revur/fighters/f%d.ani is missing or damaged", id, id);
        break;
    default:
        snprintf(b, sizeof b, "fighter %d: revur/moves/f%d.hdr or f%d.ste is missing or damaged", id, id, id);
    }
    return b;
}

void fight_init(Revur* f, Fighter fi[2], const Arena& a, const AniSet* generic, int dos, int ringouts) {
    for (int i = 0; i < 2; ++i) {
        Player& P = f->p[i];
        // The player borrows the fighter's parts; with no parts loaded the pointer is null rather
        // than an empty array.
        P.mesh = fi[i].nparts > 0 ? fi[i].parts : nullptr;
        P.nmesh = fi[i].nparts;
        revur_init_player(&P, &fi[i].moves, &fi[i].anim, generic, fi[i].have_fi ? &fi[i].fi : nullptr);
    }
    revur_set_arena(f, a.have_fi ? &a.fi : nullptr);
    f->ringouts = ringouts;
    f->land_half = a.land_half;
    f->no_floor = a.detail < 1;
    f->dos = dos;
}

// Fills body parts that have no real geometry with the part of the same name from fighter 1's
// mesh. A part without a match stays as it was.
void morvath_body(const Pac* pac, Fighter* f) {
    std::vector<Model> donor(MAX_PARTS);
    int nd = load_meshes(pac, "revur/fighters/fm1.dat", donor.data());
    for (int i = 0; i < f->nparts; ++i) {
        Model& p = f->parts[i];
        float ext = 0;
        if (!p.verts.empty()) {
            Vec3 mn = p.verts[0], mx = p.verts[0];
            for (const Vec3& v : p.verts) {
                mn.x = std::min(mn.x, v.x), mn.y = std::min(mn.y, v.y), mn.z = std::min(mn.z, v.z);
                mx.x = std::max(mx.x, v.x), mx.y = std::max(mx.y, v.y), mx.z = std::max(mx.z, v.z);
            }
            // The sum of the bounding box's three sides: a part whose vertices all share one point
            // gives 0 and counts as empty.
            ext = (mx.x - mn.x) + (mx.y - mn.y) + (mx.z - mn.z);
        }
        if (!p.verts.empty() && ext > 0.0001f) continue;
        for (int k = 0; k < nd; ++k) {
            const Model& d = donor[size_t(k)];
            if (strncmp(d.name, p.name, sizeof p.name) != 0 || d.verts.empty()) continue;
            p.verts = d.verts;
            p.uvs = d.uvs;
            p.faces = d.faces;
            // The donor's material numbers refer to its own list, which is not copied, so every
            // face is pointed at this part's first material.
            for (Face& fc : p.faces) fc.mat = 1;
            break;
        }
    }
}

} // namespace zv
