// Everything the 3D menus load once at start-up: the front-end models, materials, texture maps,
// palette and background from the archive, and the data section of REVUR.EXE with its strat and
// object type tables resolved.
#pragma once

#include "assets/model.h"
#include "assets/pac.h"
#include "assets/pixmap.h"
#include "core/types.h"
#include "fe3d/exe_data.h"

#include <cstdint>

namespace zv {

struct FeAssets {
    Model models[256];
    int nmodels = 0;
    Material mats[300];
    int nmats = 0;
    Pixmap maps[256];
    int nmaps = 0;
    Rgb pal[256] = {};
    Pixmap back;
    int mat_map[300] = {};
    ExeData exe;
    uint32_t strat[EXE_NSTRATS] = {};
    char type_name[EXE_NTYPES][32] = {};
    int type_model[EXE_NTYPES] = {};
};

// Front-end names are equal when they agree letter for letter after upper-casing.
bool fe_name_eq(const char* a, const char* b);

int fe_assets_load(FeAssets* fe, const Pac* pac, const char* exe_path, const char** err);
// Resolves the strat table and the type names of an already loaded data section. 0 with the version
// message when a strat entry lies outside the data.
int fe_assets_resolve_exe(FeAssets* fe, const char** err);
void fe_assets_free(FeAssets* fe);
const Model* fe_type_model(const FeAssets* fe, int type);

} // namespace zv
