// Loading the front-end assets in the fixed order whose first failure names the missing piece.
#include "fe_assets.h"

#include <cstdio>

namespace zv {

namespace {

// Fills an FeAssets from the pack and the program file, then links its parts by name.
// fe_assets_load reads models, materials, pixmaps and palette, ties each material to its colour
// map and loads the program's data section. fe_assets_resolve_exe comes last, because it matches
// type names against the loaded models. Links are indices, with -1 for no match.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

const uint8_t* frontend_file(const Pac* pac, const char* name, size_t* size) {
    char path[96];
    snprintf(path, sizeof path, "revur/frontend/%s", name);
    return pac ? pac_get(pac, path, size) : nullptr;
}

int fail(const char** err, const char* msg) {
    if (err) *err = msg;
    // Returns 0 so that a loader can report and leave in one statement; err may be null.
    return 0;
}

void clear_tables(FeAssets* fe) {
    fe->nmodels = fe->nmats = fe->nmaps = 0;
    for (Rgb& c : fe->pal) c = {};
    for (int& m : fe->mat_map) m = -1;
    for (uint32_t& s : fe->strat) s = 0;
    for (auto& name : fe->type_name) name[0] = 0;
    for (int& t : fe->type_model) t = -1;
}

} // namespace

bool fe_name_eq(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (upper(*a) != upper(*b)) return false;
        if (*a == 0) return true;
    }
}

int fe_assets_resolve_exe(FeAssets* fe, const char** err) {
    const ExeData* x = &fe->exe;
    for (int s = 0; s < EXE_NSTRATS; ++s) {
        fe->strat[s] = exe_u32(x, EXE_STRAT_TABLE + 4 * s);
        // Both the table slot and the address it holds must lie inside the section, since exe_u32
        // gives 0 for a slot that is outside.
        if (!exe_ptr(x, fe->strat[s], 1) || !exe_ptr(x, EXE_STRAT_TABLE + 4 * s, 4))
            return fail(err, "REVUR.EXE: unexpected version (strat table)");
    }
    for (int t = 0; t < EXE_NTYPES; ++t) {
        fe->type_name[t][0] = 0;
        fe->type_model[t] = -1;
        uint32_t at = exe_u32(x, EXE_TYPE_NAMES + 4 * t);
        const uint8_t* p = exe_ptr(x, at, 1);
        if (!p) continue;
        // Bytes from the name to the section's end, so a name without a terminator cannot run past
        // the data. Names are cut at 31 characters before they are compared.
        size_t left = x->size - (at - x->base);
        size_t len = 0;
        while (len < 31 && len < left && p[len]) {
            fe->type_name[t][len] = char(p[len]);
            ++len;
        }
        fe->type_name[t][len] = 0;
        for (int m = 0; m < fe->nmodels; ++m)
            if (fe_name_eq(fe->models[m].name, fe->type_name[t])) {
                // The first model of that name wins; a type without one keeps -1.
                fe->type_model[t] = m;
                break;
            }
    }
    return 1;
}

int fe_assets_load(FeAssets* fe, const Pac* pac, const char* exe_path, const char** err) {
    // Makes a repeated load start empty. A later failure leaves the parts already read in place
    // until fe_assets_free.
    fe_assets_free(fe);
    size_t n = 0;
    const uint8_t* d = frontend_file(pac, "crshipl1.dat", &n);
    if (!d) return fail(err, "crshipl1.dat missing");
    fe->nmodels = model_load_all(d, n, fe->models, 256);
    if (!(d = frontend_file(pac, "demo.mat", &n))) return fail(err, "demo.mat missing");
    fe->nmats = material_load_all(d, n, fe->mats, 300);
    if (!(d = frontend_file(pac, "demo.pix", &n))) return fail(err, "demo.pix missing");
    fe->nmaps = pix_load_all(d, n, fe->maps, 256);
    if (!(d = frontend_file(pac, "demo.pal", &n)) || !pal_load_pixelmap(d, n, fe->pal))
        return fail(err, "demo.pal missing");
    // The only optional file: without it back stays empty and loading goes on.
    if ((d = frontend_file(pac, "back1.pix", &n))) pix_load_all(d, n, &fe->back, 1);

    for (int m = 0; m < fe->nmats; ++m) {
        fe->mat_map[m] = -1;
        if (!fe->mats[m].colour_map[0]) continue;
        for (int k = 0; k < fe->nmaps; ++k)
            if (fe_name_eq(fe->maps[k].name, fe->mats[m].colour_map)) {
                fe->mat_map[m] = k;
                break;
            }
    }
    if (!exe_data_load(&fe->exe, exe_path)) return fail(err, "REVUR.EXE missing or unreadable");
    return fe_assets_resolve_exe(fe, err);
}

void fe_assets_free(FeAssets* fe) {
    for (int m = 0; m < 256; ++m) model_free(&fe->models[m]);
    for (int k = 0; k < 256; ++k) fe->maps[k] = Pixmap{};
    fe->back = Pixmap{};
    for (Material& m : fe->mats) m = Material{};
    exe_data_free(&fe->exe);
    clear_tables(fe);
}

const Model* fe_type_model(const FeAssets* fe, int type) {
    if (!fe || type < 0 || type >= EXE_NTYPES) return nullptr;
    int m = fe->type_model[type];
    // The index is checked again, so -1 gives null.
    return m >= 0 && m < fe->nmodels ? &fe->models[m] : nullptr;
}

} // namespace zv
