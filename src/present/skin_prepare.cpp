// Sample points of each skin bank in a fighter's sheet, so that flat skin faces can be coloured like the
// texture around them, and the generated noise texture of the neck's bank.
#include "present/fighter.h"
#include "present/texture.h"

#include <cstdio>
#include <cstring>

namespace zv {

namespace {

constexpr float NO_POINT = -0.5f / 256.0f;

// The first pixel at least one pixel inside the region whose 3 x 3 neighbourhood is all v.
bool sample_point(const uint8_t* px, int x0, int y0, int w, int h, int v, float uv[2]) {
    for (int y = y0 + 1; y < y0 + h - 1; ++y)
        for (int x = x0 + 1; x < x0 + w - 1; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (px[(y + dy) * SHEET_W + x + dx] != v) {
                        all = false;
                        break;
                    }
            if (all) {
                uv[0] = (float(x) + 0.5f) / 256.0f;
                uv[1] = (float(y) + 0.5f) / 256.0f;
                return true;
            }
        }
    return false;
}

// The bank number of a face's material when the name begins with prefix; 0 otherwise.
int face_bank(const Model& m, const Face& f, const char* prefix) {
    if (f.mat == 0 || f.mat > m.mats.size()) return 0;
    const std::string& name = m.mats[f.mat - 1];
    if (name.compare(0, strlen(prefix), prefix) != 0) return 0;
    int n = name_number(name.c_str());
    return n >= 1 && n <= 8 ? n : 0;
}

} // namespace

unsigned gen_skin_tex(const char* tname, int base, int mode, int bank, const Rgb* pal) {
    if (!pal || mode < 0) return 0;
    uint8_t px[TILE * TILE];
    gen_skin_indices(px, base, mode, bank);
    char name[48];
    snprintf(name, sizeof name, "%s_skin%d", tname && tname[0] ? tname : "f", bank);
    return tex_indexed(name, px, TILE, TILE, pal);
}

void fighter_skin_prepare(Fighter* mf, int nb, const Rgb* pal) {
    mf->skin_mask = 0;
    for (int i = 0; i < NBANKS; ++i) mf->skin_mode[i] = -1;
    nb = std::min(nb, mf->nparts);
    bool textured[NBANKS] = {};
    for (int p = 0; p < nb; ++p)
        for (const std::string& name : mf->parts[p].mats)
            if (name.compare(0, 3, "TXB") == 0) {
                int n = name_number(name.c_str());
                if (n >= 1 && n <= 8) textured[n] = true;
            }
    // Only flat skin faces vote: the textured and other faces these parts also carry must not outvote them.
    bool allowed[NBANKS] = {};
    int count[NBANKS] = {};
    for (int p : {2, 10})
        if (p < nb)
            for (const Face& f : mf->parts[p].faces)
                if (int n = face_bank(mf->parts[p], f, "BANK")) ++count[n];
    int best = 0;
    for (int b = 1; b < NBANKS; ++b)
        if (count[b] > count[best]) best = b;
    if (best > 0) allowed[best] = true;
    if (nb == 16)
        for (const Face& f : mf->parts[15].faces)
            if (int n = face_bank(mf->parts[15], f, "BANK")) allowed[n] = true;
    mf->neck_bank = nb <= 6 ? 0 : part_bank(mf->parts[6]);

    if (mf->px.size() >= size_t(SHEET_BYTES)) {
        const uint8_t* px = mf->px.data();
        for (int i = 1; i < NBANKS; ++i) {
            if (!textured[i] || !allowed[i]) continue;
            const int base = skin_bank0() + 16 * (i - 1);
            const int mode = dominant_shade(px, 0, 0, SHEET_W, SHEET_W, base);
            mf->skin_mode[i] = mode;
            float def[2] = {NO_POINT, NO_POINT};
            const bool have_def = mode >= 0 && sample_point(px, 0, 0, SHEET_W, SHEET_W, base + mode, def);
            for (int t = 0; t < 16; ++t) {
                const int tx = (t % 4) * TILE, ty = (t / 4) * TILE;
                const int m = dominant_shade(px, tx, ty, TILE, TILE, base);
                float* uv = mf->skin_uv[i][t];
                if (m < 0 || !sample_point(px, tx, ty, TILE, TILE, base + m, uv))
                    uv[0] = def[0], uv[1] = def[1];
            }
            if (have_def) {
                mf->skin_mask |= 1 << i;
                if (i == mf->neck_bank) mf->gen_tex[i] = gen_skin_tex(mf->texname, base, mode, i, pal);
            }
        }
    }
    mf->skin_ok = 1;
}

} // namespace zv
